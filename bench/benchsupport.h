#ifndef BENCHSUPPORT_H
#define BENCHSUPPORT_H

// What the benchmarks share: a user who answers every box at once, a log
// handler that keeps debug lines out of the figures, the median, and the
// generic window with a trivial conversion, driven block by block as the run
// loop drives it.

#include <QCoreApplication>
#include <QMutexLocker>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "measurement/vexo_plotcurve.h"
#include "measurement/vexo_qwtplotform.h"
#include "openedwindow.h"
#include "window/vexo_ui.h"

namespace Bench {

// Answers every box and dialog with its default, so nothing blocks.
class SilentUi : public Vexo_Ui::Responder
{
public:
    QMessageBox::StandardButton message(const Vexo_Ui::Message &m) override
    {
        return Vexo_Ui::defaultAnswer(m);
    }
    QString fileName(const Vexo_Ui::FileRequest &, QString *) override { return QString(); }
    bool openUrl(const QUrl &) override { return true; }
    int exec(QDialog *) override { return 0; }
};

inline void quietHandler(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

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
