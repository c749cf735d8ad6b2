// Register transfers failing on the simulated board: an I2C write failing in
// the middle of writing all registers of the device window, and a busy bit of
// the board's FPGA that never clears for the buses that poll it. The
// register error box, transfers stopped at the failing register, no hang,
// and transfers that work again once the fault is gone.

#include <QApplication>
#include <QRegularExpression>
#include <QtTest>

#include <QFileInfo>
#include <memory>

#include "board/ebdll.h"
#include "board/vexo_hardware.h"
#include "reliabilityfixture.h"

using Reliability::InitRun;
using Reliability::Window;

class TestTransferFaults : public Reliability::Fixture
{
    Q_OBJECT

private:
    // The registers the I2C writes of the record went to, in order.
    QStringList i2cWrites() const
    {
        QStringList registers;
        const QRegularExpression write(QStringLiteral("^EbBoardWriteI2CDEVICE 0x48 (0x[0-9a-f]+) "));
        for (const QString &line : sim.record(QStringLiteral("EbBoardWriteI2CDEVICE"))) {
            const QRegularExpressionMatch match = write.match(line);
            if (match.hasMatch())
                registers << match.captured(1);
        }
        return registers;
    }

    static int windowValue(Quorlin &window, EbWord address)
    {
        QMap<EbWord, int> values;
        window.getRegisterMap()->getRegisterValues(values);
        return values.value(address, -1);
    }

private slots:
    void writeAllFailsHalfWay()
    {
        startWindow();

        // The chip drifted away from the window in the last three registers.
        const int chip11 = windowValue(*window, 0x11) ^ 0x01;
        const int chip12 = windowValue(*window, 0x12) ^ 0x04;
        sim.setChipRegister(0x10, windowValue(*window, 0x10) ^ 0x04);
        sim.setChipRegister(0x11, chip11);
        sim.setChipRegister(0x12, chip12);
        scripted->clear();
        sim.clearRecord();

        // The third register write (0x11, after 0x01 and 0x10) fails.
        sim.setOption("FAULT_FUNCTION", QStringLiteral("EbBoardWriteI2CDEVICE"));
        sim.setOption("FAULT_FROM", QStringLiteral("3"));
        window->ui.action_writeAllRegisters->trigger();
        QCOMPARE(scripted->shown(), QStringList{QStringLiteral("Error|Write to register 0x11 failed")});
        QCOMPARE(i2cWrites(), (QStringList{"0x01", "0x10", "0x11"}));
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(sim.chipRegister(0x10), windowValue(*window, 0x10));
        QCOMPARE(sim.chipRegister(0x11), chip11);
        QCOMPARE(sim.chipRegister(0x12), chip12);
        QVERIFY(Reliability::hardwareActionsEnabled(*window));

        // Fixed: a full write and a read agree with the window everywhere.
        sim.setOption("FAULT_FUNCTION", QString());
        sim.setOption("FAULT_FROM", QString());
        scripted->clear();
        window->ui.action_writeAllRegisters->trigger();
        window->ui.action_readAllRegisters->trigger();
        QCOMPARE(scripted->shown(), QStringList());
        for (EbWord address : {0x01u, 0x10u, 0x11u, 0x12u})
            QCOMPARE(sim.chipRegister(int(address)), windowValue(*window, address));
        QCOMPARE(files.changed(), QStringList());
    }

    // A busy bit that never clears: the transfer is given up after 101 busy
    // status reads and one more, and the register map stops at that register.
    void stuckBusyBit_data()
    {
        QTest::addColumn<int>("interfaceType");
        QTest::addColumn<bool>("reading");
        QTest::addColumn<QString>("statusRead");
        QTest::addColumn<QString>("box");

        QTest::newRow("FPGA SPI read") << 2 << true << "EbNewestHardwareRead 0xd020"
                                       << "Error|Read from register 0x00 failed";
        QTest::newRow("FPGA SPI write") << 2 << false << "EbNewestHardwareRead 0xd020"
                                        << "Error|Write to register 0x01 failed";
        QTest::newRow("chained SPI write") << 3 << false << "EbNewestHardwareRead 0xd082"
                                           << "Error|Write to register 0x01 failed";
    }

    void stuckBusyBit()
    {
        QFETCH(int, interfaceType);
        QFETCH(bool, reading);
        QFETCH(QString, statusRead);
        QFETCH(QString, box);

        // The generic window on the same device data, with the bus to test.
        Quorlin generic(QStringLiteral("ZR2200"), interfaceType);
        Vexo_RegisterMap *map = generic.getRegisterMap();
        QVERIFY(map);
        sim.setOption("STUCK_BUSY", QStringLiteral("1"));
        sim.clearRecord();
        if (reading)
            map->readAll();
        else
            map->writeAll(false);
        QCOMPARE(scripted->shown(), QStringList{box});
        QCOMPARE(sim.record(statusRead).size(), 102);
        // Nothing was sent after the status reads of the first register.
        QCOMPARE(sim.record().constLast().left(statusRead.size()), statusRead);
        QVERIFY(!QApplication::overrideCursor());

        sim.setOption("STUCK_BUSY", QString());
        scripted->clear();
        sim.clearRecord();
        if (reading) {
            sim.setChipRegister(0x10, 0x15);
            map->readAll();
            QCOMPARE(windowValue(generic, 0x10), 0x15);
        } else {
            map->writeAll(false);
            // The chained write carries no register address (the value
            // alone is sent), so only the FPGA bus can be compared.
            if (interfaceType == 2) {
                for (EbWord address : {0x01u, 0x10u, 0x11u, 0x12u})
                    QCOMPARE(sim.chipRegister(int(address)), windowValue(generic, address));
            }
        }
        QCOMPARE(scripted->shown(), QStringList());
        QVERIFY(sim.record(statusRead).size() < 20);
    }

    // The board library's diagnostic file names a folder that does not
    // exist yet (the user's folder before the program's first close): the
    // calls go on, and the file is written once the folder is there.
    void diagnosticFileOnceItsFolderExists()
    {
        const QString folder = QDir::homePath() + QStringLiteral("/later");
        const QString file = folder + QStringLiteral("/diag.txt");
        QVERIFY(SetEbDLLLogFilename(QFile::encodeName(file)));
        const auto enable = ebFunction<EbDebugModuleModifyAllFn>("EbDebugModuleModifyAll");
        QVERIFY(enable);
        QVERIFY(enable(1));
        for (int i = 0; i < 1000; ++i)
            ReadLastError();
        QVERIFY(!QFile::exists(file));

        QVERIFY(QDir().mkpath(folder));
        QTRY_VERIFY_WITH_TIMEOUT((ReadLastError(), Vexo_Test::readFile(file).contains(QLatin1String("EbBoardReadLastError 0"))),
                                 5000);
    }

    // The program names its diagnostic file after the device and names it
    // again on a switch to the other variant and back: a file named again
    // in the same session goes on where it stopped.
    void diagnosticFileNamedAgainGoesOn()
    {
        const QString first = QDir::homePath() + QStringLiteral("/diag_ZR2200.txt");
        const QString second = QDir::homePath() + QStringLiteral("/diag_ZR2202.txt");
        const auto enable = ebFunction<EbDebugModuleModifyAllFn>("EbDebugModuleModifyAll");
        QVERIFY(enable);
        QVERIFY(enable(1));
        QVERIFY(SetEbDLLLogFilename(QFile::encodeName(first)));
        ReadLastError();
        QVERIFY(SetEbDLLLogFilename(QFile::encodeName(second)));
        ReadLastError();
        QVERIFY(SetEbDLLLogFilename(QFile::encodeName(first)));
        ReadLastError();
        // A call is written to the file named when it comes in.
        QCOMPARE(Vexo_Test::readFile(first),
                 QStringLiteral("EbBoardReadLastError 0\nEbDebugModuleSetOutputFilename\nEbBoardReadLastError 0\n"));
        QCOMPARE(Vexo_Test::readFile(second), QStringLiteral("EbBoardReadLastError 0\nEbDebugModuleSetOutputFilename\n"));
    }

    // Each session starts the diagnostic file anew, and it stops growing at
    // its size limit, so days of sample reads cannot fill the disk.
    void diagnosticFileStartsAnewAndIsBounded()
    {
        const QString file = QDir::homePath() + QStringLiteral("/bounded-diag.txt");
        {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("line of an earlier session\n");
        }
        QVERIFY(SetEbDLLLogFilename(QFile::encodeName(file)));
        const auto enable = ebFunction<EbDebugModuleModifyAllFn>("EbDebugModuleModifyAll");
        QVERIFY(enable);
        QVERIFY(enable(1));
        for (int i = 0; i < 450000; ++i)
            ReadLastError();
        const QString text = Vexo_Test::readFile(file);
        QVERIFY(!text.contains(QLatin1String("earlier session")));
        QVERIFY(text.startsWith(QLatin1String("EbDebugModuleModifyAll")) || text.startsWith(QLatin1String("EbBoardReadLastError")));
        QVERIFY2(QFileInfo(file).size() <= 8 * 1024 * 1024 + 200, qPrintable(QString::number(QFileInfo(file).size())));
        QVERIFY(text.endsWith(QLatin1String("diagnostic output stops here (size limit reached)\n")));
    }
};

QTEST_MAIN(TestTransferFaults)
#include "tst_transferfaults.moc"
