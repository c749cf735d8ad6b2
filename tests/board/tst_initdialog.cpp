// The board initialisation dialog on the simulated board: the seven steps,
// their progress lines and failure messages, the version texts and the
// register synchronisation at the end.

#include <QDialogButtonBox>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>

#include "board/vexo_hardware.h"
#include "board/vexo_initdlldialog.h"
#include "boardtest.h"
#include "registers/vexo_registermap.h"

namespace {

// Three registers whose reset values are easy to follow. For address 10, TIA_GAIN has 3 in bits 2
// to 4 and RLOAD has 1 in bits 0 and 1, so the byte is 3 * 4 + 1 = 13, or 0x0d. Address 01 resets
// to 0x00 and address 12 to 0x03. The run that synchronises the registers expects exactly these
// bytes.
const char *const fixtureSql =
    "CREATE TABLE \"Register\" (\"Category\" TEXT, \"Address\" TEXT, \"Title\" TEXT, \"Permission\" TEXT);\n"
    "CREATE TABLE \"Symbol\" (\"Address\" TEXT, \"Symbol\" TEXT, \"StartBit\" TEXT, \"StopBit\" TEXT, \"Options\" TEXT,"
    " \"Reset Value\" TEXT, \"Channel\" TEXT, \"Description\" TEXT, \"Tooltip\" TEXT);\n"
    "INSERT INTO Register VALUES ('Device', '01', 'Lock', 'rw');\n"
    "INSERT INTO Register VALUES ('Device', '10', 'TIA control', 'rw');\n"
    "INSERT INTO Register VALUES ('Device', '12', 'Mode control', 'rw');\n"
    "INSERT INTO Symbol VALUES ('01', 'LOCK', '0', '0', '', '0', '', 'lock', '');\n"
    "INSERT INTO Symbol VALUES ('10', 'TIA_GAIN', '2', '4', '', '3', '', 'gain', '');\n"
    "INSERT INTO Symbol VALUES ('10', 'RLOAD', '0', '1', '', '1', '', 'load', '');\n"
    "INSERT INTO Symbol VALUES ('12', 'OP_MODE', '0', '2', '', '3', '', 'mode', '');\n";

// Five entries, one for each text that versionTexts() gathers; the two have to change together.
QStringList notAvailable()
{
    QStringList list;
    for (int i = 0; i < 5; ++i)
        list << QStringLiteral("N/A");
    return list;
}

QStringList browserLines(QDialog &dialog)
{
    return dialog.findChild<QTextBrowser *>(QStringLiteral("textBrowser"))->toPlainText().split(QLatin1Char('\n'));
}

// The whole text of a good run, in order. Each of the seven steps opens with an "Executing:" line
// and its results follow with an indent. The dialog and the bring-up without it are both held to
// this list, so a changed line has to be changed here once for both.
const QStringList successLines = {
    "Executing: EbDebugModuleModifyAll",
    "Executing: EbBoardEnum",
    "    DLL Version: 3.1.0.12",
    "    Number of boards: 1",
    "    Board[0] name:: KXB-USB 0001",
    "Executing: EbBoardOpen",
    "    Cypress version: 68013",
    "    Firmware Version: 1.4.0.0",
    "Executing: EbBoardDUTEnum",
    "    DUT[0] Name: ZR2200EVB",
    "Executing: EbBoardLoadFPGA",
    "    FPGA Version: 2.2.0.5",
    "Executing: EbBoardReadDUTInfo",
    "    DUT Version: 1.0.0.0",
    "    Capture Config Count: 2",
    "    DAC Config Count: 1",
    "Executing: SyncRegister",
};

} // namespace

// Each test makes a dialog or a bring-up of its own against one simulated board. Options on the
// board choose what goes wrong, its record tells which library functions were called, and the
// dialog's widgets, found by object name, tell what the user sees. Tests that need only the
// outcome use runInitialisation(), which presses Cancel as soon as a failure shows; tests that
// look at the failure itself show the dialog on their own.
class TestInitDialog : public QObject
{
    Q_OBJECT

private:
    // Loaded once for all tests and reset before each of them.
    BoardSim sim;

    // The versions of the hardware (the program's own is known without it).
    static QStringList versionTexts(const Vexo_InitDLLDialog &dialog)
    {
        // In the order library, firmware, FPGA, DUT version, DUT name; the expected lists follow
        // it.
        return {dialog.libraryVersionText(), dialog.firmwareVersionText(), dialog.fpgaVersionText(),
                dialog.dutVersionText(), dialog.dutNameText()};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(sim.load());
        // The helpers return an error text, empty on success, so a failure here prints its reason.
        // The database has to be open before a test makes a register map, whose registers come
        // from it.
        QCOMPARE(Vexo_Test::buildDatabase(QStringLiteral("db_fixture.sqlite"), QString::fromLatin1(fixtureSql)), QString());
        QCOMPARE(Vexo_Test::openDefaultDatabase(QStringLiteral("db_fixture.sqlite")), QString());
    }

    void init()
    {
        // Clears the options and the record of the test before. The cached library functions go
        // too, since some rows make a function missing and an entry kept from an earlier test
        // would hide that.
        sim.reset();
        sim.setOption("SAMPLE_RATE", QStringLiteral("0"));
        clearEbFunctionCache();
    }

    // Fixes the object names, texts and sizes of the form. The names matter beyond looks:
    // runInitialisation() finds "label" and "buttonBox" by them to see a failure and press Cancel.
    void form()
    {
        Vexo_InitDLLDialog dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("Dialog_InitDLL"));
        QCOMPARE(dialog.size(), QSize(400, 300));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Initiating Board, please wait"));
        QVERIFY(!dialog.windowIcon().availableSizes().isEmpty());
        auto *label = dialog.findChild<QLabel *>(QStringLiteral("label"));
        QVERIFY(label);
        QCOMPARE(label->styleSheet(), QStringLiteral("color: rgb(255, 0, 0);"));
        QVERIFY(label->font().bold());
        QCOMPARE(label->font().pointSize(), 8);
        QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
        auto *bar = dialog.findChild<QProgressBar *>(QStringLiteral("progressBar"));
        QVERIFY(bar);
        QCOMPARE(bar->minimum(), 0);
        // One unit for each of the seven steps listed below, so the bar's value is the number of
        // steps done.
        QCOMPARE(bar->maximum(), 7);
        QVERIFY(dialog.findChild<QTextBrowser *>(QStringLiteral("textBrowser")));
        QVERIFY(dialog.findChild<QLayout *>(QStringLiteral("verticalLayout")));
        auto *box = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QVERIFY(box);
        QCOMPARE(box->orientation(), Qt::Horizontal);
        QCOMPARE(box->standardButtons(), QDialogButtonBox::StandardButtons(QDialogButtonBox::Cancel));
        QCOMPARE(dialog.steps(), QStringList({"EbDebugModuleModifyAll", "EbBoardEnum", "EbBoardOpen", "EbBoardDUTEnum",
                                              "EbBoardLoadFPGA", "EbBoardReadDUTInfo", "SyncRegister"}));
    }

    void successfulRun()
    {
        Vexo_RegisterMap map(1);
        Vexo_InitDLLDialog dialog;
        dialog.setRegisterMap(&map);
        // The program's version is unknown until it is set, and setting it leaves the five
        // hardware texts at "N/A".
        QCOMPARE(dialog.programVersionText(), QStringLiteral("N/A"));
        dialog.setProgramVersion(2, 0, 3, 0);
        QCOMPARE(dialog.programVersionText(), QStringLiteral("2.0.3.0"));
        QCOMPARE(versionTexts(dialog), notAvailable());

        // Has to exist before the run, as it sees only what is logged during its lifetime.
        LogCapture log;
        QCOMPARE(runInitialisation(&dialog), int(QDialog::Accepted));
        QVERIFY(dialog.isInitialised());
        QCOMPARE(dialog.findChild<QProgressBar *>(QStringLiteral("progressBar"))->value(), 7);
        QCOMPARE(browserLines(dialog), successLines);
        QCOMPARE(log.linesStartingWith(QStringLiteral("Executing: ")).size(), 7);
        QVERIFY(log.lines(QtCriticalMsg).isEmpty());
        QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("label"))->isHidden());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Initiating Board, please wait"));
        QCOMPARE(versionTexts(dialog),
                 QStringList({"3.1.0.12", "1.4.0.0", "2.2.0.5", "1.0.0.0", "ZR2200EVB"}));
        QCOMPARE(dialog.programVersionText(), QStringLiteral("2.0.3.0"));
        QCOMPARE(dialog.captureConfigCount(), 2u);

        // The bring-up calls, then every register written and read back.
        const QStringList record = sim.record();
        // Six of the seven steps are one library call each. The last, SyncRegister, has no
        // function of that name and shows up as the register traffic checked next.
        QCOMPARE(record.mid(0, 6), QStringList({"EbDebugModuleModifyAll 1", "EbBoardEnum", "EbBoardOpen 0",
                                                "EbBoardDUTEnum 0", "EbBoardLoadFPGA 0 0", "EbBoardReadDUTInfo 0 0"}));
        // All three writes come before the first read. The values are the reset values from the
        // fixture: 0x10 gets 0x0d, which is gain 3 in bits 2 to 4 and load 1 in bits 0 and 1.
        QCOMPARE(sim.record(QStringLiteral("EbBoard")).filter(QStringLiteral("I2CDEVICE")),
                 QStringList({"EbBoardWriteI2CDEVICE 0x48 0x01 0x00", "EbBoardWriteI2CDEVICE 0x48 0x10 0x0d",
                              "EbBoardWriteI2CDEVICE 0x48 0x12 0x03", "EbBoardReadI2CDEVICE 0x48 0x01 -> 0x00",
                              "EbBoardReadI2CDEVICE 0x48 0x10 -> 0x0d", "EbBoardReadI2CDEVICE 0x48 0x12 -> 0x03"}));
        QCOMPARE(sim.chipRegister(0x10), 0x0D);
    }

    // Each row sets one option of the simulated board and names the step that has to fail, counted
    // from 0. The last lines are the end of the dialog's text, so they also show that nothing was
    // added after the failure.
    void failures_data()
    {
        QTest::addColumn<QString>("knob");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("lastLines");

        // For the first step a missing function and a failing one give the same message; it does
        // not name the function as most later ones do.
        QTest::newRow("library function missing") << "MISSING" << "EbDebugModuleModifyAll" << 0 << "No Hardware Detected"
                                                  << QStringList({"Executing: EbDebugModuleModifyAll"});
        QTest::newRow("debug module fails") << "FAULT_FUNCTION" << "EbDebugModuleModifyAll" << 0 << "No Hardware Detected"
                                            << QStringList({"Executing: EbDebugModuleModifyAll"});
        QTest::newRow("enumeration missing") << "MISSING" << "EbBoardEnum" << 1 << "EbBoardEnum failed"
                                             << QStringList({"Executing: EbBoardEnum"});
        QTest::newRow("enumeration fails") << "FAULT_FUNCTION" << "EbBoardEnum" << 1 << "EbBoardEnum failed"
                                           << QStringList({"Executing: EbBoardEnum"});
        // Here the call itself succeeds and finds nothing, so the library version and a count of 0
        // are printed before the step fails, unlike in the two rows above.
        QTest::newRow("no board") << "NO_BOARD" << "1" << 1 << "No Board Found"
                                  << QStringList({"Executing: EbBoardEnum", "    DLL Version: 3.1.0.12",
                                                  "    Number of boards: 0"});
        QTest::newRow("open missing") << "MISSING" << "EbBoardOpen" << 2 << "EbBoardOpen failed"
                                      << QStringList({"Executing: EbBoardOpen"});
        QTest::newRow("open fails") << "FAULT_FUNCTION" << "EbBoardOpen" << 2 << "EbBoardOpen failed"
                                    << QStringList({"Executing: EbBoardOpen"});
        QTest::newRow("DUT enumeration missing") << "MISSING" << "EbBoardDUTEnum" << 3 << "EbBoardDUTEnum failed"
                                                 << QStringList({"Executing: EbBoardDUTEnum"});
        QTest::newRow("DUT enumeration fails") << "FAULT_FUNCTION" << "EbBoardDUTEnum" << 3 << "EbBoardDUTEnum failed"
                                               << QStringList({"Executing: EbBoardDUTEnum"});
        // The line of the step before is included to show that no DUT line came between it and the
        // end.
        QTest::newRow("no DUT") << "NO_DUT" << "1" << 3 << "No DUT board found"
                                << QStringList({"    Firmware Version: 1.4.0.0", "Executing: EbBoardDUTEnum"});
        QTest::newRow("FPGA missing") << "MISSING" << "EbBoardLoadFPGA" << 4 << "EbBoardLoadFPGA failed"
                                      << QStringList({"Executing: EbBoardLoadFPGA"});
        QTest::newRow("FPGA fails") << "FAULT_FUNCTION" << "EbBoardLoadFPGA" << 4 << "EbBoardLoadFPGA failed"
                                    << QStringList({"Executing: EbBoardLoadFPGA"});
        QTest::newRow("DUT information missing") << "MISSING" << "EbBoardReadDUTInfo" << 5 << "EbBoardReadDUTInfo failed"
                                                 << QStringList({"Executing: EbBoardReadDUTInfo"});
        QTest::newRow("DUT information fails") << "FAULT_FUNCTION" << "EbBoardReadDUTInfo" << 5
                                               << "EbBoardReadDUTInfo failed" << QStringList({"Executing: EbBoardReadDUTInfo"});
        // The information is read and printed in full, the DAC count included; the count of 0 is
        // judged only after that.
        QTest::newRow("no capture configuration")
            << "NO_CAPTURE_CONFIG" << "1" << 5 << "No capture configuration found"
            << QStringList({"Executing: EbBoardReadDUTInfo", "    DUT Version: 1.0.0.0", "    Capture Config Count: 0",
                            "    DAC Config Count: 1"});
    }

    void failures()
    {
        QFETCH(QString, knob);
        QFETCH(QString, value);
        QFETCH(int, step);
        QFETCH(QString, message);
        QFETCH(QStringList, lastLines);

        // Set before the dialog is shown, since showing it is what starts the steps.
        sim.setOption(knob.toLatin1().constData(), value);
        Vexo_InitDLLDialog dialog;
        dialog.setProgramVersion(2, 0, 3, 0);
        LogCapture log;
        // Shown directly and not through runInitialisation(), which would press Cancel at the
        // first sight of the message, while the checks below need the dialog still open.
        dialog.show();
        auto *label = dialog.findChild<QLabel *>(QStringLiteral("label"));
        QTRY_VERIFY_WITH_TIMEOUT(label->isVisible(), 15000);
        QCOMPARE(label->text(), message);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Error"));
        // The failed step does not count as done: a failure in step 3 leaves the bar at 3, for
        // steps 0 to 2.
        QCOMPARE(dialog.findChild<QProgressBar *>(QStringLiteral("progressBar"))->value(), step);
        QCOMPARE(log.lines(QtCriticalMsg), QStringList({message}));
        // The failing step has announced itself as well, so step 3 gives four lines. Enumeration
        // announces itself once however often it is tried.
        QCOMPARE(log.linesStartingWith(QStringLiteral("Executing: ")).size(), step + 1);
        const QStringList lines = browserLines(dialog);
        // Compares just the tail, as many lines as the row gives.
        QCOMPARE(lines.mid(lines.size() - lastLines.size()), lastLines);
        QCOMPARE(dialog.failureMessage(), message);
        QVERIFY(!dialog.isInitialised());
        // All five go back to "N/A", even those read by earlier steps: when step 5 fails, the
        // library and firmware versions have already been printed in the text.
        QCOMPARE(versionTexts(dialog), notAvailable());
        // Beside the message: what to check for this step, the board
        // library's own message when one of its calls failed, and Retry.
        auto *advice = dialog.findChild<QLabel *>(QStringLiteral("label_advice"));
        QVERIFY(advice && advice->isVisible());
        QVERIFY2(advice->text().startsWith(Vexo_InitDLLDialog::adviceFor(step)), qPrintable(advice->text()));
        // The library has a message of its own only when one of its calls fails. A missing
        // function, or a call that succeeds and finds nothing, adds no such line.
        QCOMPARE(advice->text().contains(QLatin1String("\nBoard library: ")), knob == QLatin1String("FAULT_FUNCTION"));
        QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("pushButton_retry"))->isVisible());

        // No further step; the dialog waits for Cancel.
        QTest::qWait(50);
        // The pause gave a further step time to run; the unchanged bar below shows that none did.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.findChild<QProgressBar *>(QStringLiteral("progressBar"))->value(), step);
        dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Cancel)->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // With no board the enumeration call is repeated up to five times before the step fails, and
    // the board is never opened.
    void enumerationIsTriedFiveTimes()
    {
        sim.setOption("NO_BOARD", QStringLiteral("1"));
        Vexo_InitDLLDialog dialog;
        QCOMPARE(runInitialisation(&dialog), int(QDialog::Rejected));
        QCOMPARE(sim.record(QStringLiteral("EbBoardEnum")).size(), 5);
        QVERIFY(sim.record(QStringLiteral("EbBoardOpen")).isEmpty());
    }

    void enumerationStopsAtTheFirstBoard()
    {
        // The first two attempts fail, the third finds the board.
        sim.setOption("FAULT_FUNCTION", QStringLiteral("EbBoardEnum"));
        // Only the first two calls fail, so the third succeeds and no fourth is made: three calls
        // in the record.
        sim.setOption("FAULT_COUNT", QStringLiteral("2"));
        Vexo_InitDLLDialog dialog;
        QCOMPARE(runInitialisation(&dialog), int(QDialog::Accepted));
        QCOMPARE(sim.record(QStringLiteral("EbBoardEnum")).size(), 3);
        QVERIFY(dialog.isInitialised());
    }

    // One dialog goes through a good run, a failing one and a good one again, which shows that
    // each showing starts from a clean state and keeps nothing from the run before but the
    // program's version.
    void versionsFollowTheLastRun()
    {
        Vexo_InitDLLDialog dialog;
        dialog.setProgramVersion(2, 0, 3, 0);
        QCOMPARE(runInitialisation(&dialog), int(QDialog::Accepted));
        QCOMPARE(dialog.programVersionText(), QStringLiteral("2.0.3.0"));

        // A later failing run: "N/A" again for the hardware, and the next
        // show starts over; the program's version stays.
        sim.setOption("FAULT_FUNCTION", QStringLiteral("EbBoardLoadFPGA"));
        QCOMPARE(runInitialisation(&dialog), int(QDialog::Rejected));
        QCOMPARE(versionTexts(dialog), notAvailable());
        QCOMPARE(dialog.programVersionText(), QStringLiteral("2.0.3.0"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Error"));

        sim.setOption("FAULT_FUNCTION", QString());
        // Cleared so that the first entry checked below belongs to the third run and proves that
        // it began again at step 0.
        sim.clearRecord();
        // Shown directly, so the title and the hidden message can be checked before the event loop
        // has let the run finish.
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Initiating Board, please wait"));
        QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("label"))->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 15000);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Equal to one run's lines, so the text of the two runs before has been removed.
        QCOMPARE(browserLines(dialog), successLines);
        QCOMPARE(sim.record().first(), QStringLiteral("EbDebugModuleModifyAll 1"));
        QCOMPARE(dialog.fpgaVersionText(), QStringLiteral("2.2.0.5"));
    }

    // The bring-up without its dialog, as the command line runs it: the same
    // steps and lines, and a last step that takes the chip's registers as
    // they are (read, nothing written).
    void bringUpWithoutTheDialog()
    {
        Vexo_RegisterMap map(1);
        // 0x1C has 7 in bits 2 to 4, while the fixture's reset value is gain 3. Reading 7 from the
        // map later proves that the value came from the chip.
        sim.setChipRegister(0x10, 0x1C);
        Vexo_BringUp bringUp;
        QStringList lines;
        // The handler writes into lines by reference, so lines has to live as long as runAll() can
        // be called.
        bringUp.setLineHandler([&lines](const QString &line) { lines.append(line); });
        // With false the last step reads the chip into the map; the dialog's run above writes the
        // map to the chip and reads it back.
        bringUp.setRegisterSync(&map, false);
        QVERIFY(bringUp.runAll());
        QVERIFY(bringUp.isInitialised());
        QCOMPARE(lines, successLines);
        QCOMPARE(bringUp.dutNameText(), QStringLiteral("ZR2200EVB"));
        QCOMPARE(sim.record(QStringLiteral("EbBoardWriteI2CDEVICE")), QStringList());
        // Still the value set at the start, so the sync changed nothing on the chip.
        QCOMPARE(sim.chipRegister(0x10), 0x1C);
        QCOMPARE(map.fieldValues().value(QStringLiteral("TIA_GAIN")), 7);

        // A failing step ends it there, with the message and the advice.
        sim.setOption("NO_DUT", QStringLiteral("1"));
        lines.clear();
        // The same object is run again, and its earlier success must not remain: isInitialised()
        // goes back to false.
        QVERIFY(!bringUp.runAll());
        QVERIFY(!bringUp.isInitialised());
        // Counted from 0, as in the table of failures: DUT enumeration is step 3, and adviceFor()
        // takes the same number.
        QCOMPARE(bringUp.failedStep(), 3);
        QCOMPARE(bringUp.failureMessage(), QStringLiteral("No DUT board found"));
        QCOMPARE(bringUp.failureAdvice(), Vexo_BringUp::adviceFor(3));
        QCOMPARE(lines.last(), QStringLiteral("Executing: EbBoardDUTEnum"));
    }

    // The steps follow each other as fast as the event loop turns, with no
    // pause of their own between them, and the dialog still shows each
    // step's line before the step calls the board.
    void stepsFollowEachOtherPaintedBetween()
    {
        Vexo_RegisterMap map(1);
        Vexo_InitDLLDialog dialog;
        dialog.setRegisterMap(&map);
        auto *browser = dialog.findChild<QTextBrowser *>(QStringLiteral("textBrowser"));
        const QStringList steps = dialog.steps();
        // At each paint of the text: the step its last line names, and how
        // many steps had called the board by then.
        struct Watch : QObject {
            // Set before the filter is installed, as eventFilter() uses these pointers without a
            // check.
            QTextBrowser *browser = nullptr;
            BoardSim *sim = nullptr;
            QStringList steps;
            // From a step's number to the board calls recorded when its line was first painted.
            QMap<int, int> callsWhenShown;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() != QEvent::Paint)
                    return false;
                const QStringList lines = browser->toPlainText().split(QLatin1Char('\n')).filter(QStringLiteral("Executing: "));
                if (lines.isEmpty())
                    return false;
                // "Executing: " is 11 characters long, so what is left is the step's name.
                const int step = steps.indexOf(lines.last().mid(11));
                // Only the first paint of a step counts. A later one may come after the step has
                // called the board and would give a number too high by one. The count covers the
                // six steps that are library calls.
                if (step >= 0 && !callsWhenShown.contains(step))
                    callsWhenShown[step] = sim->record(steps.mid(0, 6)).size();
                // Lets the browser paint as usual; the filter only watches.
                return false;
            }
        } watch;
        watch.browser = browser;
        watch.sim = &sim;
        watch.steps = steps;
        // The text is painted on the browser's viewport, so a filter on the browser itself would
        // not see these paint events.
        browser->viewport()->installEventFilter(&watch);

        dialog.show();
        // Paint events need an exposed window; without this wait the first line could go by
        // unpainted.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Each turn of the loop runs a step and paints: without waiting for
        // any time to pass the bring-up ends within a few turns.
        for (int turn = 0; turn < 30 && dialog.isVisible(); ++turn)
            QCoreApplication::processEvents();
        // Thirty turns are ample for seven steps at one step a turn, but a timed pause between the
        // steps would leave the dialog open here.
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(browserLines(dialog), successLines);
        for (int step = 0; step < steps.size(); ++step) {
            QVERIFY2(watch.callsWhenShown.contains(step), qPrintable(steps.at(step)));
            // Step 4 has to be on screen when 4 calls were made, those of steps 0 to 3. A count of
            // 5 would mean that the step called the board before its line was painted.
            QCOMPARE(watch.callsWhenShown.value(step), qMin(step, 6));
        }
    }

    void cancelStopsTheSteps()
    {
        Vexo_InitDLLDialog dialog;
        dialog.show();
        // No event loop turns between showing and rejecting, so the first step has not run yet.
        // The wait after it gives a step that was already scheduled time to run, and the empty
        // record shows that none did.
        dialog.reject();
        QTest::qWait(100);
        QVERIFY(sim.record().isEmpty());
        QVERIFY(!dialog.isInitialised());
    }
};

QTEST_MAIN(TestInitDialog)
#include "tst_initdialog.moc"
