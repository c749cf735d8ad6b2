// The program as an engineer meets it: the real executable, started in its
// working folder on the simulated board, driven through its automation socket
// by object names.

#include <QtTest>

#include <QDir>
#include <QDomDocument>
#include <QRegularExpression>

#include "program.h"
#include "testsupport.h"

using Vexo_Test::Program;

// The simulated board has a gas cell at 50 ppm.
static const QMap<QString, QString> gasCell{{QStringLiteral("QUORLIN_SIM_SENSOR"), QStringLiteral("gas")},
                                            {QStringLiteral("QUORLIN_SIM_CONCENTRATION"), QStringLiteral("50")}};

// An element of a saved file as text that does not depend on the order of
// attributes (which XML leaves open): each element with its attributes
// sorted, children in document order.
static QString canonical(const QDomElement &element, int depth = 0)
{
    // Names are unique within an element, so sorting the joined name="value" strings gives one
    // fixed order whatever order the map returns.
    QStringList attributes;
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.count(); ++i) {
        const QDomAttr attribute = map.item(i).toAttr();
        attributes << attribute.name() + QStringLiteral("=\"") + attribute.value() + QLatin1Char('"');
    }
    attributes.sort();
    // The indent of two spaces per level makes nesting part of the text, so an element moved to
    // another parent compares as different. Character data and comments are left out, because the
    // loop below steps from element to element.
    QString text = QString(depth * 2, QLatin1Char(' ')) + element.tagName() + QLatin1Char(' ')
                   + attributes.join(QLatin1Char(' ')) + QLatin1Char('\n');
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        text += canonical(child, depth + 1);
    return text;
}

// Picks the first direct child of the document's root with this name and returns its canonical
// text. A file that can't be opened or parsed gives a null string, and two such results would
// compare as equal; the journey therefore checks the contents of the first save before it compares
// the second save with it.
static QString element(const QString &file, const QString &name)
{
    QDomDocument doc;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f))
        return QString();
    return canonical(doc.documentElement().firstChildElement(name));
}

// The register values the program read from the chip, in the order of the
// log's "Running ReadI2C read value 0x.. from address 0x.." lines.
static QList<QPair<int, int>> registerReads(const QString &log)
{
    QList<QPair<int, int>> reads;
    // The value comes before the address in the log line, so the captures are swapped when the
    // pair is built. A line ending in "read value 0x1f from address 0x10" becomes the pair (16,
    // 31). The closing $ works because the log has already been split at its newlines.
    static const QRegularExpression line(QStringLiteral(" DEBUG : Running ReadI2C read value 0x([0-9a-f]+) from address 0x([0-9a-f]+)$"));
    for (const QString &text : log.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch())
            reads.append({match.captured(2).toInt(nullptr, 16), match.captured(1).toInt(nullptr, 16)});
    }
    return reads;
}

// Drives the real executable through two journeys, each in a home folder of its own so that logs,
// settings and saved files don't mix. QtTest runs the slots in the order of their declaration;
// readAllAndSave is not a slot, so it runs just where a journey calls it.
class TestJourney : public QObject
{
    Q_OBJECT

    // RegisterMap > Read Register from Board reads every register of the
    // device in use into the map, and Save Registers to File then writes
    // what was read.
    static void readAllAndSave(Program &program, const QString &logFile, const QString &csv)
    {
        // The log grows for as long as the program runs, so the number of reads found now marks
        // where the reads of this pass begin. Without it, the second and third pass of a journey
        // would also count the earlier ones.
        const int before = registerReads(Vexo_Test::readFile(logFile)).size();
        // Changes not written yet (after a switch the chip's values are not
        // known to the new map) are given up for what the chip holds.
        const bool asked = program.command(QStringLiteral("visible toolButton_pendingWrites")) == QLatin1String("1");
        // The answer is handed over before the click that brings up the question. That the
        // question really appeared is checked at the end, from the list of boxes.
        if (asked)
            QCOMPARE(program.command(QStringLiteral("answer Yes")), QStringLiteral("ok"));
        QCOMPARE(program.command(QStringLiteral("click action_readAllRegisters")), QStringLiteral("ok"));
        // The reply to the title command is ignored: it only gives the wait something to ask,
        // while the condition itself is read from the log file. If the wait fails, the macro
        // returns from this helper and not from the calling test.
        QVERIFY2(program.waitFor(QStringLiteral("title"),
                                 [&](const QString &) { return registerReads(Vexo_Test::readFile(logFile)).size() >= before + 5; },
                                 10000),
                 "Read All read no registers");
        const QList<QPair<int, int>> reads = registerReads(Vexo_Test::readFile(logFile)).mid(before);
        // The wait ends at five or more new reads, so the exact count is checked separately; a
        // register read twice would show up here.
        QCOMPARE(reads.size(), 5);

        // The path is set before the click, because the click opens the file dialog that needs it.
        program.command(QStringLiteral("file %1").arg(csv));
        QCOMPARE(program.command(QStringLiteral("click action_saveRegister")), QStringLiteral("ok"));
        QVERIFY2(program.waitFor(QStringLiteral("title"), [&](const QString &) { return QFile::exists(csv); }, 10000),
                 "Save Registers wrote no file");
        // The expected file is built from the log, so the test holds no register values itself and
        // compares the file with what was read from the chip. The pair (16, 31) gives the line
        // "0x10,0x1f": lower-case hex, padded with zeros to two digits.
        QString expected = QStringLiteral("address,value\n");
        QList<int> addresses;
        for (const auto &read : reads) {
            addresses << read.first;
            expected += QStringLiteral("0x%1,0x%2\n").arg(read.first, 2, 16, QLatin1Char('0')).arg(read.second, 2, 16, QLatin1Char('0'));
        }
        // Fixes both the set of registers and the order in which they are read, which is also the
        // order of the rows in the file.
        QCOMPARE(addresses, QList<int>({0x00, 0x01, 0x10, 0x11, 0x12}));
        QCOMPARE(Vexo_Test::readFile(csv), expected);
        // The exact counts in these journeys rely on messages() giving the boxes that came up
        // since the previous call, so each stage accounts for its own boxes before the next
        // begins.
        QStringList boxes = program.messages();
        // With pending writes there are two boxes, the question and then the file dialog. Taking
        // the question off the front leaves one list to check for both cases.
        if (asked) {
            QVERIFY2(boxes.value(0).startsWith(QLatin1String("Question|Read All|")), qPrintable(boxes.value(0)));
            boxes.removeFirst();
        }
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().startsWith(QLatin1String("FileDialog|Save File|")), qPrintable(boxes.first()));
    }

private slots:
    // Journey 4: the register actions act on the variant in use, after a
    // switch to the ZR2202 and after the switch back.
    void registerActionsFollowTheVariant()
    {
        // A home of its own: the other journey starts in a fresh one.
        const QString home = QDir::homePath() + QStringLiteral("/variants");
        // The folder has to exist before the program starts, because the log does not create it.
        // Without the folder there would be no log lines, and readAllAndSave would find no
        // register reads.
        QVERIFY(QDir().mkpath(home + QStringLiteral("/.Quorlin")));
        const QString log = home + QStringLiteral("/.Quorlin/Quorlin.log");
        Program program;
        QVERIFY(program.start(home, gasCell));
        // The title names the variant in use, so waiting for it shows both that the window is up
        // and which register map is active.
        QVERIFY2(program.waitForAnswer(QStringLiteral("title"), QStringLiteral("ZR2200 v2.0.3.0")),
                 qPrintable(program.last));
        QCOMPARE(program.messages(), QStringList());
        readAllAndSave(program, log, home + QStringLiteral("/zr2200.csv"));
        // A failed check inside readAllAndSave returns from that helper alone. The test has to ask
        // for the failure here, or it would go on to the next variant.
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(program.command(QStringLiteral("set radioButton_2202 1")), QStringLiteral("ok"));
        QVERIFY2(program.waitForAnswer(QStringLiteral("title"), QStringLiteral("ZR2202 v2.0.3.0")),
                 qPrintable(program.last));
        QCOMPARE(program.messages(), QStringList());
        // Each pass has a file name of its own, because the wait in readAllAndSave ends as soon as
        // the file exists; a file left by an earlier pass would end it at once.
        readAllAndSave(program, log, home + QStringLiteral("/zr2202.csv"));
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(program.command(QStringLiteral("set radioButton_2200 1")), QStringLiteral("ok"));
        QVERIFY2(program.waitForAnswer(QStringLiteral("title"), QStringLiteral("ZR2200 v2.0.3.0")),
                 qPrintable(program.last));
        QCOMPARE(program.messages(), QStringList());
        readAllAndSave(program, log, home + QStringLiteral("/zr2200-again.csv"));
        QVERIFY(program.finish());
    }

    void engineerMeasuresACoSensorAndRestoresTheConfiguration()
    {
        const QString home = QDir::homePath();
        QVERIFY(QDir().mkpath(home + QStringLiteral("/.Quorlin")));
        const QString config = home + QStringLiteral("/co-setup.xml");

        Program program;
        QVERIFY(program.start(home, gasCell));
        QVERIFY2(program.waitForAnswer(QStringLiteral("title"), QStringLiteral("ZR2200 v2.0.3.0")),
                 qPrintable(program.last));
        QCOMPARE(program.messages(), QStringList());

        // Choose a CO sensor.
        const QString partNumber = program.selectFirstSensor(QStringLiteral("CO"));
        // The part number is kept for later: the saved configuration must name this same sensor.
        // An empty one means that no sensor was selected.
        QVERIFY2(!partNumber.isEmpty(), qPrintable(program.last));
        QVERIFY(program.waitForAnswer(QStringLiteral("enabled tab_measurement"), QStringLiteral("1")));
        QStringList boxes = program.messages();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().startsWith(QLatin1String("Information|Board configuration may be required ...|"
                                                         "Please OPEN 2-wire jumper pins on the Evaluation Board\n")),
                 qPrintable(boxes.first()));

        // Run five seconds.
        QCOMPARE(program.command(QStringLiteral("enabled pushButton_run")), QStringLiteral("1"));
        // The limit and its radio button are set before the run starts, so that the run ends by
        // itself and nothing has to press Stop.
        QCOMPARE(program.command(QStringLiteral("set doubleSpinBox_sampleLimit 5")), QStringLiteral("ok"));
        QCOMPARE(program.command(QStringLiteral("set radioButton_runLimit 1")), QStringLiteral("ok"));
        QCOMPARE(program.command(QStringLiteral("click pushButton_run")), QStringLiteral("ok"));
        // Both waits are needed. The button also reads "Run|0" before the start, so without first
        // seeing "Stop|1" the second wait could succeed before the run had begun.
        QVERIFY(program.waitForAnswer(QStringLiteral("text pushButton_run"), QStringLiteral("Stop|1"), 10000));
        QVERIFY2(program.waitForAnswer(QStringLiteral("text pushButton_run"), QStringLiteral("Run|0"), 40000),
                 qPrintable(program.last));
        QCOMPARE(program.messages(), QStringList());

        // Statistics in voltage, concentration and current.
        const QString meanVoltage = program.command(QStringLiteral("cell tableWidget_measuredSystemPerformance 0 0"));
        QVERIFY2(meanVoltage.endsWith(QLatin1String(" mV")), qPrintable(meanVoltage));
        QVERIFY(program.command(QStringLiteral("cell tableWidget_measuredSystemPerformance 2 0")).endsWith(QLatin1String(" mV rms")));
        // The entry is chosen by its index, and the next line checks by its text that this index
        // is the concentration display.
        QCOMPARE(program.command(QStringLiteral("set comboBox_display #2")), QStringLiteral("ok"));
        QCOMPARE(program.command(QStringLiteral("text comboBox_display")), QStringLiteral("Concentration (ppm)"));
        const QString meanPpm = program.command(QStringLiteral("cell tableWidget_measuredSystemPerformance 0 0"));
        QVERIFY2(meanPpm.endsWith(QLatin1String(" ppm")), qPrintable(meanPpm));
        // Takes the part before the first space, so "49.8 ppm" gives 49.8. Text that is not a
        // number converts to 0, which the range check below rejects.
        const double ppm = meanPpm.section(QLatin1Char(' '), 0, 0).toDouble();
        QVERIFY2(ppm > 40 && ppm < 60, qPrintable(meanPpm)); // the simulated gas is at 50 ppm
        // The display stays on current from here on, which is why the saved data below has a
        // "Current (nA)" column.
        QCOMPARE(program.command(QStringLiteral("set comboBox_display #3")), QStringLiteral("ok"));
        QVERIFY(program.command(QStringLiteral("cell tableWidget_measuredSystemPerformance 0 0")).endsWith(QLatin1String(" nA")));

        // Save the data as text and the plot as a picture.
        const QString data = home + QStringLiteral("/run.txt");
        const QString picture = home + QStringLiteral("/run.png");
        // The same action saves both kinds of file; the name filter after the path tells them
        // apart, text first and then picture.
        program.command(QStringLiteral("file %1 Data files (*.txt)").arg(data));
        QCOMPARE(program.command(QStringLiteral("click frame_plot/action_saveImage")), QStringLiteral("ok"));
        program.command(QStringLiteral("file %1 Images (*.png)").arg(picture));
        QCOMPARE(program.command(QStringLiteral("click frame_plot/action_saveImage")), QStringLiteral("ok"));
        // Waits for the picture alone, since it is requested after the text file.
        QVERIFY(program.waitFor(QStringLiteral("exists frame_plot"), [&](const QString &) { return QFile::exists(picture); }, 10000));
        const QStringList lines = Vexo_Test::readFile(data).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // 5 times 32 is 160 samples, so the bound of 100 leaves room for a run that delivers
        // somewhat fewer.
        QVERIFY(lines.size() > 100); // 5 s at 32 samples per second, plus the header
        QCOMPARE(lines.at(0), QStringLiteral("Index\tCurrent (nA)\tTime (Seconds)"));
        // An image that can't be loaded is null and has width 0, so this also checks that the file
        // is a readable picture.
        QVERIFY(QImage(picture).width() > 100);

        // Save the configuration and quit.
        program.command(QStringLiteral("file %1").arg(config));
        QCOMPARE(program.command(QStringLiteral("click action_saveConfig")), QStringLiteral("ok"));
        QVERIFY(program.waitFor(QStringLiteral("title"), [&](const QString &) { return QFile::exists(config); }, 10000));
        boxes = program.messages();
        // File dialogs are expected from the three saves; a box of another kind, such as a
        // warning, fails the test.
        for (const QString &box : boxes)
            QVERIFY2(box.startsWith(QLatin1String("FileDialog|")), qPrintable(box));
        // The program is ended before its log is read below, as the closing of the board is among
        // the expected lines.
        QVERIFY(program.finish());

        const QString sensorSaved = element(config, QStringLiteral("sensors_list"));
        const QString registersSaved = element(config, QStringLiteral("registers_list"));
        QVERIFY2(sensorSaved.contains(QStringLiteral("part_number=\"%1\"").arg(partNumber)), qPrintable(sensorSaved));
        QVERIFY(registersSaved.contains(QLatin1String("address=\"0x11\"")));

        const QString log = Vexo_Test::readFile(home + QStringLiteral("/.Quorlin/Quorlin.log"));
        // Each text has to appear somewhere in the log; their order is not checked.
        for (const char *expected : {" DEBUG : Set DLL Event Callback", " DEBUG : Executing: EbBoardEnum",
                                     " DEBUG : Executing: SyncRegister", " DEBUG : Running WriteI2C write value 0x",
                                     " DEBUG : Running ReadI2C read value 0x", " DEBUG : Running EbBoardClose"})
            QVERIFY2(log.contains(QLatin1String(expected)), expected);

        // Start again: the overview is offered (the settings say so), then
        // the configuration brings back the sensor and the registers.
        Program second;
        // The same home is used on purpose, so that the second run finds the settings and the
        // configuration of the first.
        QVERIFY(second.start(home, gasCell));
        QVERIFY2(second.waitForAnswer(QStringLiteral("modal"), QStringLiteral("Software Overview")),
                 qPrintable(second.last));
        // The overview is modal, so it is closed before the main window is used.
        QCOMPARE(second.command(QStringLiteral("done 0")), QStringLiteral("ok"));
        QVERIFY(second.waitForAnswer(QStringLiteral("title"), QStringLiteral("ZR2200 v2.0.3.0")));
        QCOMPARE(second.messages(), QStringList());
        second.command(QStringLiteral("file %1").arg(config));
        QCOMPARE(second.command(QStringLiteral("click action_loadConfig")), QStringLiteral("ok"));
        QVERIFY(second.waitForAnswer(QStringLiteral("enabled tab_measurement"), QStringLiteral("1")));
        boxes = second.messages();
        // Loading brings up the file dialog and then the same jumper notice as choosing the sensor
        // by hand.
        QCOMPARE(boxes.size(), 2);
        QVERIFY(boxes.at(0).startsWith(QLatin1String("FileDialog|Open Configuration File:")));
        QVERIFY(boxes.at(1).startsWith(QLatin1String("Information|Board configuration may be required ...")));

        // Saving under a new name keeps the first file intact and lets the wait below detect the
        // new one.
        const QString again = home + QStringLiteral("/co-setup-again.xml");
        second.command(QStringLiteral("file %1").arg(again));
        QCOMPARE(second.command(QStringLiteral("click action_saveConfig")), QStringLiteral("ok"));
        QVERIFY(second.waitFor(QStringLiteral("title"), [&](const QString &) { return QFile::exists(again); }, 10000));
        second.messages();
        QVERIFY(second.finish());
        // Load followed by save must reproduce the sensor and register sections. They are compared
        // in canonical form, so a different attribute order is no difference; other sections of
        // the file are not compared.
        QCOMPARE(element(again, QStringLiteral("sensors_list")), sensorSaved);
        QCOMPARE(element(again, QStringLiteral("registers_list")), registersSaved);
    }
};

QTEST_MAIN(TestJourney)
#include "tst_journey.moc"
