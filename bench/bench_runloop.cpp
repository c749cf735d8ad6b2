// The measurement run as the user meets it, in two parts.
//
// Blocks: the per-block cost of the device window in a real continuous run
// on the simulated board (its capture thread, run loop, conversion into
// every display mode, scaling, statistics, run store, progress, per-block
// log line through the program's own log handler, replot and painting),
// after 1 minute, 24 hours and 7 days of samples at 32 per second and after
// 1 minute at 10,000 per second. The history is taken from the board as
// fast as it is read (sample rate 0); then the board delivers in real time
// and blocks come a second apart, so the event loop has settled before
// each. A block's cost is the GUI thread's busy time in the 300 ms after
// the block arrives (everything done in response to it, waits excluded).
// Beside it, in the same run and on the same samples, the two references
// of references.h: the canvas-only bound and Qwt's own way (a canvas
// replot where the view moved, as a scrolling view does with every block;
// QwtPlotDirectPainter for the new samples where it did not). The
// headline is the ratio of the window's median to the canvas-only bound's.
// Also: the longest block, whether every block was painted, and the largest
// delay of a sample read by the capture thread while the board delivered in
// real time.
//
// Lateness: how late a 10 ms timer on the GUI thread fires while runs go
// on in real time (32 samples per second): a continuous run, a continuous
// run with a modal box opened from the menu (Help > About) and held open
// for 30 s, as a user reading it would (with the samples converted while it
// was open, how the run ended, the samples kept against those due and every
// box the run showed: a time-out would show one), a limited run of the
// device window and one of the generic window (which reads its whole run as
// one block).
//
//   bench_runloop [--blocks-only | --lateness-only] [--blocks N] [--no-week]
//                 [--continuous S] [--dialog S] [--limited S] [--pictures FOLDER]
//
// Runs offscreen in a temporary home. Not a test: the figures depend on the
// machine; the ratios against the references are what to compare.

#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>

#include "benchsupport.h"
#include "devicerun.h"
#include "measurement/vexo_qwtplotform.h"
#include "references.h"
#include "base/vexo_ui.h"

namespace {

using namespace Bench;

constexpr qint64 Minute32 = 60 * 32;
constexpr qint64 Day32 = qint64(24) * 3600 * 32;
// How long after its arrival a block's work is counted.
constexpr int BlockWindowMs = 300;

QString ms(double value)
{
    return QString::number(value, 'f', value < 10 ? 3 : 1) + QStringLiteral(" ms");
}

struct Phase {
    QString name;
    qint64 history = 0; // samples before the measured blocks
    double rate = 32;   // samples per second while measuring
};

struct PhaseFigures {
    QVector<double> window, canvas, direct, grab;
    int painted = 0;    // blocks during which the canvas was painted
    int drewNewest = 0; // blocks whose drawing reached the newest sample
    int overlapping = 0; // blocks that came before the last one's window closed
    double readDelayMs = 0;
    int visible = 0; // samples in the 10 s window
    qint64 samples = 0;
};

// One continuous run through its phases: in each, the history is read at
// full speed, then the board delivers at the phase's rate and the blocks
// are measured.
class BlockBench : public QObject
{
public:
    BlockBench(DeviceWindow &window, SimControl &sim, int blocksPerPhase)
        : w(window), sim(sim), blocksPerPhase(blocksPerPhase), monitor([&window]() { return window.samplesRead(); })
    {
        form = w.plotForm();
        form->plot()->canvas()->installEventFilter(this);
        bound.setSize(form->plot()->canvas()->size());
        QwtPlotCurve *curve = form->curve();
        QPen gridPen = form->grid()->majorPen();
        direct.setUp(form->plot()->canvas()->size(), gridPen, curve->pen(), &shown);
        w.blockArrived = [this](qint64 first, qint64 count) { blockArrived(first, count); };
    }
    ~BlockBench() override { w.blockArrived = nullptr; }

    // Runs the phases in one run; figures by phase.
    QVector<PhaseFigures> run(const QVector<Phase> &list)
    {
        phases = list;
        figures = QVector<PhaseFigures>(phases.size());
        index = 0;
        state = Filling;
        sim.setSampleRate(0);
        runUntilEnded(w);
        return figures;
    }

    QString pictureFolder; // when set, the window's canvas and the references are saved there

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++canvasPaints;
        return QObject::eventFilter(watched, event);
    }

private:
    enum State { Filling, Draining, Measuring, Done };

    void blockArrived(qint64 first, qint64 count)
    {
        const qint64 now = nowNs();
        const qint64 sinceLast = now - lastBlockNs;
        lastBlockNs = now;
        switch (state) {
        case Filling:
            if (first + count >= phases.at(index).history) {
                sim.setSampleRate(phases.at(index).rate);
                state = Draining;
            }
            break;
        case Draining:
            // What the thread read ahead is taken back to back; then the
            // blocks come at the board's pace.
            if (sinceLast > 500 * 1000000LL) {
                state = Measuring;
                measured = 0;
                shown.clear();
                monitor.start(phases.at(index).rate);
                openBlock();
            }
            break;
        case Measuring:
            if (meter.isCounting())
                ++figures[index].overlapping;
            else
                openBlock();
            break;
        case Done:
            break;
        }
    }

    void openBlock()
    {
        meter.begin();
        paintsAtStart = canvasPaints;
        QTimer::singleShot(BlockWindowMs, this, [this]() { closeBlock(); });
    }

    void closeBlock()
    {
        PhaseFigures &f = figures[index];
        f.window << meter.end();
        if (canvasPaints > paintsAtStart)
            ++f.painted;
        if (w.drewNewest())
            ++f.drewNewest;
        const double windowSeconds = 10.0;
        shown.follow(form, windowSeconds + 1.0);
        QElapsedTimer timer;
        timer.start();
        bound.draw(shown, windowSeconds);
        f.canvas << timer.nsecsElapsed() / 1e6;
        timer.start();
        direct.draw(shown, windowSeconds);
        f.direct << timer.nsecsElapsed() / 1e6;
        timer.start();
        const QPixmap grabbed = form->plot()->canvas()->grab();
        f.grab << timer.nsecsElapsed() / 1e6;
        f.visible = shown.t.size() - scrollingView(shown, windowSeconds).first;
        if (++measured < blocksPerPhase)
            return;

        f.readDelayMs = monitor.stop();
        f.samples = w.samplesKept();
        if (!pictureFolder.isEmpty())
            savePictures();
        if (++index < phases.size() && phases.at(index).rate == phases.at(index - 1).rate) {
            sim.setSampleRate(0);
            state = Filling;
        } else {
            state = Done;
            stopRun(w);
        }
    }

    void savePictures()
    {
        static const QRegularExpression separators(QStringLiteral("[^A-Za-z0-9]+"));
        const QString name = phases.at(index).name.simplified().replace(separators, QStringLiteral("-"));
        QDir().mkpath(pictureFolder);
        form->plot()->canvas()->grab().save(pictureFolder + QStringLiteral("/window-%1.png").arg(name));
        bound.picture().save(pictureFolder + QStringLiteral("/bound-%1.png").arg(name));
        direct.picture().save(pictureFolder + QStringLiteral("/direct-%1.png").arg(name));
    }

    DeviceWindow &w;
    SimControl &sim;
    int blocksPerPhase;
    Vexo_QwtPlotForm *form = nullptr;
    BusyMeter meter;
    ReadDelayMonitor monitor;
    Shown shown;
    CanvasBound bound;
    DirectPainter direct;
    QVector<Phase> phases;
    QVector<PhaseFigures> figures;
    int index = 0;
    State state = Filling;
    int measured = 0;
    qint64 lastBlockNs = 0;
    int canvasPaints = 0;
    int paintsAtStart = 0;
};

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
    QString note;
};

QString latenessLine(const Lateness &l)
{
    const double max = l.late.isEmpty() ? double(l.runMs) : maximum(l.late);
    return QStringLiteral("  %1 (%2 ms, %3 timer events): median %4, p99 %5, max %6%7\n")
        .arg(l.name)
        .arg(l.runMs)
        .arg(l.late.size())
        .arg(ms(median(l.late)), ms(percentile(l.late, 0.99)), ms(max), l.note);
}

// Clicks Run and measures until the run has ended; a continuous run is
// stopped with the button after the given seconds.
Lateness measureRun(const QString &name, Quorlin &window, QPushButton *run, QRadioButton *continuous,
                    QRadioButton *limited, QDoubleSpinBox *limit, double seconds, LatenessProbe &probe)
{
    Lateness l;
    l.name = name;
    waitUntilIdle(window); // a run still ending would take the click as a resume
    QTimer stop; // this run's only
    stop.setSingleShot(true);
    QObject::connect(&stop, &QTimer::timeout, run, [run]() {
        if (run->isChecked())
            run->click();
    });
    if (continuous) {
        continuous->setChecked(true);
        stop.start(int(seconds * 1000));
    } else {
        limited->setChecked(true);
        limit->setValue(seconds);
    }
    QElapsedTimer clock;
    clock.start();
    probe.begin();
    run->click();
    waitUntilIdle(window);
    l.late = probe.end();
    l.runMs = clock.elapsed();
    return l;
}

QString runEndText(Quorlin::RunEnd end)
{
    switch (end) {
    case Quorlin::RunEnd::Completed:
        return QStringLiteral("completed");
    case Quorlin::RunEnd::Stopped:
        return QStringLiteral("stopped");
    case Quorlin::RunEnd::TimedOut:
        return QStringLiteral("time-out");
    case Quorlin::RunEnd::Fault:
        return QStringLiteral("fault");
    }
    return QString();
}

// A continuous run with the About box held open (modal) from the 5th second
// for holdSeconds, stopped afterSeconds after it closed: the timer's
// lateness while the box is open, how the run ended, the samples kept
// against the samples due.
Lateness measureHeldBox(DeviceWindow &w, SilentUi &ui, double holdSeconds, double afterSeconds, LatenessProbe &probe)
{
    Lateness l;
    l.name = QStringLiteral("device window, continuous run, a modal box open for %1 s").arg(holdSeconds);
    ui.boxes.clear();
    QElapsedTimer clock;
    qint64 openedMs = 0, closedMs = 0;
    // Timers of this run only (a run that ends before them takes them along).
    QTimer open, stop;
    open.setSingleShot(true);
    stop.setSingleShot(true);
    QObject::connect(&open, &QTimer::timeout, &w, [&]() {
        ui.holdNextBoxMs = int(holdSeconds * 1000);
        w.findChild<QAction *>(QStringLiteral("action_about"))->trigger();
    });
    QObject::connect(&stop, &QTimer::timeout, &w, [&w]() { stopRun(w); });
    qint64 keptAtOpen = 0, keptAtClose = 0;
    ui.heldBox = [&](bool opened) {
        if (opened) {
            openedMs = clock.elapsed();
            keptAtOpen = w.samplesKept();
            probe.begin();
        } else {
            closedMs = clock.elapsed();
            keptAtClose = w.samplesKept();
            l.late = probe.end();
            stop.start(int(afterSeconds * 1000));
        }
    };
    open.start(5000);
    clock.start();
    runUntilEnded(w);
    const qint64 runMs = clock.elapsed();
    ui.heldBox = nullptr;
    l.runMs = closedMs - openedMs;
    const qint64 due = qint64(runMs / 1000.0 * w.rate);
    QStringList later;
    for (const QString &box : std::as_const(ui.boxes)) {
        if (!box.startsWith(QLatin1String("Quorlin|")))
            later << box.section(QLatin1Char('\n'), 0, 1).simplified();
    }
    l.note = QStringLiteral("; samples converted while the box was open: %1; the run lasted %2 s and ended: %3; "
                            "%4 samples kept of about %5 due; boxes: %6")
                 .arg(keptAtClose - keptAtOpen)
                 .arg(runMs / 1000.0, 0, 'f', 1)
                 .arg(runEndText(w.lastRunEnd()))
                 .arg(w.samplesKept())
                 .arg(due)
                 .arg(later.isEmpty() ? QStringLiteral("none") : later.join(QStringLiteral(" / ")));
    return l;
}

} // namespace

int main(int argc, char *argv[])
{
    bool blocks = true, lateness = true, week = true;
    int blocksPerPhase = 30;
    double continuousSeconds = 20, limitedSeconds = 100, dialogSeconds = 30;
    QString pictures;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--blocks-only")
            lateness = false;
        else if (arg == "--lateness-only")
            blocks = false;
        else if (arg == "--no-week")
            week = false;
        else if (arg == "--blocks" && i + 1 < argc)
            blocksPerPhase = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--continuous" && i + 1 < argc)
            continuousSeconds = std::atof(argv[++i]);
        else if (arg == "--limited" && i + 1 < argc)
            limitedSeconds = std::atof(argv[++i]);
        else if (arg == "--dialog" && i + 1 < argc)
            dialogSeconds = std::atof(argv[++i]);
        else if (arg == "--pictures" && i + 1 < argc)
            pictures = QFileInfo(QString::fromLocal8Bit(argv[++i])).absoluteFilePath();
        else {
            std::fprintf(stderr, "usage: bench_runloop [--blocks-only | --lateness-only] [--blocks N] [--no-week]\n"
                                 "                     [--continuous S] [--dialog S] [--limited S] [--pictures FOLDER]\n");
            return 2;
        }
    }

    BoardProcess board(argc, argv, "32");
    if (!board.ready())
        return 2;
    Process &process = board.process;
    SimControl &sim = board.sim;
    QTextStream out(stdout);
    int failures = 0;

    if (blocks) {
        DeviceWindow w;
        if (!bringUp(w, process.ui))
            return 2;
        // The reference for the read delays: the board library read by a
        // plain thread at the same rates, for as long as a phase measures.
        QStringList readReference;
        for (double rate : {32.0, 10000.0}) {
            sim.setSampleRate(rate);
            LibraryReader reader;
            ReadDelayMonitor monitor([&reader]() { return reader.count.load(); });
            reader.start(QThread::HighestPriority);
            QThread::msleep(100);
            monitor.start(rate);
            QThread::msleep(quint64(blocksPerPhase) * 1000);
            readReference << QStringLiteral("%1 at %2 S/s").arg(ms(monitor.stop())).arg(rate);
            reader.on = false;
            reader.wait();
        }
        const QSize canvas = w.plotForm()->plot()->canvas()->size();
        out << "Per-block cost of the device window in a continuous run on the simulated board (GUI thread's busy\n"
               "time in the "
            << BlockWindowMs << " ms after a block arrives; blocks a second apart), beside the canvas-only bound\n"
               "(min/max per pixel column as one QPainter polyline into a "
            << canvas.width() << "x" << canvas.height()
            << " QImage, grid included) and Qwt's\n"
               "own way (\"direct painter\": the same canvas on a QwtPlot of its own, replotted where the view moved,\n"
               "QwtPlotDirectPainter where it did not), measured on the same samples after each block; medians over "
            << blocksPerPhase << " blocks:\n";
        out.flush();

        struct Result {
            Phase phase;
            PhaseFigures figures;
        };
        QVector<Result> results;
        QVector<Phase> slow = {{QStringLiteral("32 S/s after 1 min"), Minute32, 32},
                               {QStringLiteral("32 S/s after 24 h "), Day32, 32}};
        if (week)
            slow << Phase{QStringLiteral("32 S/s after 7 d  "), 7 * Day32, 32};
        const QVector<Phase> fast = {{QStringLiteral("10 kS/s after 1 min"), 60 * 10000, 10000}};
        for (const QVector<Phase> &run : {slow, fast}) {
            w.rate = run.first().rate;
            BlockBench bench(w, sim, blocksPerPhase);
            bench.pictureFolder = pictures;
            const QVector<PhaseFigures> figures = bench.run(run);
            for (int i = 0; i < run.size(); ++i)
                results << Result{run.at(i), figures.at(i)};
        }

        QStringList headline;
        for (const Result &r : results) {
            const PhaseFigures &f = r.figures;
            const double window = median(f.window), canvasBound = median(f.canvas), direct = median(f.direct);
            const double ratio = canvasBound > 0 ? window / canvasBound : 0;
            headline << QStringLiteral("%1 %2x").arg(r.phase.name.trimmed()).arg(ratio, 0, 'f', 1);
            out << "  " << r.phase.name << ": window " << ms(window) << " (longest " << ms(maximum(f.window))
                << "), canvas-only bound " << ms(canvasBound) << ", direct painter " << ms(direct) << ", its canvas repainted alone " << ms(median(f.grab)) << "; ratio "
                << QString::number(ratio, 'f', 2) << " to the bound, "
                << QString::number(direct > 0 ? window / direct : 0, 'f', 2) << " to the direct painter; "
                << f.visible << " samples visible, " << f.samples << " kept; painted " << f.painted << " of "
                << f.window.size() << " blocks (newest sample drawn in " << f.drewNewest << ")"
                << (f.overlapping ? QStringLiteral("; %1 blocks came early").arg(f.overlapping) : QString())
                << "; largest read delay " << ms(f.readDelayMs) << "\n";
            out.flush();
            if (f.painted < f.window.size() || f.window.isEmpty())
                ++failures;
        }
        out << "  the board library read alone by a plain thread, as long as a phase: largest read delay "
            << readReference.join(QStringLiteral(", ")) << "\n";
        out << "HEADLINE per-block cost / canvas-only bound: " << headline.join(QStringLiteral(", "))
            << " (target: at most 2; longest block at 7 d under 5 ms; no read delayed by more than 5 ms)\n";
        out.flush();
        w.close();
    }

    if (lateness) {
        LatenessProbe probe;
        QList<Lateness> results;
        sim.setSampleRate(32);
        {
            DeviceWindow w;
            if (!bringUp(w, process.ui))
                return 2;
            auto *continuous = w.findChild<QRadioButton *>(QStringLiteral("radioButton_runContinous"));
            auto *limited = w.findChild<QRadioButton *>(QStringLiteral("radioButton_runLimit"));
            auto *limit = w.findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBox_sampleLimit"));
            results << measureRun(QStringLiteral("device window, continuous run of %1 s").arg(continuousSeconds), w,
                                  w.runButton(), continuous, limited, limit, continuousSeconds, probe);
            continuous->setChecked(true);
            results << measureHeldBox(w, process.ui, dialogSeconds, 10, probe);
            results << measureRun(QStringLiteral("device window, limited run of %1 s").arg(limitedSeconds), w,
                                  w.runButton(), nullptr, limited, limit, limitedSeconds, probe);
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
        for (const Lateness &l : results)
            out << latenessLine(l);
        out << "  targets: p99 under 20 ms and max under 50 ms in every run; the run goes on through the modal box\n"
               "  (no box, no sample lost)\n";
    }
    out.flush();
    return failures ? 1 : 0;
}
