// Device databases that cannot carry the register map: without its tables or
// their columns, without a field the device window relies on, or with far
// more registers or fields than any chip has. The window says once what is
// wrong, opens without the board actions that need registers, and stays
// usable for everything else.

#include <QtTest>

#include "../board/boardtest.h"
#include "reliabilityfixture.h"

using Reliability::Window;

namespace {

const QString databaseFile = QStringLiteral("db_zr2200.sqlite");

// Puts the shipped database in place and changes it with the statements;
// empty on success, the error otherwise.
QString shippedDatabaseWith(const QString &sql)
{
    QFile::remove(databaseFile);
    if (!QFile::copy(Vexo_Test::dataDir() + QLatin1Char('/') + databaseFile, databaseFile))
        return QStringLiteral("cannot copy the shipped database");
    QFile::setPermissions(databaseFile, QFile::ReadOwner | QFile::WriteOwner);
    return Vexo_Test::changeDatabase(databaseFile, sql);
}

// A million rows of the table, on top of the shipped ones: made by the
// database itself, in a moment.
QString million(const QString &table, const QString &select)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
                          "INSERT INTO \"%1\" %2 FROM n;")
        .arg(table, select);
}

// The Symbol table as shipped, without one column.
QString symbolWithout(const QString &column)
{
    QStringList columns{"Address", "Symbol", "StartBit", "StopBit", "Options", "Reset Value", "Channel", "Description",
                        "Tooltip"};
    columns.removeOne(column);
    QStringList quoted;
    for (const QString &c : columns)
        quoted << QLatin1Char('"') + c + QLatin1Char('"');
    return QStringLiteral("CREATE TABLE Kept AS SELECT %1 FROM Symbol; DROP TABLE Symbol; "
                          "ALTER TABLE Kept RENAME TO Symbol;")
        .arg(quoted.join(QLatin1Char(',')));
}

// Run is on the measurement tab, which is off until a sensor is chosen: what
// counts is the button's own state.
bool enabled(QPushButton *button) { return !button->testAttribute(Qt::WA_ForceDisabled); }
bool enabled(QAction *action) { return action->isEnabled(); }
bool enabled(QMenu *menu) { return menu->isEnabled(); }

} // namespace

class TestDeviceDatabase : public Vexo_Test::BoardSuite
{
    Q_OBJECT

private:
    // The window on the changed database, with the board brought up as the
    // program's start does; the boxes of both are in scripted.
    void open()
    {
        scripted = std::make_unique<Vexo_Test::ScriptedUi>();
        scripted->dialogHandler = [](QDialog *dialog) { return runInitialisation(dialog); };
        window = std::make_unique<Window>();
        window->setHardwareState(Vexo_Ui::exec(window->initializationDialog()) == QDialog::Accepted);
    }

    // Everything that needs the registers is off, whatever the board.
    void checkBoardActionsOff()
    {
        Ui::MainWindow_Quorlin &ui = window->ui;
        QVERIFY(!enabled(ui.pushButton_run));
        QVERIFY(!enabled(ui.action_readAllRegisters));
        QVERIFY(!enabled(ui.action_writeAllRegisters));
        QVERIFY(!enabled(ui.action_saveRegister));
        QVERIFY(!enabled(ui.action_loadConfig));
        QVERIFY(!enabled(ui.action_saveConfig));
        QVERIFY(!enabled(ui.action_saveConfigAs));
        QVERIFY(!enabled(ui.menu_recentConfigurations));
        for (EbWord address : window->getRegisterMap()->registerAddresses()) {
            for (QPushButton *button : window->getRegisterMap()->registerButtons(address))
                QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
        }
    }

    // The rest of the window works, without another box than the ones its
    // actions show: the About box, a sensor chosen from the sensor database
    // with its board message, and F5 starts no run.
    void checkWindowAnswers()
    {
        scripted->clear();
        window->ui.action_about->trigger();
        QCOMPARE(scripted->messages.size(), 1);
        QVERIFY(scripted->messages.first().about);

        scripted->clear();
        QVERIFY(window->sensorTypeModel && window->sensorTypeModel->rowCount() > 0);
        QVERIFY(window->activateSensor(QStringLiteral("CO"), QStringLiteral("BGW-C500")));
        QCOMPARE(window->activePartNumber(), QStringLiteral("BGW-C500"));
        QVERIFY(window->ui.tab_measurement->isEnabled());
        QCOMPARE(scripted->messages.size(), 1);
        QCOMPARE(scripted->messages.first().title, QStringLiteral("Board configuration may be required ..."));

        scripted->clear();
        window->ui.action_run->trigger();
        QCOMPARE(window->runState(), Quorlin::RunState::Idle);
        QCOMPARE(scripted->shown(), QStringList());
        checkBoardActionsOff();
    }

    std::unique_ptr<Window> window;

private slots:
    void init()
    {
        sim.reset();
        sim.clearRecord();
    }

    void cleanup()
    {
        if (window)
            window->close();
        window.reset();
        scripted.reset();
    }

    void unusableDatabase_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("named"); // what the one box names

        QTest::newRow("no register tables") << QStringLiteral("DROP TABLE Register; DROP TABLE Symbol;")
                                            << QStringList{"Register", "Symbol"};
        QTest::newRow("no field table") << QStringLiteral("DROP TABLE Symbol;") << QStringList{"Symbol"};
        QTest::newRow("a column missing") << symbolWithout(QStringLiteral("StartBit"))
                                          << QStringList{"Symbol", "StartBit"};
        QTest::newRow("a field the window needs missing")
            << QStringLiteral("DELETE FROM Symbol WHERE Symbol = 'LOCK';") << QStringList{"LOCK"};
        QTest::newRow("two fields the window needs missing")
            << QStringLiteral("DELETE FROM Symbol WHERE Symbol IN ('OP_MODE', 'BIAS');")
            << QStringList{"fields OP_MODE, BIAS are"};
        QTest::newRow("a million registers")
            << million(QStringLiteral("Register"), QStringLiteral("SELECT 'Bulk', printf('0x%X', 255 + i), 'Bulk', 'rw'"))
            << QStringList{"Register", "1000005"};
        QTest::newRow("a million fields")
            << million(QStringLiteral("Symbol"),
                       QStringLiteral("SELECT '0x12', 'BULK' || i, '0', '0', '', '0', '', '', ''"))
            << QStringList{"Symbol", "1000010"};
    }

    // One box, which names what is missing or too large; the window opens
    // without the board actions and answers.
    void unusableDatabase()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, named);
        QCOMPARE(shippedDatabaseWith(change), QString());

        open();
        QCOMPARE(window->initializationDialog()->result(), int(QDialog::Accepted));
        QCOMPARE(scripted->messages.size(), 1);
        const Vexo_Ui::Message box = scripted->messages.first();
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, QStringLiteral("Unusable device database"));
        QVERIFY2(box.text.contains(databaseFile), qPrintable(box.text));
        for (const QString &name : named)
            QVERIFY2(box.text.contains(name), qPrintable(box.text));
        QVERIFY2(!box.text.contains(QLatin1String("Can not find register")), qPrintable(box.text));
        // The bring-up left the chip's registers alone.
        QCOMPARE(sim.deviceTransfers(), QStringList());

        checkBoardActionsOff();
        checkWindowAnswers();
    }

    // Without the database file there are no registers either: the box
    // that it cannot be opened is the only one, and nothing goes to the
    // board.
    void missingDatabaseFile()
    {
        QFile::remove(databaseFile);
        open();
        QCOMPARE(scripted->messages.size(), 1);
        QCOMPARE(scripted->messages.first().title, QStringLiteral("Cannot open database"));
        checkBoardActionsOff();

        scripted->clear();
        window->ui.action_about->trigger();
        window->ui.action_run->trigger();
        QCOMPARE(window->runState(), Quorlin::RunState::Idle);
        QCOMPARE(scripted->messages.size(), 1);
        QVERIFY(scripted->messages.first().about);
    }

    // A map too large to build is not built: no register is taken over.
    void oversizedTablesAreNotLoaded()
    {
        QCOMPARE(shippedDatabaseWith(million(QStringLiteral("Register"),
                                             QStringLiteral("SELECT 'Bulk', printf('0x%X', 255 + i), 'Bulk', 'rw'"))),
                 QString());
        open();
        QCOMPARE(window->getRegisterMap()->registerAddresses(), QList<EbWord>());
        QCOMPARE(window->getRegisterMap()->count(), 0);
    }

    // The other variant's database is checked when the window switches to
    // it: a sound one gives the board actions back, and the way back to the
    // unusable one says once again what is wrong with it.
    void switchBetweenDatabases()
    {
        QCOMPARE(shippedDatabaseWith(QStringLiteral("DROP TABLE Symbol;")), QString());
        open();
        QCOMPARE(scripted->messages.size(), 1);
        checkBoardActionsOff();

        scripted->clear();
        window->findChild<QRadioButton *>(QStringLiteral("radioButton_2202"))->setChecked(true);
        QCOMPARE(window->getDeviceName(), QStringLiteral("ZR2202"));
        QCOMPARE(scripted->shown(), QStringList());
        QVERIFY(enabled(window->ui.pushButton_run));
        QVERIFY(window->ui.action_writeAllRegisters->isEnabled());
        QVERIFY(window->ui.action_saveConfig->isEnabled());
        QVERIFY(window->field(QStringLiteral("LOCK")));

        window->findChild<QRadioButton *>(QStringLiteral("radioButton_2200"))->setChecked(true);
        QCOMPARE(window->getDeviceName(), QStringLiteral("ZR2200"));
        QCOMPARE(scripted->messages.size(), 1);
        QVERIFY2(scripted->messages.first().text.contains(QLatin1String("Symbol")),
                 qPrintable(scripted->messages.first().text));
        checkBoardActionsOff();
    }

    // The shipped database is used as it is: no box, and the board actions
    // are there once the board is.
    void shippedDatabaseIsUsed()
    {
        QCOMPARE(shippedDatabaseWith(QString()), QString());
        open();
        QCOMPARE(scripted->shown(), QStringList());
        QVERIFY(!sim.deviceTransfers().isEmpty());
        Ui::MainWindow_Quorlin &ui = window->ui;
        for (QAction *action : {ui.action_readAllRegisters, ui.action_writeAllRegisters, ui.action_saveRegister,
                                ui.action_loadConfig, ui.action_saveConfig})
            QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
        QVERIFY(enabled(ui.pushButton_run));
        QVERIFY(window->field(QStringLiteral("LOCK")));
    }
};

QTEST_MAIN(TestDeviceDatabase)
#include "tst_devicedatabase.moc"
