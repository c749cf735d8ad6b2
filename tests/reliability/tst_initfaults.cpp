// Board bring-up failing at each of its steps, seen from the device window on
// the shipped device data: the red message of the initialisation dialog, the
// window in its no-hardware state, no box beyond the expected ones, the
// user's files untouched, and a window that works once the board is fixed and
// reports itself again (a board event from the library's own thread).

#include <QtTest>
#include <memory>

#include "board/vexo_hardware.h"
#include "reliabilityfixture.h"

using Reliability::InitRun;
using Reliability::Window;

class TestInitFaults : public Reliability::Fixture
{
    Q_OBJECT

private:
    void startTest() override
    {
        window = std::make_unique<Window>();
        QCOMPARE(scripted->shown(), QStringList());
    }

    // Every register as the window holds it equals the chip's register.
    void compareWithChip()
    {
        QMap<EbWord, int> values;
        window->getRegisterMap()->getRegisterValues(values);
        QVERIFY(!values.isEmpty());
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            QCOMPARE(sim.chipRegister(int(it.key())), it.value());
    }

private slots:
    void stepFails_data()
    {
        QTest::addColumn<QString>("knob");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");

        const struct {
            const char *function;
            const char *message;
        } steps[] = {{"EbDebugModuleModifyAll", "No Hardware Detected"}, {"EbBoardEnum", "EbBoardEnum failed"},
                     {"EbBoardOpen", "EbBoardOpen failed"},            {"EbBoardDUTEnum", "EbBoardDUTEnum failed"},
                     {"EbBoardLoadFPGA", "EbBoardLoadFPGA failed"},    {"EbBoardReadDUTInfo", "EbBoardReadDUTInfo failed"}};
        for (const auto &step : steps) {
            QTest::addRow("%s missing", step.function) << "MISSING" << step.function << step.message;
            QTest::addRow("%s fails", step.function) << "FAULT_FUNCTION" << step.function << step.message;
        }
        QTest::newRow("no board") << "NO_BOARD" << "1" << "No Board Found";
        QTest::newRow("no DUT") << "NO_DUT" << "1" << "No DUT board found";
        QTest::newRow("no capture configuration") << "NO_CAPTURE_CONFIG" << "1" << "No capture configuration found";
    }

    void stepFails()
    {
        QFETCH(QString, knob);
        QFETCH(QString, value);
        QFETCH(QString, message);

        // The fault is there from the program's first look at the library on.
        sim.setOption(knob.toLatin1().constData(), value);
        clearEbFunctionCache();
        window->setHardwareState(Vexo_Ui::exec(window->initializationDialog()) == QDialog::Accepted);

        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs.at(0).result, int(QDialog::Rejected));
        QCOMPARE(runs.at(0).title, QStringLiteral("Error"));
        QCOMPARE(runs.at(0).message, message);
        QCOMPARE(scripted->shown(), QStringList());
        QCOMPARE(window->windowTitle(), QStringLiteral("ZR2200 v2.0.3.0 : No Hardware"));
        QVERIFY(Reliability::hardwareActionsDisabled(*window));
        QCOMPARE(files.changed(), QStringList());

        // The board is fixed and says so: the window comes up by itself.
        sim.setOption(knob.toLatin1().constData(), QString());
        sim.setOption("EVENT_DELAY", QStringLiteral("0"));
        QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("ZR2200 v2.0.3.0"), 15000);
        QCOMPARE(runs.size(), 2);
        QCOMPARE(runs.at(1).result, int(QDialog::Accepted));
        QVERIFY(Reliability::hardwareActionsEnabled(*window));
        QCOMPARE(scripted->shown(), QStringList());

        // Registers move again, in both directions.
        sim.setChipRegister(0x10, 0x15);
        window->ui.action_readAllRegisters->trigger();
        QCOMPARE(window->getRegisterMap()->registerWidget(QStringLiteral("TIA_GAIN"), 0, false)->value(), 5);
        compareWithChip();
        QCOMPARE(scripted->shown(), QStringList());
        QCOMPARE(files.changed(), QStringList());
    }

    // The last step synchronises the registers: a chip that does not take
    // or give them is a failed bring-up like any other (its message in the
    // dialog, which names the register, and no box beside it); the window
    // stays without hardware until the board works.
    void registerSynchronisationFails_data()
    {
        QTest::addColumn<QString>("knob");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");

        QTest::newRow("I2C write fails") << "FAULT_FUNCTION" << "EbBoardWriteI2CDEVICE"
                                         << "Register synchronisation failed: Write to register 0x01 failed";
        QTest::newRow("I2C read fails") << "FAULT_FUNCTION" << "EbBoardReadI2CDEVICE"
                                        << "Register synchronisation failed: Read from register 0x00 failed";
        QTest::newRow("I2C write missing") << "MISSING" << "EbBoardWriteI2CDEVICE"
                                           << "Register synchronisation failed: Write to register 0x01 failed";
        QTest::newRow("controller write missing")
            << "MISSING" << "EbNewestHardwareWrite" << "Register synchronisation failed: Write to register 0x01 failed";
    }

    void registerSynchronisationFails()
    {
        QFETCH(QString, knob);
        QFETCH(QString, value);
        QFETCH(QString, message);

        sim.setOption(knob.toLatin1().constData(), value);
        clearEbFunctionCache();
        QPushButton *retry = nullptr;
        scripted->dialogHandler = [this, &retry](QDialog *dialog) {
            const int result = Reliability::initialise(dialog, runs);
            retry = dialog->findChild<QPushButton *>(QStringLiteral("pushButton_retry"));
            return result;
        };
        window->setHardwareState(Vexo_Ui::exec(window->initializationDialog()) == QDialog::Accepted);
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs.at(0).result, int(QDialog::Rejected));
        QCOMPARE(runs.at(0).title, QStringLiteral("Error"));
        QCOMPARE(runs.at(0).message, message);
        QVERIFY(retry && !retry->isHidden());
        QCOMPARE(scripted->shown(), QStringList());
        QCOMPARE(window->windowTitle(), QStringLiteral("ZR2200 v2.0.3.0 : No Hardware"));
        QVERIFY(Reliability::hardwareActionsDisabled(*window));
        QVERIFY(!QApplication::overrideCursor());

        // Fixed: the next bring-up brings window and chip together.
        sim.setOption(knob.toLatin1().constData(), QString());
        clearEbFunctionCache();
        window->setHardwareState(Vexo_Ui::exec(window->initializationDialog()) == QDialog::Accepted);
        QCOMPARE(runs.size(), 2);
        QCOMPARE(runs.at(1).result, int(QDialog::Accepted));
        QCOMPARE(window->windowTitle(), QStringLiteral("ZR2200 v2.0.3.0"));
        QVERIFY(Reliability::hardwareActionsEnabled(*window));
        QCOMPARE(scripted->shown(), QStringList());
        compareWithChip();
        QCOMPARE(files.changed(), QStringList());
    }
};

QTEST_MAIN(TestInitFaults)
#include "tst_initfaults.moc"
