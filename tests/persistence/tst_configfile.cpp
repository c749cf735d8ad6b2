#include <QtTest>

#include <QDomDocument>
#include <QFile>

#include "fullfolder.h"
#include "openedwindow.h"
#include "persistencefixture.h"
#include "testsupport.h"

namespace {

// The generic window, with what the tests look at made reachable and the
// device's external-settings hook recorded.
class Window : public Vexo_Test::Opened<Quorlin>
{
public:
    // Called while saving. The element is created from the document passed in but not attached
    // here; the caller puts it into the tree, where the round trip finds it as the root's first
    // child.
    QDomElement getExternalSettingsElement(QDomDocument &doc) override
    {
        QDomElement element = doc.createElement(QStringLiteral("external_settings"));
        element.setAttribute(QStringLiteral("marker"), externalMarker);
        return element;
    }
    void loadExternalSettings(QDomElement element) override
    {
        loadedExternal.append(element.attribute(QStringLiteral("marker"), QStringLiteral("<none>")));
        // The flag is sampled inside the hook because it is down again once loading has returned,
        // so a check made afterwards could not show that it had been up.
        loadingDuringExternal = configurationLoading;
    }

    // Goes into the next save. A test changes it after saving, so that finding the old text on
    // load proves it came from the file and not from the window.
    QString externalMarker = QStringLiteral("saved");
    // One entry for each call, so comparing the whole list also checks how often the hook ran.
    QStringList loadedExternal;
    bool loadingDuringExternal = false;

    // Returns a copy filled through the register map's out parameter. A snapshot taken before a
    // step therefore stays as it was and can be compared with one taken after it.
    QMap<EbWord, int> registerValues() const
    {
        QMap<EbWord, int> values;
        getRegisterMap()->getRegisterValues(values);
        return values;
    }
};

// Creates or overwrites the file and returns its absolute path, or a null string if it cannot be
// opened. The QFile closes when the function returns, so the content is on disk before the caller
// uses the path.
QString writeText(const QString &name, const QByteArray &content)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(content);
    return QFileInfo(name).absoluteFilePath();
}

// Writes the file and loads it through File > Load Configuration, the user
// picking it in the file dialog; the file's path.
QString loadThroughDialog(Window &window, Vexo_Test::ScriptedUi &user, const QString &name, const QByteArray &content)
{
    const QString file = writeText(name, content);
    // Queued first, because loadConfigXml asks for the file during the call and takes its answer
    // from this queue.
    user.fileNames.enqueue(file);
    window.loadConfigXml();
    return file;
}

// Wraps a body in the XML declaration and the root element. Both arguments are inserted as they
// are, without escaping or checking, which lets tests leave out an attribute or put malformed
// content into an otherwise complete file.
QByteArray config(const QByteArray &rootAttributes, const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Quorlin_config " + rootAttributes + ">\n" + body
           + "\n</Quorlin_config>\n";
}

// Both attributes have to be present for a file to be accepted. The device name must match the
// window's device, apart from case, while the version may be another text: saved files carry "N/A"
// and load as well.
const QByteArray ValidRoot = "version=\"2.0.3.0\" device_name=\"ZR2200\"";

} // namespace

class TestConfigFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The builder returns an empty string on success. If this check fails, Qt Test skips the
        // test functions, which would have no device data to work on.
        const QString error = Vexo_Test::buildDatabase(QStringLiteral("db_zr2200.sqlite"), PersistenceFixture::databaseSql());
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // Saves a known state, checks the dialog, the file name and the XML in detail, then moves the
    // window away from that state and loads the file to see everything return.
    void roundTripRestoresRegistersSensorAndExternalSettings()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        QVERIFY(window.getRegisterMap()->registerWidget(QStringLiteral("GAIN"), 0, false));
        // Activating the sensor applies its rule, GAIN 5 and BIAS 3. It has to come before the
        // values below, or the rule would write over them.
        QVERIFY(window.activateSensor(QStringLiteral("Gas"), QStringLiteral("CO-1")));
        // Everything else set by hand, keeping the rule's GAIN and BIAS.
        QMap<EbWord, int> values;
        values.insert(0x10, 0x00);
        // GAIN 5 in bits 2 to 4 and RLOAD 2 in bits 0 to 1 give 0x14 | 0x02 = 0x16.
        values.insert(0x11, (5 << 2) | 2);
        // REFSRC 1, ZERO 2 and BIAS 3 give 0x80 | 0x20 | 0x03 = 0xa3.
        values.insert(0x12, 0x80 | (2 << 4) | 3);
        window.getRegisterMap()->setRegisterValues(values);
        const QMap<EbWord, int> saved = window.registerValues();
        // Makes sure the value was really taken before the file is judged by it.
        QCOMPARE(saved.value(0x11), (5 << 2) | 2);

        // Saving does not create folders, so the target folder must exist beforehand. The queued
        // name has no ending, and the file is looked for below as setup.xml.
        QDir().mkpath(QStringLiteral("configs"));
        user.fileNames.enqueue(QDir::current().absoluteFilePath(QStringLiteral("configs/setup")));
        window.saveConfigXml();
        QCOMPARE(user.fileRequests.size(), 1);
        QVERIFY(user.fileRequests.first().save);
        QCOMPARE(user.fileRequests.first().caption, QStringLiteral("Save Configuration As"));
        QCOMPARE(user.fileRequests.first().filter, QStringLiteral("XML Files(*.xml)"));
        // The home folder, with a name after the device, the sensor type and the time.
        const QFileInfo suggested(user.fileRequests.first().directory);
        QCOMPARE(suggested.absolutePath(), QDir::homePath());
        QVERIFY2(QRegularExpression(QStringLiteral("^ZR2200_Gas_\\d{4}-\\d\\d-\\d\\d_\\d{4}\\.xml$")).match(suggested.fileName()).hasMatch(),
                 qPrintable(suggested.fileName()));
        QVERIFY2(user.messages.size() == 1, qPrintable(user.shown().join(QLatin1Char('\n')))); // the board box
        const QString file = QDir::current().absoluteFilePath(QStringLiteral("configs/setup.xml"));
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(window.lastDirectory.absolutePath(), QDir::current().absoluteFilePath(QStringLiteral("configs")));

        // The file's frame.
        const QString text = Vexo_Test::readFile(file);
        QVERIFY(text.startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Quorlin_config")));
        QVERIFY(text.contains(QLatin1String("\n    <external_settings")));
        QDomDocument doc;
        QVERIFY(doc.setContent(text));
        const QDomElement root = doc.documentElement();
        QCOMPARE(root.tagName(), QStringLiteral("Quorlin_config"));
        // The version written here is no number, so loading must not insist on one; the second
        // half of this test reads this very file back.
        QCOMPARE(root.attribute(QStringLiteral("version")), QStringLiteral("N/A"));
        QCOMPARE(root.attribute(QStringLiteral("device_name")), QStringLiteral("ZR2200"));
        QStringList order;
        for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            order << e.tagName();
        // The order is part of the check: children are collected as they stand in the file, so a
        // swapped or additional element fails as well as a missing one.
        QCOMPARE(order, QStringList({"external_settings", "sensors_list", "registers_list"}));
        const QDomElement sensor = root.firstChildElement(QStringLiteral("sensors_list")).firstChildElement();
        QCOMPARE(sensor.tagName(), QStringLiteral("sensor"));
        QCOMPARE(sensor.attribute(QStringLiteral("type")), QStringLiteral("Gas"));
        QCOMPARE(sensor.attribute(QStringLiteral("part_number")), QStringLiteral("CO-1"));
        QVERIFY(!sensor.hasChildNodes()); // a database sensor carries no definition
        QStringList registers;
        for (QDomElement r = root.firstChildElement(QStringLiteral("registers_list")).firstChildElement(); !r.isNull();
             r = r.nextSiblingElement())
            registers << r.attribute(QStringLiteral("address")) + QLatin1Char('=') + r.attribute(QStringLiteral("value"));
        // Register 0x01 is read-only but still written, with its reset value 1. 0x10 is 0x00
        // because LOCK was cleared by hand from its reset value 1, so the file holds the current
        // state and not the defaults.
        QCOMPARE(registers, QStringList({"0x01=0x01", "0x10=0x00", "0x11=0x16", "0x12=0xa3"}));

        // Change everything, then load.
        window.activateSensor(QStringLiteral("Oxygen"), QStringLiteral("O2-A"));
        // Each writable register gets a value different from the saved one, so that none of them
        // can match after loading by chance.
        QMap<EbWord, int> other;
        other.insert(0x10, 1);
        other.insert(0x11, 0x1f);
        other.insert(0x12, 0x7f);
        window.getRegisterMap()->setRegisterValues(other);
        // Without this check the comparison after loading could pass even if loading did nothing.
        QVERIFY(window.registerValues() != saved);
        window.externalMarker = QStringLiteral("changed");
        // Drops the dialog request and the message left by the save, so the counts below belong to
        // the load alone.
        user.clear();

        user.fileNames.enqueue(file);
        // Moved elsewhere on purpose: the check at the end then shows that loading itself sets the
        // directory to the file's folder.
        window.lastDirectory = QDir::home();
        window.loadConfigXml();
        QCOMPARE(user.fileRequests.size(), 1);
        QVERIFY(!user.fileRequests.first().save);
        QCOMPARE(user.fileRequests.first().caption, QStringLiteral("Open Configuration File:"));
        QCOMPARE(user.fileRequests.first().filter, QStringLiteral("XML Files(*.xml)"));
        QCOMPARE(window.activeSensorType(), QStringLiteral("Gas"));
        QCOMPARE(window.activePartNumber(), QStringLiteral("CO-1"));
        // Covers the read-only register too, since the snapshot holds the whole map.
        QCOMPARE(window.registerValues(), saved);
        QCOMPARE(window.loadedExternal, QStringList({"saved"}));
        // The flag was up while the hook ran and must be down afterwards.
        QVERIFY(window.loadingDuringExternal);
        QVERIFY(!window.configurationLoading);
        QCOMPARE(window.lastDirectory.absolutePath(), QDir::current().absoluteFilePath(QStringLiteral("configs")));
    }

    // The file was saved after the rule had been applied; what the user
    // changed since is in the file and must come back.
    void fileRegistersWinOverTheRule()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        // The file says GAIN 1 and BIAS 0; the rule of Gas says 5 and 3.
        loadThroughDialog(window, user, QStringLiteral("rule.xml"),
                          config(ValidRoot, "<external_settings/>"
                                            "<sensors_list><sensor type=\"Gas\" part_number=\"co-1\"/></sensors_list>"
                                            "<registers_list><register address=\"0x11\" value=\"0x06\"/>"
                                            "<register address=\"0x12\" value=\"0x20\"/></registers_list>"));
        // The file writes the part number as "co-1" while the database has "CO-1", so part numbers
        // are matched without regard to case.
        QCOMPARE(window.activeSensorType(), QStringLiteral("Gas"));
        // 0x06 is binary 00110: bits 2 to 4 give GAIN 1 and bits 0 to 1 give RLOAD 2. In 0x20 bits
        // 4 to 5 give ZERO 2 and the low four bits BIAS 0. If the rule were applied after the
        // registers, GAIN and BIAS would read 5 and 3.
        QCOMPARE(window.fieldValue(QStringLiteral("GAIN")), 1);
        QCOMPARE(window.fieldValue(QStringLiteral("BIAS")), 0);
        QCOMPARE(window.fieldValue(QStringLiteral("RLOAD")), 2);
        QCOMPARE(window.fieldValue(QStringLiteral("ZERO")), 2);
    }

    // Without registers in the file the rule's values stand.
    void ruleFieldsWithoutRegistersInTheFile()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        loadThroughDialog(window, user, QStringLiteral("norules.xml"),
                          config(ValidRoot, "<sensors_list><sensor type=\"Gas\" part_number=\"CO-1\"/></sensors_list>"));
        // These numbers can only come from the Gas row of the rule table, as both registers reset
        // to 0 and the file names neither of them.
        QCOMPARE(window.fieldValue(QStringLiteral("GAIN")), 5);
        QCOMPARE(window.fieldValue(QStringLiteral("BIAS")), 3);
    }

    // Mixes accepted, rejected and ignored spellings in one list, to show that a bad entry does
    // not stop the ones after it.
    void registerValueForms()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        const QMap<EbWord, int> before = window.registerValues();
        // 1F without prefix is 31; a value that is not hexadecimal is skipped;
        // a later entry for the same address wins; unknown addresses and
        // read-only registers are left alone.
        loadThroughDialog(window, user, QStringLiteral("forms.xml"),
                          config(ValidRoot, "<registers_list>"
                                            "<register address=\"11\" value=\"1F\"/>"
                                            "<register address=\"0x12\" value=\"zz\"/>"
                                            "<register address=\"0x10\" value=\"0x01\"/>"
                                            "<register address=\"0X10\" value=\"0\"/>"
                                            "<register address=\"0x01\" value=\"0x00\"/>"
                                            "<register address=\"0x7f\" value=\"0x11\"/>"
                                            "<register value=\"0x11\"/>"
                                            "<note address=\"0x12\"/>"
                                            "</registers_list>"));
        // The value that is not a number and the unknown address are named;
        // the read-only register, which every saved file holds, is not.
        QCOMPARE(user.messages.size(), 1);
        // The first line is the heading, so it is cut off before comparing. The entry without an
        // address and the element that is not a register add no line either.
        QCOMPARE(user.messages.first().text.split(QLatin1Char('\n')).mid(1),
                 QStringList({"register 0x12: zz", "register 0x7f: 0x11"}));
        const QMap<EbWord, int> after = window.registerValues();
        QCOMPARE(after.value(0x11), 31);
        QCOMPARE(after.value(0x12), before.value(0x12));
        // The file sets 0x10 to 1 and then, with a capital X in the address, to 0. The zero shows
        // that both spellings reach the same register and that the later one counts.
        QCOMPARE(after.value(0x10), 0);
        // The file asks for 0x00 here, but the read-only register keeps its reset value 1.
        QCOMPARE(after.value(0x01), before.value(0x01));
        QVERIFY(!after.contains(0x7f));
        // Written with two lower-case digits at least.
        QDir().mkpath(QStringLiteral("out"));
        user.fileNames.enqueue(QDir::current().absoluteFilePath(QStringLiteral("out/forms")));
        window.saveConfigXml();
        const QString text = Vexo_Test::readFile(QStringLiteral("out/forms.xml"));
        // The value came in as "1F" and goes out as "0x1f": the file's spelling is not kept, only
        // the number.
        QVERIFY2(text.contains(QLatin1String("value=\"0x1f\"")), qPrintable(text));
        QVERIFY(text.contains(QLatin1String("address=\"0x01\"")));
    }

    // Each row gives one entry that cannot be applied and the line that must name it in the
    // message.
    void unusableRegisterValuesKeepTheCurrentOnes_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("named");
        QTest::newRow("address not in the map") << "0x7f" << "0x11" << "register 0x7f: 0x11";
        // Cut to 32 bits this address would be 0x11, a real register. It would then receive 0x05
        // instead of the 0x0b that the usable entry gives it.
        QTest::newRow("address beyond 32 bits") << "0x100000011" << "0x05" << "register 0x100000011: 0x05";
        QTest::newRow("address not hexadecimal") << "0x1g" << "0x05" << "register 0x1g: 0x05";
        QTest::newRow("value wider than the register") << "0x11" << "0x1ff" << "register 0x11: 0x1ff";
        // The largest value that fits is 0xff. Keeping just the low eight bits of 0x100 would
        // write 0x00 over the 0x13 the register holds.
        QTest::newRow("value one above the register") << "0x12" << "0x100" << "register 0x12: 0x100";
        // Cut to 64 bits this would be 0xa5, a value that fits, so an unchecked overflow would
        // show up as a changed register.
        QTest::newRow("value beyond 64 bits") << "0x12" << "0x1000000000000000a5" << "register 0x12: 0x1000000000000000a5";
        QTest::newRow("negative value") << "0x10" << "-1" << "register 0x10: -1";
        // An empty value is shown as a pair of quotes, so that the line does not end in nothing
        // after the colon.
        QTest::newRow("value empty") << "0x11" << "" << "register 0x11: \"\"";
        // A value that would break the message's lines is shown on one line.
        QTest::newRow("value over lines") << "0x11" << "1\nregister 0x12: 0x00" << "register 0x11: 1\uFFFDregister 0x12: 0x00";
    }
    // Registers with usable values in the file take them; a register whose
    // entry cannot be applied keeps its value, and the entry is named.
    void unusableRegisterValuesKeepTheCurrentOnes()
    {
        QFETCH(QString, address);
        QFETCH(QString, value);
        QFETCH(QString, named);
        Vexo_Test::ScriptedUi user;
        Window window;
        // These differ from the usable values below in each register, so keeping a value and
        // taking the one from the file cannot be confused.
        const QMap<EbWord, int> current{{0x10, 0x01}, {0x11, 0x06}, {0x12, 0x13}};
        window.getRegisterMap()->setRegisterValues(current);
        const QMap<EbWord, int> before = window.registerValues();
        const QMap<EbWord, int> usable{{0x10, 0x00}, {0x11, 0x0b}, {0x12, 0xa5}};
        // Starts from the values held now, read-only register included, and is updated only for
        // the entries that go into the file as usable.
        QMap<EbWord, int> expected = before;
        // Built as a DOM and not with config(), because the DOM escapes attribute values when it
        // is written out and one row has a line break in its value.
        QDomDocument doc;
        QDomElement root = doc.createElement(QStringLiteral("Quorlin_config"));
        root.setAttribute(QStringLiteral("version"), QStringLiteral("2.0.3.0"));
        root.setAttribute(QStringLiteral("device_name"), QStringLiteral("ZR2200"));
        doc.appendChild(root);
        QDomElement list = doc.createElement(QStringLiteral("registers_list"));
        root.appendChild(list);
        bool knownAddress = false;
        // A failed conversion returns 0, so the flag and not the number tells whether the row's
        // address could be read. "0x1g" and the address beyond 32 bits both clear it.
        const EbWord unusableAddress = address.toUInt(&knownAddress, 16);
        for (auto it = usable.cbegin(); it != usable.cend(); ++it) {
            // The register under test gets no usable entry, otherwise that entry would change it
            // and "keeps its value" could not be checked. For 0x7f nothing is left out, as it is
            // not among the usable ones.
            if (knownAddress && it.key() == unusableAddress)
                continue;
            QDomElement reg = doc.createElement(QStringLiteral("register"));
            // Two digits with a leading zero, as in saved files: 11 becomes 0x0b.
            reg.setAttribute(QStringLiteral("address"), QStringLiteral("0x%1").arg(it.key(), 2, 16, QLatin1Char('0')));
            reg.setAttribute(QStringLiteral("value"), QStringLiteral("0x%1").arg(it.value(), 2, 16, QLatin1Char('0')));
            list.appendChild(reg);
            expected.insert(it.key(), it.value());
        }
        QDomElement reg = doc.createElement(QStringLiteral("register"));
        reg.setAttribute(QStringLiteral("address"), address);
        reg.setAttribute(QStringLiteral("value"), value);
        // Added last, after the usable entries, so the list ends with the entry that fails.
        list.appendChild(reg);
        const QString file = loadThroughDialog(window, user, QStringLiteral("unusable.xml"), doc.toByteArray());

        QCOMPARE(window.registerValues(), expected);
        QCOMPARE(user.messages.size(), 1);
        QCOMPARE(user.messages.first().title, QStringLiteral("Warning"));
        QCOMPARE(user.messages.first().icon, QMessageBox::Warning);
        const QStringList lines = user.messages.first().text.split(QLatin1Char('\n'));
        QVERIFY2(lines.first().contains(file), qPrintable(lines.first()));
        // Exactly one line may follow the heading. This also fails if a line break in a value gets
        // through and splits its line in two.
        QCOMPARE(lines.mid(1), QStringList(named));
    }

    // A file full of unusable entries gets a message of a readable length.
    void manyUnusableValuesAreCounted()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        QByteArray registers;
        // Addresses run from 0x100 to 0x2f3, which all lie outside the register map, so each of
        // the 500 entries is unusable.
        for (int i = 0; i < 500; ++i)
            registers += QStringLiteral("<register address=\"0x%1\" value=\"0x00\"/>").arg(0x100 + i, 0, 16).toLatin1();
        loadThroughDialog(window, user, QStringLiteral("many.xml"),
                          config(ValidRoot, "<registers_list>" + registers + "</registers_list>"));
        QCOMPARE(user.messages.size(), 1);
        const QStringList lines = user.messages.first().text.split(QLatin1Char('\n'));
        QCOMPARE(lines.at(1), QStringLiteral("register 0x100: 0x00"));
        QVERIFY2(lines.size() < 20, qPrintable(lines.join(QLatin1Char('\n'))));
        // Two lines are not entries, the heading and this last one. With 12 lines, for example, 10
        // entries are named and the line must read "and 490 more". The exact limit is left open;
        // the sum has to be right.
        QCOMPARE(lines.last(), QStringLiteral("and %1 more").arg(500 - (lines.size() - 2)));
    }

    // The root has the version text that saved files carry and the device name in lower case, and
    // the load must pass without a message.
    void lowerCaseDeviceNameIsAccepted()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        loadThroughDialog(window, user, QStringLiteral("lower.xml"),
                          config("version=\"N/A\" device_name=\"zr2200\"",
                                 "<registers_list><register address=\"0x11\" value=\"0x03\"/></registers_list>"));
        QVERIFY(user.messages.isEmpty());
        QCOMPARE(window.fieldValue(QStringLiteral("RLOAD")), 3);
        QCOMPARE(window.loadedExternal, QStringList({"<none>"})); // absent element: a null element
    }

    // Uses two windows: one without a sensor writes the file, the other, with a sensor active,
    // loads it. An empty list means "no statement" and not "no sensor".
    void emptySensorsListKeepsTheActiveSensor()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        QVERIFY(window.activateSensor(QStringLiteral("Oxygen"), QStringLiteral("O2-A")));
        // Saved before any sensor was chosen: an empty sensors_list.
        Window fresh;
        QDir().mkpath(QStringLiteral("empty"));
        user.fileNames.enqueue(QDir::current().absoluteFilePath(QStringLiteral("empty/none.xml")));
        fresh.saveConfigXml();
        const QString text = Vexo_Test::readFile(QStringLiteral("empty/none.xml"));
        QVERIFY2(text.contains(QLatin1String("<sensors_list/>")), qPrintable(text));
        // Removes what the save left behind, so that the check for no messages speaks of the load.
        user.clear();
        user.fileNames.enqueue(QDir::current().absoluteFilePath(QStringLiteral("empty/none.xml")));
        window.loadConfigXml();
        QVERIFY(user.messages.isEmpty());
        QCOMPARE(window.activeSensorType(), QStringLiteral("Oxygen"));
        QCOMPARE(window.activePartNumber(), QStringLiteral("O2-A"));
    }

    // A file whose sensor cannot be activated says so, and its registers
    // do not set the chip up for another sensor: the active one, or none.
    void sensorThatCannotBeActivatedKeepsTheRegisters_data()
    {
        QTest::addColumn<QByteArray>("sensor");
        QTest::addColumn<QString>("active"); // "type part" before the load, empty for none
        QTest::addColumn<QString>("named");  // part number and type as the message names them
        const QByteArray unknownPart = "<sensor type=\"Gas\" part_number=\"NO-SUCH-CELL\"/>";
        // A type spelled in another case does not find the database sensor.
        const QByteArray otherCase = "<sensor type=\"GAS\" part_number=\"CO-1\"/>";
        // A custom sensor definition for a type that does not exist.
        const QByteArray unusable = "<sensor type=\"Nope\" part_number=\"X\"><component><properties>"
                                    "<property name=\"Part_Number\" value=\"X\"/><property name=\"Custom\" value=\"yes\"/>"
                                    "</properties></component></sensor>";
        QTest::newRow("unknown part number, another sensor active") << unknownPart << "Oxygen O2-A" << "NO-SUCH-CELL (type Gas)";
        QTest::newRow("unknown part number, none active") << unknownPart << "" << "NO-SUCH-CELL (type Gas)";
        QTest::newRow("type in another case") << otherCase << "" << "CO-1 (type GAS)";
        QTest::newRow("unusable custom sensor") << unusable << "Oxygen O2-A" << "X (type Nope)";
    }

    void sensorThatCannotBeActivatedKeepsTheRegisters()
    {
        QFETCH(QByteArray, sensor);
        QFETCH(QString, active);
        QFETCH(QString, named);
        Vexo_Test::ScriptedUi user;
        Window window;
        if (!active.isEmpty())
            QVERIFY(window.activateSensor(active.section(QLatin1Char(' '), 0, 0), active.section(QLatin1Char(' '), 1)));
        user.clear();
        const QMap<EbWord, int> before = window.registerValues();
        QVERIFY(!before.isEmpty());
        const QString file = loadThroughDialog(
            window, user, QStringLiteral("badsensor.xml"),
            config(ValidRoot, "<registers_list><register address=\"0x11\" value=\"0x01\"/><register address=\"0x10\""
                              " value=\"0x1f\"/></registers_list><sensors_list>" + sensor + "</sensors_list>"));
        QCOMPARE(user.shown(),
                 QStringList{QStringLiteral("Warning|Failed to load sensor\nThe sensor %1 of %2 cannot be activated here, "
                                            "so the registers of the file were not applied: they would set the chip up "
                                            "for another sensor. %3")
                                 .arg(named, file,
                                      active.isEmpty() ? QStringLiteral("No sensor is active.")
                                                       : QStringLiteral("The sensor %1 stays active.").arg(active))});
        QCOMPARE(window.registerValues(), before);
        QCOMPARE(QStringLiteral("%1 %2").arg(window.activeSensorType(), window.activePartNumber()).trimmed(), active);
    }

    // Follows a custom sensor from the file in the home folder into a configuration, and from
    // there into a window that has never seen it.
    void customSensorTravelsWithTheFile()
    {
        Vexo_Test::ScriptedUi user;
        const QString custom = QDir::homePath() + QStringLiteral("/.Quorlin/.Custom_Sensor_ZR2200.xml");
        QDir::home().mkpath(QStringLiteral(".Quorlin"));
        // Must be written before the first window is built, since that window is expected to know
        // the part from the start.
        writeText(custom, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sensors_list><sensor type=\"Gas\"><component><properties>"
                          "<property name=\"Part_Number\" value=\"MY-7\"/><property name=\"Custom\" value=\"yes\"/>"
                          "<property name=\"Sensitivity_(nA/ppm)\" value=\"12\"/></properties></component></sensor></sensors_list>\n");
        QString file;
        {
            Window window;
            QVERIFY(!window.findSensorRecord(QStringLiteral("Gas"), QStringLiteral("MY-7")).isEmpty());
            QVERIFY(window.activateSensor(QStringLiteral("Gas"), QStringLiteral("MY-7")));
            file = QDir::current().absoluteFilePath(QStringLiteral("custom.xml"));
            user.fileNames.enqueue(file);
            window.saveConfigXml();
            // Removed before the second window is built. Otherwise that one would find the sensor
            // in the home folder and the test would not show that the configuration carries it.
            QFile::remove(custom);
        }
        const QString text = Vexo_Test::readFile(file);
        // A database sensor is saved with type and part number alone; a custom one needs its
        // definition in the file, because the reader may not have it.
        QVERIFY2(text.contains(QLatin1String("<component>")), qPrintable(text));

        Window other; // a machine without that custom sensor
        QVERIFY(other.findSensorRecord(QStringLiteral("Gas"), QStringLiteral("MY-7")).isEmpty());
        user.clear();
        user.fileNames.enqueue(file);
        other.loadConfigXml();
        QCOMPARE(other.activeSensorType(), QStringLiteral("Gas"));
        QCOMPARE(other.activePartNumber(), QStringLiteral("MY-7"));
        QVERIFY(!other.findSensorRecord(QStringLiteral("Gas"), QStringLiteral("MY-7")).isEmpty());
        // Taken over like one made here: in the custom sensor file at once.
        QVERIFY(Vexo_Test::readFile(custom).contains(QLatin1String("value=\"MY-7\"")));
        // Loading has created the file again. It is deleted so that windows of later tests do not
        // start with this sensor.
        QFile::remove(custom);
    }

    // An existing .xml ending is recognised in capitals and kept as typed. With another ending
    // .xml is added and nothing replaced, so c.txt becomes c.txt.xml.
    void nameEndings_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("none") << "a" << "a.xml";
        QTest::newRow("capitals") << "B.XML" << "B.XML";
        QTest::newRow("other") << "c.txt" << "c.txt.xml";
    }
    void nameEndings()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        Vexo_Test::ScriptedUi user;
        Window window;
        // The row's name goes into the folder name, giving each row a folder of its own. The
        // listing below can then demand exactly one file.
        QDir dir(QDir::current().absoluteFilePath(QStringLiteral("endings_") + QLatin1String(QTest::currentDataTag())));
        dir.mkpath(QStringLiteral("."));
        user.fileNames.enqueue(dir.absoluteFilePath(typed));
        window.saveConfigXml();
        QCOMPARE(dir.entryList(QDir::Files), QStringList(written));
    }

    // Nothing is queued, so both dialogs come back without a file name. The two recorded requests
    // prove that they were really asked and the calls did not simply return early.
    void cancelledDialogsDoNothing()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        const QDir before = window.lastDirectory;
        window.saveConfigXml();
        window.loadConfigXml();
        QCOMPARE(user.fileRequests.size(), 2);
        QVERIFY(user.messages.isEmpty());
        QCOMPARE(window.lastDirectory, before);
        QVERIFY(window.loadedExternal.isEmpty());
    }

    void unwritableFileIsReported()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        // The parent folders do not exist, so opening for writing fails. The message is expected
        // to carry the system's reason on its second line.
        const QString name = QDir::current().absoluteFilePath(QStringLiteral("missing/folder/x.xml"));
        user.fileNames.enqueue(name);
        window.saveConfigXml();
        QCOMPARE(user.shown(), QStringList(QStringLiteral("Error|File %1 can not be opened for write\n"
                                                          "No such file or directory").arg(name)));
        QCOMPARE(user.messages.first().icon, QMessageBox::Critical);
    }

    // On a full disk the old configuration stays byte for byte and the box
    // names the reason; it is not listed as a recent configuration.
    void fullDiskKeepsTheOldFile()
    {
        Vexo_Test::FullFolder full(QStringLiteral("full"));
        QVERIFY2(full.isValid(), qPrintable(full.error()));
        // A complete configuration, put in place while there is still room, so there is something
        // to lose when the save fails.
        const QByteArray old = config(ValidRoot, "<registers_list/>");
        QVERIFY2(full.put(QStringLiteral("setup.xml"), old), qPrintable(full.error()));
        Vexo_Test::ScriptedUi user;
        Window window;
        const QString name = full.filePath(QStringLiteral("setup.xml"));
        user.fileNames.enqueue(name);
        // Filled last, right before the save, and released right after it, so the shortage affects
        // the save and not the set-up or the checks.
        QVERIFY2(full.fill(), qPrintable(full.error()));
        window.saveConfigXml();
        full.release();
        QCOMPARE(user.shown(), QStringList(QStringLiteral("Error|File %1 can not be opened for write\n").arg(name) + full.reason()));
        QCOMPARE(user.messages.first().icon, QMessageBox::Critical);
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
        // Hidden files are listed as well, so that a temporary file left behind by the failed save
        // would be noticed.
        QCOMPARE(QDir(full.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList(QStringLiteral("setup.xml")));
        QVERIFY(window.ui.menu_recentConfigurations->actions().isEmpty());
    }

    void missingFileIsReported()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        const QString name = QDir::current().absoluteFilePath(QStringLiteral("nowhere.xml"));
        user.fileNames.enqueue(name);
        window.loadConfigXml();
        QCOMPARE(user.shown(),
                 QStringList(QStringLiteral("Error|Could not load the configuration file : %1, Please check the permission").arg(name)));
        // The hook was not called, so loading stopped before it touched any settings.
        QVERIFY(window.loadedExternal.isEmpty());
    }

    // Two groups of rows: content that must fail as a parse error, and well-formed XML that is not
    // a configuration for this device. The %1 in the expected text is filled in by the test, which
    // knows the path.
    void hostileFilesLeaveTheWindowAsItWas_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("textStart");

        const QString parse = QStringLiteral("Load configuration file %1 failed at row ");
        const QString invalid = QStringLiteral("File %1 is not a valid configuration file for device ZR2200");
        // Would set register 0x11 to 0x1f if it were applied, which makes a partly applied file
        // visible in the register comparison.
        const QByteArray full = config(ValidRoot, "<registers_list><register address=\"0x11\" value=\"0x1f\"/></registers_list>");

        QTest::newRow("empty") << QByteArray() << "Error" << parse;
        QTest::newRow("not xml") << QByteArray("address,value\n0x11,0x1f\n") << "Error" << parse;
        // The closing root tag with its line breaks takes 19 bytes, so cutting 25 also removes the
        // end of the list's closing tag. The register entry itself is still complete.
        QTest::newRow("truncated") << full.left(full.size() - 25) << "Error" << parse;
        QTest::newRow("two roots") << QByteArray(full + "<Quorlin_config/>") << "Error" << parse;
        // Entity a has 16 characters and each of b to j repeats the one before it ten times. Fully
        // expanded, j would be 16 times 10 to the power of 9 characters, so the file has to be
        // refused without expanding it.
        QByteArray entities = "<?xml version=\"1.0\"?>\n<!DOCTYPE Quorlin_config [\n<!ENTITY a \"aaaaaaaaaaaaaaaa\">\n";
        for (int i = 1; i < 10; ++i)
            entities += QStringLiteral("<!ENTITY %1 \"&%2;&%2;&%2;&%2;&%2;&%2;&%2;&%2;&%2;&%2;\">\n")
                            .arg(QChar('a' + i))
                            .arg(QChar('a' + i - 1))
                            .toLatin1();
        entities += "]>\n<Quorlin_config version=\"&j;\" device_name=\"ZR2200\"/>\n";
        QTest::newRow("entity definitions") << entities << "Error" << parse;
        // The entity points to a file on the local disk. Loading must end in the parse error and
        // not place that file's text in the document.
        QByteArray external = "<?xml version=\"1.0\"?>\n<!DOCTYPE Quorlin_config [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>\n"
                              "<Quorlin_config version=\"1\" device_name=\"ZR2200\">&e;</Quorlin_config>\n";
        QTest::newRow("external entity") << external << "Error" << parse;
        QTest::newRow("undeclared entity") << config(ValidRoot, "&nothing;") << "Error" << parse;
        QByteArray deep = "<Quorlin_config version=\"1\" device_name=\"ZR2200\">";
        // Opens 200000 elements inside one another and closes none. The load must still come back
        // with an ordinary error message.
        for (int i = 0; i < 200000; ++i)
            deep += "<a>";
        QTest::newRow("deeply nested") << deep << "Error" << parse;
        QByteArray large = config(ValidRoot, "<registers_list>");
        // Takes off the closing root tag that config() added, so that entries can be appended
        // inside the list; both closing tags are put back after the loop.
        large.chop(QByteArray("\n</Quorlin_config>\n").size());
        while (large.size() < 5 * 1024 * 1024)
            large += "<register address=\"0x11\" value=\"0x1f\"/><!-- padding padding padding padding padding -->\n";
        large += "</registers_list></Quorlin_config>\n";
        // This document is well-formed and more than 5 MiB long, so the error expected here comes
        // from its size and not from its syntax.
        QTest::newRow("very large") << large << "Error" << parse;
        QTest::newRow("wrong root") << QByteArray("<config version=\"1\" device_name=\"ZR2200\"/>") << "Invalid file" << invalid;
        QTest::newRow("no version") << config("device_name=\"ZR2200\"", "") << "Invalid file" << invalid;
        QTest::newRow("no device") << config("version=\"1\"", "") << "Invalid file" << invalid;
        // One digit off the right device: similar names are not enough, the whole name must match.
        QTest::newRow("other device") << config("version=\"1\" device_name=\"ZR2202\"", "") << "Invalid file" << invalid;
    }
    void hostileFilesLeaveTheWindowAsItWas()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, title);
        QFETCH(QString, textStart);
        Vexo_Test::ScriptedUi user;
        Window window;
        // Gives the window a sensor and rule values of its own, so there is a state that a bad
        // file could disturb.
        QVERIFY(window.activateSensor(QStringLiteral("Oxygen"), QStringLiteral("O2-A")));
        user.clear();
        const QMap<EbWord, int> before = window.registerValues();
        const QString file = writeText(QStringLiteral("hostile.xml"), content);
        QVERIFY(!file.isEmpty());
        user.fileNames.enqueue(file);
        window.loadConfigXml();
        QCOMPARE(user.messages.size(), 1);
        QCOMPARE(user.messages.first().title, title);
        // Only the start is compared, because the row, column and reason that follow differ
        // between the kinds of broken content.
        QVERIFY2(user.messages.first().text.startsWith(textStart.arg(file)), qPrintable(user.messages.first().text));
        // Content that cannot be parsed is shown as critical, a readable file of the wrong kind as
        // a warning.
        QCOMPARE(user.messages.first().icon, title == QLatin1String("Error") ? QMessageBox::Critical : QMessageBox::Warning);
        QCOMPARE(window.registerValues(), before);
        QCOMPARE(window.activeSensorType(), QStringLiteral("Oxygen"));
        QVERIFY(window.loadedExternal.isEmpty());
        // The flag must also come down when loading ends early, or the window would go on behaving
        // as if a load were under way.
        QVERIFY(!window.configurationLoading);
    }

    void parseErrorNamesThePlace_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain name") << QStringLiteral("place.xml");
        // Placeholders in the file name stay as they are.
        QTest::newRow("name with placeholders") << QStringLiteral("place%2 %3%4.xml");
    }

    // The declaration is row 1 and the root row 2, so the closing tag that does not match its
    // opening tag stands in row 3.
    void parseErrorNamesThePlace()
    {
        QFETCH(QString, name);
        Vexo_Test::ScriptedUi user;
        Window window;
        const QString file = loadThroughDialog(window, user, name, "<?xml version=\"1.0\"?>\n<Quorlin_config>\n  <a></b>\n");
        QCOMPARE(user.messages.size(), 1);
        const QString text = user.messages.first().text;
        // Joined with + and not with arg(), since a name such as "place%2 %3%4.xml" contains text
        // that a further arg() would replace.
        QVERIFY2(text.startsWith(QStringLiteral("Load configuration file ") + file + QStringLiteral(" failed at row 3 column ")),
                 qPrintable(text));
        // The separator shows that a reason follows the position; its wording is the parser's and
        // is not compared.
        QVERIFY(text.contains(QLatin1String(" : ")));
    }
};

// Provides main(), with the application object that widgets need before a window can be built. The
// moc output is included after it because the class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_MAIN(TestConfigFile)
#include "tst_configfile.moc"
