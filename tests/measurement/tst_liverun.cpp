// A run of the device window as the user lives with it, on the simulated
// board with the shipped device data: a modal dialog held open during the
// run, what is locked and what stays usable, the histogram at a run's start,
// exploring the plot while samples arrive (its view held until Follow), the
// clock on the time axis and the status bar's word on how a run ended.
#include <QtTest>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QWheelEvent>
#include <memory>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_histogram.h>
#include <qwt_plot_magnifier.h>
#include <qwt_plot_zoomer.h>
#include <qwt_scale_div.h>

#include "../board/boardtest.h"
#include "window/zr2200.h"
#include "measurement/vexo_plot.h"
#include "measurement/vexo_plotcurve.h"
#include "measurement/vexo_qwtplotform.h"
#include "openedwindow.h"
#include "registers/vexo_registermap.h"
#include "registers/vexo_registerwidget.h"
#include "runwait.h"

using Window = Vexo_Test::Opened<ZR2200>;

namespace {

QPair<double, double> range(const QwtPlot *plot, int axis)
{
    const QwtScaleDiv &div = plot->axisScaleDiv(axis);
    return {div.lowerBound(), div.upperBound()};
}

// The widgets a run locks: they change the chip, its configuration or the
// run's conversion. Named as the user finds them.
QList<QWidget *> inputsOfTheChip(Window &w)
{
    Ui::MainWindow_Quorlin &ui = w.ui;
    QList<QWidget *> inputs = {ui.graphicsView, ui.tableView_sensorType, ui.tableView_sensor,
                               ui.pushButton_selectSensor, ui.pushButton_newSensor, ui.pushButton_copySensor,
                               ui.pushButton_editSensor, ui.pushButton_removeSensor, ui.comboBox_display,
                               ui.checkBox_digitalFilter, ui.doubleSpinBox_sensitivity, ui.doubleSpinBox_offset,
                               ui.groupBox_yScale, ui.radioButton_runLimit, ui.radioButton_runContinous,
                               w.sensorCheck()};
    // The device panel: supply, temperature, references, variant.
    for (QWidget *input : ui.frame_customerInput->findChildren<QWidget *>()) {
        if (qobject_cast<QAbstractSpinBox *>(input) || qobject_cast<QComboBox *>(input)
            || qobject_cast<QAbstractButton *>(input))
            inputs << input;
    }
    // Every register field's editor in the register dock.
    for (EbWord address : w.getRegisterMap()->registerAddresses()) {
        for (Vexo_RegisterWidget *field : w.getRegisterMap()->registerWidgets(address)) {
            if (field->editor())
                inputs << field->editor();
        }
    }
    return inputs;
}

QStringList enabledOf(const QList<QWidget *> &widgets)
{
    QStringList names;
    for (QWidget *widget : widgets) {
        if (widget->isEnabled())
            names << widget->objectName();
    }
    return names;
}

} // namespace

class TestLiveRun : public Vexo_Test::BoardSuite
{
    Q_OBJECT

    std::unique_ptr<LogCapture> log;
    std::unique_ptr<Window> window;

    Vexo_QwtPlotForm *form() const { return window->ui.frame_plot; }
    QwtPlot *plot() const { return form()->plot(); }

    void startContinuous()
    {
        window->ui.radioButton_runContinous->setChecked(true);
        window->ui.pushButton_run->click();
        QCOMPARE(window->runState(), Quorlin::RunState::Running);
    }
    // Waits until the run has converted at least n samples.
    bool waitForSamples(int n, int ms = 20000)
    {
        return QTest::qWaitFor([this, n]() { return window->sampleTimes.size() >= n; }, ms);
    }
    void stop()
    {
        window->ui.pushButton_run->click();
        QVERIFY(Vexo_Test::waitForRunEnd(*window));
    }
    QString runStatus() const { return window->findChild<QLabel *>(QStringLiteral("label_runStatus"))->text(); }

private slots:
    void init()
    {
        for (const char *knob : {"FAIL_SAMPLE_FROM", "FAIL_SAMPLE_COUNT", "FAULT_FUNCTION", "FAULT_COUNT"})
            sim.setOption(knob, QString());
        sim.setOption("SAMPLE_RATE", QStringLiteral("320")); // ten times the board's own pace
        sim.reset();
        scripted = std::make_unique<Vexo_Test::ScriptedUi>();
        scripted->dialogHandler = [](QDialog *dialog) { return runInitialisation(dialog); };
        log = std::make_unique<LogCapture>();
        window = std::make_unique<Window>();
        window->resize(1400, 900);
        window->show();
        QVERIFY(bringUp(*window));
        QVERIFY(window->activateSensor(QStringLiteral("CO"), QStringLiteral("BGW-C500")));
        window->ui.tabWidget_centralWidget->setCurrentWidget(window->ui.tab_measurement);
        scripted->clear();
    }

    void cleanup()
    {
        if (window && window->runState() != Quorlin::RunState::Idle)
            stop();
        window.reset();
        log.reset();
        scripted.reset();
        sim.setOption("SAMPLE_RATE", QString());
    }

    // The About box held open for 30 s of the run (the board at ten times
    // its pace): its own event loop keeps the run going, every block is
    // converted while it is open, no warning comes, and the run keeps every
    // sample the board gave when it is stopped afterwards.
    void modalDialogKeepsTheRunGoing()
    {
        int convertedWhileOpen = -1;
        int boardSamplesWhileOpen = -1;
        scripted->whileShown = [&](const Vexo_Ui::Message &m) {
            if (!m.about)
                return;
            // A person reading the box: shown for real, closed after 30 s
            // of samples.
            QMessageBox box(QMessageBox::Information, m.title, m.text, QMessageBox::Ok, m.parent);
            const int converted = window->sampleTimes.size();
            const int read = sim.sampleCount();
            QTimer watch;
            connect(&watch, &QTimer::timeout, &box, [&]() {
                if (sim.sampleCount() >= read + 30 * 32)
                    box.accept();
            });
            watch.start(20);
            QTimer::singleShot(60000, &box, &QMessageBox::reject); // the test fails rather than hangs
            box.exec();
            convertedWhileOpen = window->sampleTimes.size() - converted;
            boardSamplesWhileOpen = sim.sampleCount() - read;
        };
        startContinuous();
        QVERIFY(waitForSamples(64));
        window->ui.action_about->trigger(); // returns when the box is closed
        QCOMPARE(scripted->messages.size(), 1);
        QVERIFY(scripted->messages.first().about);
        QVERIFY2(boardSamplesWhileOpen >= 30 * 32, qPrintable(QString::number(boardSamplesWhileOpen)));
        // Everything but the block being read when the box closed.
        QVERIFY2(convertedWhileOpen >= boardSamplesWhileOpen - 2 * 32,
                 qPrintable(QStringLiteral("%1 of %2").arg(convertedWhileOpen).arg(boardSamplesWhileOpen)));
        QCOMPARE(window->runState(), Quorlin::RunState::Running);
        const int afterBox = window->sampleTimes.size();
        QVERIFY(waitForSamples(afterBox + 64));
        stop();
        QCOMPARE(window->lastRunEnd(), Quorlin::RunEnd::Stopped);
        QCOMPARE(scripted->messages.size(), 1); // no warning
        QCOMPARE(window->sampleTimes.size(), sim.sampleCount());
        QCOMPARE(window->displayValues.value(2).size(), sim.sampleCount());
        QVERIFY(log->lines().filter(QStringLiteral("semaphore")).isEmpty());
        QCOMPARE(runStatus(), QStringLiteral("Run stopped, samples kept: %1").arg(sim.sampleCount()));
    }

    // During a run every input that changes the chip or the conversion is
    // locked (the register dock's editors among them, where a gain or mode
    // change would rescale the run or activate the sensor again); Stop,
    // Quit, the plot's mouse navigation, the statistics and the stored runs
    // stay usable. After the run all is as before.
    void inputsAreLockedDuringARun()
    {
        window->ui.dockWidget_register->show();
        const QList<QWidget *> inputs = inputsOfTheChip(*window);
        QVERIFY(inputs.size() > 30);
        const QStringList enabledBefore = enabledOf(inputs);
        QVERIFY(enabledBefore.contains(QStringLiteral("comboBox_display")));
        Vexo_RegisterWidget *gain = window->field(QStringLiteral("TIA_GAIN"));
        Vexo_RegisterWidget *mode = window->field(QStringLiteral("OP_MODE"));
        QVERIFY(gain && mode && gain->editor()->isEnabled() && mode->editor()->isEnabled());
        const int gainBefore = gain->value();

        startContinuous();
        QVERIFY(waitForSamples(32));
        const int chipBefore = sim.chipRegister(0x10); // as the run wrote it
        QCOMPARE(enabledOf(inputs), QStringList());
        // A turn of the wheel over the gain's editor changes nothing.
        QWidget *gainEditor = gain->editor();
        const QPoint centre = gainEditor->rect().center();
        QWheelEvent wheel(centre, gainEditor->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(gainEditor, &wheel);
        QCOMPARE(gain->value(), gainBefore);
        // What stays usable.
        QVERIFY(window->ui.pushButton_run->isEnabled());
        QVERIFY(window->ui.action_quit->isEnabled());
        QVERIFY(window->ui.action_runs->isEnabled());
        QVERIFY(window->ui.action_about->isEnabled());
        QVERIFY(plot()->canvas()->isEnabled());
        QVERIFY(form()->zoomer()->isEnabled());
        QVERIFY(form()->magnifier()->isEnabled());
        QVERIFY(window->ui.tableWidget_measuredSystemPerformance->isEnabled());
        QVERIFY(window->getRegisterMap()->tabBar()->isEnabled()); // the registers can still be looked at
        stop();

        QCOMPARE(enabledOf(inputs), enabledBefore);
        QCOMPARE(gain->value(), gainBefore);
        QCOMPARE(sim.chipRegister(0x10), chipBefore);
        // Every converted series stayed: nothing activated the sensor again.
        QCOMPARE(window->displayValues.value(2).size(), window->sampleTimes.size());
        QCOMPARE(window->displayValues.value(3).size(), window->sampleTimes.size());
        QCOMPARE(scripted->shown(), QStringList());
    }

    // A run starts with its curve: the histogram of the last run is put
    // away, and can be shown again for the new run afterwards, whose curve
    // then comes back at its own zoom base.
    void histogramIsPutAwayWhenARunStarts()
    {
        window->ui.radioButton_runLimit->setChecked(true);
        window->ui.doubleSpinBox_sampleLimit->setValue(2);
        window->ui.pushButton_run->click();
        QVERIFY(Vexo_Test::waitForRunEnd(*window));
        form()->histAction()->setChecked(true);
        QVERIFY(form()->histogram()->isVisible());

        startContinuous();
        QVERIFY(waitForSamples(64));
        QVERIFY(!form()->histAction()->isChecked());
        QVERIFY(form()->curve()->isVisible());
        QVERIFY(!form()->histogram()->isVisible());
        QCOMPARE(form()->bottomAxisTitle(), QStringLiteral("Time (Seconds)"));
        const QPair<double, double> x = range(plot(), QwtPlot::xBottom);
        QCOMPARE(x.first, 0.0);
        QCOMPARE(x.second, 10.0); // the scrolling window of the new run
        stop();

        const int n = window->sampleTimes.size();
        form()->histAction()->setChecked(true);
        QVERIFY(form()->histogram()->isVisible());
        QCOMPARE(scripted->shown(), QStringList());
        form()->histAction()->setChecked(false);
        QVERIFY(form()->curve()->isVisible());
        // The whole new run, not the last run's view.
        QCOMPARE(range(plot(), QwtPlot::xBottom), qMakePair(0.0, window->sampleTimes.at(n - 1)));
    }

    // While samples arrive, the wheel, a box drawn with the mouse and a
    // drag with the middle button move the view, and it stays where the
    // user put it; "Follow" beside the plot (or the zoomer's way back to its
    // base, the right button) returns to the live window.
    void exploringThePlotDuringARun()
    {
        startContinuous();
        QVERIFY(waitForSamples(12 * 32)); // the window scrolls
        QWidget *canvas = plot()->canvas();
        QPushButton *follow = form()->followButton();
        QCOMPARE(follow->objectName(), QStringLiteral("pushButton_follow"));
        QVERIFY(follow->isHidden());
        const auto live = [this]() {
            const double last = window->sampleTimes.last();
            const QPair<double, double> x = range(plot(), QwtPlot::xBottom);
            return qFuzzyCompare(x.second, last) && qFuzzyCompare(x.second - x.first, 10.0);
        };
        QVERIFY(live());

        // The wheel: zoomed in, and held while the run goes on.
        const QPoint centre = canvas->rect().center();
        QWheelEvent wheel(centre, canvas->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &wheel);
        const QPair<double, double> zoomed = range(plot(), QwtPlot::xBottom);
        QVERIFY2(zoomed.second - zoomed.first < 9.5, qPrintable(QString::number(zoomed.second - zoomed.first)));
        QVERIFY(!follow->isHidden());
        QVERIFY(!form()->isFollowing());
        int n = window->sampleTimes.size();
        QVERIFY(waitForSamples(n + 3 * 32));
        QCOMPARE(range(plot(), QwtPlot::xBottom), zoomed);

        // Follow: the live window again, and it scrolls on.
        QTest::mouseClick(follow, Qt::LeftButton);
        QVERIFY(follow->isHidden());
        QVERIFY(live());
        n = window->sampleTimes.size();
        QVERIFY(waitForSamples(n + 2 * 32));
        QVERIFY(live());

        // A box drawn on the canvas.
        const QRect area = canvas->rect();
        const QPoint from(area.width() / 4, area.height() / 4), to(area.width() / 2, area.height() * 3 / 4);
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
        for (const QPoint &point : {(from + to) / 2, to}) {
            QMouseEvent drag(QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(canvas, &drag);
        }
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
        const QPair<double, double> boxed = range(plot(), QwtPlot::xBottom);
        QVERIFY2(boxed.second - boxed.first < 5.0, qPrintable(QString::number(boxed.second - boxed.first)));
        QVERIFY(!follow->isHidden());
        n = window->sampleTimes.size();
        QVERIFY(waitForSamples(n + 2 * 32));
        QCOMPARE(range(plot(), QwtPlot::xBottom), boxed);

        // The right button goes back to the zoom base: following again.
        QTest::mouseClick(canvas, Qt::RightButton, Qt::NoModifier, centre);
        QVERIFY(follow->isHidden());
        n = window->sampleTimes.size();
        QVERIFY(waitForSamples(n + 2 * 32));
        QVERIFY(live());

        // A drag with the middle button pans back in time.
        QTest::mousePress(canvas, Qt::MiddleButton, Qt::NoModifier, centre);
        QMouseEvent move(QEvent::MouseMove, centre + QPoint(area.width() / 3, 0), Qt::NoButton, Qt::MiddleButton,
                         Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
        QTest::mouseRelease(canvas, Qt::MiddleButton, Qt::NoModifier, centre + QPoint(area.width() / 3, 0));
        const QPair<double, double> panned = range(plot(), QwtPlot::xBottom);
        QVERIFY2(panned.second < window->sampleTimes.last() - 1.0, qPrintable(QString::number(panned.second)));
        QVERIFY(!follow->isHidden());
        n = window->sampleTimes.size();
        QVERIFY(waitForSamples(n + 2 * 32));
        QCOMPARE(range(plot(), QwtPlot::xBottom), panned);

        // At the end of the run the view stays where the user put it, with
        // the whole run beneath it as the zoom base.
        stop();
        QCOMPARE(range(plot(), QwtPlot::xBottom), panned);
        QVERIFY(follow->isHidden());
        form()->goHome();
        QCOMPARE(range(plot(), QwtPlot::xBottom), qMakePair(0.0, window->sampleTimes.last()));
        QCOMPARE(scripted->shown(), QStringList());
    }

    void clockOnTheTimeAxis_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("an hour") << 3600.0 << 0 << "1:00:00";
        QTest::newRow("40 hours") << 146250.0 << 0 << "40:37:30";
        QTest::newRow("a tenth") << 3725.25 << 1 << "1:02:05.3";
        QTest::newRow("rounded up to the minute") << 3659.96 << 1 << "1:01:00.0";
        QTest::newRow("negative") << -3601.0 << 0 << "-1:00:01";
    }

    void clockOnTheTimeAxis()
    {
        QFETCH(double, seconds);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(Vexo_TimeScaleDraw::clockText(seconds, decimals), text);
    }

    // Past an hour the time axis reads as a clock, below it in seconds as
    // always; the histogram's counts are never read as time.
    void timeAxisPastAnHour()
    {
        auto *draw = static_cast<Vexo_Plot *>(plot())->timeScaleDraw();
        plot()->setAxisScale(QwtPlot::xBottom, 146240.0, 146250.0);
        plot()->updateAxes();
        QCOMPARE(draw->label(146250.0).text(), QStringLiteral("40:37:30"));
        plot()->setAxisScale(QwtPlot::xBottom, 146249.0, 146250.0);
        plot()->updateAxes();
        QCOMPARE(draw->label(146249.5).text(), QStringLiteral("40:37:29.5"));
        plot()->setAxisScale(QwtPlot::xBottom, 0.0, 10.0);
        plot()->updateAxes();
        QCOMPARE(draw->label(5.0).text(), QStringLiteral("5"));
        draw->setTimeLabels(false);
        plot()->setAxisScale(QwtPlot::xBottom, 0.0, 5000.0);
        plot()->updateAxes();
        QVERIFY(!draw->label(4000.0).text().contains(QLatin1Char(':')));
        draw->setTimeLabels(true);
    }

    void statusBarSaysHowARunEnded_data()
    {
        QTest::addColumn<QString>("knob");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("sensorCheck");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<QString>("text"); // %1: the samples kept
        QTest::newRow("completed") << QString() << QString() << false << false << "Run completed, samples kept: %1";
        QTest::newRow("stopped") << QString() << QString() << false << true << "Run stopped, samples kept: %1";
        QTest::newRow("time-out") << "FAIL_SAMPLE_FROM" << "50" << false << false
                                  << "Run ended: time-out (Converter did not answer (simulated fault)), samples kept: %1";
        QTest::newRow("fault") << "FAULT_FUNCTION" << "EbBoardWriteI2CDEVICE" << true << false
                               << "Run ended: fault (Write to register 0x11 failed), samples kept: %1";
    }

    void statusBarSaysHowARunEnded()
    {
        QFETCH(QString, knob);
        QFETCH(QString, value);
        QFETCH(bool, sensorCheck);
        QFETCH(bool, stopped);
        QFETCH(QString, text);
        window->getRegisterMap()->writeAll(true);
        window->sensorCheck()->setChecked(sensorCheck);
        if (!knob.isEmpty())
            sim.setOption(knob.toLatin1().constData(), value);
        if (stopped) {
            startContinuous();
            QVERIFY(waitForSamples(64));
            stop();
        } else {
            window->ui.radioButton_runLimit->setChecked(true);
            window->ui.doubleSpinBox_sampleLimit->setValue(3);
            window->ui.pushButton_run->click();
            QVERIFY(Vexo_Test::waitForRunEnd(*window));
        }
        QCOMPARE(runStatus(), text.arg(window->sampleTimes.size()));
        if (!stopped && knob.isEmpty())
            QCOMPARE(window->sampleTimes.size(), 96);
    }
};

QTEST_MAIN(TestLiveRun)
#include "tst_liverun.moc"
