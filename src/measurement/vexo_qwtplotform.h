#ifndef VEXO_QWTPLOTFORM_H
#define VEXO_QWTPLOTFORM_H

// The measurement plot: a Qwt plot with one curve (converted samples over
// time), a horizontal histogram of the same values, a grid, a zoomer with its
// zoom history and a tool bar (zoom base, previous/next zoom, zoom in/out,
// curve/histogram switch, save as text, PNG or CSV with the run's settings;
// the files themselves are written by measurement/vexo_export.h).
// The mouse wheel zooms and a drag with the middle button (or with Ctrl and
// the left button) pans; both views go into the zoom history.
//
// Giving the curve its data: setCurveSeries() makes the curve refer to the
// window's series (nothing is copied, so appending to them stays cheap);
// the caller keeps the series alive while the curve refers to them.
//
// Replots are at most about 30 a second: a change of scales takes effect at
// once (axes and zoom base), its painting follows within a frame.

#include <QElapsedTimer>
#include <QDateTime>
#include <QFrame>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointF>
#include <QRectF>
#include <QTimer>
#include <QString>
#include <QVector>

#include "measurement/vexo_export.h"
#include "measurement/vexo_plot.h"
#include "measurement/vexo_series.h"

class QAction;
class QFont;
class QGridLayout;
class QPushButton;
class QToolBar;
class QwtPlot;

class QwtPlotDirectPainter;
class QwtPlotGrid;
class QwtPlotHistogram;
class QwtPlotMagnifier;
class QwtPlotPanner;
class QwtPlotZoomer;
class Vexo_FileFolders;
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

    // Where the save dialog starts, the name it suggests and the format it
    // opens with (none: the home folder, no name, the text format).
    void setFileFolders(Vexo_FileFolders *folders) { fileFolders = folders; }
    // The run of the plot's own curve, as the exports describe it. The
    // window hands it over at the start of each run, the runs dialog when it
    // shows a stored run.
    void setExportMetadata(const Vexo_ExportMetadata &data) { metadata = data; }
    const Vexo_ExportMetadata &exportMetadata() const { return metadata; }
    // Runs overlaid on the plot's own curve, which the CSV export writes
    // after it (their points stay valid while they are set; an empty list
    // when none).
    void setExportOverlays(const QList<Vexo_ExportRun> &runs) { overlays = runs; }
    const QList<Vexo_ExportRun> &exportOverlays() const { return overlays; }
    // What the exports write: the plot's own curve with its metadata and
    // quantity, then the overlays.
    QList<Vexo_ExportRun> exportRuns() const;
    // The picture export's drawing of the plot as it is shown, with the
    // title line of its runs.
    Vexo_Picture picture() const;
    // The cursor read-out: both coordinates with the units of the axes.
    QString trackerText(const QPointF &position) const;
    QwtPlotMagnifier *magnifier() const { return plotMagnifier; }
    QwtPlotPanner *panner() const { return middlePanner; }
    QwtPlotPanner *controlPanner() const { return ctrlPanner; }

    // Sets both scales and makes them the zoom base (with a replot). During
    // a live view that the user moved away from, the view stays where the
    // user put it (the scales become the zoom base beneath it).
    void setScales(double xMin, double xMax, double yMin, double yMax);

    // A run's live view: the scrolling window of the samples coming in.
    // While it follows the run, each setLiveScales() shows the new window;
    // once the user zooms or pans (wheel, box, drag) the view stays where
    // the user put it, and the Follow button beside the plot (or going back
    // to the zoom base) returns to the live window.
    void startLiveView();
    void endLiveView();
    void setLiveScales(double xMin, double xMax, double yMin, double yMax);
    bool isFollowing() const { return following; }
    bool isLive() const { return live; }
    QPushButton *followButton() const { return buttonFollow; }
    // Returns to the live window of the run.
    void follow();
    // Makes the zoomer take the current scales as its zoom base (with a replot).
    void takeScalesAsZoomBase();
    // Replots now, or once the last replot is a frame old.
    void requestReplot();
    // The curve's samples added since its last drawing are painted now, or
    // once the last replot is a frame old: over the last drawing where the
    // scales and the canvas are as they were, else with a replot.
    void requestSamplesPainted();

public slots:
    void goHome();
    void goPreviousView();
    void goNextView();
    void goZoomOut();
    void goZoomIn();
    void save();
    void toggleHist(bool enabled);

signals:
    // A file was written completely.
    void fileSaved(const QString &fileName);

private:
    void setupPlot();
    void setupToolBar();
    bool saveText(const QString &fileName, QString &error);
    bool saveCsv(const QString &fileName, QString &error);
    bool savePicture(const QString &fileName, QString &error);
    // Puts the view the wheel or a pan left on the plot into the zoom history.
    void recordView();
    // The zoomer moved to another view: during a live view, the user's.
    void viewChanged();
    void applyScales(double xMin, double xMax, double yMin, double yMax);
    // Gives the axis the division of the range unless it has it already;
    // true when it changed.
    bool setAxisRange(int axis, double from, double to);
    void schedulePainting();
    void replotNow();
    // Paints the samples added since the curve's last drawing over it;
    // false when that drawing was made in other scales (or is not there).
    bool paintNewSamples();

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
    // The next painting is a replot of the whole plot (else the new samples).
    bool wholePlotDue = false;
    QwtPlotDirectPainter *directPainter = nullptr;
    QwtPlotMagnifier *plotMagnifier = nullptr;
    QwtPlotPanner *middlePanner = nullptr;
    QwtPlotPanner *ctrlPanner = nullptr;
    Vexo_FileFolders *fileFolders = nullptr;
    Vexo_ExportMetadata metadata;
    QList<Vexo_ExportRun> overlays;
    // The format of the last save when the form has no folders to keep it.
    QString lastFormat;
    QPushButton *buttonFollow = nullptr;
    bool live = false;
    bool following = true;
    // The live window last given, shown again by follow().
    QRectF liveView;
    // Set while the form itself moves the zoomer.
    bool movingView = false;
};

#endif
