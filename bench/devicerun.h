#ifndef DEVICERUN_H
#define DEVICERUN_H

// The device window in real runs on the simulated board, as the benchmarks
// drive it: brought up by its initialisation dialog, a sensor selected, a
// continuous run started with the Run button, the board's sample rate
// switched while the run goes on (0: as fast as it is read, to build a long
// history quickly; then real time, to measure), and the run's blocks
// observed through the conversion hook.
//
// This header is the benchmarks' adapter: what they read inside the program
// (the capture thread's count, the window's kept samples, the curve's last
// drawing) is here and nowhere else, so that a change of the run's
// internals is followed here in a few lines. Everything else goes through
// the window's public behaviour: widgets by object name, the hooks, the run
// state.

#include <QEventLoop>
#include <QLibrary>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <qwt_plot.h>

#include "benchsupport.h"
#include "board/ebdll.h"
#include "board/vexo_hardware.h"
#include "window/zr2200.h"
#include "../sim/ebdll_sim_control.h"
#include "measurement/vexo_plotcurve.h"
#include "measurement/vexo_qwtplotform.h"
#include "openedwindow.h"

namespace Bench {

// The simulated board's control interface, from the same library file the
// program loads (so the same instance).
class SimControl
{
public:
    bool load(const QString &path)
    {
        library.setFileName(path);
        if (!library.load())
            return false;
        setOption = reinterpret_cast<SimControl_SetOptionFn>(library.resolve("SimControl_SetOption"));
        return setOption != nullptr;
    }
    bool loaded() const { return setOption != nullptr; }
    void set(const char *name, const QByteArray &value) const
    {
        if (setOption)
            setOption(name, value.constData());
    }
    void setSampleRate(double perSecond) const { set("SAMPLE_RATE", QByteArray::number(perSecond)); }

private:
    QLibrary library;
    SimControl_SetOptionFn setOption = nullptr;
};

// A benchmark's process on the simulated board: the board library named in
// QUORLIN_EBDLL (the working folder's libebdll.so unless set), its knobs
// (the given sample rate, 50 ppm of CO, a call record of one line), the
// prepared process (benchsupport.h) and the board's control interface.
class BoardProcess
{
public:
    BoardProcess(int &argc, char **argv, const char *sampleRate)
        : library(configure(sampleRate)), process(argc, argv, true)
    {
        if (process.ready() && !sim.load(library))
            std::fprintf(stderr, "%s is not the simulated board\n", qPrintable(library));
    }
    bool ready() const { return process.ready() && sim.loaded(); }

    const QString library;
    Process process;
    SimControl sim;

private:
    static QString configure(const char *sampleRate)
    {
        const QString path = qEnvironmentVariableIsEmpty("QUORLIN_EBDLL")
                                 ? QStringLiteral(QUORLIN_WORKDIR "/libebdll.so")
                                 : qEnvironmentVariable("QUORLIN_EBDLL");
        qputenv("QUORLIN_EBDLL", path.toLocal8Bit());
        qputenv("QUORLIN_SIM_SAMPLE_RATE", sampleRate);
        qputenv("QUORLIN_SIM_RECORD_LIMIT", "1");
        qputenv("QUORLIN_SIM_CONCENTRATION", "50");
        return path;
    }
};

// One sample read as the program's transfers make it (the converter
// started, its three result registers read), with the functions given.
inline bool readOneSample(EbNewestHardwareWriteFn write, EbNewestHardwareReadFn read, int &sample)
{
    EbWord low = 0, high = 0, extra = 0;
    bool ok = write(0, 0, EbHardwareFlags, 0, 0, EbHardwareAddressWidth, 0xD048, EbHardwareDataWidth, 0x71) != 0;
    ok = read(0, 0, EbHardwareFlags, 0, 0, EbHardwareAddressWidth, 0xD04C, EbHardwareDataWidth, &low) != 0 && ok;
    ok = read(0, 0, EbHardwareFlags, 0, 0, EbHardwareAddressWidth, 0xD04D, EbHardwareDataWidth, &high) != 0 && ok;
    ok = read(0, 0, EbHardwareFlags, 0, 0, EbHardwareAddressWidth, 0xD04F, EbHardwareDataWidth, &extra) != 0 && ok;
    sample = int(((high * 256 + low) & 0x3FFF) * 4 + ((extra >> 6) & 3));
    return ok;
}

// The board library's own single-sample rate: sample reads with the
// functions looked up once, repeated for the given time. Samples per
// second; 0 when the functions are missing. Only while no run reads.
inline double boardLibrarySampleRate(double seconds)
{
    const auto write = ebFunction<EbNewestHardwareWriteFn>("EbNewestHardwareWrite");
    const auto read = ebFunction<EbNewestHardwareReadFn>("EbNewestHardwareRead");
    if (!write || !read)
        return 0.0;
    const qint64 start = nowNs();
    const qint64 stop = start + qint64(seconds * 1e9);
    qint64 samples = 0;
    volatile unsigned sink = 0; // keeps the reads from being dropped
    while (nowNs() < stop) {
        for (int i = 0; i < 256; ++i, ++samples) {
            int sample = 0;
            readOneSample(write, read, sample);
            sink = sink ^ unsigned(sample);
        }
    }
    return double(samples) / ((nowNs() - start) / 1e9);
}

// A plain thread that reads the board library sample by sample, the least
// a reader does: the reference for the capture thread's read delays. Only
// while no run reads.
class LibraryReader : public QThread
{
public:
    std::atomic<qint64> count{0};
    std::atomic<bool> on{true};

protected:
    void run() override
    {
        const auto write = ebFunction<EbNewestHardwareWriteFn>("EbNewestHardwareWrite");
        const auto read = ebFunction<EbNewestHardwareReadFn>("EbNewestHardwareRead");
        int sample = 0;
        while (on && write && read && readOneSample(write, read, sample))
            ++count;
    }
};

// The device window with its hooks observed.
class DeviceWindow : public Vexo_Test::Opened<ZR2200>
{
public:
    // The run's sample rate (the device's own is 32 per second).
    double rate = 32.0;
    // Called as a block's handling begins (first sample, count), before the
    // window converts it.
    std::function<void(qint64, qint64)> blockArrived;

    double getSamplingFrequency() override { return rate; }
    void convertSamples(qint64 first, qint64 count) override
    {
        if (blockArrived)
            blockArrived(first, count);
        ZR2200::convertSamples(first, count);
    }

    // --- What the benchmarks read inside the program. ---
    // Samples the capture thread has read from the board in this run.
    qint64 samplesRead() const { return captureThread.samplesRead(); }
    // Samples the window keeps of this run.
    qint64 samplesKept() const { return sampleTimes.size(); }
    // Whether the curve's last drawing reached the newest sample.
    bool drewNewest() const
    {
        return ui.frame_plot->curve()->lastDrawnLast() == int(samplesKept()) - 1;
    }

    // --- The window's public face. ---
    Vexo_QwtPlotForm *plotForm() const { return findChild<Vexo_QwtPlotForm *>(QStringLiteral("frame_plot")); }
    QPushButton *runButton() const { return findChild<QPushButton *>(QStringLiteral("pushButton_run")); }
    QComboBox *displayList() const { return findChild<QComboBox *>(QStringLiteral("comboBox_display")); }
    bool running() const { return runState() != Quorlin::RunState::Idle; }
};

// Brings the window up on the simulated board as a user starts the program
// (shown at the given size, the initialisation dialog run), selects the CO
// sensor and shows the measurement tab with a continuous run chosen. False
// (with the reason on stderr) when that fails.
inline bool bringUp(DeviceWindow &w, SilentUi &ui, const QSize &size = QSize(1600, 1000))
{
    w.resize(size);
    w.show();
    w.setHardwareState(Vexo_Ui::exec(w.initializationDialog()) == QDialog::Accepted);
    if (w.windowTitle().contains(QLatin1String("No Hardware"))) {
        std::fprintf(stderr, "the simulated board did not come up\n");
        return false;
    }
    if (!w.activateSensor(QStringLiteral("CO"), QStringLiteral("BGW-C500"))) {
        std::fprintf(stderr, "the CO sensor is missing\n");
        return false;
    }
    ui.boxes.clear(); // the jumper information
    auto *tabs = w.findChild<QTabWidget *>(QStringLiteral("tabWidget_centralWidget"));
    tabs->setCurrentWidget(w.findChild<QWidget *>(QStringLiteral("tab_measurement")));
    w.findChild<QRadioButton *>(QStringLiteral("radioButton_runContinous"))->setChecked(true);
    w.displayList()->setCurrentIndex(0);
    QCoreApplication::processEvents();
    return true;
}

// Runs the event loop until the window's run has ended (its capture thread
// too), at once when it has.
inline void waitUntilIdle(Quorlin &w)
{
    if (w.runState() == Quorlin::RunState::Idle)
        return;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&]() {
        if (w.runState() == Quorlin::RunState::Idle)
            loop.quit();
    });
    poll.start(5);
    loop.exec();
}

// Clicks Run and returns once the run has ended (the click itself may
// return at once, or only when the run has ended). Something in the
// window's hooks or timers must stop it. A run still ending is waited for
// first: a click then would take back its stop.
inline void runUntilEnded(DeviceWindow &w)
{
    waitUntilIdle(w);
    w.runButton()->click();
    waitUntilIdle(w);
}

// Stops the run as the user's Stop click does.
inline void stopRun(DeviceWindow &w)
{
    if (w.runButton()->isChecked())
        w.runButton()->click();
}

// How late the capture thread's sample reads come: a thread that watches
// the count of samples read and, for each advance, takes the time since
// the previous one beyond the sample period. Meaningful while the board
// delivers in real time.
class ReadDelayMonitor : public QThread
{
public:
    explicit ReadDelayMonitor(std::function<qint64()> count) : count(std::move(count)) {}
    ~ReadDelayMonitor() override { stop(); }

    void start(double samplesPerSecond)
    {
        periodNs = 1e9 / samplesPerSecond;
        worst = 0;
        on = true;
        QThread::start();
    }
    // The largest delay in ms since start().
    double stop()
    {
        on = false;
        wait();
        return worst.load() / 1e6;
    }

protected:
    void run() override
    {
        qint64 last = count();
        qint64 lastNs = nowNs();
        while (on) {
            QThread::usleep(20);
            const qint64 n = count();
            const qint64 t = nowNs();
            if (n == last)
                continue;
            const qint64 late = t - lastNs - qint64((n - last) * periodNs);
            if (late > worst)
                worst = late;
            last = n;
            lastNs = t;
        }
    }

private:
    std::function<qint64()> count;
    double periodNs = 0;
    std::atomic<bool> on{false};
    std::atomic<qint64> worst{0};
};

} // namespace Bench

#endif
