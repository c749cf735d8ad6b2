#ifndef BENCHSUPPORT_H
#define BENCHSUPPORT_H

// What the benchmarks share: the process prepared in a temporary home with
// the program's own log handler, a user who answers every box at once (or
// holds one open), the median, the monotonic clock, the busy time of the GUI
// thread, and the generic window with a trivial conversion, driven block by
// block.

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QMutexLocker>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>

#include "base/messagehandler.h"
#include "measurement/vexo_plotcurve.h"
#include "measurement/vexo_qwtplotform.h"
#include "openedwindow.h"
#include "base/vexo_userfolder.h"
#include "base/vexo_ui.h"

namespace Bench {

// Answers every box with its default and keeps "title|text" of each, so
// nothing blocks; modal dialogs are rejected, or run for real with
// runDialogs (the initialisation dialog accepts itself on the simulated
// board). Installs itself for its lifetime.
class SilentUi : public Vexo_Ui::Responder
{
public:
    explicit SilentUi(bool runDialogs = false) : dialogsRun(runDialogs) { Vexo_Ui::setResponder(this); }
    ~SilentUi() override { Vexo_Ui::setResponder(nullptr); }

    QStringList boxes;
    // The next box is shown for real, modal, for this long (then closed by a
    // timer, as a user who reads it); 0: answered at once.
    int holdNextBoxMs = 0;
    // Called when a held box opens and when it closes.
    std::function<void(bool open)> heldBox;
    QMessageBox::StandardButton message(const Vexo_Ui::Message &m) override
    {
        boxes << m.title + QLatin1Char('|') + m.text;
        if (holdNextBoxMs > 0 && !m.modeless) {
            QMessageBox box(m.icon, m.title, m.text, QMessageBox::Ok, m.parent);
            QTimer::singleShot(holdNextBoxMs, &box, &QDialog::accept);
            holdNextBoxMs = 0;
            if (heldBox)
                heldBox(true);
            box.exec();
            if (heldBox)
                heldBox(false);
        }
        return Vexo_Ui::defaultAnswer(m);
    }
    QString fileName(const Vexo_Ui::FileRequest &, QString *) override { return QString(); }
    bool openUrl(const QUrl &) override { return true; }
    int exec(QDialog *dialog) override { return dialogsRun ? dialog->exec() : 0; }

private:
    bool dialogsRun;
};

// Before the application is made: HOME and the runtime folder in home, the
// user's folder ~/.Quorlin made as after the program's first start (unless
// userFolder is false), offscreen unless a platform is given, the working
// folder entered and the program's own log handler installed, as main()
// installs it (every debug line goes to ~/.Quorlin/Quorlin.log; warnings
// also to standard error).
//
// The event loop runs on the plain Unix dispatcher (QT_NO_GLIB): its
// aboutToBlock means that nothing is pending, which BusyMeter relies on (the
// glib dispatcher emits it at every pass of the loop). False when the
// working folder cannot be entered.
inline bool prepareProcess(const QTemporaryDir &home, const QString &workDir = QStringLiteral(QUORLIN_WORKDIR),
                           bool userFolder = true)
{
    Vexo_UserFolder::keepFileNameBytes();
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    qputenv("QT_NO_GLIB", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (userFolder)
        QDir(home.path()).mkpath(QStringLiteral(".Quorlin"));
    qInstallMessageHandler(messageHandler);
    if (QDir::setCurrent(workDir))
        return true;
    std::fprintf(stderr, "no working folder %s\n", qPrintable(workDir));
    return false;
}

// The start of a benchmark's main: a temporary home, the process prepared
// as above, the application and the silent user. ready() is false when the
// home or the working folder is missing.
class Process
{
public:
    Process(int &argc, char **argv, bool runDialogs = false, const QString &workDir = QStringLiteral(QUORLIN_WORKDIR),
            bool userFolder = true)
        : prepared(home.isValid() && prepareProcess(home, workDir, userFolder)), application(argc, argv), ui(runDialogs)
    {
    }
    bool ready() const { return prepared; }

    QTemporaryDir home;

private:
    bool prepared;

public:
    QApplication application;
    SilentUi ui;
};

inline double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0.0 : v.at(v.size() / 2);
}

inline double maximum(const QVector<double> &v)
{
    return v.isEmpty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

inline double percentile(QVector<double> v, double p)
{
    if (v.isEmpty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v.at(qBound(0, int(std::ceil(p * v.size())) - 1, v.size() - 1));
}

// The monotonic clock in nanoseconds, the same in every process (the
// start-up benchmark compares a child's readings with its parent's).
inline qint64 nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The busy time of the GUI thread: the time between the event loop waking
// up and its next wait, summed while counting. Everything the thread does
// in response to something (a block, a click) counts, also what it does
// later in the same window of time (a deferred replot, posted paints), and
// nothing of its waiting. Needs the Unix dispatcher (prepareProcess).
class BusyMeter : public QObject
{
public:
    BusyMeter()
    {
        QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this]() {
            const qint64 now = nowNs();
            if (counting && !waiting)
                busy += now - since;
            waiting = true;
            ++waits;
        });
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this]() {
            if (waiting)
                since = nowNs();
            waiting = false;
        });
    }
    // From now (the caller is busy: the start of what is measured).
    void begin()
    {
        counting = true;
        waiting = false;
        busy = 0;
        since = nowNs();
    }
    // The busy time since begin() in ms, up to now (called from a timer, the
    // loop may not have waited since its last work).
    double end()
    {
        if (counting && !waiting)
            busy += nowNs() - since;
        counting = false;
        return busy / 1e6;
    }
    bool isCounting() const { return counting; }
    // Waits of the loop so far (to tell whether it has been idle since).
    qint64 waitCount() const { return waits; }

    // The busy time of action() and of what the loop does after it within
    // afterMs, in ms; the loop is settled first (it has been idle for
    // settleMs).
    double measure(const std::function<void()> &action, int afterMs = 150, int settleMs = 100)
    {
        settle(settleMs);
        begin();
        action();
        QEventLoop loop;
        QTimer::singleShot(afterMs, &loop, &QEventLoop::quit);
        loop.exec();
        return end();
    }

    // Runs the event loop for ms: whatever was pending is done, and the loop
    // has waited since.
    static void settle(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

private:
    bool counting = false;
    bool waiting = false;
    qint64 since = 0;
    qint64 busy = 0;
    qint64 waits = 0;
};

class Window : public Vexo_Test::Opened<Quorlin>
{
public:
    Window()
    {
        ui.comboBox_display->addItem(QStringLiteral("Output Voltage (mV)"));
        ui.comboBox_display->addItem(QStringLiteral("Output Code "));
        ui.tab_measurement->setEnabled(true);
        ui.tabWidget_centralWidget->setCurrentWidget(ui.tab_measurement);
    }

    // keepRawWords: the raw words go into the capture thread's buffer too,
    // as the thread leaves them there for the run store.
    void startRun(double frequency, double window, int block, bool keepRawWords = false)
    {
        samplingFrequency = frequency;
        plotWindowSeconds = window;
        blockSize = block;
        rawWords = keepRawWords;
        next = 0;
        sampleTimes.clear();
        displayValues.clear();
        displayValues[0];
        displayValues[1];
        {
            QMutexLocker lock(&captureThread.bufferLock);
            captureThread.samples.clear();
        }
        ui.frame_plot->setCurveSeries(&sampleTimes, &displayValues, 0);
    }

    // A trivial conversion: a slow sine with a little ripple.
    void appendSamples(qint64 count)
    {
        Vexo_Series &volts = displayValues[0];
        Vexo_Series &codes = displayValues[1];
        for (qint64 i = 0; i < count; ++i, ++next) {
            const double t = double(next) / samplingFrequency;
            const int code = int(1000.0 * std::sin(t * 0.01) + (next % 7));
            if (rawWords) {
                QMutexLocker lock(&captureThread.bufferLock);
                captureThread.samples.append(code & 0xFFFF);
            }
            codes.append(code);
            volts.append(2500.0 + code * 2500.0 / 32768.0);
            sampleTimes.append(t);
        }
    }

    // What the run loop does with one block besides converting it.
    void showBlock()
    {
        ui.frame_plot->setCurveSeries(&sampleTimes, &displayValues, ui.comboBox_display->currentIndex());
        updatePlotScale(true);
        updateStatistics(true);
        QCoreApplication::processEvents(); // paints the replotted canvas
    }

    int lastDrawn() const { return ui.frame_plot->curve()->lastDrawnLast(); }
    int lastDrawnFirst() const { return ui.frame_plot->curve()->lastDrawnFirst(); }
    int sampleCount() const { return sampleTimes.size(); }
    qint64 samplesSoFar() const { return next; }
    int blockSize = 32;

private:
    qint64 next = 0;
    bool rawWords = false;
};

} // namespace Bench

#endif
