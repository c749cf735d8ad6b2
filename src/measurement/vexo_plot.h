#ifndef VEXO_PLOT_H
#define VEXO_PLOT_H

// The measurement plot widget. A run moves the axes' scales on every block,
// and Qwt answers every change of scale with a new layout of the whole plot
// (the extent of every tick label measured again). Here the axes keep their
// label extent (it only grows while the labels do) and the plot is laid out
// again only when something that places its parts has changed: its size, an
// axis title, a label extent or the room the end labels need.

#include <QFont>
#include <QHash>
#include <QTextLayout>
#include <memory>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QVector>
#include <qwt_plot.h>
#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>
#include <qwt_text.h>

// A scale draw that remembers the size of each label text, so that the
// extent of an axis costs a look-up per tick instead of a text layout, and
// whose extent does not shrink until reset (labels of changing width do not
// move the canvas back and forth).
class Vexo_ScaleDraw : public QwtScaleDraw
{
public:
    double extent(const QFont &font) const override;
    // A tick's number in the user's number format (the one the statistics
    // and the read-out use, without group separators).
    QwtText label(double value) const override;
    // Lets the extent shrink to what the current labels need.
    void resetExtent() { reserved = 0.0; }

protected:
    // Qwt's own label drawing, with the label's size from the cache.
    void drawLabel(QPainter *painter, double value) const override;

private:
    QSizeF labelTextSize(const QFont &font, double value) const;

    mutable double reserved = 0.0;
    // The extent of the labels of the division last measured, in its font.
    mutable QwtScaleDiv measuredDiv;
    mutable QFont measuredFont;
    mutable double measuredExtent = -1.0;
    mutable QFont sizesFont;
    mutable QHash<QString, QSizeF> sizes;
    // Each label's text laid out once in the font of the sizes: a scrolling
    // axis draws the same texts again and again at new places.
    mutable QHash<QString, std::shared_ptr<QTextLayout>> layouts;
    mutable Qt::LayoutDirection layoutsDirection = Qt::LeftToRight;
};

// The time axis' scale draw: seconds as the plot has always shown them, and
// h:mm:ss once the axis reaches an hour (with as many decimals of the
// second as the ticks need), so that a long run reads as a clock.
class Vexo_TimeScaleDraw : public Vexo_ScaleDraw
{
public:
    QwtText label(double value) const override;
    // Off while the axis shows something else than time (the histogram's counts).
    void setTimeLabels(bool on) { timeLabels = on; }
    bool hasTimeLabels() const { return timeLabels; }
    // "h:mm:ss" of a time in seconds, with decimals of the second.
    static QString clockText(double seconds, int decimals);

private:
    bool timeLabels = true;
};

class Vexo_Plot : public QwtPlot
{
public:
    explicit Vexo_Plot(QWidget *parent = nullptr);

    Vexo_ScaleDraw *scaleDraw(int axisId) const;
    Vexo_TimeScaleDraw *timeScaleDraw() const;
    // Lets every axis' extent shrink to its current labels (a new run, a new
    // quantity).
    void resetExtents();

protected:
    bool event(QEvent *event) override;

private:
    // What the layout depends on, besides the widget's size.
    QVector<double> layoutInputs();

    // An axis' room for its end labels, for the division, font and length
    // it was found for.
    struct BorderHint {
        QwtScaleDiv div;
        QFont font;
        double length = -1.0;
        int start = 0, end = 0;
    };
    BorderHint borderHints[QwtPlot::axisCnt];
    QVector<double> laidOutInputs;
    QSize laidOutSize;
    QVector<QwtText> laidOutTitles;
};

#endif
