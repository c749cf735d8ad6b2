#ifndef BENCHSUPPORT_H
#define BENCHSUPPORT_H

// What the benchmarks share: the process prepared in a temporary home, a
// user who answers every box at once, a log handler that keeps debug lines
// out of the figures, the median, and the generic window with a trivial
// conversion, driven block by block as the run loop drives it.

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMutexLocker>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "measurement/vexo_plotcurve.h"
#include "measurement/vexo_qwtplotform.h"
#include "openedwindow.h"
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
    QMessageBox::StandardButton message(const Vexo_Ui::Message &m) override
    {
        boxes << m.title + QLatin1Char('|') + m.text;
        return Vexo_Ui::defaultAnswer(m);
    }
    QString fileName(const Vexo_Ui::FileRequest &, QString *) override { return QString(); }
    bool openUrl(const QUrl &) override { return true; }
    int exec(QDialog *dialog) override { return dialogsRun ? dialog->exec() : 0; }

private:
    bool dialogsRun;
};

inline void quietHandler(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

// Before the application is made: HOME and the runtime folder in home,
// offscreen unless a platform is given, the working folder entered and the
// program's debug lines kept out of the figures. False when the working
// folder cannot be entered.
inline bool prepareProcess(const QTemporaryDir &home, const QString &workDir = QStringLiteral(QUORLIN_WORKDIR))
{
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietHandler);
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
    Process(int &argc, char **argv, bool runDialogs = false, const QString &workDir = QStringLiteral(QUORLIN_WORKDIR))
        : prepared(home.isValid() && prepareProcess(home, workDir)), application(argc, argv), ui(runDialogs)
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
