// Faults that only the program's start can meet, on the real executable: no
// board library at all, a library without the event callback function or
// whose callback registration fails, a library that cannot name its
// diagnostic file, and no board. Each start shows the expected boxes and
// initialisation message, leaves a window in the right state that closes
// normally, and the user's files intact afterwards.

#include <QDate>
#include <QDomDocument>
#include <QtTest>

#include "program.h"
#include "reliabilityfixture.h"

using Vexo_Test::Program;

namespace {

QMap<QString, QString> settingsAttributes(const QByteArray &data)
{
    QDomDocument doc;
    QMap<QString, QString> map;
    if (!doc.setContent(data))
        return map;
    const QDomNamedNodeMap attributes = doc.documentElement().attributes();
    for (int i = 0; i < attributes.count(); ++i)
        map.insert(attributes.item(i).nodeName(), attributes.item(i).nodeValue());
    map.insert(QStringLiteral("root"), doc.documentElement().tagName());
    return map;
}

using Environment = QMap<QString, QString>;

} // namespace

Q_DECLARE_METATYPE(Environment)

class TestStartUpFaults : public Reliability::Fixture
{
    Q_OBJECT

private:
    // Each start begins from the same settings file: the one the start
    // before rewrote is put back.
    void endTest() override { QVERIFY(files.restore()); }

private slots:
    void start_data()
    {
        QTest::addColumn<Environment>("environment");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("failure"); // the initialisation dialog's message; empty: the board comes up

        const QString missingCallback = QStringLiteral("Warning|Warning|Failed to import EbBoardConfigureDllEventCallback");
        QTest::newRow("no board library")
            << Environment{{"QUORLIN_EBDLL", QDir::homePath() + QStringLiteral("/no-such-folder/libebdll.so")}}
            << QStringList{missingCallback} << "No Hardware Detected";
        QTest::newRow("library without the event callback function")
            << Environment{{"QUORLIN_SIM_MISSING", "EbBoardConfigureDllEventCallback"}} << QStringList{missingCallback}
            << QString();
        QTest::newRow("event callback registration fails")
            << Environment{{"QUORLIN_SIM_FAULT_FUNCTION", "EbBoardConfigureDllEventCallback"}}
            << QStringList{QStringLiteral("Critical|EbBoardConfigureDllEventCallback failed|"
                                          "EbBoardConfigureDllEventCallback failed (simulated fault)")}
            << QString();
        QTest::newRow("diagnostic file cannot be named")
            << Environment{{"QUORLIN_SIM_FAULT_FUNCTION", "EbDebugModuleSetOutputFilename"}} << QStringList() << QString();
        QTest::newRow("no board") << Environment{{"QUORLIN_SIM_NO_BOARD", "1"}} << QStringList() << "No Board Found";
    }

    void start()
    {
        QFETCH(Environment, environment);
        QFETCH(QStringList, boxes);
        QFETCH(QString, failure);

        environment.insert(QStringLiteral("QUORLIN_SIM_SAMPLE_RATE"), QStringLiteral("0"));
        Program program;
        QVERIFY(program.start(QDir::homePath(), environment));

        // The settings ask for the overview first.
        QVERIFY2(program.waitForAnswer(QStringLiteral("modal"), QStringLiteral("Software Overview")), qPrintable(program.last));
        QCOMPARE(program.command(QStringLiteral("done 0")), QStringLiteral("ok"));

        if (failure.isEmpty()) {
            QVERIFY2(program.waitForAnswer(QStringLiteral("title"), QStringLiteral("ZR2200 v2.0.3.0")), qPrintable(program.last));
            QCOMPARE(program.messages(), boxes);
            // The board works: every register is read without a complaint.
            QCOMPARE(program.command(QStringLiteral("enabled action_readAllRegisters")), QStringLiteral("1"));
            QCOMPARE(program.command(QStringLiteral("click action_readAllRegisters")), QStringLiteral("ok"));
            QCOMPARE(program.command(QStringLiteral("title")), QStringLiteral("ZR2200 v2.0.3.0"));
            QCOMPARE(program.messages(), QStringList());
        } else {
            QVERIFY2(program.waitForAnswer(QStringLiteral("modal"), QStringLiteral("Error")), qPrintable(program.last));
            QCOMPARE(program.command(QStringLiteral("text Dialog_InitDLL/label")), failure);
            QCOMPARE(program.command(QStringLiteral("visible Dialog_InitDLL/label")), QStringLiteral("1"));
            QCOMPARE(program.command(QStringLiteral("done 0")), QStringLiteral("ok"));
            QVERIFY2(program.waitForAnswer(QStringLiteral("title"), QStringLiteral("ZR2200 v2.0.3.0 : No Hardware")),
                     qPrintable(program.last));
            QCOMPARE(program.messages(), boxes);
            for (const char *name : {"action_readAllRegisters", "action_writeAllRegisters"})
                QCOMPARE(program.command(QStringLiteral("enabled %1").arg(QLatin1String(name))), QStringLiteral("0"));
        }
        // The window still answers, and closes normally.
        QCOMPARE(program.command(QStringLiteral("exists tableView_sensorType")), QStringLiteral("1"));
        QVERIFY(program.finish());

        // Custom sensors and the configuration as before; the settings
        // rewritten with the same preferences and today as the update date.
        QStringList changed = files.changed();
        QVERIFY(changed.removeOne(Reliability::settingsFile()));
        QCOMPARE(changed, QStringList());
        QMap<QString, QString> expected = settingsAttributes(files.savedBytes(Reliability::settingsFile()));
        QVERIFY(expected.contains(QStringLiteral("showTourOnStartup")));
        expected.insert(QStringLiteral("lastUpdateDate"), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
        QCOMPARE(settingsAttributes(Reliability::bytes(Reliability::settingsFile())), expected);
    }
};

QTEST_MAIN(TestStartUpFaults)
#include "tst_startupfaults.moc"
