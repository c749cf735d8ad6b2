#ifndef VEXO_QWTPLOTFORM_H
#define VEXO_QWTPLOTFORM_H

// The measurement plot: a Qwt plot with one curve (converted samples over
// time), a horizontal histogram of the same values, a grid, a zoomer with its
// zoom history and a tool bar (zoom base, previous/next zoom, zoom in/out,
// curve/histogram switch, save as text or PNG).
//
// Giving the curve its data: setCurveSeries() makes the curve refer to the
// window's series (nothing is copied, so appending to them stays cheap);
// the caller keeps the series alive while the curve refers to them.
//
// Replots are at most about 30 a second: a change of scales takes effect at
// once (axes and zoom base), its painting follows within a frame.

#include <QElapsedTimer>
#include <QFrame>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QTimer>
#include <QVector>

#include "measurement/vexo_plot.h"
#include "measurement/vexo_series.h"

class QAction;
class QFont;
class QGridLayout;
class QToolBar;
class QwtPlot;

class QwtPlotGrid;
class QwtPlotHistogram;
class QwtPlotZoomer;
class Vexo_PlotCurve;
class Vexo_SeriesView;

class Vexo_QwtPlotForm : public QFrame
{
    Q_OBJECT

public:
    explicit Vexo_QwtPlotForm(QWidget *parent = nullptr);
    ~Vexo_QwtPlotForm() override;

    QwtPlot *plot() const { return plotWidget; }
    QwtPlotZoomer *zoomer() const { return plotZoomer; }
    QToolBar *toolBar() const { return bar; }
    Vexo_PlotCurve *curve() const { return plotCurve; }
    QwtPlotHistogram *histogram() const { return plotHistogram; }
    QwtPlotGrid *grid() const { return plotGrid; }
    QAction *homeAction() const { return action_home; }
    QAction *backwardAction() const { return action_backward; }
    QAction *forwardAction() const { return action_forward; }
    QAction *zoomInAction() const { return action_zoomIn; }
    QAction *zoomOutAction() const { return action_zoomOut; }
    QAction *histAction() const { return action_hist; }
    QAction *saveImageAction() const { return action_saveImage; }
    // The curve's zoom base, kept while the histogram is shown.
    QRectF savedZoomBase() const { return zoomBaseOfCurve; }

    // The curve shows (times[i], series[key][i]); the entry is looked up
    // again at every drawing, so the map may be cleared and refilled.
    void setCurveSeries(const Vexo_Series *times, const QMap<int, Vexo_Series> *series, int key);
    // The curve gets its own copy of the points.
    void setCurveSamples(const QVector<QPointF> &points);
    void clearCurve();

    // The curve's points, whatever kind of data it was given.
    int curvePointCount() const;
    QPointF curvePoint(int i) const;
    QRectF curveBounds() const;
    // The curve's data when it refers to series (nullptr otherwise).
    const Vexo_SeriesView *curveView() const;

    // Lets the axes' label room shrink to what the current labels need (it
    // only grows while a run scrolls, so that the canvas keeps its place).
    void resetAxisExtents();
    // Left axis title in the default font or in the given one.
    void setLeftAxisTitle(const QString &text);
    void setLeftAxisTitle(const QString &text, const QFont &font);
    QString leftAxisTitle() const;
    QString bottomAxisTitle() const;

    // Sets both scales and makes them the zoom base (with a replot).
    void setScales(double xMin, double xMax, double yMin, double yMax);
    // Makes the zoomer take the current scales as its zoom base (with a replot).
    void takeScalesAsZoomBase();
    // Replots now, or once the last replot is a frame old.
    void requestReplot();

public slots:
    void goHome();
    void goPreviousView();
    void goNextView();
    void goZoomOut();
    void goZoomIn();
    void save();
    void toggleHist(bool enabled);

private:
    bool saveText(const QString &fileName);
    void replotNow();

    Vexo_Plot *plotWidget = nullptr;
    QwtPlotZoomer *plotZoomer = nullptr;
    QToolBar *bar = nullptr;
    Vexo_PlotCurve *plotCurve = nullptr;
    QwtPlotHistogram *plotHistogram = nullptr;
    QAction *action_home = nullptr;
    QAction *action_backward = nullptr;
    QAction *action_forward = nullptr;
    QAction *action_zoomIn = nullptr;
    QAction *action_zoomOut = nullptr;
    QAction *action_hist = nullptr;
    QAction *action_saveImage = nullptr;
    QGridLayout *gridLayout = nullptr;
    QwtPlotGrid *plotGrid = nullptr;
    QRectF zoomBaseOfCurve;
    QTimer replotTimer;
    QElapsedTimer sinceReplot;
};

#endif
