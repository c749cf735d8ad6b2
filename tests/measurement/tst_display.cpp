// Statistics, axis scaling, the plotted quantity and the fixed-range inputs
// of the generic window.
#include <QtTest>

#include <QAction>
#include <QRandomGenerator>
#include <qwt_plot.h>
#include <qwt_plot_histogram.h>
#include <qwt_plot_zoomer.h>
#include <qwt_scale_div.h>

#include "measurement/vexo_statistics.h"
#include "measurementwindow.h"
#include "testsupport.h"

namespace {

// Steps of 1/32 have an exact binary form, so times such as 2.0 / 32 can be compared for equality
// without rounding error. An n of 0 gives an empty series.
QVector<double> everyThirtySecond(int n)
{
    QVector<double> t;
    for (int i = 0; i < n; ++i)
        t << i / 32.0;
    return t;
}

// The defining rule of the window start, the reference for the binary
// search: down from the last of the n samples to the first whose time is
// below the window's beginning.
int windowStartBySearchingDown(const QVector<double> &times, int n, double windowSeconds)
{
    // n counts the leading samples to look at and is cut to the length of the series; an n of 0 or
    // an empty series makes last -1 and the result 0.
    const int last = std::min(n, times.size()) - 1;
    // A beginning at or below zero gives index 0 straight away, even if the series has samples at
    // negative times before it.
    if (last < 0 || !(times.at(last) - windowSeconds > 0.0))
        return 0;
    // With times 0 to 20, n 21 and a window of 10 s, s goes down from 20 past 10, which is not
    // below 10, and stops at 9. If no sample lies below the beginning, the loop ends at 0.
    int s = last;
    while (s > 0 && !(times.at(s) < times.at(last) - windowSeconds))
        --s;
    return s;
}

QStringList cells(MeasurementWindow &w)
{
    QTableWidget *table = w.ui.tableWidget_measuredSystemPerformance;
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << (table->item(row, 0) ? table->item(row, 0)->text() : QStringLiteral("<none>"));
    return texts;
}

// The order is x from, x to, y from, y to, the same as in the expected column of plotScale_data(),
// so the lists can be compared element by element.
QVector<double> scales(MeasurementWindow &w)
{
    const QwtPlot *plot = w.ui.frame_plot->plot();
    return {plot->axisScaleDiv(QwtPlot::xBottom).lowerBound(), plot->axisScaleDiv(QwtPlot::xBottom).upperBound(),
            plot->axisScaleDiv(QwtPlot::yLeft).lowerBound(), plot->axisScaleDiv(QwtPlot::yLeft).upperBound()};
}

// The tolerance of 1e-9 is absolute and absorbs the rounding in computed axis limits. Lists of
// different length don't match, which also keeps the loop within b.
bool near(const QVector<double> &a, const QVector<double> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (qAbs(a.at(i) - b.at(i)) > 1e-9)
            return false;
    return true;
}

// Twelve digits are used so that a small difference still shows in the message of a failed check.
QString text(const QVector<double> &v)
{
    QStringList parts;
    for (double x : v)
        parts << QString::number(x, 'g', 12);
    return parts.join(QLatin1String(", "));
}

} // namespace

// Tests that need a window build their own, so no item, series or scale carries over from one to
// the next. ScriptedUi is declared before the window and is therefore destroyed after it. The
// checks stay in the slots because a failed Qt Test macro returns only from the function it stands
// in; the helpers above just return values.
class TestDisplay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Qt Test runs this once before the tests and skips them all if it fails, so no window is
        // built without the data.
        QVERIFY(Vexo_Test::useShippedData());
    }

    void measuredTableStartsWithNotAvailable()
    {
        Vexo_Test::ScriptedUi user;
        MeasurementWindow w;
        QTableWidget *table = w.ui.tableWidget_measuredSystemPerformance;
        QCOMPARE(table->columnCount(), 1);
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Value"));
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->verticalHeaderItem(0)->text(), QStringLiteral("Mean"));
        QCOMPARE(table->verticalHeaderItem(1)->text(), QStringLiteral("Peak-to-Peak"));
        QCOMPARE(table->verticalHeaderItem(2)->text(), QStringLiteral("RMS Noise"));
        // The order mean, peak-to-peak, RMS is relied on below, where cells() is compared as a
        // list or cut to its first two entries.
        QCOMPARE(cells(w), QStringList({"N/A", "N/A", "N/A"}));
    }

    void statisticsCells_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<QStringList>("expected");
        // The RMS figure divides by n - 1: for 1, 2, 3 it is sqrt((1 + 0 + 1) / 2) = 1, where
        // division by n would give 0.816.
        QTest::newRow("millivolts") << "Output Voltage (mV)" << QVector<double>{1, 2, 3}
                                    << QStringList({"2 mV", "2 mVpp", "1 mV rms"});
        // Without a unit the spaces around it remain, hence "2 " with a space at the end and "1
        // rms" with two in the middle.
        QTest::newRow("code, no unit") << "Output Code " << QVector<double>{1, 2, 3}
                                       << QStringList({"2 ", "2 pp", "1  rms"});
        // Figures below 1 are written with an exponent and six decimals. That takes in negative
        // ones such as -3, while exactly 1 stays in the short form.
        QTest::newRow("negative mean") << "Output Voltage (mV)" << QVector<double>{-2, -3, -4}
                                       << QStringList({"-3.000000e+00 mV", "2 mVpp", "1 mV rms"});
        QTest::newRow("below one, flat") << "Temperature (°C)" << QVector<double>{0.5, 0.5}
                                         << QStringList({"5.000000e-01 °C", "0.000000e+00 °Cpp", "0.000000e+00 °C rms"});
        QTest::newRow("six digits") << "Oxygen (%)" << QVector<double>{123.4567, 123.4567, 123.4567}
                                    << QStringList({"123.457 %", "0.000000e+00 %pp", "0.000000e+00 % rms"});
        QTest::newRow("last brackets") << "Current (a) (nA)" << QVector<double>{10, 20}
                                       << QStringList({"15 nA", "10 nApp", "7.07107 nA rms"});
        // One sample has a mean, but no deviation with n - 1, and the three cells go to "N/A"
        // together.
        QTest::newRow("one sample") << "Output Voltage (mV)" << QVector<double>{7}
                                    << QStringList({"N/A", "N/A", "N/A"});
        QTest::newRow("no samples") << "Output Voltage (mV)" << QVector<double>()
                                    << QStringList({"N/A", "N/A", "N/A"});
    }

    void statisticsCells()
    {
        QFETCH(QString, item);
        QFETCH(QVector<double>, values);
        QFETCH(QStringList, expected);
        Vexo_Test::ScriptedUi user;
        MeasurementWindow w;
        // The item gets its text before the series is set, because renaming an item drops the
        // series it had (see renamedItemLosesItsSeries).
        w.ui.comboBox_display->setItemText(0, item);
        w.setSeries(everyThirtySecond(values.size()), values, 0);
        w.updateStatistics(false);
        QCOMPARE(cells(w), expected);
        // The running form must give the same cells here, since the longest series spans only 2/32
        // s.
        w.updateStatistics(true);
        QCOMPARE(cells(w), expected);
    }

    void statisticsOfAModeWithoutValues()
    {
        Vexo_Test::ScriptedUi user;
        MeasurementWindow w;
        w.setSeries(everyThirtySecond(3), {1, 2, 3}, 0);
        // This fills the cells first, so the "N/A" at the end shows that old figures are removed
        // and not merely that none were written.
        w.updateStatistics(false);
        w.ui.comboBox_display->addItem(QStringLiteral("Current (nA)"));
        w.ui.comboBox_display->setCurrentIndex(2);
        w.updateStatistics(false);
        QCOMPARE(cells(w), QStringList({"N/A", "N/A", "N/A"}));
    }

    void runningStatisticsCoverTheWindowAndOneSampleBefore()
    {
        Vexo_Test::ScriptedUi user;
        MeasurementWindow w;
        QVector<double> times, values;
        for (int i = 0; i <= 20; ++i) {
            times << i;
            values << i;
        }
        w.setSeries(times, values, 0);
        w.plotWindowSeconds = 10;
        // Last time 20, window start 10: the highest index below 10 is 9.
        w.updateStatistics(true);
        // The values 9 to 20 have mean 14.5 and span 11. Without the one sample before the window
        // the result would be 15 and 10.
        QCOMPARE(cells(w).mid(0, 2), QStringList({"14.5 mV", "11 mVpp"}));
        w.updateStatistics(false);
        QCOMPARE(cells(w).mid(0, 2), QStringList({"10 mV", "20 mVpp"}));
        // Window wider than the data: all of it.
        w.plotWindowSeconds = 25;
        // The window would begin at 20 - 25 = -5, which is not above zero, so the start is index
        // 0.
        w.updateStatistics(true);
        QCOMPARE(cells(w).mid(0, 2), QStringList({"10 mV", "20 mVpp"}));
    }

    // The window start is defined by a search down from the last sample; on
    // ordered times the binary search finds the same index.
    void windowStartMatchesTheDownwardSearch()
    {
        // The fixed seed makes a failing series come up again in the next run.
        QRandomGenerator random(20240611);
        for (int round = 0; round < 300; ++round) {
            // The bound is exclusive, so sizes run from 0 to 59 and the empty series is covered
            // too.
            const int size = int(random.bounded(60));
            QVector<double> times;
            double t = random.bounded(3.0) - 1.0; // may start below 0
            for (int i = 0; i < size; ++i) {
                // Repeated times, small and large steps.
                const int kind = int(random.bounded(4));
                if (kind == 1)
                    t += 1.0 / 32;
                else if (kind == 2)
                    t += random.bounded(2.0);
                else if (kind == 3)
                    t += 5.0;
                times << t;
            }
            // n is tried from 0 up to the full size, so the search must also respect a count
            // shorter than the vector.
            for (int n = 0; n <= size; ++n) {
                // A window of 0 begins at the last time itself, so samples with that same time
                // must be passed over to reach an earlier one. 1e9 is longer than any series here
                // and must give 0.
                for (double window : {0.0, 0.5, 1.0, 10.0, random.bounded(20.0), 1e9}) {
                    const int linear = windowStartBySearchingDown(times, n, window);
                    const int binary = Vexo_Statistics::windowStart(times, n, window);
                    QVERIFY2(linear == binary, qPrintable(QStringLiteral("n %1, window %2: %3 against %4 in [%5]")
                                                              .arg(n).arg(window).arg(linear).arg(binary).arg(text(times))));
                }
                // A window end that equals a sample time exactly.
                if (n > 2) {
                    // The beginning falls on the time of sample n / 2, where "below" and "not
                    // above" would give different indexes. For n = 2 both indexes are 1 and the
                    // window would be 0, which the loop above has already tried.
                    const double window = times.at(n - 1) - times.at(n / 2);
                    QCOMPARE(Vexo_Statistics::windowStart(times, n, window),
                             windowStartBySearchingDown(times, n, window));
                }
            }
        }
    }

    void plotScale_data()
    {
        QTest::addColumn<QVector<double>>("times");
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<bool>("scrolling");
        QTest::addColumn<double>("window");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<QVector<double>>("expected"); // x from, x to, y from, y to

        const QVector<double> twelve = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        // A flat curve has no span to derive a margin from; the expected range is 0.1 to either
        // side of the value.
        QTest::newRow("flat") << QVector<double>{0, 1, 2} << QVector<double>{5, 5, 5} << false << 1.0 << false
                              << QVector<double>{0, 2, 4.9, 5.1};
        // The margin is 4.5 times the span on each side: 1 - 4.5 = -3.5 and 2 + 4.5 = 6.5.
        QTest::newRow("between 1 and 2") << QVector<double>{0, 1, 2} << QVector<double>{1, 2, 1.5} << false << 1.0 << false
                                         << QVector<double>{0, 2, -3.5, 6.5};
        // The window begins at 12 - 10 = 2. The 50 at time 1 must not widen the y range, so the
        // scale leaves out the sample before the window that the running statistics include.
        QTest::newRow("scrolling, 12 s") << twelve << QVector<double>{50, 50, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1} << true << 10.0
                                         << false << QVector<double>{2, 12, -3.5, 6.5};
        // With less data than the window holds, the x axis still shows the full 10 s from 0.
        QTest::newRow("scrolling, 4 s") << QVector<double>{0, 1, 2, 3, 4} << QVector<double>{1, 2, 1, 2, 1} << true << 10.0
                                        << false << QVector<double>{0, 10, -3.5, 6.5};
        // The only 2 is the first sample, outside the last 10 s, so the expected y range comes out
        // only if the whole curve is searched.
        QTest::newRow("not scrolling, 12 s") << twelve << QVector<double>{2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1} << false
                                             << 10.0 << false << QVector<double>{0, 12, -3.5, 6.5};
        QTest::newRow("fixed") << QVector<double>{0, 1, 2} << QVector<double>{1, 2, 3} << false << 1.0 << true
                               << QVector<double>{0, 2, -1, 3};
    }

    void plotScale()
    {
        QFETCH(QVector<double>, times);
        QFETCH(QVector<double>, values);
        QFETCH(bool, scrolling);
        QFETCH(double, window);
        QFETCH(bool, fixed);
        QFETCH(QVector<double>, expected);
        Vexo_Test::ScriptedUi user;
        MeasurementWindow w;
        w.setSeries(times, values, 0);
        w.plotWindowSeconds = window;
        w.ui.groupBox_yScale->setChecked(fixed);
        // The limits are entered the wrong way round on purpose: the fixed row expects -1 to 3.
        // The other rows get them too and must ignore them, as the group box is unchecked.
        w.ui.doubleSpinBox_yScaleMin->setValue(3);
        w.ui.doubleSpinBox_yScaleMax->setValue(-1);
        w.updatePlotScale(scrolling);
        QVERIFY2(near(scales(w), expected), qPrintable(text(scales(w))));
        // The zoom base is what the zoomer returns to when fully zoomed out, so it has to follow
        // the new scale. Its top is the lower y limit, because the rectangle is in plot
        // coordinates.
        const QRectF base = w.ui.frame_plot->zoomer()->zoomBase();
        QVERIFY2(near({base.left(), base.right(), base.top(), base.bottom()}, expected), qPrintable(text(scales(w))));
    }

    void plotScaleWithoutPointsChangesNothing()
    {
        Vexo_Test::ScriptedUi user;
        MeasurementWindow w;
        // Four distinct limits are set first, so a change to any one of them would show.
        w.ui.frame_plot->setScales(1, 2, 3, 4);
        w.setSeries({}, {}, 0);
        w.updatePlotScale(true);
        QVERIFY2(near(scales(w), {1, 2, 3, 4}), qPrintable(text(scales(w))));
    }

    void displayIndexChangedShowsAnotherQuantity()
    {
        Vexo_Test::ScriptedUi user;
        MeasurementWindow w;
        w.plotWindowSeconds = 1;
        w.setSeries(everyThirtySecond(3), {1, 2, 3}, 0);
        w.displayValues[1] = {10, 20, 30};
        // A foreign title is set so that the check below passes only if the change of index writes
        // the title anew.
        w.ui.frame_plot->setLeftAxisTitle(QStringLiteral("something else"));

        // The change of index alone has to update curve, title, cells and scale; no update method
        // is called here. For 10 to 30 the y range below comes to 55 - 135 = -80 and 165 - 45 =
        // 120.
        w.ui.comboBox_display->setCurrentIndex(1);
        QCOMPARE(w.ui.frame_plot->curvePoint(2), QPointF(2.0 / 32, 30));
        QCOMPARE(w.ui.frame_plot->leftAxisTitle(), QStringLiteral("Output Code "));
        QCOMPARE(cells(w), QStringList({"20 ", "20 pp", "10  rms"}));
        // Not scrolling: the whole curve.
        QVERIFY2(near(scales(w), {0, 2.0 / 32, 5.5 * 10 - 4.5 * 30, 5.5 * 30 - 4.5 * 10}),
                 qPrintable(text(scales(w))));

        // A mode without values leaves the plot as it was; the figures of
        // the code and their unit go.
        w.ui.comboBox_display->addItem(QStringLiteral("Current (nA)"));
        // Index 2 has no entry in displayValues, so curve and title still belong to index 1 while
        // the cells are cleared.
        w.ui.comboBox_display->setCurrentIndex(2);
        QCOMPARE(w.ui.frame_plot->curvePoint(2), QPointF(2.0 / 32, 30));
        QCOMPARE(w.ui.frame_plot->leftAxisTitle(), QStringLiteral("Output Code "));
        QCOMPARE(cells(w), QStringList({"N/A", "N/A", "N/A"}));
    }

    // An item renamed to another quantity no longer has the series it had.
    void renamedItemLosesItsSeries()
    {
        Vexo_Test::ScriptedUi user;
        MeasurementWindow w;
        w.ui.comboBox_display->addItem(QStringLiteral("Concentration (ppm)"));
        w.setSeries(everyThirtySecond(3), {1, 2, 3}, 0);
        w.displayValues[2] = {7, 8, 9};
        w.ui.comboBox_display->setCurrentIndex(2);
        QCOMPARE(cells(w), QStringList({"8 ppm", "2 ppmpp", "1 ppm rms"}));
        // The item is renamed while it is shown, so the cells must clear at once, without a change
        // of index.
        w.ui.comboBox_display->setItemText(2, QStringLiteral("Temperature (\u00B0C)"));
        QCOMPARE(cells(w), QStringList({"N/A", "N/A", "N/A"}));
        // Setting the index it already has would emit no signal, so the test goes to item 0 and
        // back to have item 2 selected afresh.
        w.ui.comboBox_display->setCurrentIndex(0);
        w.ui.comboBox_display->setCurrentIndex(2);
        // The title is still that of item 0, the last quantity that had values to plot.
        QCOMPARE(w.ui.frame_plot->leftAxisTitle(), QStringLiteral("Output Voltage (mV)"));
        QCOMPARE(cells(w), QStringList({"N/A", "N/A", "N/A"}));
    }

    void displayIndexChangedRecomputesAShownHistogram()
    {
        Vexo_Test::ScriptedUi user;
        MeasurementWindow w;
        w.setSeries(everyThirtySecond(3), {1, 2, 3}, 0);
        w.displayValues[1] = {0, 0, 40};
        w.ui.frame_plot->histAction()->setChecked(true);
        // The values 1 to 3 fall into bins 0.1 wide, and the maximum 3 counts in the last one,
        // index 19, not in a bin beyond it.
        QCOMPARE(w.ui.frame_plot->histogram()->sample(19).value, 1.0);
        // Each checked bar is drawn a tenth of a bin inside its edge: the first begins at 1.01
        // instead of 1.
        QCOMPARE(w.ui.frame_plot->histogram()->sample(0).interval.minValue(), 1.0 + 0.1 * 0.1);

        w.ui.comboBox_display->setCurrentIndex(1);
        // For 0, 0, 40 the bins are 2 wide. Both zeros land in the first, whose bar ends at 1.8,
        // and the 40 in the last.
        QCOMPARE(w.ui.frame_plot->histogram()->sample(0).value, 2.0);
        QCOMPARE(w.ui.frame_plot->histogram()->sample(19).value, 1.0);
        QCOMPARE(w.ui.frame_plot->histogram()->sample(0).interval.maxValue(), 2.0 * 0.9);
        QVERIFY(user.messages.isEmpty());
    }

    void yScaleInputs()
    {
        Vexo_Test::ScriptedUi user;
        MeasurementWindow w;
        QComboBox *display = w.ui.comboBox_display;
        QDoubleSpinBox *low = w.ui.doubleSpinBox_yScaleMin;
        QDoubleSpinBox *high = w.ui.doubleSpinBox_yScaleMax;
        w.ui.groupBox_yScale->setChecked(true);
        // Added in the order minimum, maximum.
        w.yScaleRangeMap.insert(0, -1.5);
        w.yScaleRangeMap.insert(0, 3.25);
        w.yScaleRangeMap.insert(1, -100);
        w.yScaleRangeMap.insert(1, 200);
        w.yScaleRangeMap.insert(2, 1);
        w.yScaleRangeMap.insert(2, 2);
        w.yScaleRangeMap.insert(2, 3);

        display->setCurrentIndex(0);
        w.updateYScaleInputs();
        QCOMPARE(low->suffix(), QStringLiteral("mV"));
        QCOMPARE(high->suffix(), QStringLiteral("mV"));
        QCOMPARE(low->value(), -1.5);
        QCOMPARE(high->value(), 3.25);

        // The brackets are added so that an empty suffix can't come merely from a text without a
        // unit.
        display->setItemText(1, QStringLiteral("Output Code (lsb)"));
        display->setCurrentIndex(1);
        w.updateYScaleInputs();
        QCOMPARE(low->suffix(), QString()); // no unit for the code, whatever its text
        QCOMPARE(low->value(), -100.0);
        QCOMPARE(high->value(), 200.0);
        QVERIFY(w.ui.groupBox_yScale->isChecked());

        display->addItem(QStringLiteral("Temperature (°C)"));
        display->setCurrentIndex(2);
        // Three entries are not a pair: the suffix still follows the item, but the fixed range is
        // switched off and the limits keep the values of item 1.
        w.updateYScaleInputs();
        QCOMPARE(high->suffix(), QStringLiteral("°C"));
        QVERIFY(!w.ui.groupBox_yScale->isChecked()); // three entries
        QCOMPARE(low->value(), -100.0);

        // The box is checked again so that the case without entries can show that it leaves the
        // state alone.
        w.ui.groupBox_yScale->setChecked(true);
        display->addItem(QStringLiteral("Current (nA)"));
        display->setCurrentIndex(3);
        w.updateYScaleInputs();
        QCOMPARE(low->suffix(), QStringLiteral("nA"));
        QVERIFY(w.ui.groupBox_yScale->isChecked()); // no entries: unchanged
        QCOMPARE(high->value(), 200.0);
    }

    void unitOf_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("unit");
        QTest::newRow("mV") << "Output Voltage (mV)" << "mV";
        QTest::newRow("none") << "Output Code " << "";
        // Both brackets are needed; with only one of them the unit is empty rather than the rest
        // of the text.
        QTest::newRow("open only") << "Current (nA" << "";
        QTest::newRow("close only") << "Current nA)" << "";
        QTest::newRow("last pair") << "Oxygen (O2) (%)" << "%";
    }

    void unitOf()
    {
        // This local variable hides the helper text() within the function.
        QFETCH(QString, text);
        QFETCH(QString, unit);
        QCOMPARE(Vexo_Statistics::unitOf(text), unit);
    }
};

// The tests create widgets, so the main function made here has to set up a QApplication. The moc
// output is included after it because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_MAIN(TestDisplay)
#include "tst_display.moc"
