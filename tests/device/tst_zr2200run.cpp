// The device window on the simulated board with the shipped device data:
// board defaults, a measured gas concentration, and the sensor check as the
// simulated chip sees it.

#include <QtTest>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <cmath>
#include <memory>

#include "../board/boardtest.h"
#include "devicefixture.h"
#include "testsupport.h"

using DeviceFixture::Probe;

namespace {

// Sample reads (converter strobes) in the record before each write of
// register 0x11, and the byte written.
struct BiasWrite {
    int samplesBefore;
    int value;
};

QList<BiasWrite> biasWrites(const QStringList &record)
{
    QList<BiasWrite> writes;
    int samples = 0;
    const QRegularExpression write(QStringLiteral("^EbBoardWriteI2CDEVICE 0x48 0x11 0x([0-9a-f]+)$"));
    for (const QString &line : record) {
        if (line == QLatin1String("EbNewestHardwareWrite 0xd048 0x71")) {
            ++samples;
            continue;
        }
        const QRegularExpressionMatch match = write.match(line);
        if (match.hasMatch())
            writes.append({samples, match.captured(1).toInt(nullptr, 16)});
    }
    return writes;
}

} // namespace

class tst_ZR2200Run : public Vexo_Test::BoardSuite
{
    Q_OBJECT

private:
    std::unique_ptr<LogCapture> log;
    std::unique_ptr<Probe> window;

    void selectCO()
    {
        QVERIFY(window->activateSensor(QStringLiteral("CO"), QStringLiteral("BGW-C500")));
    }
    void run(int seconds)
    {
        window->ui.radioButton_runLimit->setChecked(true);
        window->ui.doubleSpinBox_sampleLimit->setValue(seconds);
        QVERIFY(window->ui.pushButton_run->isEnabled());
        window->ui.pushButton_run->click();
        QVERIFY(Vexo_Test::waitForRunEnd(*window));
        QVERIFY(!window->ui.pushButton_run->isChecked());
    }

private slots:
    void init();
    void cleanup();

    void boardDefaults();
    void boardDefaultsForOtherBoards();
    void measuredConcentration_data();
    void measuredConcentration();
    void sensorCheckRaisesAndRestoresBias();
    void sensorCheckAtHighestBias();
    void runGoesThroughTheSharedLoop();
    void progressTextShownWhole();
    void rangeMapRebuiltAtRunStart();
};

void tst_ZR2200Run::init()
{
    sim.reset();
    for (const char *name : {"SAMPLE_RATE", "DUT_NAME", "SENSOR", "CONCENTRATION", "SENSITIVITY", "NOISE", "ZERO_CURRENT"})
        sim.setOption(name, QString());
    scripted = std::make_unique<Vexo_Test::ScriptedUi>();
    log = std::make_unique<LogCapture>();
    window = std::make_unique<Probe>();
}

void tst_ZR2200Run::cleanup()
{
    window.reset();
    log.reset();
    scripted.reset();
}

void tst_ZR2200Run::boardDefaults()
{
    window->setHardwareState(false);
    QVERIFY(log->lines().contains(QStringLiteral("WARNING: hardware did not initialize, will skip...")));
    QCOMPARE(window->supply()->currentText(), QStringLiteral("5.0 V"));
    QCOMPARE(window->vref()->value(), 4.1);

    // The simulated evaluation board is named ZR2200EVB.
    QVERIFY(bringUp(*window));
    QVERIFY(log->lines().contains(QStringLiteral("... setting software defaults for board: ZR2200EVB")));
    QCOMPARE(window->supply()->currentText(), QStringLiteral("3.3 V"));
    QCOMPARE(window->vref()->value(), 2.5);
    QCOMPARE(window->vref()->maximum(), 3.3);
    QCOMPARE(window->windowTitle(), QStringLiteral("ZR2200 v2.0.3.0"));
}

void tst_ZR2200Run::boardDefaultsForOtherBoards()
{
    sim.setOption("DUT_NAME", QStringLiteral("ZR2200EVA"));
    QVERIFY(bringUp(*window));
    QVERIFY(log->lines().contains(QStringLiteral("... setting software defaults for board: ZR2200EVA")));
    QCOMPARE(window->supply()->currentText(), QStringLiteral("5.0 V"));
    QCOMPARE(window->vref()->value(), 4.1);

    sim.setOption("DUT_NAME", QStringLiteral("zr2200evb"));
    QVERIFY(bringUp(*window));
    QCOMPARE(window->supply()->currentText(), QStringLiteral("3.3 V"));
    QCOMPARE(window->vref()->value(), 2.5);
}

void tst_ZR2200Run::measuredConcentration_data()
{
    // On the ZR2202 every internal gain step differs from the ZR2200's: the
    // simulated board follows the variant the program switched to.
    QTest::addColumn<QString>("device");
    QTest::newRow("ZR2200") << QStringLiteral("ZR2200");
    QTest::newRow("ZR2202") << QStringLiteral("ZR2202");
}

void tst_ZR2200Run::measuredConcentration()
{
    QFETCH(QString, device);
    // A carbon monoxide cell of 65 nA/ppm (the middle of the database's
    // 55 to 75) in 50 ppm, read as fast as the board answers.
    sim.setOption("SAMPLE_RATE", QStringLiteral("0"));
    sim.setOption("SENSOR", QStringLiteral("gas"));
    sim.setOption("CONCENTRATION", QStringLiteral("50"));
    sim.setOption("SENSITIVITY", QStringLiteral("65e-9"));
    sim.setOption("NOISE", QStringLiteral("0.5e-9"));
    QVERIFY(bringUp(*window));
    if (device == QLatin1String("ZR2202"))
        window->panel<QRadioButton>("radioButton_2202")->click();
    QCOMPARE(window->getDeviceName(), device);
    selectCO();
    // An internal gain step is in use (the external resistor's would be the
    // same on both variants).
    QVERIFY(window->fieldValue("TIA_GAIN") > 0);
    QCOMPARE(window->ui.doubleSpinBox_sensitivity->value(), 65.0);
    window->ui.comboBox_display->setCurrentIndex(2);
    QCOMPARE(window->ui.comboBox_display->currentText(), QStringLiteral("Concentration (ppm)"));
    scripted->clear();
    // The cell's configuration is marked as not written yet; the run writes it.
    QVERIFY(window->getRegisterMap()->pendingWrites() > 0);

    run(3);
    QCOMPARE(scripted->shown(), QStringList());
    QCOMPARE(window->getRegisterMap()->pendingWrites(), 0);
    QVERIFY(!window->field("TIA_GAIN")->hasPendingMark());
    const QVector<double> ppm = window->displayValues.value(2).toVector();
    QCOMPARE(ppm.size(), 96);
    QCOMPARE(window->sampleTimes.size(), 96);
    QCOMPARE(window->sampleTimes.last(), 95 / 32.0);
    QCOMPARE(window->displayValues.value(3).size(), 96);

    // Current noise 0.5 nA and converter noise 20 uV over the chosen feedback
    // resistance are about 0.01 ppm each; one converter step is 0.03 ppm.
    double sum = 0.0;
    for (double value : ppm) {
        COMPARE_NEAR(value, 50.0, 0.2);
        sum += value;
    }
    COMPARE_NEAR(sum / ppm.size(), 50.0, 0.05);
    // The plot shows the concentration.
    QCOMPARE(window->ui.frame_plot->curvePointCount(), 96);
    QCOMPARE(window->ui.frame_plot->leftAxisTitle(), QStringLiteral("Concentration (ppm)"));
    // The chip was configured for the cell before the run.
    QCOMPARE(sim.chipRegister(0x12) & 0x7, 3);
    QCOMPARE((sim.chipRegister(0x11) >> 7) & 1, 1);
}

void tst_ZR2200Run::sensorCheckRaisesAndRestoresBias()
{
    // The board's own pace, so the sample counts of the writes mean seconds.
    sim.setOption("SAMPLE_RATE", QStringLiteral("32"));
    QVERIFY(bringUp(*window));
    selectCO();
    QCOMPARE(window->fieldValue("BIAS"), 0);
    window->sensorCheck()->setChecked(true);
    sim.clearRecord();
    log->clear();

    run(3);
    const QList<BiasWrite> writes = biasWrites(sim.record());
    QList<BiasWrite> duringRun;
    for (const BiasWrite &write : writes) {
        if (write.samplesBefore > 0)
            duringRun.append(write);
    }
    QCOMPARE(duringRun.size(), 2);
    // Raised once the first second (32 samples) has been taken, restored once
    // the second has: the write comes in between two sample reads, so it
    // reaches the chip during the second second and the third second
    // (waiting for the block being read would put it a second later).
    QVERIFY2(duringRun[0].samplesBefore >= 32 && duringRun[0].samplesBefore < 64,
             qPrintable(QString::number(duringRun[0].samplesBefore)));
    QVERIFY2(duringRun[1].samplesBefore >= 64 && duringRun[1].samplesBefore < 96,
             qPrintable(QString::number(duringRun[1].samplesBefore)));
    QVERIFY(duringRun[1].samplesBefore >= duringRun[0].samplesBefore);
    QCOMPARE(duringRun[0].value & 0xF, 1);
    QCOMPARE(duringRun[1].value & 0xF, 0);
    QCOMPARE(duringRun[0].value & 0xF0, duringRun[1].value & 0xF0);
    QCOMPARE(sim.chipRegister(0x11) & 0xF, 0);
    QCOMPARE(window->fieldValue("BIAS"), 0);
    QCOMPARE(log->linesStartingWith(QStringLiteral("Sensor Check:")),
             (QStringList{QStringLiteral("Sensor Check: current bias value: 00000000, changing to: 00000001 ..."),
                          QStringLiteral("Sensor Check: current bias value: 00000001, changing to: 00000000 ...")}));
    QCOMPARE(window->displayValues.value(0).size(), 96);
}

void tst_ZR2200Run::sensorCheckAtHighestBias()
{
    sim.setOption("SAMPLE_RATE", QStringLiteral("0"));
    QVERIFY(bringUp(*window));
    selectCO();
    Vexo_RegisterWidget *bias = window->field("BIAS");
    const int highest = bias->comboBox()->value(bias->comboBox()->count() - 1);
    bias->setValue(highest);
    QCOMPARE(bias->value(), highest);
    window->sensorCheck()->setChecked(true);
    sim.clearRecord();
    log->clear();

    run(3);
    // Nothing to raise: no change is logged or written, and the bias is not
    // lowered a step below where it started either.
    QStringList writesDuringRun;
    for (const BiasWrite &write : biasWrites(sim.record())) {
        if (write.samplesBefore > 0)
            writesDuringRun << QString::number(write.value, 16);
    }
    QCOMPARE(writesDuringRun, QStringList());
    QCOMPARE(log->linesStartingWith(QStringLiteral("Sensor Check:")), QStringList());
    QCOMPARE(bias->value(), highest);
    QCOMPARE(sim.chipRegister(0x11) & 0xF, highest);
    QCOMPARE(window->displayValues.value(0).size(), 96);
}

// The fixed range typed after the sensor was chosen is converted into every
// quantity when the run starts, with the board's VRef_EXT of 2.5 V.
// The progress of a limited run, up to the longest the panel takes, is read
// whole: the bar draws no text over itself, the text stands below it with
// room for all of it.
void tst_ZR2200Run::progressTextShownWhole()
{
    sim.setOption("SAMPLE_RATE", QStringLiteral("0"));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(bringUp(*window));
    selectCO();
    window->ui.tabWidget_centralWidget->setCurrentWidget(window->ui.tab_measurement);
    QProgressBar *bar = window->ui.progressBar_run;
    auto *label = window->findChild<QLabel *>(QStringLiteral("label_runProgress"));
    QVERIFY(label);
    QVERIFY(!bar->isTextVisible());
    QStringList shown;
    QStringList cut;
    QObject watcher;
    connect(bar, &QProgressBar::valueChanged, &watcher, [&]() {
        QTimer::singleShot(0, &watcher, [&]() {
            if (!bar->isVisible())
                return;
            const QString text = label->text();
            shown << text;
            const QRect below(label->mapTo(window.get(), QPoint(0, 0)), label->size());
            const QRect bars(bar->mapTo(window.get(), QPoint(0, 0)), bar->size());
            if (!label->isVisible() || label->contentsRect().width() < label->fontMetrics().horizontalAdvance(text)
                || below.intersects(bars) || text != bar->text())
                cut << text;
        });
    });
    const int longest = int(window->ui.doubleSpinBox_sampleLimit->maximum());
    run(longest);
    QVERIFY(!shown.isEmpty());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
}

void tst_ZR2200Run::rangeMapRebuiltAtRunStart()
{
    sim.setOption("SAMPLE_RATE", QStringLiteral("0"));
    QVERIFY(bringUp(*window));
    selectCO();
    Ui::MainWindow_Quorlin &ui = window->ui;
    ui.groupBox_yScale->setChecked(true);
    ui.doubleSpinBox_yScaleMin->setValue(400);
    ui.doubleSpinBox_yScaleMax->setValue(700);
    QVERIFY(window->yScaleRangeMap.isEmpty());

    run(1);
    // Newest first: the maximum's value, then the minimum's.
    const QList<double> millivolts = window->yScaleRangeMap.values(0);
    const QList<double> codes = window->yScaleRangeMap.values(1);
    QCOMPARE(millivolts.size(), 2);
    COMPARE_NEAR(millivolts.at(1), 400, 1e-9);
    COMPARE_NEAR(millivolts.at(0), 700, 1e-9);
    // (0.4 - 2.5) x 32768 / 2.5 and (0.7 - 2.5) x 32768 / 2.5.
    QCOMPARE(codes.size(), 2);
    COMPARE_NEAR(codes.at(1), -27525.12, 1e-6);
    COMPARE_NEAR(codes.at(0), -23592.96, 1e-6);
    QCOMPARE(window->yScaleRangeMap.values(2).size(), 2);
    QCOMPARE(window->yScaleRangeMap.values(3).size(), 2);
}

// The device window's run is the shared loop with the device's block rule
// and its sensor check: the loop's own log line for every block, its end
// reason, the progress of a limited run, and a Stop at the board's pace that
// keeps the samples of the unfinished block.
void tst_ZR2200Run::runGoesThroughTheSharedLoop()
{
    sim.setOption("SAMPLE_RATE", QStringLiteral("32"));
    QVERIFY(bringUp(*window));
    selectCO();
    scripted->clear();
    log->clear();
    QStringList progress;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&]() {
        const QString text = window->ui.progressBar_run->text();
        if (!window->ui.progressBar_run->isHidden() && !progress.contains(text))
            progress << text;
    });
    watch.start(50);
    run(3);
    QCOMPARE(log->linesStartingWith(QStringLiteral("Total Captured")),
             (QStringList{QStringLiteral("Total Captured 32 samples"), QStringLiteral("Total Captured 64 samples"),
                          QStringLiteral("Total Captured 96 samples")}));
    QCOMPARE(window->lastRunEnd(), Quorlin::RunEnd::Completed);
    QVERIFY2(progress.contains(QStringLiteral("1 of 3 s")) && progress.contains(QStringLiteral("2 of 3 s")),
             qPrintable(progress.join(QStringLiteral(", "))));
    QVERIFY(window->ui.progressBar_run->isHidden());

    // Continuous, stopped half a second into the second block.
    window->ui.radioButton_runContinous->setChecked(true);
    QTimer::singleShot(1500, window.get(), [this]() { window->ui.pushButton_run->click(); });
    window->ui.pushButton_run->click();
    QVERIFY(Vexo_Test::waitForRunEnd(*window));
    QCOMPARE(window->lastRunEnd(), Quorlin::RunEnd::Stopped);
    const int kept = window->sampleTimes.size();
    QVERIFY2(kept > 32 && kept < 64, qPrintable(QString::number(kept)));
    QCOMPARE(kept, window->captureThread.samples.size());
    QCOMPARE(window->displayValues.value(0).size(), kept);
    QCOMPARE(scripted->shown(), QStringList());
}

QTEST_MAIN(tst_ZR2200Run)
#include "tst_zr2200run.moc"
