#include "measurement/vexo_plot.h"

#include <QEvent>
#include <QPainter>
#include <qwt_scale_div.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>

#include <algorithm>
#include <cmath>

#include "base/vexo_displaytext.h"

double Vexo_ScaleDraw::extent(const QFont &font) const
{
    // The labels of a division are measured once.
    if (measuredExtent >= 0.0 && measuredDiv == scaleDiv() && measuredFont == font)
        return reserved = std::max(reserved, measuredExtent);
    double d = 0.0;
    if (hasComponent(QwtAbstractScaleDraw::Labels)) {
        const QList<double> ticks = scaleDiv().ticks(QwtScaleDiv::MajorTick);
        for (double value : ticks) {
            if (!scaleDiv().contains(value))
                continue;
            const QSizeF size = labelTextSize(font, value);
            d = std::max(d, orientation() == Qt::Vertical ? size.width() : size.height());
        }
        if (d > 0.0)
            d += spacing();
    }
    if (hasComponent(QwtAbstractScaleDraw::Ticks))
        d += maxTickLength();
    if (hasComponent(QwtAbstractScaleDraw::Backbone))
        d += std::max(1, penWidth());
    measuredDiv = scaleDiv();
    measuredFont = font;
    measuredExtent = std::max(d, minimumExtent());
    reserved = std::max(reserved, measuredExtent);
    return reserved;
}

QwtText Vexo_ScaleDraw::label(double value) const
{
    return QwtText(Vexo_DisplayText::number(value));
}

namespace {

// A scrolling time axis meets new label texts for as long as a run lasts:
// the caches start again when they hold this many.
constexpr int CachedLabels = 512;

} // namespace

QSizeF Vexo_ScaleDraw::labelTextSize(const QFont &font, double value) const
{
    if (font != sizesFont || sizes.size() >= CachedLabels) {
        sizes.clear();
        layouts.clear();
        sizesFont = font;
    }
    const QwtText text = label(value);
    auto it = sizes.constFind(text.text());
    if (it == sizes.constEnd())
        it = sizes.insert(text.text(), text.textSize(font));
    return it.value();
}

void Vexo_ScaleDraw::drawLabel(QPainter *painter, double value) const
{
    const QwtText text = label(value);
    if (text.isEmpty())
        return;
    const QSizeF size = labelTextSize(painter->font(), value);
    painter->save();
    painter->setWorldTransform(labelTransformation(labelPosition(value), size), true);
    const QRectF rect(QPoint(0, 0), size.toSize());
    // What QPainter::drawText(rect, Qt::AlignCenter, text) does for a line
    // of plain text (the label's own way of drawing), with the text laid
    // out once instead of at every paint.
    if (painter->layoutDirection() != layoutsDirection) {
        layouts.clear();
        layoutsDirection = painter->layoutDirection();
    }
    std::shared_ptr<QTextLayout> &layout = layouts[text.text()];
    if (!layout) {
        layout = std::make_shared<QTextLayout>(text.text(), painter->font());
        QTextOption option;
        option.setTextDirection(layoutsDirection);
        option.setAlignment(Qt::AlignLeft);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        if (line.isValid()) {
            line.setLineWidth(0x01000000);
            line.setPosition(QPointF(0.0, 0.0));
        }
        layout->endLayout();
    }
    const QTextLine line = layout->lineAt(0);
    if (line.isValid()) {
        const qreal height = line.height();
        const QRectF bounds((rect.width() - line.naturalTextWidth()) / 2, (rect.height() - height) / 2,
                            line.naturalTextWidth(), height);
        if (!rect.contains(bounds))
            painter->setClipRect(rect, Qt::IntersectClip);
        line.draw(painter, QPointF((rect.width() - line.horizontalAdvance()) / 2, bounds.top()));
    }
    painter->restore();
}

QString Vexo_TimeScaleDraw::clockText(double seconds, int decimals)
{
    const bool negative = seconds < 0;
    const double magnitude = std::fabs(seconds);
    // Rounded once, at the decimals shown, so that 59.96 s reads 1:00.0 and
    // not 0:60.0.
    const double scale = std::pow(10.0, decimals);
    const qint64 units = qint64(std::llround(magnitude * scale));
    const qint64 wholeSeconds = units / qint64(scale);
    const qint64 fraction = units % qint64(scale);
    QString text = QStringLiteral("%1:%2:%3")
                       .arg(wholeSeconds / 3600)
                       .arg((wholeSeconds / 60) % 60, 2, 10, QLatin1Char('0'))
                       .arg(wholeSeconds % 60, 2, 10, QLatin1Char('0'));
    // The seconds' fraction and the sign in the user's number format.
    const QLocale locale = Vexo_DisplayText::numberLocale();
    if (decimals > 0)
        text += locale.decimalPoint() + QStringLiteral("%1").arg(fraction, decimals, 10, QLatin1Char('0'));
    return negative ? locale.negativeSign() + text : text;
}

QwtText Vexo_TimeScaleDraw::label(double value) const
{
    const QwtScaleDiv &div = scaleDiv();
    const double reach = std::max(std::fabs(div.lowerBound()), std::fabs(div.upperBound()));
    if (!timeLabels || reach < 3600.0)
        return Vexo_ScaleDraw::label(value);
    // The decimals the ticks' step needs: none for whole seconds.
    const QList<double> ticks = div.ticks(QwtScaleDiv::MajorTick);
    int decimals = 0;
    if (ticks.size() > 1) {
        const double step = std::fabs(ticks.at(1) - ticks.at(0));
        while (decimals < 6 && step * std::pow(10.0, decimals) < 0.999)
            ++decimals;
    }
    return QwtText(clockText(value, decimals));
}

Vexo_Plot::Vexo_Plot(QWidget *parent)
    : QwtPlot(parent)
{
    for (int axis = 0; axis < QwtPlot::axisCnt; ++axis)
        setAxisScaleDraw(axis, axis == QwtPlot::xBottom ? new Vexo_TimeScaleDraw : new Vexo_ScaleDraw);
    // An axis paints its own background (the plot's): a new division
    // repaints the axis alone, not the frames beneath it.
    for (int axis = 0; axis < QwtPlot::axisCnt; ++axis)
        axisWidget(axis)->setAutoFillBackground(true);
    // The axes the plot never shows draw nothing, so that bringing the axes
    // up to date does not measure their labels.
    for (int axis : {QwtPlot::xTop, QwtPlot::yRight}) {
        for (auto component : {QwtAbstractScaleDraw::Backbone, QwtAbstractScaleDraw::Ticks, QwtAbstractScaleDraw::Labels})
            scaleDraw(axis)->enableComponent(component, false);
    }
}

Vexo_TimeScaleDraw *Vexo_Plot::timeScaleDraw() const
{
    return static_cast<Vexo_TimeScaleDraw *>(scaleDraw(QwtPlot::xBottom));
}

Vexo_ScaleDraw *Vexo_Plot::scaleDraw(int axisId) const
{
    return static_cast<Vexo_ScaleDraw *>(const_cast<QwtScaleDraw *>(axisScaleDraw(axisId)));
}

void Vexo_Plot::resetExtents()
{
    for (int axis = 0; axis < QwtPlot::axisCnt; ++axis) {
        scaleDraw(axis)->resetExtent();
        axisWidget(axis)->setMinBorderDist(0, 0);
    }
    laidOutInputs.clear();
    for (BorderHint &hint : borderHints)
        hint = BorderHint();
    updateLayout();
}

QVector<double> Vexo_Plot::layoutInputs()
{
    QVector<double> inputs;
    for (int axis = 0; axis < QwtPlot::axisCnt; ++axis) {
        if (!axisEnabled(axis)) {
            inputs << -1.0;
            continue;
        }
        QwtScaleWidget *widget = axisWidget(axis);
        // The room the end labels need only grows as well: the scrolling
        // time axis' end labels come and go with every block. It is found
        // once for each division.
        BorderHint &hint = borderHints[axis];
        const QwtScaleDraw *draw = axisScaleDraw(axis);
        if (hint.length != draw->length() || hint.div != draw->scaleDiv() || hint.font != widget->font()) {
            int minStart = 0, minEnd = 0;
            widget->getBorderDistHint(hint.start, hint.end); // at least the minimum
            widget->getMinBorderDist(minStart, minEnd);
            if (hint.start != minStart || hint.end != minEnd)
                widget->setMinBorderDist(hint.start, hint.end);
            hint.div = draw->scaleDiv();
            hint.font = widget->font();
            hint.length = draw->length();
        }
        inputs << draw->extent(widget->font()) << hint.start << hint.end;
    }
    return inputs;
}

bool Vexo_Plot::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        QVector<QwtText> titles;
        for (int axis = 0; axis < QwtPlot::axisCnt; ++axis)
            titles << axisTitle(axis);
        const QVector<double> inputs = layoutInputs();
        if (inputs == laidOutInputs && titles == laidOutTitles && size() == laidOutSize)
            return true; // the parts stay where they are
        laidOutInputs = inputs;
        laidOutTitles = titles;
        laidOutSize = size();
    }
    return QwtPlot::event(event);
}
