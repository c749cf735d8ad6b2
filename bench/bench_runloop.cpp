// The measurement run as the user meets it, in two parts.
//
// Blocks: the per-block cost of the real device window (its own conversion
// into every display mode, axis scaling, statistics, replot and painting)
// after 1 minute, 24 hours and 7 days of history at 32 samples per second,
// beside a reference measured in the same run: the least work that puts the
// same picture on screen, a min/max decimation of the visible window drawn
// with QPainter into an image of the plot's size (white canvas, grid, curve,
// tick labels and titles). Besides the median it reports the longest block,
// including one block at which every series has to grow past its capacity.
//
// Lateness: how late a 10 ms timer on the GUI thread fires while runs go on
// on the simulated board in real time (32 samples per second): a continuous
// run of the device window without a dialog and with a modal dialog held
// open for most of it (as an About box or a message box would be), a limited
// run of the device window and a limited run of the generic window (which
// reads its whole run as one block). For the run with the dialog it also
// says whether the run went on while the dialog was open (blocks converted
// meanwhile), and every box the run showed (a time-out would show one).
//
//   bench_runloop [--blocks-only | --lateness-only] [--continuous S] [--dialog S] [--limited S]
//
// Runs offscreen in a temporary home. Not a test: the figures depend on the
// machine; the ratios against the reference are what to compare.

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_scale_div.h>

#include "window/zr2200.h"
#include "benchsupport.h"
#include "measurement/vexo_plotcurve.h"
#include "measurement/vexo_qwtplotform.h"
#include "openedwindow.h"
#include "base/vexo_ui.h"

namespace {

using Bench::median;

double percentile(QVector<double> v, double p)
{
    if (v.isEmpty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v.at(qBound(0, int(std::ceil(p * v.size())) - 1, v.size() - 1));
}

// A raw converter word like the board's: a code near 11000 with a few codes
// of noise and a slow drift.
int rawWord(qint64 i)
{
    const int code = 11000 + int(40.0 * std::sin(double(i) * 1e-4)) + int((i * 2654435761u) % 7) - 3;
    return code & 0xFFFF;
}

class BlockWindow : public Vexo_Test::Opened<ZR2200>
{
public:
    // Raw words up to sample count n, converted in chunks as a run would
    // have converted them block by block.
    void fillHistory(qint64 n)
    {
        {
            QMutexLocker locker(&captureThread.bufferLock);
            captureThread.samples.clear();
        }
        plotWindowSeconds = 10;
        appendRaw(32);
        convertSamples(0, 32);
        const qint64 chunk = 32 * 3600;
        for (qint64 first = 32; first < n; first += chunk) {
            const qint64 count = qMin(chunk, n - first);
            appendRaw(count);
            convertSamples(first, count);
        }
    }

    void appendRaw(qint64 count)
    {
        QMutexLocker locker(&captureThread.bufferLock);
        const qint64 first = captureThread.samples.size();
        for (qint64 i = first; i < first + count; ++i)
            captureThread.samples.append(rawWord(i));
    }

    // One block as the run loop handles it, up to its painting (kept out of
    // line so that a profiler can tell it apart).
    __attribute__((noinline)) void block()
    {
        const qint64 first = sampleTimes.size();
        appendRaw(32);
        convertSamples(first, 32);
        if (recording)
            recordBlock(first, 32);
        updatePlotScale(true);
        updateStatistics(true);
        QCoreApplication::processEvents();
    }

    // Whether the blocks are handed to the run store as in a recorded run.
    bool recording = false;
};

// The reference: the visible window of the series drawn as min/max pairs
// per pixel column into an image of the plot's size, with a grid, tick
// labels and titles like the plot's.
class Reference
{
public:
    explicit Reference(const QSize &size) : image(size, QImage::Format_ARGB32_Premultiplied) {}

    // With labels false only the canvas: white, grid and curve.
    __attribute__((noinline)) void draw(const Vexo_Series &times, const Vexo_Series &values, double windowSeconds,
                                        bool labels = true)
    {
        const int n = qMin(times.size(), values.size());
        if (n == 0)
            return;
        const double right = times.at(n - 1);
        const double left = right < windowSeconds ? times.at(0) : right - windowSeconds;
        const int first = int(std::lower_bound(times.constBegin(), times.constBegin() + n, left) - times.constBegin());
        double low = values.at(first), high = low;
        for (int i = first; i < n; ++i) {
            low = std::min(low, values.at(i));
            high = std::max(high, values.at(i));
        }
        const double yMin = 5.5 * low - 4.5 * high, yMax = 5.5 * high - 4.5 * low;

        QPainter p(&image);
        image.fill(Qt::white);
        const QRect canvas(70, 10, image.width() - 90, image.height() - 60);
        const double xScale = canvas.width() / std::max(windowSeconds, 1e-9);
        const double yScale = canvas.height() / std::max(yMax - yMin, 1e-12);
        auto px = [&](double t) { return canvas.left() + (t - left) * xScale; };
        auto py = [&](double v) { return canvas.bottom() - (v - yMin) * yScale; };

        p.setPen(QPen(Qt::gray, 0, Qt::DotLine));
        for (int k = 0; k <= 10; ++k) {
            const int x = canvas.left() + k * canvas.width() / 10;
            const int y = canvas.top() + k * canvas.height() / 10;
            p.drawLine(x, canvas.top(), x, canvas.bottom());
            p.drawLine(canvas.left(), y, canvas.right(), y);
        }
        p.setPen(Qt::black);
        for (int k = 0; k <= 10 && labels; ++k) {
            const int x = canvas.left() + k * canvas.width() / 10;
            const int y = canvas.top() + k * canvas.height() / 10;
            p.drawText(x - 20, canvas.bottom() + 16, QString::number(left + k * windowSeconds / 10, 'g', 4));
            p.drawText(4, y + 4, QString::number(yMax - k * (yMax - yMin) / 10, 'g', 5));
        }
        if (labels) {
            p.drawText(canvas.center().x() - 40, image.height() - 8, QStringLiteral("Time (Seconds)"));
            p.drawText(4, canvas.top() - 2, QStringLiteral("Output Voltage (mV)"));
        }

        points.clear();
        int column = -1;
        double colMin = 0, colMax = 0;
        int minAt = 0, maxAt = 0;
        auto flush = [&]() {
            if (column < 0)
                return;
            const double x = canvas.left() + column;
            if (minAt <= maxAt) {
                points << QPointF(x, py(colMin)) << QPointF(x, py(colMax));
            } else {
                points << QPointF(x, py(colMax)) << QPointF(x, py(colMin));
            }
        };
        for (int i = qMax(first - 1, 0); i < n; ++i) {
            const int c = int(px(times.at(i))) - canvas.left();
            const double v = values.at(i);
            if (c != column) {
                flush();
                column = c;
                colMin = colMax = v;
                minAt = maxAt = i;
            } else {
                if (v < colMin) {
                    colMin = v;
                    minAt = i;
                }
                if (v > colMax) {
                    colMax = v;
                    maxAt = i;
                }
            }
        }
        flush();
        p.setClipRect(canvas);
        p.setPen(QPen(Qt::black, 0));
        p.drawPolyline(points.constData(), points.size());
    }

private:
    QImage image;
    QVector<QPointF> points;
};

struct BlockFigures {
    double windowMedianMs = 0;  // the device window, median block
    double windowMaxMs = 0;     // its longest block
    double growthBlockMs = 0;   // the block at which the series outgrow their capacity
    double referenceMedianMs = 0;
    double canvasReferenceMedianMs = 0; // the reference without tick labels and titles
    int visiblePoints = 0;
    bool painted = true;
};

// Lets a replot that the window may have deferred happen outside the
// timing, and the replot rate limit pass: in a run, blocks come a second
// apart.
void settle()
{
    for (int i = 0; i < 2; ++i) {
        QThread::msleep(40);
        QCoreApplication::processEvents();
    }
}

BlockFigures measureBlocks(BlockWindow &w, qint64 history, int blocks, bool store)
{
    BlockFigures f;
    w.fillHistory(history);
    if (store) {
        w.beginRecording();
        w.recording = true;
    }
    Reference reference(w.ui.frame_plot->plot()->size());
    for (int i = 0; i < 5; ++i) // warm up
        w.block();

    QVector<double> window, ref, canvasRef;
    QElapsedTimer timer;
    for (int i = 0; i < blocks; ++i) {
        settle();
        timer.start();
        w.block();
        window << timer.nsecsElapsed() / 1e6;
        if (w.ui.frame_plot->curve()->lastDrawnLast() != w.sampleTimes.size() - 1) {
            if (f.painted)
                std::fprintf(stderr, "drawn up to %d of %d\n", w.ui.frame_plot->curve()->lastDrawnLast(), w.sampleTimes.size());
            f.painted = false;
        }
        timer.start();
        reference.draw(w.sampleTimes, w.displayValues[0], w.plotWindowSeconds);
        ref << timer.nsecsElapsed() / 1e6;
        timer.start();
        reference.draw(w.sampleTimes, w.displayValues[0], w.plotWindowSeconds, false);
        canvasRef << timer.nsecsElapsed() / 1e6;
    }
    f.windowMedianMs = median(window);
    f.windowMaxMs = *std::max_element(window.begin(), window.end());
    f.referenceMedianMs = median(ref);
    f.canvasReferenceMedianMs = median(canvasRef);
    const int first = int(std::lower_bound(w.sampleTimes.constBegin(), w.sampleTimes.constEnd(),
                                           w.sampleTimes.last() - w.plotWindowSeconds) - w.sampleTimes.constBegin());
    f.visiblePoints = w.sampleTimes.size() - first;

    // The series at the end of their room: the next block makes them grow.
    const qint64 room = qint64(w.sampleTimes.capacity()) - w.sampleTimes.size();
    if (room > 32) {
        const qint64 pad = room - 16;
        w.appendRaw(pad);
        w.convertSamples(w.sampleTimes.size(), pad);
        settle();
    }
    settle();
    timer.start();
    w.block();
    f.growthBlockMs = timer.nsecsElapsed() / 1e6;
    if (store) {
        w.recording = false;
        w.endRecording(Quorlin::RunEnd::Completed);
    }
    return f;
}

// Intervals of a 10 ms timer on the GUI thread beyond its 10 ms, while
// collecting.
class LatenessProbe : public QObject
{
public:
    LatenessProbe()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, this, [this]() {
            const qint64 now = clock.nsecsElapsed();
            if (collecting && last >= 0)
                late << qMax(0.0, (now - last) / 1e6 - 10.0);
            last = now;
        });
        clock.start();
        timer.start();
    }
    void begin()
    {
        late.clear();
        last = -1;
        collecting = true;
    }
    QVector<double> end()
    {
        collecting = false;
        return late;
    }

private:
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = -1;
    bool collecting = false;
    QVector<double> late;
};

// The generic window with a conversion that only keeps the codes.
class GenericWindow : public Vexo_Test::Opened<Quorlin>
{
public:
    GenericWindow() { ui.comboBox_display->addItem(QStringLiteral("Output Code ")); }
    void convertSamples(qint64 first, qint64 count) override
    {
        if (first == 0) {
            sampleTimes.clear();
            displayValues.clear();
        }
        Vexo_Series &codes = displayValues[0];
        QMutexLocker locker(&captureThread.bufferLock);
        for (qint64 i = first; i < first + count && i < captureThread.samples.size(); ++i) {
            codes.append(captureThread.samples.at(int(i)));
            sampleTimes.append(double(i) / samplingFrequency);
        }
        ui.frame_plot->setCurveSeries(&sampleTimes, &displayValues, 0);
    }
};

struct Lateness {
    QString name;
    QVector<double> late;
    qint64 runMs = 0;
    // With a dialog: the samples converted while it was open, and of the
    // whole run.
    int samplesDuringDialog = -1;
    int samples = 0;
};

// Clicks Run and measures until the run has ended; a continuous run is
// stopped with the button after the given seconds. With dialogSeconds, a
// modal dialog is opened a second into the run and closed after that many
// seconds (its own event loop runs meanwhile, as any modal dialog's).
Lateness measureRun(const QString &name, Quorlin &window, QPushButton *run, QRadioButton *continuous,
                    QRadioButton *limited, QDoubleSpinBox *limit, double seconds, LatenessProbe &probe,
                    const Vexo_Series *times = nullptr, double dialogSeconds = 0)
{
    Lateness l;
    l.name = name;
    // Only this run is stopped (one that ended early leaves no stop behind
    // for the next).
    QTimer stop;
    stop.setSingleShot(true);
    stop.setTimerType(Qt::PreciseTimer); // a coarse one may come 5 % late
    QObject::connect(&stop, &QTimer::timeout, run, [run]() { run->setChecked(false); });
    if (continuous) {
        continuous->setChecked(true);
        stop.start(int(seconds * 1000));
    } else {
        limited->setChecked(true);
        limit->setValue(seconds);
    }
    QTimer dialogTimer;
    dialogTimer.setSingleShot(true);
    if (dialogSeconds > 0 && times) {
        dialogTimer.start(1000);
        QObject::connect(&dialogTimer, &QTimer::timeout, &window, [&window, &l, times, dialogSeconds]() {
            QDialog dialog(&window);
            dialog.setWindowTitle(QStringLiteral("About Quorlin"));
            dialog.resize(300, 120);
            QTimer::singleShot(int(dialogSeconds * 1000), &dialog, &QDialog::accept);
            const int before = times->size();
            dialog.exec();
            l.samplesDuringDialog = times->size() - before;
        });
    }
    QElapsedTimer clock;
    clock.start();
    probe.begin();
    run->click();
    // The run goes on in the event loop (the click may also return only
    // when it has ended).
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&]() {
        if (window.runState() == Quorlin::RunState::Idle)
            loop.quit();
    });
    poll.start(5);
    if (window.runState() != Quorlin::RunState::Idle)
        loop.exec();
    l.late = probe.end();
    l.runMs = clock.elapsed();
    if (times)
        l.samples = times->size();
    return l;
}

QString ms(double value)
{
    return QString::number(value, 'f', value < 10 ? 2 : 0) + QStringLiteral(" ms");
}

} // namespace

int main(int argc, char *argv[])
{
    bool blocks = true, lateness = true, profile = false;
    double continuousSeconds = 20, limitedSeconds = 100, dialogSeconds = 30;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--blocks-only")
            lateness = false;
        else if (arg == "--lateness-only")
            blocks = false;
        else if (arg == "--profile") // a short run of the blocks alone, for a profiler
            profile = true, lateness = false;
        else if (arg == "--continuous" && i + 1 < argc)
            continuousSeconds = std::atof(argv[++i]);
        else if (arg == "--limited" && i + 1 < argc)
            limitedSeconds = std::atof(argv[++i]);
        else if (arg == "--dialog" && i + 1 < argc)
            dialogSeconds = std::atof(argv[++i]);
        else {
            std::fprintf(stderr, "usage: bench_runloop [--blocks-only | --lateness-only] [--continuous S] [--dialog S] "
                                 "[--limited S]\n");
            return 2;
        }
    }

    const QString workDir = QStringLiteral(QUORLIN_WORKDIR);
    Bench::Process process(argc, argv, true, workDir);
    if (!process.ready())
        return 2;
    if (qEnvironmentVariableIsEmpty("QUORLIN_EBDLL"))
        qputenv("QUORLIN_EBDLL", (workDir + QStringLiteral("/libebdll.so")).toLocal8Bit());
    qputenv("QUORLIN_SIM_SAMPLE_RATE", "32");
    qputenv("QUORLIN_SIM_RECORD_LIMIT", "1");
    qputenv("QUORLIN_SIM_CONCENTRATION", "50");
    QTextStream out(stdout);
    int failures = 0;

    if (blocks) {
        BlockWindow w;
        w.resize(1600, 1000);
        w.show();
        if (!w.activateSensor(QStringLiteral("CO"), QStringLiteral("BGW-C500"))) {
            std::fprintf(stderr, "bench_runloop: the CO sensor is missing\n");
            return 2;
        }
        w.ui.tabWidget_centralWidget->setCurrentWidget(w.ui.tab_measurement);
        w.ui.comboBox_display->setCurrentIndex(0);
        process.ui.boxes.clear();
        QCoreApplication::processEvents();

        out << "Per-block cost of the device window (conversion into " << w.ui.comboBox_display->count()
            << " display modes, scaling, statistics, replot, painting) at 32 S/s with its 10 s window,\n"
               "beside the reference (min/max decimation of the same window drawn into a "
            << w.ui.frame_plot->plot()->width() << "x" << w.ui.frame_plot->plot()->height()
            << " image with QPainter), medians over 100 blocks, best of three rounds:\n";
        out.flush();
        struct Case {
            const char *name;
            qint64 history;
            bool store; // every block recorded in the run store as well
        };
        const qint64 minute = 60 * 32, day = qint64(24) * 3600 * 32;
        const Case cases[] = {{"after 1 min", minute, false},           {"after 24 h ", day, false},
                              {"after 7 d  ", 7 * day, false},           {"after 1 min, recorded", minute, true},
                              {"after 24 h, recorded ", day, true}};
        for (const Case &c : cases) {
            if (profile && c.history > 60 * 32)
                break;
            BlockFigures best;
            for (int round = 0; round < 3; ++round) {
                const BlockFigures f = measureBlocks(w, c.history, 100, c.store);
                if (round == 0 || f.windowMedianMs < best.windowMedianMs) {
                    const bool painted = best.painted && f.painted;
                    best = f;
                    best.painted = painted;
                }
                if (round > 0) {
                    best.referenceMedianMs = std::min(best.referenceMedianMs, f.referenceMedianMs);
                    best.canvasReferenceMedianMs = std::min(best.canvasReferenceMedianMs, f.canvasReferenceMedianMs);
                    best.windowMaxMs = std::max(best.windowMaxMs, f.windowMaxMs);
                    best.growthBlockMs = std::max(best.growthBlockMs, f.growthBlockMs);
                }
            }
            const double ratio = best.referenceMedianMs > 0 ? best.windowMedianMs / best.referenceMedianMs : 0;
            const double canvasRatio =
                best.canvasReferenceMedianMs > 0 ? best.windowMedianMs / best.canvasReferenceMedianMs : 0;
            out << "  " << c.name << ": window " << ms(best.windowMedianMs) << ", reference "
                << ms(best.referenceMedianMs) << ", ratio " << QString::number(ratio, 'f', 2)
                << " (canvas alone " << ms(best.canvasReferenceMedianMs) << ", ratio "
                << QString::number(canvasRatio, 'f', 2) << ")"
                << "; longest block " << ms(best.windowMaxMs) << ", block that grows the series "
                << ms(best.growthBlockMs) << "; " << best.visiblePoints << " samples visible"
                << (best.painted ? "" : "; NOT PAINTED EVERY BLOCK") << "\n";
            out.flush();
            if (!best.painted)
                ++failures;
        }
        out << "  targets: ratio at most 2 at 24 h and 7 d; longest block at 24 h under 5 ms, recorded or not\n";
        w.hide();
    }

    if (lateness) {
        LatenessProbe probe;
        QList<Lateness> results;
        {
            Vexo_Test::Opened<ZR2200> w;
            w.resize(1600, 1000);
            w.show();
            const int result = Vexo_Ui::exec(w.initializationDialog());
            w.setHardwareState(result == QDialog::Accepted);
            if (result != QDialog::Accepted || !w.activateSensor(QStringLiteral("CO"), QStringLiteral("BGW-C500"))) {
                std::fprintf(stderr, "bench_runloop: the simulated board did not come up\n");
                return 2;
            }
            auto *tabs = w.findChild<QTabWidget *>(QStringLiteral("tabWidget_centralWidget"));
            tabs->setCurrentWidget(w.findChild<QWidget *>(QStringLiteral("tab_measurement")));
            auto *run = w.findChild<QPushButton *>(QStringLiteral("pushButton_run"));
            auto *continuous = w.findChild<QRadioButton *>(QStringLiteral("radioButton_runContinous"));
            auto *limited = w.findChild<QRadioButton *>(QStringLiteral("radioButton_runLimit"));
            auto *limit = w.findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBox_sampleLimit"));
            QCoreApplication::processEvents();
            results << measureRun(QStringLiteral("device window, continuous run of %1 s").arg(continuousSeconds), w,
                                  run, continuous, limited, limit, continuousSeconds, probe, &w.sampleTimes);
            process.ui.boxes.clear();
            results << measureRun(QStringLiteral("device window, continuous run of %1 s, a modal dialog open for %2 s")
                                      .arg(dialogSeconds + 10)
                                      .arg(dialogSeconds),
                                  w, run, continuous, limited, limit, dialogSeconds + 10, probe, &w.sampleTimes,
                                  dialogSeconds);
            const QStringList dialogBoxes = process.ui.boxes;
            results.last().name += QStringLiteral("; boxes: %1").arg(dialogBoxes.isEmpty() ? QStringLiteral("none")
                                                                                              : dialogBoxes.join(QStringLiteral("; ")));
            results << measureRun(QStringLiteral("device window, limited run of %1 s").arg(limitedSeconds), w, run,
                                  nullptr, limited, limit, limitedSeconds, probe);
            w.close(); // closes the board; the generic window brings it up again
        }
        {
            GenericWindow g;
            g.resize(1600, 1000);
            g.show();
            g.setHardwareState(Vexo_Ui::exec(g.initializationDialog()) == QDialog::Accepted);
            g.ui.tab_measurement->setEnabled(true);
            g.ui.tabWidget_centralWidget->setCurrentWidget(g.ui.tab_measurement);
            QCoreApplication::processEvents();
            results << measureRun(QStringLiteral("generic window, limited run of %1 s").arg(limitedSeconds), g,
                                  g.ui.pushButton_run, nullptr, g.ui.radioButton_runLimit,
                                  g.ui.doubleSpinBox_sampleLimit, limitedSeconds, probe);
            g.close();
        }
        out << "Lateness of a 10 ms timer on the GUI thread during runs on the simulated board (32 S/s, real time):\n";
        for (const Lateness &l : results) {
            const double max = l.late.isEmpty() ? double(l.runMs) : *std::max_element(l.late.begin(), l.late.end());
            out << "  " << l.name << " (" << l.runMs << " ms, " << l.late.size() << " timer events): median "
                << ms(median(l.late)) << ", p99 " << ms(percentile(l.late, 0.99)) << ", max " << ms(max);
            if (l.samplesDuringDialog >= 0)
                out << "; samples converted while the dialog was open: " << l.samplesDuringDialog << ", in the run: "
                    << l.samples;
            out << "\n";
        }
        out << "  targets: p99 under 20 ms and max under 50 ms in every run\n";
    }
    if (!process.ui.boxes.isEmpty())
        out << "boxes shown: " << process.ui.boxes.join(QStringLiteral("; ")) << "\n";
    out.flush();
    return failures ? 1 : 0;
}
