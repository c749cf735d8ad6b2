#include "measurement/vexo_plot.h"

#include <QEvent>
#include <QPainter>
#include <qwt_scale_div.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>

#include <algorithm>

#include "app/vexo_displaytext.h"

double Vexo_ScaleDraw::extent(const QFont &font) const
{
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
    reserved = std::max({reserved, d, minimumExtent()});
    return reserved;
}

QwtText Vexo_ScaleDraw::label(double value) const
{
    return QwtText(Vexo_DisplayText::number(value));
}

QSizeF Vexo_ScaleDraw::labelTextSize(const QFont &font, double value) const
{
    if (font != sizesFont) {
        sizes.clear();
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
    text.draw(painter, QRect(QPoint(0, 0), size.toSize()));
    painter->restore();
}

Vexo_Plot::Vexo_Plot(QWidget *parent)
    : QwtPlot(parent)
{
    for (int axis = 0; axis < QwtPlot::axisCnt; ++axis)
        setAxisScaleDraw(axis, new Vexo_ScaleDraw);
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
    updateLayout();
}

QVector<double> Vexo_Plot::layoutInputs() const
{
    QVector<double> inputs;
    for (int axis = 0; axis < QwtPlot::axisCnt; ++axis) {
        if (!axisEnabled(axis)) {
            inputs << -1.0;
            continue;
        }
        QwtScaleWidget *widget = const_cast<Vexo_Plot *>(this)->axisWidget(axis);
        // The room the end labels need only grows as well: the scrolling
        // time axis' end labels come and go with every block.
        int start = 0, end = 0, minStart = 0, minEnd = 0;
        widget->getBorderDistHint(start, end); // at least the minimum
        widget->getMinBorderDist(minStart, minEnd);
        if (start != minStart || end != minEnd)
            widget->setMinBorderDist(start, end);
        inputs << axisScaleDraw(axis)->extent(widget->font()) << start << end;
    }
    return inputs;
}

bool Vexo_Plot::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        QVector<QString> titles;
        for (int axis = 0; axis < QwtPlot::axisCnt; ++axis)
            titles << axisTitle(axis).text() + QLatin1Char('\n') + axisTitle(axis).font().toString();
        const QVector<double> inputs = layoutInputs();
        if (inputs == laidOutInputs && titles == laidOutTitles && size() == laidOutSize)
            return true; // the parts stay where they are
        laidOutInputs = inputs;
        laidOutTitles = titles;
        laidOutSize = size();
    }
    return QwtPlot::event(event);
}
