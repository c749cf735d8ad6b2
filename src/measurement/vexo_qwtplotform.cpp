#include "measurement/vexo_qwtplotform.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QIcon>
#include <QLocale>
#include <QPen>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QTextStream>
#include <QToolBar>
#include <cmath>
#include <functional>
#include <qwt_interval.h>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_directpainter.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_histogram.h>
#include <qwt_plot_magnifier.h>
#include <qwt_plot_panner.h>
#include <qwt_plot_zoomer.h>
#include <qwt_samples.h>
#include <qwt_scale_div.h>
#include <qwt_scale_engine.h>
#include <qwt_text.h>

#include "base/vexo_displaytext.h"
#include "measurement/vexo_plot.h"
#include "measurement/vexo_plotcurve.h"
#include "measurement/vexo_seriesview.h"
#include "measurement/vexo_statistics.h"
#include "base/vexo_savefile.h"
#include "base/vexo_filefolders.h"
#include "base/vexo_ui.h"

namespace {

const int histogramBins = 20;

// Icons are compiled-in resources; a missing picture leaves the action
// without that picture.
void addIconFile(QIcon &icon, const QString &path, QIcon::State state = QIcon::Off)
{
    if (QFile::exists(path))
        icon.addFile(path, QSize(), QIcon::Normal, state);
}

// The object name must start with "action_": setupToolBar() cuts these seven characters off to
// name the tool button.
QAction *makeAction(QObject *parent, const char *name, const QString &iconPath)
{
    QAction *action = new QAction(parent);
    action->setObjectName(QLatin1String(name));
    QIcon icon;
    addIconFile(icon, iconPath);
    action->setIcon(icon);
    return action;
}

// The zoomer whose cursor read-out comes from the form.
class ReadoutZoomer : public QwtPlotZoomer
{
public:
    // Inside the initialiser the parameter hides the member of the same name, so it is the
    // parameter that is moved from.
    ReadoutZoomer(QWidget *canvas, std::function<QString(const QPointF &)> readout)
        : QwtPlotZoomer(QwtPlot::xBottom, QwtPlot::yLeft, canvas), readout(std::move(readout))
    {
    }

protected:
    // Qwt passes the position in plot coordinates already, so the form needs no scale maps to
    // format it.
    QwtText trackerTextF(const QPointF &position) const override { return QwtText(readout(position)); }

private:
    std::function<QString(const QPointF &)> readout;
};

// The wheel magnifier, which tells the form after each step.
class WheelMagnifier : public QwtPlotMagnifier
{
public:
    WheelMagnifier(QWidget *canvas, std::function<void()> afterRescale)
        : QwtPlotMagnifier(canvas), afterRescale(std::move(afterRescale))
    {
    }

protected:
    void rescale(double factor) override
    {
        // The base class must go first: it sets the new axis scales, and the callback reads them
        // back from the plot.
        QwtPlotMagnifier::rescale(factor);
        afterRescale();
    }

private:
    std::function<void()> afterRescale;
};

} // namespace

Vexo_QwtPlotForm::Vexo_QwtPlotForm(QWidget *parent)
    : QFrame(parent)
{
    setupPlot();
    setupToolBar();

    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(bar, 0, 0);
    // Beside the spacer, the way back to a run's live window once the user
    // looks elsewhere in it.
    auto *topRight = new QHBoxLayout;
    topRight->setContentsMargins(0, 0, 0, 0);
    topRight->addItem(new QSpacerItem(95, 29, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonFollow = new QPushButton(tr("Follow"), this);
    buttonFollow->setObjectName(QStringLiteral("pushButton_follow"));
    buttonFollow->setToolTip(tr("Follow the run again: show its latest samples as they come"));
    buttonFollow->hide();
    connect(buttonFollow, &QPushButton::clicked, this, &Vexo_QwtPlotForm::follow);
    topRight->addWidget(buttonFollow);
    gridLayout->addLayout(topRight, 0, 1);
    gridLayout->addWidget(plotWidget, 1, 0, 1, 2);

    plotGrid = new QwtPlotGrid;
    plotGrid->setMajorPen(QPen(QBrush(Qt::gray), 0, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
    plotGrid->attach(plotWidget);

    zoomBaseOfCurve = QRectF(0.0, 0.0, 0.0, 0.0);

    // The canvas is painted straight into the window: its own pixmap would
    // be a second copy of every frame.
    if (auto *canvas = qobject_cast<QwtPlotCanvas *>(plotWidget->canvas()))
        canvas->setPaintAttribute(QwtPlotCanvas::BackingStore, false);
    replotTimer.setSingleShot(true);
    connect(&replotTimer, &QTimer::timeout, this, &Vexo_QwtPlotForm::replotNow);

}

// The plot with its mouse navigation, the curve and the histogram.
void Vexo_QwtPlotForm::setupPlot()
{
    plotWidget = new Vexo_Plot(this);
    plotWidget->setObjectName(QStringLiteral("plot"));
    plotWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    plotWidget->setFrameShape(QFrame::StyledPanel);
    plotWidget->setFrameShadow(QFrame::Raised);
    plotWidget->setCanvasBackground(QBrush(Qt::white));
    plotWidget->setAxisTitle(QwtPlot::xBottom, QwtText(tr("Time (Seconds)")));

    plotZoomer = new ReadoutZoomer(plotWidget->canvas(), [this](const QPointF &p) { return trackerText(p); });
    plotZoomer->setTrackerMode(QwtPicker::AlwaysOn);
    // The middle button pans, so stepping back and forth in the zoom history
    // by mouse moves to Ctrl with the right button (and Shift for forward);
    // the right button alone still goes to the zoom base.
    plotZoomer->setMousePattern(QwtEventPattern::MouseSelect3, Qt::RightButton, Qt::ControlModifier);
    plotZoomer->setMousePattern(QwtEventPattern::MouseSelect6, Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier);

    // The wheel zooms in when turned away from the user; the magnifier's
    // own mouse drag and keys would collide with the zoomer's.
    auto *wheel = new WheelMagnifier(plotWidget->canvas(), [this]() { recordView(); });
    wheel->setWheelFactor(1.0 / 0.9);
    wheel->setMouseButton(Qt::NoButton);
    wheel->setZoomInKey(Qt::Key_unknown, Qt::NoModifier);
    wheel->setZoomOutKey(Qt::Key_unknown, Qt::NoModifier);
    plotMagnifier = wheel;
    middlePanner = new QwtPlotPanner(plotWidget->canvas());
    middlePanner->setMouseButton(Qt::MiddleButton);
    ctrlPanner = new QwtPlotPanner(plotWidget->canvas());
    ctrlPanner->setMouseButton(Qt::LeftButton, Qt::ControlModifier);
    for (QwtPlotPanner *panner : {middlePanner, ctrlPanner})
        connect(panner, &QwtPanner::panned, this, [this]() { recordView(); });
    // A box drawn, the wheel, a pan, the zoom history: the user's view.
    connect(plotZoomer, &QwtPlotZoomer::zoomed, this, [this]() { viewChanged(); });

    plotCurve = new Vexo_PlotCurve(QString());
    plotCurve->attach(plotWidget);

    plotHistogram = new QwtPlotHistogram(QString());
    plotHistogram->setPen(QPen(Qt::blue));
    plotHistogram->setBrush(QBrush(Qt::gray, Qt::SolidPattern));
    plotHistogram->setStyle(QwtPlotHistogram::Columns);
    plotHistogram->setOrientation(Qt::Horizontal);
    plotHistogram->setVisible(false);
    plotHistogram->attach(plotWidget);
}

// The tool bar of the view and file actions.
void Vexo_QwtPlotForm::setupToolBar()
{
    bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("toolBar"));
    bar->setOrientation(Qt::Horizontal);

    action_home = makeAction(this, "action_home", QStringLiteral(":/qwt/images/home.png"));
    action_backward = makeAction(this, "action_backward", QStringLiteral(":/qwt/images/arrowleft_green_32_h.png"));
    action_forward = makeAction(this, "action_forward", QStringLiteral(":/qwt/images/arrowright_green_32.png"));
    action_zoomIn = makeAction(this, "action_zoomIn", QStringLiteral(":/qwt/images/Zoom-in.png"));
    action_zoomOut = makeAction(this, "action_zoomOut", QStringLiteral(":/qwt/images/Zoom-out.png"));
    action_hist = makeAction(this, "action_hist", QStringLiteral(":/qwt/images/hist.png"));
    {
        // Replaces the icon from makeAction() by one with two states: the button pictures the
        // histogram while the curve is shown and the curve while the histogram is, that is, the
        // view a click leads to.
        QIcon icon;
        addIconFile(icon, QStringLiteral(":/qwt/images/hist.png"), QIcon::Off);
        addIconFile(icon, QStringLiteral(":/qwt/images/curve.png"), QIcon::On);
        action_hist->setIcon(icon);
    }
    action_hist->setCheckable(true);
    action_hist->setChecked(false);
    action_saveImage = makeAction(this, "action_saveImage", QStringLiteral(":/qwt/images/save.png"));

    bar->addAction(action_home);
    bar->addSeparator();
    bar->addAction(action_backward);
    bar->addAction(action_forward);
    bar->addSeparator();
    bar->addAction(action_zoomIn);
    bar->addAction(action_zoomOut);
    bar->addSeparator();
    bar->addAction(action_hist);
    bar->addAction(action_saveImage);

    const QList<QPair<QAction *, QString>> tips = {
        {action_home, tr("Show the whole run (zoom base)")},
        {action_backward, tr("Previous view")},
        {action_forward, tr("Next view")},
        {action_zoomIn, tr("Zoom in")},
        {action_zoomOut, tr("Zoom out")},
        {action_hist, tr("Switch between the curve and its histogram")},
        {action_saveImage, tr("Save the data (text or CSV with settings) or the plot (PNG)")},
    };
    for (const auto &tip : tips) {
        tip.first->setToolTip(tip.second);
        // The button exists only once the action has been added to the bar, so this loop must
        // follow the addAction() calls.
        if (QWidget *button = bar->widgetForAction(tip.first)) {
            button->setAccessibleName(tip.second);
            // mid(7) drops "action_", so action_zoomIn gives toolButton_zoomIn.
            button->setObjectName(QStringLiteral("toolButton_") + tip.first->objectName().mid(7));
        }
    }

    connect(action_home, &QAction::triggered, this, &Vexo_QwtPlotForm::goHome);
    connect(action_backward, &QAction::triggered, this, &Vexo_QwtPlotForm::goPreviousView);
    connect(action_forward, &QAction::triggered, this, &Vexo_QwtPlotForm::goNextView);
    connect(action_zoomIn, &QAction::triggered, this, &Vexo_QwtPlotForm::goZoomIn);
    connect(action_zoomOut, &QAction::triggered, this, &Vexo_QwtPlotForm::goZoomOut);
    // Connected to toggled, not triggered, so a change of the switch from code reaches
    // toggleHist() as well, unless signals are blocked.
    connect(action_hist, &QAction::toggled, this, &Vexo_QwtPlotForm::toggleHist);
    connect(action_saveImage, &QAction::triggered, this, &Vexo_QwtPlotForm::save);
}

Vexo_QwtPlotForm::~Vexo_QwtPlotForm() = default;

void Vexo_QwtPlotForm::setCurveSeries(const Vexo_Series *times, const QMap<int, Vexo_Series> *series, int key)
{
    // A view that already refers to the same containers and key is kept, so calling this again and
    // again during a run costs no new object.
    const Vexo_SeriesView *view = curveView();
    if (view && view->refersTo(times, series, key))
        return;
    // The curve takes ownership of the view and deletes the data it had before.
    plotCurve->setData(new Vexo_SeriesView(times, series, key));
}

void Vexo_QwtPlotForm::setCurveSamples(const QVector<QPointF> &points)
{
    // This replaces a series view by plain samples, after which curveView() returns null and the
    // curve is drawn by Qwt's own code.
    plotCurve->setSamples(points);
}

void Vexo_QwtPlotForm::clearCurve()
{
    plotCurve->setSamples(QVector<QPointF>());
}

int Vexo_QwtPlotForm::curvePointCount() const
{
    return int(plotCurve->dataSize());
}

// The index must lie between 0 and curvePointCount() - 1; it is not checked here.
QPointF Vexo_QwtPlotForm::curvePoint(int i) const
{
    // A view looks its series up again when asked for its size: the
    // window's map of series may have changed since the last look.
    plotCurve->dataSize();
    return plotCurve->sample(i);
}

QRectF Vexo_QwtPlotForm::curveBounds() const
{
    // A negative width and height mark the rectangle as invalid, in the way Qwt does for a series
    // without points. Callers must test for that before they use the edges.
    if (curvePointCount() == 0)
        return QRectF(1.0, 1.0, -2.0, -2.0);
    return plotCurve->data()->boundingRect();
}

const Vexo_SeriesView *Vexo_QwtPlotForm::curveView() const
{
    // Null when the curve holds plain samples instead of a view.
    return dynamic_cast<const Vexo_SeriesView *>(plotCurve->data());
}

void Vexo_QwtPlotForm::resetAxisExtents()
{
    plotWidget->resetExtents();
}

void Vexo_QwtPlotForm::setLeftAxisTitle(const QString &text)
{
    plotWidget->setAxisTitle(QwtPlot::yLeft, QwtText(text));
}

void Vexo_QwtPlotForm::setLeftAxisTitle(const QString &text, const QFont &font)
{
    // The same title again leaves the plot as it is (a new title lays the
    // plot out again).
    const QwtText current = plotWidget->axisTitle(QwtPlot::yLeft);
    if (current.text() == text && current.testPaintAttribute(QwtText::PaintUsingTextFont) && current.font() == font)
        return;
    QwtText title(text);
    title.setFont(font);
    plotWidget->setAxisTitle(QwtPlot::yLeft, title);
}

// More than a caption: trackerText() and saveCsv() derive the unit from this text, so a changed
// title changes both.
QString Vexo_QwtPlotForm::leftAxisTitle() const
{
    return plotWidget->axisTitle(QwtPlot::yLeft).text();
}

QString Vexo_QwtPlotForm::bottomAxisTitle() const
{
    return plotWidget->axisTitle(QwtPlot::xBottom).text();
}

void Vexo_QwtPlotForm::setScales(double xMin, double xMax, double yMin, double yMax)
{
    if (!live || following) {
        applyScales(xMin, xMax, yMin, yMax);
        return;
    }
    // The new scales become the zoom base, beneath the user's view.
    const QRectF view = plotZoomer->zoomRect();
    applyScales(xMin, xMax, yMin, yMax);
    const bool moving = movingView;
    movingView = true;
    plotZoomer->zoom(view);
    movingView = moving;
}

void Vexo_QwtPlotForm::applyScales(double xMin, double xMax, double yMin, double yMax)
{
    // An axis that already shows its range keeps its division, its labels
    // and its place; when neither changes, only the samples added since the
    // last drawing are painted.
    const bool xChanged = setAxisRange(QwtPlot::xBottom, xMin, xMax);
    const bool yChanged = setAxisRange(QwtPlot::yLeft, yMin, yMax);
    const QwtScaleDiv &x = plotWidget->axisScaleDiv(QwtPlot::xBottom);
    const QwtScaleDiv &y = plotWidget->axisScaleDiv(QwtPlot::yLeft);
    // The rectangle the zoomer takes from the axes as its base.
    const QRectF scales = QRectF(x.lowerBound(), y.lowerBound(), x.range(), y.range()).normalized();
    if (!xChanged && !yChanged && plotZoomer->zoomRectIndex() == 0 && plotZoomer->zoomBase() == scales) {
        requestSamplesPainted();
        return;
    }
    // The divisions are set: the zoomer reads them without a recomputation
    // of the axes, which the replot makes.
    const bool moving = movingView;
    movingView = true;
    plotZoomer->setZoomBase(false);
    movingView = moving;
    requestReplot();
}

bool Vexo_QwtPlotForm::setAxisRange(int axis, double from, double to)
{
    if (!plotWidget->axisAutoScale(axis)) {
        const QwtScaleDiv &div = plotWidget->axisScaleDiv(axis);
        if (div.lowerBound() == from && div.upperBound() == to)
            return false;
    }
    // What the plot's own recomputation of the axis gives.
    plotWidget->setAxisScaleDiv(axis, plotWidget->axisScaleEngine(axis)->divideScale(
                                          from, to, plotWidget->axisMaxMajor(axis), plotWidget->axisMaxMinor(axis)));
    return true;
}

void Vexo_QwtPlotForm::takeScalesAsZoomBase()
{
    // The zoomer reads the scales from the axes' divisions, which the plot
    // recomputes here instead of in a replot of its own.
    const bool moving = movingView;
    movingView = true;
    plotWidget->updateAxes();
    plotZoomer->setZoomBase(false);
    movingView = moving;
    requestReplot();
}

void Vexo_QwtPlotForm::startLiveView()
{
    live = true;
    following = true;
    liveView = QRectF();
    buttonFollow->hide();
}

void Vexo_QwtPlotForm::endLiveView()
{
    live = false;
    following = true;
    buttonFollow->hide();
}

void Vexo_QwtPlotForm::setLiveScales(double xMin, double xMax, double yMin, double yMax)
{
    liveView = QRectF(QPointF(xMin, yMin), QPointF(xMax, yMax));
    if (!live || following) {
        applyScales(xMin, xMax, yMin, yMax);
        return;
    }
    // The user looks elsewhere: the view stays, with the new samples in it.
    requestReplot();
}

void Vexo_QwtPlotForm::follow()
{
    following = true;
    buttonFollow->hide();
    if (live && liveView.isValid())
        applyScales(liveView.left(), liveView.right(), liveView.top(), liveView.bottom());
}

void Vexo_QwtPlotForm::viewChanged()
{
    if (!live || movingView)
        return;
    // Back at the zoom base (the live window it was taken from) is
    // following again.
    if (plotZoomer->zoomRectIndex() == 0) {
        follow();
        return;
    }
    following = false;
    buttonFollow->show();
}

void Vexo_QwtPlotForm::requestReplot()
{
    wholePlotDue = true;
    schedulePainting();
}

void Vexo_QwtPlotForm::requestSamplesPainted()
{
    schedulePainting();
}

void Vexo_QwtPlotForm::schedulePainting()
{
    const int frameMs = 33;
    if (!sinceReplot.isValid() || sinceReplot.elapsed() >= frameMs) {
        replotNow();
        return;
    }
    if (!replotTimer.isActive())
        replotTimer.start(int(frameMs - sinceReplot.elapsed()));
}

void Vexo_QwtPlotForm::replotNow()
{
    replotTimer.stop();
    sinceReplot.start();
    const bool whole = wholePlotDue;
    wholePlotDue = false;
    if (!whole && paintNewSamples())
        return;
    plotWidget->replot();
}

bool Vexo_QwtPlotForm::paintNewSamples()
{
    // Over the last drawing of the curve, in the same scales on the same
    // canvas, go the samples that came since: from the last one drawn on,
    // as the whole curve would draw them.
    const int n = curvePointCount();
    const int drawn = plotCurve->lastDrawnLast();
    if (!plotCurve->isVisible() || plotHistogram->isVisible() || drawn < 0 || n <= drawn || !curveView())
        return false;
    QWidget *canvas = plotWidget->canvas();
    const QwtScaleMap xMap = plotWidget->canvasMap(QwtPlot::xBottom);
    const QwtScaleMap yMap = plotWidget->canvasMap(QwtPlot::yLeft);
    if (!plotCurve->lastDrawingWas(xMap, yMap, canvas->contentsRect(), plotCurve->data()))
        return false;
    if (n - 1 == drawn)
        return true; // nothing new
    if (!canvas->isVisible())
        return false;
    // Only the columns of the new samples are painted again.
    const double from = xMap.transform(curvePoint(drawn).x());
    const double to = xMap.transform(curvePoint(n - 1).x());
    const QRect strip = QRect(QPoint(int(std::floor(std::min(from, to))) - 2, 0),
                              QPoint(int(std::ceil(std::max(from, to))) + 2, canvas->height()))
                            .intersected(canvas->contentsRect());
    if (strip.isEmpty())
        return plotCurve->lastDrawingWas(xMap, yMap, canvas->contentsRect(), plotCurve->data());
    if (!directPainter) {
        directPainter = new QwtPlotDirectPainter(this);
        directPainter->setAttribute(QwtPlotDirectPainter::AtomicPainter, true);
    }
    directPainter->setClipping(true);
    directPainter->setClipRegion(strip);
    directPainter->drawSeries(plotCurve, drawn, n - 1);
    directPainter->setClipping(false);
    return true;
}

void Vexo_QwtPlotForm::goHome()
{
    // Offset 0 means the zoom base, not "no change"; other offsets are steps in the history.
    plotZoomer->zoom(0);
}

void Vexo_QwtPlotForm::goPreviousView()
{
    // The zoomer limits the step to its history, so at the base this changes nothing.
    plotZoomer->zoom(-1);
}

void Vexo_QwtPlotForm::goNextView()
{
    plotZoomer->zoom(1);
}

// The new rectangle goes onto the zoom history, so goPreviousView() leads back from it; views that
// lay ahead in the history are dropped.
void Vexo_QwtPlotForm::goZoomOut()
{
    const QRectF r = plotZoomer->zoomRect();
    plotZoomer->zoom(QRectF(r.x() - r.width() / 12.5, r.y() - r.height() / 12.5,
                            r.width() * 1.25, r.height() * 1.25));
}

void Vexo_QwtPlotForm::goZoomIn()
{
    // The zoomer's own rectangle is used rather than the axis scales. It is up to date after wheel
    // and panner moves because recordView() enters those too.
    const QRectF r = plotZoomer->zoomRect();
    plotZoomer->zoom(QRectF(r.x() + r.width() / 12.5, r.y() + r.height() / 12.5,
                            r.width() / 1.25, r.height() / 1.25));
}

void Vexo_QwtPlotForm::toggleHist(bool enabled)
{
    const int n = curvePointCount();
    if (enabled && n < 2) {
        Vexo_Ui::warning(this, tr("Warning"), tr("Too few data to calculate histogram"));
        // The curve stays: so does the switch, and the next click tries again.
        const QSignalBlocker blocker(action_hist);
        action_hist->setChecked(false);
        return;
    }

    const bool histogramShown = plotHistogram->isVisible();
    plotCurve->setVisible(!enabled);
    plotHistogram->setVisible(enabled);
    // The bottom axis counts while the histogram is shown.
    plotWidget->timeScaleDraw()->setTimeLabels(!enabled);
    plotWidget->setAxisTitle(QwtPlot::xBottom, QwtText(enabled ? tr("Count") : tr("Time (Seconds)")));

    if (!enabled) {
        // Only a histogram that was shown has kept the curve's zoom base.
        if (!histogramShown)
            return;
        const QRectF &r = zoomBaseOfCurve;
        plotWidget->setAxisScale(QwtPlot::xBottom, r.x(), r.x() + r.width());
        plotWidget->setAxisScale(QwtPlot::yLeft, r.y(), r.y() + r.height());
        takeScalesAsZoomBase();
        return;
    }

    zoomBaseOfCurve = plotZoomer->zoomBase();
    const QRectF bounds = curveBounds();
    const double yMin = bounds.top();
    const double yMax = bounds.bottom();
    const double binWidth = (yMax - yMin) / histogramBins;
    if (binWidth == 0.0) {
        plotHistogram->setSamples(QVector<QwtIntervalSample>());
        plotWidget->replot();
        Vexo_Ui::warning(this, tr("Warning"), tr("All the data are the same"));
        return;
    }

    QVector<double> counts(histogramBins, 0.0);
    if (const Vexo_SeriesView *view = curveView()) {
        counts = view->histogram(yMin, binWidth, histogramBins);
    } else {
        for (int i = 0; i < n; ++i) {
            const double k = std::floor((curvePoint(i).y() - yMin) / binWidth);
            if (!(k >= 0.0)) // below the lowest value, or not a number
                continue;
            counts[k > histogramBins - 1 ? histogramBins - 1 : int(k)] += 1.0;
        }
    }
    QVector<QwtIntervalSample> bins;
    bins.reserve(histogramBins);
    for (int i = 0; i < histogramBins; ++i)
        bins.append(QwtIntervalSample(counts.at(i), QwtInterval(yMin + binWidth * (i + 0.1), yMin + binWidth * (i + 0.9))));
    plotHistogram->setSamples(bins);
    plotWidget->setAxisAutoScale(QwtPlot::xBottom, true);
    plotWidget->setAxisAutoScale(QwtPlot::yLeft, true);
    takeScalesAsZoomBase();
}

QList<Vexo_ExportRun> Vexo_QwtPlotForm::exportRuns() const
{
    // A view looks its series up again when asked for its size.
    plotCurve->dataSize();
    Vexo_ExportRun own;
    own.metadata = metadata;
    own.quantity = leftAxisTitle();
    own.points = plotCurve->data();
    return QList<Vexo_ExportRun>{own} + overlays;
}

Vexo_Picture Vexo_QwtPlotForm::picture() const
{
    Vexo_Picture p;
    // In a window never shown the plot has its place only once something
    // lays the window out, as a grab does (of one pixel here).
    if (!window()->isVisible())
        plotWidget->grab(QRect(0, 0, 1, 1));
    p.size = plotWidget->size();
    QList<Vexo_ExportMetadata> runs{metadata};
    for (const Vexo_ExportRun &run : overlays)
        runs << run.metadata;
    p.title = Vexo_Export::pictureTitle(runs);
    p.xTitle = plotWidget->axisTitle(QwtPlot::xBottom);
    p.yTitle = plotWidget->axisTitle(QwtPlot::yLeft);
    const QwtScaleDiv &x = plotWidget->axisScaleDiv(QwtPlot::xBottom);
    const QwtScaleDiv &y = plotWidget->axisScaleDiv(QwtPlot::yLeft);
    p.xMin = x.lowerBound();
    p.xMax = x.upperBound();
    p.yMin = y.lowerBound();
    p.yMax = y.upperBound();
    if (plotHistogram->isVisible()) {
        for (size_t i = 0; i < plotHistogram->dataSize(); ++i)
            p.histogram << plotHistogram->sample(int(i));
        return p;
    }
    for (QwtPlotItem *item : plotWidget->itemList(QwtPlotItem::Rtti_PlotCurve)) {
        auto *curve = static_cast<QwtPlotCurve *>(item);
        if (!curve->isVisible())
            continue;
        curve->dataSize();
        p.curves << Vexo_PictureCurve{curve->title().text(), curve->pen(), curve->data()};
    }
    return p;
}

namespace {

// The formats of the save dialog, by the file name suffix they write.
struct SaveFormat {
    QString suffix;
    QString filter;
};

QList<SaveFormat> saveFormats()
{
    // The specified formats first, the CSV export after them.
    return {{QStringLiteral("txt"), Vexo_QwtPlotForm::tr("Data files (*.txt)")},
            {QStringLiteral("png"), Vexo_QwtPlotForm::tr("Images (*.png)")},
            {QStringLiteral("csv"), Vexo_QwtPlotForm::tr("CSV with settings (*.csv)")}};
}

// The format of a filter the dialog gave back (its name is translated, its
// pattern is not); the text format for anything else.
QString suffixOfFilter(const QString &filter)
{
    for (const SaveFormat &format : saveFormats()) {
        if (filter == format.filter || filter.endsWith(QStringLiteral("(*.%1)").arg(format.suffix)))
            return format.suffix;
    }
    if (filter.startsWith(QLatin1String("Images")))
        return QStringLiteral("png");
    return QStringLiteral("txt");
}

} // namespace

void Vexo_QwtPlotForm::save()
{
    const QList<SaveFormat> formats = saveFormats();
    QStringList filters;
    for (const SaveFormat &format : formats)
        filters << format.filter;
    // The dialog opens with the format last saved in.
    const QString last = fileFolders ? fileFolders->format(Vexo_FileFolders::Data) : lastFormat;
    QString selectedFilter = formats.first().filter;
    for (const SaveFormat &format : formats) {
        if (format.suffix == last)
            selectedFilter = format.filter;
    }
    const QString lastSuffix = suffixOfFilter(selectedFilter);
    QString start = QDir::homePath();
    if (fileFolders) {
        // Named after the run shown (a stored run's own device and sensor);
        // before any run after what is chosen now.
        const QString name = metadata.runStart.isValid()
                                 ? Vexo_FileFolders::nameFor(metadata.device, metadata.sensorType, lastSuffix,
                                                             metadata.runStart)
                                 : fileFolders->suggestedName(lastSuffix, metadata.runStart);
        start = fileFolders->suggestedPath(Vexo_FileFolders::Data, name);
    }
    QString fileName = Vexo_Ui::getSaveFileName(this, tr("Save As..."), start, filters.join(QStringLiteral(";;")),
                                                &selectedFilter);
    if (fileName.isEmpty())
        return;

    // A suffix the program knows decides the format whatever the filter;
    // the filter's suffix is added only to a name without one.
    QString format = suffixOfFilter(selectedFilter);
    const QString typed = QFileInfo(fileName).suffix().toLower();
    bool known = false;
    for (const SaveFormat &f : formats)
        known = known || f.suffix == typed;
    if (known)
        format = typed;
    else if (fileName.endsWith(QLatin1Char('.')))
        fileName += format;
    else if (typed.isEmpty())
        fileName += QLatin1Char('.') + format;

    if (fileFolders) {
        fileFolders->remember(Vexo_FileFolders::Data, fileName);
        fileFolders->rememberFormat(Vexo_FileFolders::Data, format);
    }
    lastFormat = format;

    QString error;
    bool saved = false;
    if (format == QLatin1String("png"))
        saved = savePicture(fileName, error);
    else if (format == QLatin1String("csv"))
        saved = saveCsv(fileName, error);
    else
        saved = saveText(fileName, error);
    if (saved)
        emit fileSaved(fileName);
    else
        Vexo_Ui::critical(this, tr("File error"), tr("Failed to create file %2").arg(fileName) + QLatin1Char('\n') + error);
}

bool Vexo_QwtPlotForm::savePicture(const QString &fileName, QString &error)
{
    const QImage picture = Vexo_Export::renderPicture(this->picture());
    Vexo_SaveFile file(fileName);
    if (file.open() && !picture.save(file.device(), "PNG"))
        file.fail(tr("the picture could not be encoded"));
    return file.commit(error);
}

bool Vexo_QwtPlotForm::saveText(const QString &fileName, QString &error)
{
    Vexo_SaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        error = file.errorString();
        return false;
    }
    const QList<Vexo_ExportRun> runs = exportRuns();
    // Of runs overlaid, the text holds the plot's own curve and says so.
    QString note;
    if (runs.size() > 1) {
        const Vexo_ExportMetadata &m = runs.first().metadata;
        const QString start = m.runStart.isValid()
                                  ? m.runStart.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                  : QString();
        const QString sensor = QStringLiteral("%1 %2").arg(m.sensorType, m.partNumber).trimmed();
        note = tr("These are the values of the run of %1 (%2), the first of the %3 runs shown; "
                  "the CSV export holds all of them.")
                   .arg(start, sensor)
                   .arg(runs.size());
    }
    Vexo_Export::writeText(file.text(), runs.first(), bottomAxisTitle(), note, [&file]() { file.lineDone(); });
    return file.commit(error);
}

bool Vexo_QwtPlotForm::saveCsv(const QString &fileName, QString &error)
{
    Vexo_SaveFile file(fileName);
    if (!file.open()) {
        error = file.errorString();
        return false;
    }
    Vexo_Export::writeCsv(file.text(), exportRuns(), [&file]() { file.lineDone(); });
    return file.commit(error);
}

QString Vexo_QwtPlotForm::trackerText(const QPointF &position) const
{
    auto coordinate = [](double value, const QString &axisTitle) {
        const QString unit = Vexo_Statistics::unitOf(axisTitle).trimmed();
        const QString number = Vexo_DisplayText::number(value);
        return unit.isEmpty() ? number : number + QLatin1Char(' ') + unit;
    };
    return coordinate(position.x(), bottomAxisTitle()) + QStringLiteral(", ") + coordinate(position.y(), leftAxisTitle());
}

// The wheel and the panners change the axis scales without the zoomer's knowledge. Entering the
// resulting scales as a zoom rectangle makes them a step in the history; without it, the next zoom
// action would start from an outdated view.
void Vexo_QwtPlotForm::recordView()
{
    const QwtScaleDiv &x = plotWidget->axisScaleDiv(QwtPlot::xBottom);
    const QwtScaleDiv &y = plotWidget->axisScaleDiv(QwtPlot::yLeft);
    // An inverted axis has its lower bound above the upper one, which would give a negative size;
    // normalized() swaps the edges.
    plotZoomer->zoom(QRectF(QPointF(x.lowerBound(), y.lowerBound()), QPointF(x.upperBound(), y.upperBound())).normalized());
}
