#ifndef MEASUREMENTWINDOW_H
#define MEASUREMENTWINDOW_H

// The generic window with its measurement members opened up for the tests,
// and a conversion that records its calls and turns every raw sample into
// its code (display mode 0) and twice its code (display mode 1).

#include <QMutexLocker>
#include <QPair>
#include <QVector>
#include <functional>

#include "measurement/vexo_qwtplotform.h"
#include "window/quorlin.h"

class MeasurementWindow : public Quorlin
{
public:
    MeasurementWindow() : Quorlin(QStringLiteral("ZR2200"), 1)
    {
        ui.comboBox_display->addItem(QStringLiteral("Output Voltage (mV)"));
        ui.comboBox_display->addItem(QStringLiteral("Output Code "));
        ui.tab_measurement->setEnabled(true); // as after a sensor activation
    }

    using Quorlin::boardEventPending;
    using Quorlin::displayValues;
    using Quorlin::setRunState;
    using Quorlin::plotWindowSeconds;
    using Quorlin::sampleTimes;
    using Quorlin::samplingFrequency;
    using Quorlin::yScaleRangeMap;

    Ui::MainWindow_Quorlin &form() { return ui; }
    Vexo_CaptureThread &thread() { return captureThread; }
    Vexo_QwtPlotForm *plotForm() { return ui.frame_plot; }

    // Fills the series directly: times[i] and values[i] for display mode.
    void setSeries(const QVector<double> &times, const QVector<double> &values, int mode = 0)
    {
        sampleTimes = times;
        displayValues[mode] = values;
        ui.frame_plot->setCurveSeries(&sampleTimes, &displayValues, mode);
    }

    struct Conversion {
        qint64 first;
        qint64 count;
        int timesBefore; // length of sampleTimes when the call came
    };
    QVector<Conversion> conversions;
    std::function<void(qint64, qint64)> onConvert;

    void convertSamples(qint64 first, qint64 count) override
    {
        conversions.append({first, count, sampleTimes.size()});
        if (first == 0) {
            sampleTimes.clear();
            displayValues.clear();
            displayValues[0];
            displayValues[1];
        }
        {
            QMutexLocker locker(&captureThread.bufferLock);
            for (qint64 i = first; i < first + count && i < captureThread.samples.size(); ++i) {
                const int code = captureThread.samples.at(int(i));
                displayValues[0].append(code);
                displayValues[1].append(2.0 * code);
                sampleTimes.append(double(i) / samplingFrequency);
            }
        }
        ui.frame_plot->setCurveSeries(&sampleTimes, &displayValues, ui.comboBox_display->currentIndex());
        if (onConvert)
            onConvert(first, count);
    }
};

#endif
