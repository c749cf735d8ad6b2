#include <QtTest>

#include "base/vexo_xml.h"

#include <QRegularExpression>
#include <unistd.h>

#include "fullfolder.h"
#include "sensorfixture.h"
#include "sensors/vexo_customsensordialog.h"

using SensorFixture::Window;

namespace {

using Properties = QList<QPair<QString, QString>>;

// Names and values go in unescaped, so a caller with special characters passes them already
// escaped, as roundTrip does with "&lt;". A bare "<" or "&" here would make the whole document
// unreadable.
QByteArray sensorXml(const QString &type, const Properties &properties, const QString &element = QStringLiteral("sensor"))
{
    QString xml = QStringLiteral("<%1 type=\"%2\"><component><properties>").arg(element, type);
    // The list keeps its order and may hold the same name twice; one row of reading_data relies on
    // that to test repeated properties.
    for (const auto &p : properties)
        xml += QStringLiteral("<property name=\"%1\" value=\"%2\"/>").arg(p.first, p.second);
    xml += QStringLiteral("</properties></component></%1>").arg(element);
    return xml.toUtf8();
}

// The order is relied on: valuesThatXmlCannotCarry picks Number_of_Wire as property 2, counted
// from zero.
Properties custom(const QString &partNumber, const QString &wires = QStringLiteral("2"))
{
    return {{QStringLiteral("Part_Number"), partNumber},
            {QStringLiteral("Custom"), QStringLiteral("yes")},
            {QStringLiteral("Number_of_Wire"), wires}};
}

// Entries are joined as raw text, so comments, processing instructions and malformed elements can
// be passed in as well as sensors.
QByteArray listXml(const QList<QByteArray> &sensors)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sensors_list>\n";
    for (const QByteArray &s : sensors)
        xml += "    " + s + "\n";
    return xml + "</sensors_list>\n";
}

// "Type:Part_Number:Number_of_Wire" of every row marked "yes" (the database
// rows of the fixture never are).
QStringList customRows(Window &window)
{
    QStringList rows;
    // The result follows the order of keys() and then the row order of each model. Expected lists
    // therefore name Gas rows before Spare rows, and rows of one type in the order they were
    // loaded.
    for (const QString &type : window.sensorModels.keys()) {
        const QSqlTableModel *model = window.sensorModels.value(type);
        for (int row = 0; row < model->rowCount(); ++row) {
            const QSqlRecord record = model->record(row);
            // The comparison is exact, including case. The CUSTOM-YES row of the database is
            // written to the file as a custom sensor, yet the tests expect it to be absent from
            // this list.
            if (record.value(QStringLiteral("Custom")).toString() != QLatin1String("yes"))
                continue;
            QString text = type + QLatin1Char(':') + record.value(0).toString();
            // Not each table has this column: a Gas row gives "Gas:G-9:2", a Spare row just
            // "Spare:S-2".
            if (record.contains(QStringLiteral("Number_of_Wire")))
                text += QLatin1Char(':') + record.value(QStringLiteral("Number_of_Wire")).toString();
            rows << text;
        }
    }
    return rows;
}

// What the one message about a file that was not taken over ends with: the
// copy that was kept of it.
QString keptAs(const char *copy = ".bak")
{
    return QStringLiteral("\nIt was kept as %1%2.").arg(SensorFixture::customSensorFile(), QLatin1String(copy));
}

QString failedAt(int n, const char *ordinal, const char *copy = ".bak")
{
    return QStringLiteral("Warning|Failed to load %1%2 sensor in the sensor list").arg(n).arg(QLatin1String(ordinal))
           + keptAs(copy);
}

// The effective user id is the one that file permission checks go by, so this tells whether
// removing read permission has any effect.
bool isRoot()
{
    return geteuid() == 0;
}

// An element as text that does not depend on the order of its attributes.
QString described(const QDomNode &node)
{
    if (node.isComment())
        return QStringLiteral("<!--%1-->").arg(node.nodeValue());
    // Text and other nodes that are not elements count by their value alone, so the "text" inside
    // the sensr entry takes part in the comparison.
    if (!node.isElement())
        return node.nodeValue();
    const QDomElement element = node.toElement();
    QStringList attributes;
    // The attribute map promises no order, so the pairs are collected and sorted below. Without
    // that, equal elements could give different text.
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.count(); ++i)
        attributes << map.item(i).nodeName() + QLatin1Char('=') + map.item(i).nodeValue();
    attributes.sort();
    // For the sensr entry of entriesNotTakenOverAreKept this gives "<sensr extra=1 type=Gas>",
    // whichever attribute came first in the file.
    QString text = QLatin1Char('<') + element.tagName() + QLatin1Char(' ') + attributes.join(QLatin1Char(' ')) + QLatin1Char('>');
    // Children are described recursively and keep their order, so two elements that differ only in
    // the order of their properties do not compare equal.
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        text += described(child);
    // The end mark separates nesting from sequence; without it a child and a following sibling
    // would read the same.
    return text + QStringLiteral("</>");
}

// The children of the written file's sensors_list, described.
QStringList writtenEntries()
{
    QDomDocument doc;
    // A file that does not parse yields one telling entry, so the comparison in the test fails
    // with a readable reason and not with an empty list.
    if (!doc.setContent(SensorFixture::readBytes(SensorFixture::customSensorFile())))
        return {QStringLiteral("(not XML)")};
    QStringList entries;
    // Comments directly under the root are listed too, so a count of the entries also shows
    // whether a remark was written. A missing root gives a null node and an empty list.
    for (QDomNode n = doc.firstChildElement(QStringLiteral("sensors_list")).firstChild(); !n.isNull(); n = n.nextSibling())
        entries << described(n);
    return entries;
}

// Plays the user of the custom sensor dialog: sets the values (and the
// required gas) and presses OK.
std::function<int(QDialog *)> dialogUser(QMap<QString, QString> values)
{
    // This replaces any Gas_Kind the caller passed. The parameter is a copy, and the lambda
    // captures it by value, so the handler stays usable after this function has returned.
    values.insert(QStringLiteral("Gas_Kind"), QStringLiteral("CO"));
    return [values](QDialog *d) {
        auto *dialog = qobject_cast<Vexo_CustomSensorDialog *>(d);
        // A dialog of another class is answered with Rejected, so it changes nothing and the test
        // fails on the missing result.
        if (!dialog)
            return int(QDialog::Rejected);
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            dialog->setFieldValue(it.key(), it.value());
        // The result is read back after accept() and not assumed, so the caller gets the state the
        // dialog is really in.
        dialog->accept();
        return dialog->result();
    };
}

} // namespace

// The per-user file of custom sensors: written at close, read when the
// sensor tables are built, and safe against damaged or hostile files.
class TestCustomSensorStore : public QObject
{
    Q_OBJECT

private slots:
    // build() returns an error text, empty on success. If this fails, Qt Test runs none of the
    // test functions.
    void initTestCase() { QCOMPARE(SensorFixture::build(), QString()); }

    // Qt Test calls this before each test function and before each data row, so no row sees the
    // files of the one before. It deletes whatever lies at .Quorlin under the home path, which
    // must therefore be a home the tests may empty.
    void init()
    {
        QDir folder(QDir::homePath() + QStringLiteral("/.Quorlin"));
        folder.removeRecursively();
        // folderNotCreatable leaves a plain file under the folder's name. removeRecursively() does
        // not delete that, so it is removed separately.
        QFile::remove(QDir::homePath() + QStringLiteral("/.Quorlin"));
    }

    void roundTrip()
    {
        // Parsing turns the part number into Z<1> & "q", so the characters that need escaping, and
        // a non-ASCII degree sign, pass through both writing and reading.
        const Properties special = {{QStringLiteral("Part_Number"), QStringLiteral("Z&lt;1&gt; &amp; &quot;q&quot;")},
                                    {QStringLiteral("Custom"), QStringLiteral("yes")},
                                    {QStringLiteral("Number_of_Wire"), QString::fromUtf8("3 °C")},
                                    {QStringLiteral("Sensitivity_(nA/ppm)"), QStringLiteral("1 to 2")}};
        {
            // Declared before the window so that it also catches messages shown during
            // construction, and is destroyed after it.
            Vexo_Test::ScriptedUi user;
            Window window;
            QDomDocument doc;
            // The types alternate and S-2 comes before S-1. This shows that rows are grouped by
            // table but keep their loading order within it, and are not sorted by part number.
            QVERIFY(doc.setContent(listXml({sensorXml(QStringLiteral("Spare"), {{QStringLiteral("Part_Number"), QStringLiteral("S-2")}, {QStringLiteral("Custom"), QStringLiteral("yes")}}),
                                            sensorXml(QStringLiteral("Gas"), custom(QStringLiteral("G-9"))),
                                            sensorXml(QStringLiteral("Spare"), {{QStringLiteral("Part_Number"), QStringLiteral("S-1")}, {QStringLiteral("Custom"), QStringLiteral("yes")}}),
                                            sensorXml(QStringLiteral("Gas"), special)})));
            // The line breaks and indentation of listXml give no nodes here, because QDomDocument
            // drops text made only of white space by default.
            for (QDomNode n = doc.documentElement().firstChild(); !n.isNull(); n = n.nextSibling())
                QVERIFY(window.loadCustomSensorNode(n));
            QCOMPARE(customRows(window), (QStringList{QStringLiteral("Gas:G-9:2"), QString::fromUtf8("Gas:Z<1> & \"q\":3 °C"),
                                                      QStringLiteral("Spare:S-2"), QStringLiteral("Spare:S-1")}));
            window.close();
            // Only messages about custom sensors are judged; close() may have other things to say.
            QCOMPARE(user.shown().filter(QStringLiteral("custom sensor")), QStringList());
        }

        const QByteArray file = SensorFixture::readBytes(SensorFixture::customSensorFile());
        // The declaration, the line breaks and the four-space indentation are compared literally,
        // so a change of the writer's layout shows up here.
        QVERIFY(file.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sensors_list>\n    <sensor type=\"Gas\">\n"
                                "        <component>\n            <properties>\n                <property "));
        // Every column in table order, database rows only when marked custom.
        QVERIFY(file.contains("<property name=\"Part_Number\" value=\"G-9\"/>\n                <property name=\"Custom\" value=\"yes\"/>\n"
                              "                <property name=\"Number_of_Wire\" value=\"2\"/>\n"
                              "                <property name=\"Sensitivity_(nA/ppm)\" value=\" \"/>"));
        // Two Gas and two Spare sensors were loaded, and the database's own CUSTOM-YES row makes
        // five.
        QCOMPARE(file.count("<sensor "), 5);
        QVERIFY(file.contains("value=\"CUSTOM-YES\""));
        QVERIFY(file.contains(QString::fromUtf8("value=\"3 °C\"").toUtf8()));

        Vexo_Test::ScriptedUi user;
        Window next;
        // CUSTOM-YES is now both in the file and in the database, and reading it back must not be
        // reported as a clash, unlike the "co-ax" entries in reading_data.
        QCOMPARE(user.shown(), QStringList());
        QCOMPARE(customRows(next), (QStringList{QStringLiteral("Gas:G-9:2"), QString::fromUtf8("Gas:Z<1> & \"q\":3 °C"),
                                                QStringLiteral("Spare:S-2"), QStringLiteral("Spare:S-1")}));
        const int row = next.rowOf(QStringLiteral("Gas"), QStringLiteral("Z<1> & \"q\""));
        QCOMPARE(next.sensorModels.value(QStringLiteral("Gas"))->record(row).value(QStringLiteral("Sensitivity_(nA/ppm)")).toString(),
                 QStringLiteral("1 to 2"));
        // The database row marked custom came back onto itself, not twice.
        QCOMPARE(next.partNumbers(QStringLiteral("Gas")).count(QStringLiteral("CUSTOM-YES")), 1);
        // The same bytes are written again.
        next.close();
        // Writing what was read must change nothing, otherwise the file would drift with each
        // start and close.
        QCOMPARE(SensorFixture::readBytes(SensorFixture::customSensorFile()), file);
    }

    void noCustomSensorsStillWritesTheList()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        // The database row marked custom is unmarked: no custom sensor is left.
        QSqlTableModel *gas = window.sensorModels.value(QStringLiteral("Gas"));
        // Column 1 is Custom, right after Part_Number in column 0.
        QVERIFY(gas->setData(gas->index(window.rowOf(QStringLiteral("Gas"), QStringLiteral("CUSTOM-YES")), 1), QStringLiteral("no")));
        // Saving with nothing to save still replaces the file, by a list with an empty root.
        // Otherwise sensors removed in this session would be back at the next start.
        window.saveCustomSensors();
        QCOMPARE(SensorFixture::readBytes(SensorFixture::customSensorFile()),
                 QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sensors_list/>\n"));
    }

    void reading_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("rows");
        const QByteArray good = sensorXml(QStringLiteral("Gas"), custom(QStringLiteral("MINE")));
        const QByteArray database = sensorXml(QStringLiteral("Gas"), custom(QStringLiteral("co-ax")));
        const QByteArray empty = "<sensor type=\"Gas\"/>";
        const QStringList mine{QStringLiteral("Gas:MINE:2")};

        QTest::newRow("wrong element name") << listXml({sensorXml(QStringLiteral("Gas"), custom(QStringLiteral("X")), QStringLiteral("sensr")), good})
                                            << QStringList{failedAt(1, "st")} << mine;
        QTest::newRow("element name in capitals") << listXml({sensorXml(QStringLiteral("Gas"), custom(QStringLiteral("MINE")), QStringLiteral("SENSOR"))})
                                                  << QStringList() << mine;
        QTest::newRow("unknown type") << listXml({good, sensorXml(QStringLiteral("Nitrogen"), custom(QStringLiteral("X")))})
                                      << QStringList{failedAt(2, "nd")} << mine;
        QTest::newRow("type in other case") << listXml({sensorXml(QStringLiteral("gAS"), custom(QStringLiteral("MINE")))})
                                            << QStringList() << mine;
        QTest::newRow("no type") << listXml({"<sensor><component><properties><property name=\"Part_Number\" value=\"X\"/>"
                                             "<property name=\"Custom\" value=\"yes\"/></properties></component></sensor>"})
                                 << QStringList{failedAt(1, "st")} << QStringList();
        QTest::newRow("no component") << listXml({"<sensor type=\"Gas\"><properties><property name=\"Part_Number\" value=\"X\"/>"
                                                  "<property name=\"Custom\" value=\"yes\"/></properties></sensor>", good})
                                      << QStringList{failedAt(1, "st")} << mine;
        QTest::newRow("no part number") << listXml({sensorXml(QStringLiteral("Gas"), {{QStringLiteral("Custom"), QStringLiteral("yes")}}), good})
                                        << QStringList{failedAt(1, "st")} << mine;
        QTest::newRow("database part number, 1st") << listXml({database, good}) << QStringList{failedAt(1, "st")} << mine;
        QTest::newRow("database part number, 3rd") << listXml({empty, empty, database}) << QStringList{failedAt(3, "rd")} << QStringList();
        QList<QByteArray> eleven;
        for (int i = 0; i < 10; ++i)
            eleven << empty;
        QTest::newRow("database part number, 11th") << listXml(eleven + QList<QByteArray>{database})
                                                    << QStringList{failedAt(11, "th")} << QStringList();
        QTest::newRow("database part number, 12th") << listXml(eleven + QList<QByteArray>{empty, database, good})
                                                    << QStringList{failedAt(12, "th")} << mine;
        const QList<QByteArray> twenty = eleven + eleven;
        QTest::newRow("database part number, 21st") << listXml(twenty + QList<QByteArray>{database})
                                                    << QStringList{failedAt(21, "st")} << QStringList();
        QTest::newRow("database part number, 22nd, 23rd and 113th")
            << listXml(twenty + QList<QByteArray>{empty, database, database} + QVector<QByteArray>(89, empty).toList()
                       + QList<QByteArray>{database, good})
            << QStringList{QStringLiteral("Warning|Failed to load 3 sensors in the sensor list: the 22nd, 23rd and 113th")
                           + keptAs()}
            << mine;
        QTest::newRow("Custom no adds nothing")
            << listXml({sensorXml(QStringLiteral("Gas"), {{QStringLiteral("Part_Number"), QStringLiteral("X")}, {QStringLiteral("Custom"), QStringLiteral("No")}})})
            << QStringList() << QStringList();
        QTest::newRow("no Custom adds nothing")
            << listXml({sensorXml(QStringLiteral("Gas"), {{QStringLiteral("Part_Number"), QStringLiteral("co-ax")}})})
            << QStringList() << QStringList();
        QTest::newRow("a later one replaces an earlier one")
            << listXml({sensorXml(QStringLiteral("Gas"), custom(QStringLiteral("MINE"), QStringLiteral("2"))),
                        sensorXml(QStringLiteral("Gas"), custom(QStringLiteral("mine"), QStringLiteral("3")))})
            << QStringList() << QStringList{QStringLiteral("Gas:mine:3")};
        QTest::newRow("a later property replaces an earlier one")
            << listXml({sensorXml(QStringLiteral("Gas"), custom(QStringLiteral("MINE"), QStringLiteral("2")) + custom(QStringLiteral("MINE"), QStringLiteral("4")))})
            << QStringList() << QStringList{QStringLiteral("Gas:MINE:4")};
        QTest::newRow("property element in capitals, unknown property")
            << listXml({"<sensor type=\"Gas\"><component><properties><PROPERTY name=\"Part_Number\" value=\"MINE\"/>"
                        "<Property value=\"yes\" name=\"Custom\"/><property name=\"Colour\" value=\"red\"/>"
                        "<property name=\"Number_of_Wire\" value=\"2\"/></properties></component></sensor>"})
            << QStringList() << mine;
        // What the program does not take over is kept aside and said.
        const QString noList = QStringLiteral("Warning|The custom sensor file %1 holds no sensor list: its root element "
                                              "is <%2>, not <sensors_list>. None of its sensors is loaded.")
                                   .arg(SensorFixture::customSensorFile());
        QTest::newRow("other root") << QByteArray("<sensor_list>") + good + "</sensor_list>"
                                    << QStringList{noList.arg(QStringLiteral("sensor_list")) + keptAs()} << QStringList();
        QTest::newRow("list wrapped in another element")
            << QByteArray("<mine><sensors_list>") + good + "</sensors_list></mine>" << QStringList{noList.arg(QStringLiteral("mine")) + keptAs()}
            << QStringList();
        QTest::newRow("root in other case") << QByteArray("<Sensors_List>") + good + "</Sensors_List>" << QStringList() << mine;
        // Remarks and processing instructions are not counted as sensors.
        QTest::newRow("comments") << listXml({"<!-- my cells -->", good, "<!-- a database cell: -->", database})
                                  << QStringList{failedAt(2, "nd")} << mine;
        QTest::newRow("processing instruction") << listXml({"<?editor keep?>", good}) << QStringList() << mine;
    }

    void reading()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, rows);
        // The file must be in place before the window exists, since its constructor reads it.
        QVERIFY(SensorFixture::writeCustomSensorFile(file));
        Vexo_Test::ScriptedUi user;
        Window window;
        QCOMPARE(user.shown(), shown);
        // Entries that could not be taken over are warnings; the Critical icon is kept for files
        // that cannot be parsed at all.
        for (const Vexo_Ui::Message &m : user.messages)
            QCOMPARE(m.icon, QMessageBox::Warning);
        QCOMPARE(customRows(window), rows);
        // A file of which something was not taken over is kept as it was,
        // since the file written at close holds only what was taken over.
        const QString copy = SensorFixture::customSensorFile() + QStringLiteral(".bak");
        // This checks both directions: a copy must exist if something was reported, and must not
        // exist after a load without messages.
        QCOMPARE(QFileInfo::exists(copy), !shown.isEmpty());
        if (!shown.isEmpty())
            QCOMPARE(SensorFixture::readBytes(copy), file);
    }

    void missingColumnsBecomeBlank()
    {
        // custom() supplies three of the six Gas columns, so the other three have to be filled in
        // by the loader.
        QVERIFY(SensorFixture::writeCustomSensorFile(listXml({sensorXml(QStringLiteral("Gas"), custom(QStringLiteral("MINE")))})));
        Vexo_Test::ScriptedUi user;
        Window window;
        const QSqlRecord record = window.findSensorRecord(QStringLiteral("Gas"), QStringLiteral("MINE"));
        // The filler is one space and not an empty string, the same value that roundTrip finds in
        // the file.
        QCOMPARE(record.value(QStringLiteral("Sensitivity_(nA/ppm)")).toString(), QStringLiteral(" "));
        QCOMPARE(record.value(QStringLiteral("Zero_Level_(nA)")).toString(), QStringLiteral(" "));
    }

    void typeAttributeIsRewritten()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        QCOMPARE(window.matchSensorType(QStringLiteral("Gas")), QStringLiteral("Gas"));
        // "dc" is the table's own spelling, so the returned name comes from the known types and
        // not from a fixed rule of capitals. An unknown type gives an empty string.
        QCOMPARE(window.matchSensorType(QStringLiteral("dc")), QStringLiteral("dc"));
        QCOMPARE(window.matchSensorType(QStringLiteral("rtd")), QStringLiteral("RTD"));
        QCOMPARE(window.matchSensorType(QStringLiteral("Nitrogen")), QString());

        QDomDocument doc;
        QVERIFY(doc.setContent(sensorXml(QStringLiteral("gas"), custom(QStringLiteral("MINE")))));
        // QDomElement is a handle to a shared node, so the new type set inside
        // loadCustomSensorNode is visible here without the element being returned.
        QDomElement sensor = doc.documentElement();
        QVERIFY(window.loadCustomSensorNode(sensor));
        QCOMPARE(sensor.attribute(QStringLiteral("type")), QStringLiteral("Gas"));

        // A database sensor gives no component; a custom one all its columns.
        QVERIFY(window.customSensorComponent(doc, window.findSensorRecord(QStringLiteral("Gas"), QStringLiteral("CO-AX"))).isNull());
        const QDomElement component = window.customSensorComponent(doc, window.findSensorRecord(QStringLiteral("Gas"), QStringLiteral("MINE")));
        QCOMPARE(component.tagName(), QStringLiteral("component"));
        const QDomNodeList properties = component.firstChildElement(QStringLiteral("properties")).elementsByTagName(QStringLiteral("property"));
        // The component is built from the table row and not from the XML that was loaded: three
        // properties went in, six come out, in column order from Part_Number to Zero_Level_(nA).
        QCOMPARE(properties.size(), 6);
        QCOMPARE(properties.at(0).toElement().attribute(QStringLiteral("name")), QStringLiteral("Part_Number"));
        QCOMPARE(properties.at(0).toElement().attribute(QStringLiteral("value")), QStringLiteral("MINE"));
        QCOMPARE(properties.at(5).toElement().attribute(QStringLiteral("name")), QStringLiteral("Zero_Level_(nA)"));
    }

    // Each of these files must be refused as a whole with one parse error. Some are well-formed
    // XML and are refused for their depth, size or entities.
    void hostileFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray valid = listXml({sensorXml(QStringLiteral("Gas"), custom(QStringLiteral("MINE")))});
        QTest::newRow("truncated") << valid.left(valid.size() / 2);
        // The length is explicit so that the closing zero byte of the literal belongs to the
        // content: 2 control bytes, 7 letters, \xff and the zero make 11.
        QTest::newRow("not XML") << QByteArray("\x01\x02garbage\xff", 11);
        QTest::newRow("two roots") << valid + "<sensors_list/>";

        // Opening and closing tags balance, so nothing but the nesting depth gives a reason to
        // refuse the file.
        QByteArray deep = "<?xml version=\"1.0\"?><sensors_list>";
        for (int i = 0; i < 10000; ++i)
            deep += "<sensor>";
        for (int i = 0; i < 10000; ++i)
            deep += "</sensor>";
        QTest::newRow("10000 levels deep") << deep + "</sensors_list>";

        QByteArray huge = "<?xml version=\"1.0\"?><sensors_list><sensor type=\"Gas\"><component><properties>"
                          "<property name=\"Part_Number\" value=\"";
        // This is 10,485,760 characters in one part number.
        huge += QByteArray(10 * 1024 * 1024, 'x');
        huge += "\"/><property name=\"Custom\" value=\"yes\"/></properties></component></sensor></sensors_list>";
        QTest::newRow("10 MB attribute") << huge;

        QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE sensors_list [\n<!ENTITY lol \"lol\">\n";
        laughs += "<!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n";
        // Each entity is ten times the one before: lol1 holds 10 copies of "lol", lol2 holds 100,
        // and lol9 would expand to 1,000,000,000 copies, or 3 GB, from a file of a few hundred
        // bytes.
        for (int i = 2; i <= 9; ++i) {
            laughs += QStringLiteral("<!ENTITY lol%1 \"").arg(i).toUtf8();
            for (int j = 0; j < 10; ++j)
                laughs += QStringLiteral("&lol%1;").arg(i - 1).toUtf8();
            laughs += "\">\n";
        }
        laughs += "]>\n<sensors_list><sensor type=\"Gas\"><component><properties>"
                  "<property name=\"Part_Number\" value=\"&lol9;\"/><property name=\"Custom\" value=\"yes\"/>"
                  "</properties></component></sensor></sensors_list>\n";
        QTest::newRow("billion laughs") << laughs;

        // The document is well-formed, but its entity names a local file. It must end in the same
        // error, with no row and nothing taken from that file.
        QTest::newRow("external entity") << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE sensors_list [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                                                       "<sensors_list><sensor type=\"Gas\">&e;</sensor></sensors_list>");
        QTest::newRow("undeclared entity") << QByteArray("<sensors_list><sensor type=\"&e;\"/></sensors_list>");
    }

    void hostileFiles()
    {
        QFETCH(QByteArray, file);
        const QString path = SensorFixture::customSensorFile();
        QVERIFY(SensorFixture::writeCustomSensorFile(file));
        Vexo_Test::ScriptedUi user;
        {
            Window window;
            QCOMPARE(user.messages.size(), 1);
            QCOMPARE(user.messages.first().icon, QMessageBox::Critical);
            QCOMPARE(user.messages.first().title, QStringLiteral("Error"));
            const QRegularExpression text(QStringLiteral("^Load custom sensor file %1 failed at row \\d+ column \\d+ : \\S.*\n"
                                                         "It was kept as %1.bak.$")
                                              .arg(QRegularExpression::escape(path)));
            QVERIFY2(text.match(user.messages.first().text).hasMatch(), qPrintable(user.messages.first().text));
            QCOMPARE(customRows(window), QStringList());
            QCOMPARE(window.partNumbers(QStringLiteral("Gas")).size(), 4);

            // This run's sensors are written at close; the unreadable file
            // is kept beside it.
            QDomDocument doc;
            QVERIFY(doc.setContent(sensorXml(QStringLiteral("Gas"), custom(QStringLiteral("NEW")))));
            QVERIFY(window.loadCustomSensorNode(doc.documentElement()));
            window.close();
        }
        QCOMPARE(SensorFixture::readBytes(path + QStringLiteral(".bak")), file);
        QVERIFY(SensorFixture::readBytes(path).contains("value=\"NEW\""));

        user.clear();
        Window next;
        QCOMPARE(user.shown(), QStringList());
        QCOMPARE(customRows(next), QStringList{QStringLiteral("Gas:NEW:2")});
    }

    // The same broken content is offered twice, then a different one. A copy equal to an existing
    // one is not made again, so two copies result from three loads.
    void keptCopiesDoNotReplaceEachOther()
    {
        const QString path = SensorFixture::customSensorFile();
        Vexo_Test::ScriptedUi user;
        // An unclosed root is enough to make the file unreadable. Creating and destroying the
        // window suffices for the copy; close() is not called.
        QVERIFY(SensorFixture::writeCustomSensorFile("<sensors_list>"));
        { Window window; }
        QVERIFY(SensorFixture::writeCustomSensorFile("<sensors_list>"));
        { Window window; }
        QVERIFY(SensorFixture::writeCustomSensorFile("<sensors_list><"));
        { Window window; }
        // The repeated file makes no new copy but is reported again all the same.
        QCOMPARE(user.messages.size(), 3);
        QCOMPARE(SensorFixture::readBytes(path + QStringLiteral(".bak")), QByteArray("<sensors_list>"));
        QCOMPARE(SensorFixture::readBytes(path + QStringLiteral(".bak.1")), QByteArray("<sensors_list><"));
        QVERIFY(!QFileInfo::exists(path + QStringLiteral(".bak.2")));
    }

    void fileThatCannotBeKeptIsNotReplaced()
    {
        const QString path = SensorFixture::customSensorFile();
        QVERIFY(SensorFixture::writeCustomSensorFile("<sensors_list>"));
        // This takes up the names .bak and .bak.1 to .bak.99, 100 in all. Each file holds its own
        // number, so none of them equals the unreadable file and could pass for a copy of it.
        for (int n = 0; n < 100; ++n) {
            QFile other(n == 0 ? path + QStringLiteral(".bak") : path + QStringLiteral(".bak.%1").arg(n));
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write(QByteArray::number(n));
        }
        Vexo_Test::ScriptedUi user;
        {
            Window window;
            QCOMPARE(user.messages.size(), 1);
            QCOMPARE(user.messages.first().title, QStringLiteral("Error"));
            window.close();
        }
        // With no name left for a copy, close() must leave the file alone, since writing would
        // destroy the only copy of its content.
        QCOMPARE(SensorFixture::readBytes(path), QByteArray("<sensors_list>"));
        QVERIFY(!QFileInfo::exists(path + QStringLiteral(".bak.100")));
    }

    void valuesThatXmlCannotCarry()
    {
        {
            Vexo_Test::ScriptedUi user;
            Window window;
            QDomDocument doc;
            QVERIFY(doc.setContent(sensorXml(QStringLiteral("Gas"), custom(QStringLiteral("MINE")))));
            // Index 2 is Number_of_Wire, the last property that custom() gives.
            QDomElement wires = doc.documentElement().elementsByTagName(QStringLiteral("property")).at(2).toElement();
            // The value is set on the parsed node because a parser would refuse \x01 in the text.
            // The literal is split after it, as the "b" would otherwise be read as a further hex
            // digit.
            wires.setAttribute(QStringLiteral("value"), QStringLiteral("a\x01" "b\nc\td"));
            QVERIFY(window.loadCustomSensorNode(doc.documentElement()));
            window.saveCustomSensors();
        }
        Vexo_Test::ScriptedUi user;
        Window next;
        QCOMPARE(user.shown(), QStringList());
        // The control character comes back as the replacement character U+FFFD. Line break and tab
        // must be written as character references, because XML turns raw ones in an attribute into
        // spaces.
        QCOMPARE(next.findSensorRecord(QStringLiteral("Gas"), QStringLiteral("MINE")).value(QStringLiteral("Number_of_Wire")).toString(),
                 QStringLiteral("a\uFFFDb\nc\td"));
    }

    // Entries kept as they were read whose names XML cannot carry (the
    // reader lets U+0001 of a UTF-7 file into a name): the file is kept
    // beside itself, said once, and what is written reads again.
    void namesThatXmlCannotCarry()
    {
        const QByteArray file = "<?xml version=\"1.0\" encoding=\"UTF-7\"?>\n<sensors_list>"
                                "<sensor type=\"Gas\" a+AAE-b=\"1\" keep=\"yes\"/>" + sensorXml(QStringLiteral("Gas"), custom(QStringLiteral("MINE"))) + "</sensors_list>";
        QVERIFY(SensorFixture::writeCustomSensorFile(file));
        {
            Vexo_Test::ScriptedUi user;
            Window window;
            QCOMPARE(user.shown(), QStringList{QStringLiteral("Warning|Some of its entries have names that cannot be "
                                                              "written to an XML file again; they are left out when the "
                                                              "file is written.")
                                               + keptAs()});
            window.saveCustomSensors();
        }
        QCOMPARE(SensorFixture::readBytes(SensorFixture::customSensorFile() + QStringLiteral(".bak")), file);
        const QByteArray written = SensorFixture::readBytes(SensorFixture::customSensorFile());
        QDomDocument doc;
        QVERIFY2(Vexo_Xml::parse(written, doc), written.constData());
        QVERIFY(written.contains("keep=\"yes\""));
        Vexo_Test::ScriptedUi user;
        Window next;
        QCOMPARE(user.shown(), QStringList());
        QCOMPARE(customRows(next), QStringList{QStringLiteral("Gas:MINE:2")});
    }

    void unreadableFileIsNotReplaced()
    {
        if (isRoot())
            QSKIP("file permissions do not apply to the super-user");
        const QString path = SensorFixture::customSensorFile();
        const QByteArray content = listXml({sensorXml(QStringLiteral("Gas"), custom(QStringLiteral("MINE")))});
        QVERIFY(SensorFixture::writeCustomSensorFile(content));
        // The file can still be written but not read, so a save would be able to replace content
        // the program never saw.
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        Vexo_Test::ScriptedUi user;
        {
            Window window;
            // The failed read is silent and leaves no custom rows; the protection shows only in
            // the unchanged file after close().
            QCOMPARE(user.shown(), QStringList());
            QCOMPARE(customRows(window), QStringList());
            window.close();
        }
        // Reading is allowed again so that the test itself can compare the content.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(SensorFixture::readBytes(path), content);
    }

    void folderNotCreatable()
    {
        // A plain file under the folder's name makes creating the folder fail for the super-user
        // too, so this test needs no skip.
        QFile blocker(QDir::homePath() + QStringLiteral("/.Quorlin"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("not a folder");
        blocker.close();
        Vexo_Test::ScriptedUi user;
        Window window;
        // Messages from construction are dropped, so the single one expected below covers the
        // three saves that follow.
        user.clear();
        window.saveCustomSensors();
        window.saveSettings();
        window.saveCustomSensors();
        // Told once, with the system's reason; nothing is written elsewhere.
        QCOMPARE(user.shown(), QStringList(QStringLiteral("Warning|The folder %1 cannot be created: Not a directory\n"
                                                          "The settings, the custom sensors and the log of this session "
                                                          "are not kept.").arg(blocker.fileName())));
        QCOMPARE(SensorFixture::readBytes(blocker.fileName()), QByteArray("not a folder"));
    }

    void fileNotWritable()
    {
        const QString path = SensorFixture::customSensorFile();
        // A directory in the place of the file cannot be opened for writing, whatever the user's
        // rights. mkpath() also creates the parent folder.
        QVERIFY(QDir().mkpath(path));
        Vexo_Test::ScriptedUi user;
        Window window;
        QCOMPARE(user.shown(), QStringList());
        window.saveCustomSensors();
        QCOMPARE(user.shown(), QStringList{QStringLiteral("Failed to save custom sensor|Can not open file for write : ") + path
                                           + QStringLiteral("\nFilename refers to a directory")});
        QCOMPARE(user.messages.first().icon, QMessageBox::Warning);
    }

    // Closing on a full disk keeps the old file byte for byte, says why the
    // sensors were not saved, and the next start still has them.
    void closingOnAFullDiskKeepsTheOldFile()
    {
        Vexo_Test::FullFolder full(QDir::homePath() + QStringLiteral("/.Quorlin"));
        QVERIFY2(full.isValid(), qPrintable(full.error()));
        const QByteArray old = listXml({sensorXml(QStringLiteral("Gas"), custom(QStringLiteral("MINE")))});
        // The old file is stored while there is still room, so the window loads MINE from it.
        QVERIFY2(full.put(QStringLiteral(".Custom_Sensor_ZR2200.xml"), old), qPrintable(full.error()));
        Vexo_Test::ScriptedUi user;
        {
            Window window;
            QCOMPARE(customRows(window), QStringList(QStringLiteral("Gas:MINE:2")));
            QDomDocument doc;
            QVERIFY(doc.setContent(sensorXml(QStringLiteral("Gas"), custom(QStringLiteral("NEW")))));
            QVERIFY(window.loadCustomSensorNode(doc.documentElement()));
            // The disk is filled after loading and after NEW was added, so the save in close() is
            // what runs into the lack of space.
            QVERIFY2(full.fill(), qPrintable(full.error()));
            window.close();
            full.release();
        }
        QCOMPARE(user.shown().filter(QStringLiteral("custom sensor")),
                 QStringList(QStringLiteral("Failed to save custom sensor|Can not open file for write : ")
                             + SensorFixture::customSensorFile() + QLatin1Char('\n') + full.reason()));
        QCOMPARE(SensorFixture::readBytes(SensorFixture::customSensorFile()), old);
        // The names start with a dot, so hidden files must be listed. The check shows that no
        // half-written temporary file stays beside the old one.
        const QStringList left = QDir(full.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left.filter(QStringLiteral("Custom")), QStringList(QStringLiteral(".Custom_Sensor_ZR2200.xml")));

        user.clear();
        Window next;
        // NEW is lost with the failed save, but MINE is still there.
        QCOMPARE(customRows(next), QStringList(QStringLiteral("Gas:MINE:2")));
    }

    // A sensor made, changed or removed is in the file at once, not only
    // after a close that a logout or a crash never gets to.
    void everyChangeIsWrittenAtOnce()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        // The dialog works on the selected type, so Gas has to be chosen before it is run.
        QVERIFY(window.clickType(QStringLiteral("Gas")));
        user.dialogHandler = dialogUser({{QStringLiteral("Part_Number"), QStringLiteral("NEW-1")}});
        window.runCustomSensorDialog(0);
        // The file is read while the window is still open, so neither close() nor an explicit save
        // can have written it.
        QVERIFY(SensorFixture::readBytes(SensorFixture::customSensorFile()).contains("value=\"NEW-1\""));

        user.dialogHandler = dialogUser({{QStringLiteral("Part_Number"), QStringLiteral("NEW-1")},
                                         {QStringLiteral("Number_of_Wire"), QStringLiteral("3")}});
        // With 2 the current row is changed in place, whereas 0 above and 1 below each add a row.
        window.runCustomSensorDialog(2); // the new row is the current one
        QCOMPARE(window.findSensorRecord(QStringLiteral("Gas"), QStringLiteral("NEW-1")).value(QStringLiteral("Number_of_Wire")).toString(),
                 QStringLiteral("3"));
        // The three properties are matched as one piece, so the 3 wires are proved to belong to
        // NEW-1 and not to another sensor.
        QVERIFY(SensorFixture::readBytes(SensorFixture::customSensorFile())
                    .contains("<property name=\"Part_Number\" value=\"NEW-1\"/>\n                "
                              "<property name=\"Custom\" value=\"yes\"/>\n                "
                              "<property name=\"Number_of_Wire\" value=\"3\"/>"));

        user.dialogHandler = dialogUser({{QStringLiteral("Part_Number"), QStringLiteral("NEW-2")}});
        window.runCustomSensorDialog(1);
        QVERIFY(SensorFixture::readBytes(SensorFixture::customSensorFile()).contains("value=\"NEW-2\""));

        // NEW-2 was added last, so NEW-1 has to be selected before removeSensor() is called.
        window.clickSensor(window.rowOf(QStringLiteral("Gas"), QStringLiteral("NEW-1")));
        window.removeSensor();
        const QByteArray file = SensorFixture::readBytes(SensorFixture::customSensorFile());
        QVERIFY(!file.contains("value=\"NEW-1\""));
        QVERIFY(file.contains("value=\"NEW-2\""));
        QCOMPARE(user.shown(), QStringList());
    }

    // Entries the program does not take over (no Custom mark, marked as not
    // custom, without content, of a type or form it does not know) are
    // written back as they were, beside this session's sensors.
    void entriesNotTakenOverAreKept()
    {
        const QList<QByteArray> foreign{
            sensorXml(QStringLiteral("Gas"), {{QStringLiteral("Part_Number"), QStringLiteral("NO-MARK")},
                                              {QStringLiteral("Vendor"), QStringLiteral("R&amp;D")}}),
            sensorXml(QStringLiteral("gas"), {{QStringLiteral("Part_Number"), QStringLiteral("MARKED-NO")},
                                              {QStringLiteral("Custom"), QStringLiteral("no")}}),
            "<sensor type=\"Gas\"/>",
            sensorXml(QStringLiteral("Nitrogen"), custom(QStringLiteral("N2-1"))),
            "<sensr type=\"Gas\" extra=\"1\"><component><!-- inner --><properties><property name=\"Part_Number\" value=\"X\"/>"
            "</properties></component>text</sensr>",
        };
        const QByteArray mine = sensorXml(QStringLiteral("Gas"), custom(QStringLiteral("MINE")));
        QVERIFY(SensorFixture::writeCustomSensorFile(listXml(QList<QByteArray>{foreign.at(0), mine, "<!-- remark -->"} + foreign.mid(1))));
        QStringList expected;
        for (const QByteArray &entry : foreign) {
            QDomDocument doc;
            QVERIFY2(doc.setContent(entry), entry.constData());
            expected << described(doc.documentElement());
        }

        Vexo_Test::ScriptedUi user;
        {
            Window window;
            QCOMPARE(user.shown(),
                     QStringList{QStringLiteral("Warning|Failed to load 2 sensors in the sensor list: the 5th and 6th") + keptAs()});
            QCOMPARE(customRows(window), QStringList{QStringLiteral("Gas:MINE:2")});
            QDomDocument doc;
            QVERIFY(doc.setContent(sensorXml(QStringLiteral("Spare"), {{QStringLiteral("Part_Number"), QStringLiteral("S-1")}, {QStringLiteral("Custom"), QStringLiteral("yes")}})));
            QVERIFY(window.loadCustomSensorNode(doc.documentElement()));
            window.saveCustomSensors();
        }
        // The custom rows (the database's own marked one first), then the rest.
        const QStringList entries = writtenEntries();
        QCOMPARE(entries.size(), 3 + foreign.size());
        QVERIFY(entries.at(0).contains(QLatin1String("value=CUSTOM-YES")));
        QVERIFY(entries.at(1).contains(QLatin1String("value=MINE")));
        QVERIFY(entries.at(2).contains(QLatin1String("value=S-1")));
        QCOMPARE(entries.mid(3), expected);

        // The next session reads the same and writes the same bytes again.
        const QByteArray written = SensorFixture::readBytes(SensorFixture::customSensorFile());
        user.clear();
        Window next;
        QCOMPARE(user.shown(),
                 QStringList{QStringLiteral("Warning|Failed to load 2 sensors in the sensor list: the 7th and 8th") + keptAs(".bak.1")});
        QCOMPARE(customRows(next), (QStringList{QStringLiteral("Gas:MINE:2"), QStringLiteral("Spare:S-1")}));
        next.saveCustomSensors();
        QCOMPARE(SensorFixture::readBytes(SensorFixture::customSensorFile()), written);
    }

    void rebuildKeepsTheCustomSensorsOfThePreviousDevice()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        QDomDocument doc;
        QVERIFY(doc.setContent(sensorXml(QStringLiteral("Gas"), custom(QStringLiteral("MINE")))));
        QVERIFY(window.loadCustomSensorNode(doc.documentElement()));
        QVERIFY(window.clickType(QStringLiteral("Gas")));

        window.deviceName = QStringLiteral("ZR2202");
        // Rebuilding first writes the sensors of the device before, into that device's file,
        // although deviceName has already changed. Otherwise MINE, which was never saved here,
        // would be lost with the old tables.
        window.setupSensorModels();
        QVERIFY(SensorFixture::readBytes(SensorFixture::customSensorFile()).contains("value=\"MINE\""));
        // Nothing has been stored for the new device, so it starts without custom rows.
        QCOMPARE(customRows(window), QStringList());
        // The view must not keep pointing at a model of the old tables, and the Gas selection made
        // above is gone.
        QCOMPARE(window.ui.tableView_sensor->model(), nullptr);
        QCOMPARE(window.buttons(), QStringLiteral("-----"));
        QCOMPARE(window.partNumbers(QStringLiteral("Gas")).size(), 4);

        window.close();
        // Closing writes the file of ZR2202 and must not overwrite the earlier one with the new
        // device's empty set.
        QVERIFY(SensorFixture::readBytes(SensorFixture::customSensorFile()).contains("value=\"MINE\""));
        QVERIFY(QFileInfo::exists(QDir::homePath() + QStringLiteral("/.Quorlin/.Custom_Sensor_ZR2202.xml")));
        QCOMPARE(user.shown().filter(QStringLiteral("custom")), QStringList());
    }
};

// The test class is declared in a .cpp, so the code moc generates for Q_OBJECT has to be included
// at the end, after the class is complete.
QTEST_MAIN(TestCustomSensorStore)
#include "tst_customsensorstore.moc"
