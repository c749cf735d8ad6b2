#ifndef MEASUREMENTWINDOW_H
#define MEASUREMENTWINDOW_H

// The generic window opened up for the tests, with a conversion that records
// its calls and turns every raw sample into its code (display mode 0) and
// twice its code (display mode 1).

#include <QMutexLocker>
#include <QPair>
#include <QVector>
#include <functional>

#include "measurement/vexo_qwtplotform.h"
#include "openedwindow.h"

class MeasurementWindow : public Vexo_Test::Opened<Quorlin>
{
public:
    MeasurementWindow()
    {
        ui.comboBox_display->addItem(QStringLiteral("Output Voltage (mV)"));
        ui.comboBox_display->addItem(QStringLiteral("Output Code "));
        ui.tab_measurement->setEnabled(true); // as after a sensor activation
    }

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
