#include "measurement/vexo_qwtplotform.h"

#include <QAction>
#include <QFile>
#include <QGridLayout>
#include <QIcon>
#include <QLocale>
#include <QPen>
#include <QPixmap>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QTextStream>
#include <QToolBar>
#include <cmath>
#include <qwt_interval.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_histogram.h>
#include <qwt_plot_zoomer.h>
#include <qwt_samples.h>
#include <qwt_text.h>

#include "measurement/vexo_plot.h"
#include "measurement/vexo_plotcurve.h"
#include "measurement/vexo_seriesview.h"
#include "window/vexo_ui.h"

namespace {

const int histogramBins = 20;

// Icons are compiled-in resources; a missing picture leaves the action
// without that picture.
void addIconFile(QIcon &icon, const QString &path, QIcon::State state = QIcon::Off)
{
    if (QFile::exists(path))
        icon.addFile(path, QSize(), QIcon::Normal, state);
}

QAction *makeAction(QObject *parent, const char *name, const QString &iconPath)
{
    QAction *action = new QAction(parent);
    action->setObjectName(QLatin1String(name));
    QIcon icon;
    addIconFile(icon, iconPath);
    action->setIcon(icon);
    return action;
}

} // namespace

Vexo_QwtPlotForm::Vexo_QwtPlotForm(QWidget *parent)
    : QFrame(parent)
{
    plotWidget = new Vexo_Plot(this);
    plotWidget->setObjectName(QStringLiteral("plot"));
    plotWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    plotWidget->setFrameShape(QFrame::StyledPanel);
    plotWidget->setFrameShadow(QFrame::Raised);
    plotWidget->setCanvasBackground(QBrush(Qt::white));
    plotWidget->setAxisTitle(QwtPlot::xBottom, QwtText(tr("Time (Seconds)")));

    plotZoomer = new QwtPlotZoomer(QwtPlot::xBottom, QwtPlot::yLeft, plotWidget->canvas());
    plotZoomer->setTrackerMode(QwtPicker::AlwaysOn);

    bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("toolBar"));
    bar->setOrientation(Qt::Horizontal);

    plotCurve = new Vexo_PlotCurve(QString());
    plotCurve->attach(plotWidget);

    plotHistogram = new QwtPlotHistogram(QString());
    plotHistogram->setPen(QPen(Qt::blue));
    plotHistogram->setBrush(QBrush(Qt::gray, Qt::SolidPattern));
    plotHistogram->setStyle(QwtPlotHistogram::Columns);
    plotHistogram->setOrientation(Qt::Horizontal);
    plotHistogram->setVisible(false);
    plotHistogram->attach(plotWidget);

    action_home = makeAction(this, "action_home", QStringLiteral(":/qwt/images/home.png"));
    action_backward = makeAction(this, "action_backward", QStringLiteral(":/qwt/images/arrowleft_green_32_h.png"));
    action_forward = makeAction(this, "action_forward", QStringLiteral(":/qwt/images/arrowright_green_32.png"));
    action_zoomIn = makeAction(this, "action_zoomIn", QStringLiteral(":/qwt/images/Zoom-in.png"));
    action_zoomOut = makeAction(this, "action_zoomOut", QStringLiteral(":/qwt/images/Zoom-out.png"));
    action_hist = makeAction(this, "action_hist", QStringLiteral(":/qwt/images/hist.png"));
    {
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

    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(bar, 0, 0);
    gridLayout->addItem(new QSpacerItem(95, 29, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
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

    connect(action_home, &QAction::triggered, this, &Vexo_QwtPlotForm::goHome);
    connect(action_backward, &QAction::triggered, this, &Vexo_QwtPlotForm::goPreviousView);
    connect(action_forward, &QAction::triggered, this, &Vexo_QwtPlotForm::goNextView);
    connect(action_zoomIn, &QAction::triggered, this, &Vexo_QwtPlotForm::goZoomIn);
    connect(action_zoomOut, &QAction::triggered, this, &Vexo_QwtPlotForm::goZoomOut);
    connect(action_hist, &QAction::toggled, this, &Vexo_QwtPlotForm::toggleHist);
    connect(action_saveImage, &QAction::triggered, this, &Vexo_QwtPlotForm::save);
}

Vexo_QwtPlotForm::~Vexo_QwtPlotForm() = default;

void Vexo_QwtPlotForm::setCurveSeries(const Vexo_Series *times, const QMap<int, Vexo_Series> *series, int key)
{
    const Vexo_SeriesView *view = curveView();
    if (view && view->refersTo(times, series, key))
        return;
    plotCurve->setData(new Vexo_SeriesView(times, series, key));
}

void Vexo_QwtPlotForm::setCurveSamples(const QVector<QPointF> &points)
{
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

QPointF Vexo_QwtPlotForm::curvePoint(int i) const
{
    // A view looks its series up again when asked for its size: the
    // window's map of series may have changed since the last look.
    plotCurve->dataSize();
    return plotCurve->sample(i);
}

QRectF Vexo_QwtPlotForm::curveBounds() const
{
    if (curvePointCount() == 0)
        return QRectF(1.0, 1.0, -2.0, -2.0);
    return plotCurve->data()->boundingRect();
}

const Vexo_SeriesView *Vexo_QwtPlotForm::curveView() const
{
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
    QwtText title(text);
    title.setFont(font);
    plotWidget->setAxisTitle(QwtPlot::yLeft, title);
}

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
    plotWidget->setAxisScale(QwtPlot::xBottom, xMin, xMax);
    plotWidget->setAxisScale(QwtPlot::yLeft, yMin, yMax);
    takeScalesAsZoomBase();
}

void Vexo_QwtPlotForm::takeScalesAsZoomBase()
{
    // The zoomer reads the scales from the axes' divisions, which the plot
    // recomputes here instead of in a replot of its own.
    plotWidget->updateAxes();
    plotZoomer->setZoomBase(false);
    requestReplot();
}

void Vexo_QwtPlotForm::requestReplot()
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
    plotWidget->replot();
}

void Vexo_QwtPlotForm::goHome()
{
    plotZoomer->zoom(0);
}

void Vexo_QwtPlotForm::goPreviousView()
{
    plotZoomer->zoom(-1);
}

void Vexo_QwtPlotForm::goNextView()
{
    plotZoomer->zoom(1);
}

void Vexo_QwtPlotForm::goZoomOut()
{
    const QRectF r = plotZoomer->zoomRect();
    plotZoomer->zoom(QRectF(r.x() - r.width() / 12.5, r.y() - r.height() / 12.5,
                            r.width() * 1.25, r.height() * 1.25));
}

void Vexo_QwtPlotForm::goZoomIn()
{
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
    for (int i = 0; i < n; ++i) {
        const double k = std::floor((curvePoint(i).y() - yMin) / binWidth);
        if (!(k >= 0.0)) // below the lowest value, or not a number
            continue;
        counts[k > histogramBins - 1 ? histogramBins - 1 : int(k)] += 1.0;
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

void Vexo_QwtPlotForm::save()
{
    QString selectedFilter = tr("Data files (*.txt)");
    QString fileName = Vexo_Ui::getSaveFileName(this, tr("Save As..."), QStringLiteral("."),
                                                tr("Data files (*.txt);;Images (*.png)"), &selectedFilter);
    if (fileName.isEmpty())
        return;

    // The filter's name is translated, its pattern is not.
    if (selectedFilter.startsWith(QLatin1String("Images")) || selectedFilter.endsWith(QLatin1String("(*.png)"))) {
        if (!fileName.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
            fileName += QLatin1String(".png");
        const QPixmap picture = plotWidget->grab();
        QSaveFile file(fileName);
        if (file.open(QIODevice::WriteOnly) && picture.save(&file, "PNG"))
            file.commit();
        else
            file.cancelWriting();
        return;
    }

    if (!fileName.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        fileName += QLatin1String(".txt");
    if (!saveText(fileName))
        Vexo_Ui::critical(this, tr("File error"), tr("Failed to create file %2").arg(fileName));
}

bool Vexo_QwtPlotForm::saveText(const QString &fileName)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;

    QString text;
    QTextStream out(&text);
    out << "Index\t" << leftAxisTitle() << '\t' << bottomAxisTitle() << '\n';
    out << QString(52, QLatin1Char('-')) << '\n';
    // The shortest text that reads back as the same number: six digits
    // would give neighbouring samples the same time after 10,000 s.
    const auto exact = [](double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); };
    bool ok = true;
    const int n = curvePointCount();
    for (int i = 0; i < n && ok; ++i) {
        const QPointF p = curvePoint(i);
        out << i << '\t' << exact(p.y()) << '\t' << exact(p.x()) << '\n';
        if (text.size() > 65536) {
            out.flush();
            ok = file.write(text.toUtf8()) >= 0;
            text.clear();
        }
    }
    out.flush();
    if (ok)
        ok = file.write(text.toUtf8()) >= 0;
    if (!ok) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
