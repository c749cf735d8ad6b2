/*
 * Drives a register map against a simulated board and checks three things after each operation:
 * the board's record of transfers, the simulated chip's registers and the values in the map's
 * fields. The board object is shared by the tests and reset around each of them, while the map is
 * built anew over a freshly opened database. A test edits fields or chip registers, starts a
 * transfer through the map's methods, buttons or editors, and then compares the record. Where only
 * later transfers matter, the record is cleared in between.
 */
#include <QtTest>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedPointer>

#include "registerfixture.h"
#include "registers/vexo_registermap.h"
#include "registers/vexo_registerspinbox.h"
#include "registers/vexo_registerwidget.h"
#include "simboard.h"
#include "testsupport.h"

using Vexo_Test::SimRecord::deviceRead;
using Vexo_Test::SimRecord::deviceWrite;
using Vexo_Test::SimRecord::hardwareWrite;

// Register transfers between the map and the simulated board.
class TestRegisterTransfers : public QObject
{
    Q_OBJECT

    Vexo_Test::SimBoard sim;
    // Declared after sim, so it is also destroyed before it. Some tests put a map of another bus
    // type in here.
    QScopedPointer<Vexo_RegisterMap> map;

    // Looks the field up in the current map on each call, so the result stays right after a test
    // has replaced the map.
    Vexo_RegisterWidget *field(const QString &name) const { return map->registerWidget(name, 0, false); }

private slots:
    void initTestCase()
    {
        // A failure in initTestCase makes Qt Test skip the test functions, so none of them runs
        // without a loaded library.
        QVERIFY2(sim.load(), qPrintable(sim.library.errorString()));
    }

    void init()
    {
        // An empty string means the database was opened; any other text fails the comparison and
        // appears in the test output.
        QCOMPARE(RegisterFixture::open(QStringLiteral("registers.sqlite"), RegisterFixture::sql(false)), QString());
        sim.reset();
        map.reset(new Vexo_RegisterMap(1));
        // Drops whatever was recorded while the map was built, so that a test compares only the
        // transfers it starts itself.
        sim.clearRecord();
    }
    void cleanup()
    {
        // The map goes first, so anything its destruction does to the board happens before the
        // reset.
        map.reset();
        sim.reset();
    }

    void readAllReadsEveryReadableRegister()
    {
        // 0x9E is 1001 1110: EN in bit 7 is 1, GAIN in bits 4 to 2 is 7 and MODE in bits 1 to 0 is
        // 2.
        sim.setChipRegister(0x10, 0x9E);
        // A nonzero value behind the write-only register shows below that CMD stays at 0 and is
        // not filled from the chip.
        sim.setChipRegister(0x12, 0x5A);
        Vexo_Test::ScriptedUi user;
        map->readAll();
        QVERIFY2(user.messages.isEmpty(), qPrintable(user.shown().join('\n')));
        // Ascending; 0x12 is write-only and 0x14 has no fields.
        const QStringList expected{deviceRead(0x10, 0x9E), deviceRead(0x11, sim.chipRegister(0x11)),
                                   deviceRead(0x13, 0), deviceRead(0x20, 0), deviceRead(0x21, 0), deviceRead(0x22, 0)};
        QCOMPARE(sim.deviceTransfers(), expected);
        QCOMPARE(field("EN")->value(), 1);
        QCOMPARE(field("GAIN")->value(), 7);
        QCOMPARE(field("MODE")->value(), 2);
        QCOMPARE(field("GAIN")->shadow(), 7);
        QCOMPARE(field("CMD")->value(), 0);
        QCOMPARE(field("TRIM")->value(), 0);
        QVERIFY(!QApplication::overrideCursor());
    }

    // MODE has no item for code 3: the field keeps showing its value, and
    // the next changed-only write gets that value to the chip.
    void readCodeTheFieldDoesNotOffer()
    {
        sim.setChipRegister(0x10, 0x03);
        map->readAll();
        QCOMPARE(field("MODE")->value(), 1);
        // EN and GAIN took 0 from the chip and MODE stayed at 1, so the register is composed as
        // 0x01 and differs from what was read, although nobody edited a field.
        map->writeAll(true);
        QCOMPARE(sim.chipRegister(0x10), 0x01);
    }

    void oneReadOverSiteOne()
    {
        sim.setChipRegister(0x10, 0x03);
        QVERIFY(map->readRegister(0x10));
        // Compares the whole record, which also fixes the order of the hardware writes before and
        // after the device read.
        QCOMPARE(sim.record(), QStringList({hardwareWrite(0xd045, 0x02), hardwareWrite(0xd046, 0x00), deviceRead(0x10, 0x03),
                                            hardwareWrite(0xd046, 0x02)}));
    }

    void changedOnlyWriteAfterRead()
    {
        map->readAll();
        sim.clearRecord();
        // A read leaves value and shadow equal, so there is nothing to send.
        map->writeAll(true);
        QCOMPARE(sim.record(), QStringList());

        field("GAIN")->setValue(5);
        map->writeAll(true);
        // EN 0, GAIN 5, MODE 0 as read from the chip.
        QCOMPARE(sim.deviceTransfers(), QStringList({deviceWrite(0x10, 0x14)}));
        QCOMPARE(sim.chipRegister(0x10), 0x14);
        // The shadow follows a successful write; that is why the next changed-only write stays
        // silent.
        QCOMPARE(field("GAIN")->shadow(), 5);
        sim.clearRecord();
        map->writeAll(true);
        QCOMPARE(sim.record(), QStringList());
    }

    void writeComposedFromAllFields()
    {
        field("EN")->setValue(1);
        field("MODE")->setValue(2);
        field("GAIN")->setValue(1);
        // Three edited fields end up in one transfer: 1 << 7 | 1 << 2 | 2 = 0x86.
        QVERIFY(map->writeRegister(0x10, true));
        QCOMPARE(sim.deviceTransfers(), QStringList({deviceWrite(0x10, 0x86)}));
        QCOMPARE(sim.chipRegister(0x10), 0x86);
    }

    void fullWriteSkipsReadOnlyAndUnchangedWc_data()
    {
        QTest::addColumn<bool>("changeTrim");
        QTest::addColumn<QStringList>("expected");
        // Neither row lists 0x11, the read-only register, and 0x13 appears only when TRIM was
        // edited. 0x0D is GAIN 3 in bits 4 to 2 with MODE 1 and EN 0.
        QTest::newRow("wc unchanged") << false
            << QStringList({deviceWrite(0x10, 0x0D), deviceWrite(0x12, 0), deviceWrite(0x20, 0x11), deviceWrite(0x21, 0x04), deviceWrite(0x22, 0)});
        QTest::newRow("wc changed") << true
            << QStringList({deviceWrite(0x10, 0x0D), deviceWrite(0x12, 0), deviceWrite(0x13, 0x09), deviceWrite(0x20, 0x11), deviceWrite(0x21, 0x04), deviceWrite(0x22, 0)});
    }
    void fullWriteSkipsReadOnlyAndUnchangedWc()
    {
        QFETCH(bool, changeTrim);
        QFETCH(QStringList, expected);
        if (changeTrim)
            field("TRIM")->setValue(9);
        Vexo_Test::ScriptedUi user;
        map->writeAll();
        QVERIFY(user.messages.isEmpty());
        QCOMPARE(sim.deviceTransfers(), expected);
        QVERIFY(!QApplication::overrideCursor());
        sim.clearRecord();
        // The full write brought the shadows up to date, so a changed-only write directly after it
        // finds no difference.
        map->writeAll(true);
        QCOMPARE(sim.record(), QStringList());
    }

    void failedReadStops()
    {
        sim.setOption("FAULT_FUNCTION", "EbBoardReadI2CDEVICE");
        Vexo_Test::ScriptedUi user;
        map->readAll();
        QCOMPARE(user.shown(), QStringList({"Error|Read from register 0x10 failed"}));
        // A single attempt shows that the loop ended at the first register instead of going on to
        // 0x11.
        QCOMPARE(sim.record({QStringLiteral("EbBoardReadI2CDEVICE")}).size(), 1);
        QVERIFY(!QApplication::overrideCursor());
    }

    void failedWriteIsRetriedOnceTheBoardWorks()
    {
        // Puts the chip's zeros into fields and shadows, which leaves GAIN as the only change.
        map->readAll();
        field("GAIN")->setValue(3);
        sim.setOption("FAULT_FUNCTION", "EbBoardWriteI2CDEVICE");
        sim.clearRecord();
        Vexo_Test::ScriptedUi user;
        map->writeAll(true);
        QCOMPARE(user.shown(), QStringList({"Error|Write to register 0x10 failed"}));
        QCOMPARE(sim.record({QStringLiteral("EbBoardWriteI2CDEVICE")}).size(), 1);
        QCOMPARE(sim.chipRegister(0x10), 0x00);
        // The shadow must keep the old 0 here. Had it moved to 3 with the failed write, the retry
        // below would see no change and send nothing.
        QCOMPARE(field("GAIN")->shadow(), 0);
        QVERIFY(!QApplication::overrideCursor());

        sim.setOption("FAULT_FUNCTION", "");
        sim.clearRecord();
        user.clear();
        // No new edit is needed: GAIN is still 3 against a shadow of 0, and 3 << 2 gives 0x0C.
        map->writeAll(true);
        QVERIFY(user.messages.isEmpty());
        QCOMPARE(sim.deviceTransfers(), QStringList({deviceWrite(0x10, 0x0C)}));
        QCOMPARE(sim.chipRegister(0x10), 0x0C);
    }

    void buttonsTransferTheirRegister()
    {
        sim.setChipRegister(0x10, 0x9E);
        // The buttons are found by object name, which ends in the register address in hexadecimal
        // digits.
        map->findChild<QPushButton *>("PushButton_Read_10")->click();
        QCOMPARE(sim.deviceTransfers(), QStringList({deviceRead(0x10, 0x9E)}));
        QCOMPARE(field("GAIN")->value(), 7);
        sim.clearRecord();
        field("GAIN")->setValue(2);
        map->findChild<QPushButton *>("PushButton_Write_10")->click();
        // EN 1 and MODE 2 from the read are sent along with the new GAIN: 0x80 + 0x08 + 0x02 =
        // 0x8A.
        QCOMPARE(sim.deviceTransfers(), QStringList({deviceWrite(0x10, 0x8A)}));
        QCOMPARE(sim.chipRegister(0x10), 0x8A);
    }

    // Hexadecimal entries typed into the register map's editors (group box
    // fields and a channel table cell): an accepted entry goes to the chip
    // with the next write of changed registers, a refused one never does.
    void typedEntriesReachTheChip_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("written"); // -1: nothing written
        // CMD is 0x12 [7:0]; GAIN 0x10 [4:2] beside EN 0 and MODE 1; OFFS
        // of channel 0 is 0x20 [7:3] beside GAIN 1.
        QTest::newRow("upper case") << "spinBox_CMD" << "0xFF" << 0x12 << 0xFF;
        QTest::newRow("lower case") << "spinBox_CMD" << "0xff" << 0x12 << 0xFF;
        QTest::newRow("without prefix") << "spinBox_CMD" << "ff" << 0x12 << 0xFF;
        QTest::newRow("prefix only") << "spinBox_CMD" << "0x" << 0x12 << -1;
        QTest::newRow("garbage") << "spinBox_CMD" << "0xzz" << 0x12 << -1;
        QTest::newRow("beyond three bits") << "spinBox_GAIN" << "0x9" << 0x10 << -1;
        // 7 << 2 gives 0x1C, and MODE 1 makes it 0x1D.
        QTest::newRow("within three bits") << "spinBox_GAIN" << "0x7" << 0x10 << 0x1D;
        // 0x1F << 3 gives 0xF8, and GAIN 1 makes it 0xF9; 0x20 in the next row needs a sixth bit.
        QTest::newRow("cell within five bits") << "spinBox_OFFS0" << "0x1F" << 0x20 << 0xF9;
        QTest::newRow("cell beyond five bits") << "spinBox_OFFS0" << "0x20" << 0x20 << -1;
    }
    void typedEntriesReachTheChip()
    {
        QFETCH(QString, editor);
        QFETCH(QString, typed);
        QFETCH(int, address);
        QFETCH(int, written);
        Vexo_RegisterSpinBox *spin = map->findChild<Vexo_RegisterSpinBox *>(editor);
        QVERIFY2(spin, qPrintable(editor));
        spin->setDisplayFormat(Vexo_RegisterSpinBox::Hexadecimal);
        const int before = sim.chipRegister(address);
        QLineEdit *edit = spin->findChild<QLineEdit *>();
        QVERIFY(edit);
        // With all text selected, the first key replaces the shown value instead of adding to it;
        // Return commits the entry.
        edit->selectAll();
        QTest::keyClicks(spin, typed);
        QTest::keyClick(spin, Qt::Key_Return);
        Vexo_Test::ScriptedUi user;
        map->writeAll(true);
        QVERIFY(user.messages.isEmpty());
        if (written < 0) {
            QCOMPARE(sim.deviceTransfers(), QStringList());
            QCOMPARE(sim.chipRegister(address), before);
            QVERIFY(!spin->toolTip().isEmpty());
        } else {
            QCOMPARE(sim.deviceTransfers(), QStringList({deviceWrite(address, written)}));
            QCOMPARE(sim.chipRegister(address), written);
        }
    }

    void otherBuses_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("writeStart");
        // Each list holds only the first hardware writes of the transfer. The value 0x86 is
        // composed from EN 1, GAIN 1 and MODE 2 and turns up in every row.
        QTest::newRow("SPI") << 0 << QStringList({hardwareWrite(0xd04b, 0), hardwareWrite(0xd04a, 0x10), hardwareWrite(0xd04c, 0x01),
                                                 hardwareWrite(0xd048, 1), hardwareWrite(0xd04a, 0x00), hardwareWrite(0xd04c, 0x86),
                                                 hardwareWrite(0xd048, 1)});
        QTest::newRow("SPI through FPGA") << 2 << QStringList({hardwareWrite(0xd024, 0x10), hardwareWrite(0xd026, 0x86), hardwareWrite(0xd020, 1)});
        QTest::newRow("ZR2400 chain") << 3 << QStringList({hardwareWrite(0xd083, 2), hardwareWrite(0xd084, 0x86), hardwareWrite(0xd085, 0),
                                                          hardwareWrite(0xd082, 1)});
    }
    void otherBuses()
    {
        QFETCH(int, type);
        QFETCH(QStringList, writeStart);
        // The bus type is a constructor argument, so the map from init is replaced before any
        // field is edited.
        map.reset(new Vexo_RegisterMap(type));
        field("EN")->setValue(1);
        field("MODE")->setValue(2);
        field("GAIN")->setValue(1);
        sim.clearRecord();
        Vexo_Test::ScriptedUi user;
        QVERIFY(map->writeRegister(0x10));
        QVERIFY(user.messages.isEmpty());
        const QStringList writes = sim.record({QStringLiteral("EbNewestHardwareWrite")});
        // Cuts the record to the length of the expected start; hardware writes after that are not
        // compared.
        QCOMPARE(writes.mid(0, writeStart.size()), writeStart);
        QVERIFY(sim.deviceTransfers().isEmpty());
    }

    void zr2400ChainReadsNothing()
    {
        map.reset(new Vexo_RegisterMap(3));
        sim.clearRecord();
        Vexo_Test::ScriptedUi user;
        QVERIFY(!map->readRegister(0x10));
        QCOMPARE(user.shown(), QStringList({"Error|Read from register 0x10 failed"}));
        // The read is refused before anything reaches the board, and the user still gets the usual
        // error message.
        QCOMPARE(sim.record(), QStringList());
    }
};

// Supplies main with an application object, which the widgets need. The moc include below is
// required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestRegisterTransfers)
#include "tst_registertransfers.moc"
