/*
 * Checks that register fields, map buttons and main window actions end in the right I2C transfers
 * on a simulated chip. One simulator is loaded once, shared by both tests and reset before each,
 * so chip contents left by one test do not reach the next. Each test puts values on the chip or in
 * the fields, drives the map, and then compares the recorded calls, the chip registers and the
 * field values. The first test builds a map of its own over a database it opens; the second uses
 * the map that the main window has placed in its dock.
 */
#include <QtTest>

#include <QDockWidget>
#include <QGroupBox>
#include <QPushButton>
#include <QScopedPointer>
#include <QToolBar>

#include "window/zr2200.h"
#include "registerfixture.h"
#include "registers/vexo_registermap.h"
#include "registers/vexo_registerwidget.h"
#include "simboard.h"
#include "testsupport.h"

using Vexo_Test::SimRecord::deviceRead;
using Vexo_Test::SimRecord::deviceWrite;

// The register map over the shipped device database and the simulated chip,
// alone and inside the main window's register dock.
class TestRegisterDevice : public QObject
{
    Q_OBJECT

    Vexo_Test::SimBoard sim;


private slots:
    void initTestCase()
    {
        // The simulator is called through pointers that load() fills. When this function fails, Qt
        // Test runs none of the tests, so init() does not call a null reset pointer.
        QVERIFY(Vexo_Test::useShippedData());
        QVERIFY2(sim.load(), qPrintable(sim.library.errorString()));
    }
    void init() { sim.reset(); }

    void chipRegistersOnTheirTabs()
    {
        QCOMPARE(Vexo_Test::openDefaultDatabase(QStringLiteral("db_zr2200.sqlite")), QString());
        {
            // The inner scope destroys the map and the scripted UI before the default connection
            // is removed below; Qt warns when a connection is removed while still in use.
            Vexo_Test::ScriptedUi user;
            Vexo_RegisterMap map(1);
            QCOMPARE(map.count(), 2);
            QCOMPARE(map.tabText(0), QStringLiteral("Status"));
            QCOMPARE(map.tabText(1), QStringLiteral("Configuration"));
            QCOMPARE(RegisterFixture::groupTitles(map.widget(0)), QStringList({"Status (0x00)", "Lock (0x01)"}));
            QCOMPARE(RegisterFixture::groupTitles(map.widget(1)),
                     QStringList({"TIA Control (0x10)", "Reference Control (0x11)", "Mode Control (0x12)"}));
            QCOMPARE(map.registerAddresses(), QList<EbWord>({0x00, 0x01, 0x10, 0x11, 0x12}));
            const QStringList names{"STATUS", "LOCK", "TIA_GAIN", "RLOAD", "REF_SOURCE", "INT_Z", "BIAS_SIGN", "BIAS", "FET_SHORT", "OP_MODE"};
            // The last argument asks for a warning when a name is not found, so the empty message
            // list checked next covers these lookups too.
            for (const QString &name : names)
                QVERIFY2(map.registerWidget(name, 0, true), qPrintable(name));
            QVERIFY(user.messages.isEmpty());
            QCOMPARE(map.findChild<QPushButton *>("PushButton_Write_0x00")->text(), QStringLiteral("Read Only"));

            // Chip to fields.
            sim.setChipRegister(0x12, 0x86);
            // 0xB5 has the high nibble 1011 for REF_SOURCE, INT_Z and BIAS_SIGN, each read back as
            // 1, and the low nibble 5 for BIAS. In 0x86, bit 7 is FET_SHORT and the rest gives
            // OP_MODE 6.
            sim.setChipRegister(0x11, 0xB5);
            map.readAll();
            QVERIFY2(user.messages.isEmpty(), qPrintable(user.shown().join('\n')));
            QCOMPARE(map.registerWidget("OP_MODE", 0, false)->value(), 6);
            QCOMPARE(map.registerWidget("FET_SHORT", 0, false)->value(), 1);
            QCOMPARE(map.registerWidget("REF_SOURCE", 0, false)->value(), 1);
            QCOMPARE(map.registerWidget("INT_Z", 0, false)->value(), 1);
            QCOMPARE(map.registerWidget("BIAS_SIGN", 0, false)->value(), 1);
            QCOMPARE(map.registerWidget("BIAS", 0, false)->value(), 5);

            // Fields to chip: only the edited register moves.
            sim.clearRecord();
            // TIA_GAIN sits two bits up, above RLOAD: 5 << 2 | 2 = 0x16. After readAll() the other
            // fields agree with the chip, so the changed-only write sends one transfer.
            map.registerWidget("TIA_GAIN", 0, false)->setValue(5);
            map.registerWidget("RLOAD", 0, false)->setValue(2);
            map.writeAll(true);
            QCOMPARE(sim.deviceTransfers(), QStringList({deviceWrite(0x10, 0x16)}));
            QCOMPARE(sim.chipRegister(0x10), 0x16);

            // The buttons carry the address text with its prefix.
            sim.clearRecord();
            // FET_SHORT is still 1 from the read, and a write sends the whole register, not the
            // edited field alone: 0x80 | 3 = 0x83.
            map.registerWidget("OP_MODE", 0, false)->setValue(3);
            map.findChild<QPushButton *>("PushButton_Write_0x12")->click();
            QCOMPARE(sim.chipRegister(0x12), 0x83);
            // The chip now differs from the fields without the map knowing, so only a real
            // transfer can bring OP_MODE to 1 and FET_SHORT to 0.
            sim.setChipRegister(0x12, 0x01);
            map.findChild<QPushButton *>("PushButton_Read_0x12")->click();
            QCOMPARE(sim.deviceTransfers(), QStringList({deviceWrite(0x12, 0x83), deviceRead(0x12, 0x01)}));
            QCOMPARE(map.registerWidget("OP_MODE", 0, false)->value(), 1);
            QCOMPARE(map.registerWidget("FET_SHORT", 0, false)->value(), 0);
            QVERIFY(user.messages.isEmpty());
        }
        QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    }

    void mapInTheRegisterDock()
    {
        // Declared before the window, so it is destroyed after it and still stands while the
        // window closes.
        Vexo_Test::ScriptedUi user;
        ZR2200 window;
        QDockWidget *dock = window.findChild<QDockWidget *>("dockWidget_register");
        QVERIFY(dock);
        Vexo_RegisterMap *map = qobject_cast<Vexo_RegisterMap *>(dock->widget());
        QVERIFY(map);
        QCOMPARE(window.getRegisterMap(), map);
        QCOMPARE(map->getInterfaceType(), 1);
        QCOMPARE(map->count(), 2);

        QAction *save = window.findChild<QAction *>("action_saveRegister");
        QAction *readAll = window.findChild<QAction *>("action_readAllRegisters");
        QAction *writeAll = window.findChild<QAction *>("action_writeAllRegisters");
        QVERIFY(save && readAll && writeAll);
        QToolBar *corner = qobject_cast<QToolBar *>(map->cornerWidget(Qt::TopRightCorner));
        QVERIFY(corner);
        QCOMPARE(corner->actions(), QList<QAction *>({save, readAll, writeAll}));

        // The actions reach the map.
        user.clear();
        sim.setChipRegister(0x12, 0x06);
        sim.clearRecord();
        // Triggering a disabled QAction does nothing, so the action is enabled first, whatever
        // state the window has left it in.
        readAll->setEnabled(true);
        readAll->trigger();
        // The filter keeps reads only, in ascending address order. Register 0x00 is compared with
        // what the chip holds, since the test has not set it.
        QCOMPARE(sim.record({QStringLiteral("EbBoardReadI2CDEVICE")}),
                 QStringList({deviceRead(0x00, sim.chipRegister(0x00)), deviceRead(0x01, 0), deviceRead(0x10, 0),
                              deviceRead(0x11, 0), deviceRead(0x12, 0x06)}));
        QCOMPARE(map->registerWidget("OP_MODE", 0, false)->value(), 6);

        // The device panel may adjust fields after a read; a full write sends
        // whatever the fields hold now, read-only STATUS excepted.
        QMap<EbWord, int> values;
        map->getRegisterValues(values);
        sim.clearRecord();
        writeAll->setEnabled(true);
        writeAll->trigger();
        const QStringList writes = sim.record({QStringLiteral("EbBoardWriteI2CDEVICE")});
        // Only the first four writes are compared, so further device writes after the register
        // pass do not fail the test.
        QCOMPARE(writes.mid(0, 4), QStringList({deviceWrite(0x01, values[0x01]), deviceWrite(0x10, values[0x10]),
                                                deviceWrite(0x11, values[0x11]), deviceWrite(0x12, values[0x12])}));
        QCOMPARE(sim.chipRegister(0x12), values[0x12]);

        // The export holds the fields' values as they are now, written to the
        // chip or not: edited gain, load and bias (0x10 = 0x1e, 0x11 = 0x0a),
        // mode 6 as it was read, without the FET short its rule would set on
        // a change by hand (0x12 = 0x06), the chip's ready status (0x00 = 0x01).
        map->registerWidget("TIA_GAIN", 0, false)->setValue(7);
        map->registerWidget("RLOAD", 0, false)->setValue(2);
        map->registerWidget("BIAS", 0, false)->setValue(10);
        const QString name = QDir::currentPath() + QStringLiteral("/dock.csv");
        // The queued name answers the save dialog that the action opens.
        user.fileNames.enqueue(name);
        save->trigger();
        QCOMPARE(user.fileRequests.size(), 1);
        QCOMPARE(user.fileRequests.first().caption, QStringLiteral("Save File"));
        QCOMPARE(Vexo_Test::readFile(name), QStringLiteral("address,value\n0x00,0x01\n0x01,0x00\n0x10,0x1e\n0x11,0x0a\n0x12,0x06\n"));
    }
};

QTEST_MAIN(TestRegisterDevice)
#include "tst_registerdevice.moc"
