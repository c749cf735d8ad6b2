// Configurations and register reads on the shipped device data and the
// simulated board: what a file or the chip brings comes back exactly, on the
// panel, in the register map and on the chip.

#include <QtTest>
#include <QToolButton>
#include <memory>

#include "../board/boardtest.h"
#include "devicefixture.h"
#include "testsupport.h"

using DeviceFixture::Probe;

namespace {

const QList<EbWord> ChipRegisters = {0x01, 0x10, 0x11, 0x12};

struct Panel {
    QString supply;
    double vref;
    double cext;
    double rext;
    QString temperature;
};

} // namespace

class tst_ZR2200Config : public Vexo_Test::BoardSuite
{
    Q_OBJECT

private:
    std::unique_ptr<Probe> window;

    Vexo_CustomInputSpinBox *cext() { return window->panel<Vexo_CustomInputSpinBox>("doubleSpinBox_cext"); }
    void setPanel(const Panel &panel)
    {
        window->supply()->setCurrentIndex(window->supply()->findText(panel.supply));
        window->vref()->setValue(panel.vref);
        cext()->setValue(panel.cext);
        window->rext()->setValue(panel.rext);
        window->temperature()->setCurrentIndex(window->temperature()->findText(panel.temperature));
    }
    QStringList panelTexts()
    {
        return {window->supply()->currentText(), QString::number(window->vref()->value()),
                QString::number(cext()->value()), QString::number(window->rext()->value()),
                window->temperature()->currentText()};
    }
    static QStringList texts(const Panel &panel)
    {
        return {panel.supply, QString::number(panel.vref), QString::number(panel.cext), QString::number(panel.rext),
                panel.temperature};
    }
    QMap<EbWord, int> mapValues()
    {
        QMap<EbWord, int> values;
        window->getRegisterMap()->getRegisterValues(values);
        values.remove(0x00); // the status register is the chip's own
        return values;
    }
    QMap<EbWord, int> chipValues()
    {
        QMap<EbWord, int> values;
        for (EbWord address : ChipRegisters)
            values.insert(address, sim.chipRegister(int(address)));
        return values;
    }
    void writeAll() { window->ui.action_writeAllRegisters->trigger(); }
    // Writes a ZR2200 configuration file whose root holds content and loads
    // it through the menu.
    void loadConfiguration(const QString &file, const QString &content)
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Quorlin_config version=\"2.0.3.0\" "
                                 "device_name=\"ZR2200\">%1</Quorlin_config>\n")
                      .arg(content)
                      .toUtf8());
        out.close();
        scripted->fileNames.enqueue(file);
        triggerLoad();
    }
    // File > Load Configuration; what was changed since the last save is
    // given up when the window asks (that question is not one of the boxes
    // the tests look at).
    void triggerLoad()
    {
        const bool asked = window->hasUnsavedChanges();
        const int before = scripted->messages.size();
        if (asked)
            scripted->answers.enqueue(QMessageBox::Discard);
        window->ui.action_loadConfig->trigger();
        if (asked) {
            QVERIFY(scripted->messages.size() > before);
            QCOMPARE(scripted->messages.at(before).title, QStringLiteral("Load Configuration"));
            scripted->messages.removeAt(before);
        }
    }
    void select(const char *type, const char *part)
    {
        QVERIFY(window->activateSensor(QLatin1String(type), QLatin1String(part)));
    }

private slots:
    void init()
    {
        sim.reset();
        for (const char *name : {"SAMPLE_RATE", "DUT_NAME"})
            sim.setOption(name, QString());
        scripted = std::make_unique<Vexo_Test::ScriptedUi>();
        window = std::make_unique<Probe>();
        QVERIFY(bringUp(*window));
    }
    void cleanup()
    {
        window.reset();
        scripted.reset();
    }

    void savedStateComesBack_data();
    void savedStateComesBack();
    void modeThreeArrivingKeepsWhatCame_data();
    void modeThreeArrivingKeepsWhatCame();
    void unusableExternalValuesKeepTheCurrentOnes_data();
    void unusableExternalValuesKeepTheCurrentOnes();
    void calibrationComesBack();
    void sameStateGivesTheSameBytes();
    void registerValuesUpToTheirMaximum();
    void otherDevicesFileNamesItsDevice();
    void pendingWritesAreShown();
};

void tst_ZR2200Config::savedStateComesBack_data()
{
    QTest::addColumn<bool>("lockedBefore");
    QTest::newRow("loaded unlocked") << false;
    QTest::newRow("loaded locked") << true;
}

// Saved with supply 5.0 V, VRef 4.5 V, a carbon monoxide cell, fields set by
// hand and LOCK set; loaded after the panel, the sensor, the registers and
// the chip have all been changed.
void tst_ZR2200Config::savedStateComesBack()
{
    QFETCH(bool, lockedBefore);
    const Panel saved{QStringLiteral("5.0 V"), 4.5, 220.0, 12.34, QStringLiteral("85 \u00B0C")};
    setPanel(saved);
    QCOMPARE(panelTexts(), texts(saved));
    select("CO", "BGW-C500");
    // By hand after the sensor's configuration: external feedback resistor,
    // largest load, 50 % zero level, a negative bias and the shorting FET.
    const QList<QPair<const char *, int>> byHand = {{"TIA_GAIN", 0}, {"RLOAD", 3}, {"INT_Z", 1},
                                                   {"BIAS", 5}, {"BIAS_SIGN", 1}, {"FET_SHORT", 1}};
    for (const auto &field : byHand)
        window->field(field.first)->setValue(field.second);
    writeAll();
    window->field("LOCK")->setValue(1);
    writeAll();
    const QMap<EbWord, int> savedRegisters = mapValues();
    QCOMPARE(savedRegisters.value(0x01), 1);
    QCOMPARE(savedRegisters.value(0x10), 0x03);
    QCOMPARE(savedRegisters.value(0x11), 0x80 | (1 << 5) | (1 << 4) | 5);
    QCOMPARE(savedRegisters.value(0x12), 0x83);
    QCOMPARE(chipValues(), savedRegisters);
    const QString file = QDir::current().absoluteFilePath(QStringLiteral("saved.xml"));
    scripted->fileNames.enqueue(file);
    window->ui.action_saveConfig->trigger();
    QVERIFY(QFileInfo::exists(file));

    // Everything else: another panel, an oxygen cell, operation mode 0, and
    // the chip locked or unlocked with those values.
    window->field("LOCK")->setValue(0);
    writeAll();
    setPanel({QStringLiteral("3.3 V"), 2.0, 0.0, 1.0, QStringLiteral("25 \u00B0C")});
    select("Oxygen", "OLC-G25");
    window->field("OP_MODE")->setValue(0);
    writeAll();
    if (lockedBefore) {
        window->field("LOCK")->setValue(1);
        writeAll();
    }
    QCOMPARE(sim.chipRegister(0x01), lockedBefore ? 1 : 0);
    QVERIFY(mapValues().value(0x10) != savedRegisters.value(0x10));
    QVERIFY(chipValues().value(0x11) != savedRegisters.value(0x11));
    QVERIFY(panelTexts() != texts(saved));
    scripted->clear();

    scripted->fileNames.enqueue(file);
    triggerLoad();
    QCOMPARE(panelTexts(), texts(saved));
    QCOMPARE(window->activeSensorType(), QStringLiteral("CO"));
    QCOMPARE(window->activePartNumber(), QStringLiteral("BGW-C500"));
    QCOMPARE(mapValues(), savedRegisters);
    // The loaded sensor's board message only; no other sensor was activated.
    QCOMPARE(scripted->shown(),
             QStringList{QStringLiteral("Board configuration may be required ...|Please OPEN 2-wire jumper pins on the "
                                        "Evaluation Board\nto properly configure it for CO  type sensor!\n")});
    QVERIFY(!window->field("TIA_GAIN")->isWritable()); // locked again
    QCOMPARE(window->displayItems().size(), 4);

    writeAll();
    QCOMPARE(chipValues(), savedRegisters);
    QCOMPARE(mapValues(), savedRegisters);
    QCOMPARE(panelTexts(), texts(saved));
}

void tst_ZR2200Config::modeThreeArrivingKeepsWhatCame_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::newRow("Read All") << false;
    QTest::newRow("configuration without sensor") << true;
}

// The oxygen cell is active and the chip in mode 0; registers that bring
// mode 3 along with other values arrive from the chip or from a file.
void tst_ZR2200Config::modeThreeArrivingKeepsWhatCame()
{
    QFETCH(bool, fromFile);
    select("Oxygen", "OLC-G25");
    window->field("OP_MODE")->setValue(0);
    writeAll();
    QCOMPARE(window->displayItems().size(), 2);
    scripted->clear();

    // Gain 35K with the 100 ohm load; internal reference, 50 % zero level,
    // 10 % bias; shorting FET on in mode 3.
    const QMap<EbWord, int> arriving = {{0x01, 0x00}, {0x10, (5 << 2) | 3}, {0x11, (1 << 5) | 6}, {0x12, 0x83}};
    if (fromFile) {
        QString registers;
        for (auto it = arriving.cbegin(); it != arriving.cend(); ++it)
            registers += QStringLiteral("<register address=\"0x%1\" value=\"0x%2\"/>").arg(it.key(), 2, 16, QLatin1Char('0')).arg(it.value(), 2, 16, QLatin1Char('0'));
        loadConfiguration(QDir::current().absoluteFilePath(QStringLiteral("mode3.xml")),
                          QStringLiteral("<sensors_list/><registers_list>%1</registers_list>").arg(registers));
    } else {
        for (auto it = arriving.cbegin(); it != arriving.cend(); ++it)
            sim.setChipRegister(int(it.key()), it.value());
        window->ui.action_readAllRegisters->trigger();
    }

    QCOMPARE(mapValues(), arriving);
    QCOMPARE(window->fieldValue("FET_SHORT"), 1);
    QCOMPARE(scripted->shown(), QStringList()); // no board message of a sensor activated again
    QCOMPARE(window->activeSensorType(), QStringLiteral("Oxygen"));
    // Mode 3 offers the active sensor's quantities again.
    QCOMPARE(window->displayItems().mid(2), (QStringList{QStringLiteral("Oxygen (%)"), QStringLiteral("Current (uA)")}));
    if (!fromFile) {
        // The map holds what the chip holds: a changed-only write has nothing to move.
        sim.clearRecord();
        window->getRegisterMap()->writeAll(true);
        QCOMPARE(sim.record(QStringLiteral("EbBoardWriteI2CDEVICE")), QStringList());
    }
}

void tst_ZR2200Config::unusableExternalValuesKeepTheCurrentOnes_data()
{
    // Attributes that replace the usable ones of the file, and how the
    // message names them.
    QTest::addColumn<QStringList>("unusable");
    QTest::addColumn<QStringList>("named");
    const auto row = [](const char *tag, const QStringList &unusable, const QStringList &named) {
        QTest::newRow(tag) << unusable << named;
    };
    row("supply not offered", {"supply=99"}, {"supply: 99"});
    row("supply empty", {"supply="}, {"supply: \"\""});
    row("temperature not offered", {"ic_temp=1e9"}, {"ic_temp: 1e9"});
    row("reference infinite", {"vref_ext=inf"}, {"vref_ext: inf"});
    row("reference not a number", {"vref_ext=nan"}, {"vref_ext: nan"});
    row("reference beyond a double", {"vref_ext=1e400"}, {"vref_ext: 1e400"});
    row("reference negative", {"vref_ext=-2.5"}, {"vref_ext: -2.5"});
    // The file's supply of 4.1 V is applied first and limits the reference.
    row("reference above the supply", {"vref_ext=4.5"}, {"vref_ext: 4.5"});
    row("resistor not a number", {"r_ext=nan"}, {"r_ext: nan"});
    row("resistor below its range", {"r_ext=220"}, {"r_ext: 220"});
    row("resistor above its range", {"r_ext=1M"}, {"r_ext: 1M"});
    row("capacitor negative", {"c_ext=-5p"}, {"c_ext: -5p"});
    row("capacitor overflowing its unit", {"c_ext=1e300G"}, {"c_ext: 1e300G"});
    row("capacitor in words", {"c_ext=lots"}, {"c_ext: lots"});
    row("four at once", {"supply=99", "ic_temp=1e9", "vref_ext=inf", "r_ext=nan"},
        {"supply: 99", "ic_temp: 1e9", "vref_ext: inf", "r_ext: nan"});
}

// The panel holds 3.3 V, 2.5 V, 220 pF, 12.34 kOhm and 85 degrees; the file
// says 4.1 V, 3 V, 470 pF, 47 kOhm and -40 degrees, except where a row puts
// values in that the panel cannot take: those settings keep what they had,
// the others are applied, and one message names what was not applied.
void tst_ZR2200Config::unusableExternalValuesKeepTheCurrentOnes()
{
    QFETCH(QStringList, unusable);
    QFETCH(QStringList, named);
    window->field("OP_MODE")->setValue(0); // converts without a sensor
    setPanel({QStringLiteral("3.3 V"), 2.5, 220.0, 12.34, QStringLiteral("85 \u00B0C")});
    const QStringList current = panelTexts();
    const QStringList usable = texts({QStringLiteral("4.1 V"), 3.0, 470.0, 47.0, QStringLiteral("-40 \u00B0C")});
    // In the order of panelTexts().
    const QStringList names{"supply", "vref_ext", "c_ext", "r_ext", "ic_temp"};
    QMap<QString, QString> attributes{{"supply", "4.1"}, {"vref_ext", "3"}, {"c_ext", "470p"}, {"r_ext", "47k"},
                                      {"ic_temp", "-40"}};
    QStringList expected = usable;
    for (const QString &entry : unusable) {
        const QString name = entry.section(QLatin1Char('='), 0, 0);
        attributes.insert(name, entry.section(QLatin1Char('='), 1));
        expected[names.indexOf(name)] = current.at(names.indexOf(name));
    }
    QString external;
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        external += QStringLiteral(" %1=\"%2\"").arg(it.key(), it.value());

    // A code whose output voltage is 524 mV at VRef_EXT 2.5 V.
    window->captureThread.samples = {0x9AD5};
    window->convertSamples(0, 1);
    COMPARE_NEAR(window->displayValues.value(0).toVector().value(0), 524.063, 1e-3);

    const QString file = QDir::current().absoluteFilePath(QStringLiteral("unusable.xml"));
    scripted->clear();
    loadConfiguration(file, QStringLiteral("<external_settings%1/><sensors_list/>").arg(external));

    QCOMPARE(panelTexts(), expected);
    QCOMPARE(scripted->messages.size(), 1);
    QCOMPARE(scripted->messages.first().title, QStringLiteral("Warning"));
    QCOMPARE(scripted->messages.first().icon, QMessageBox::Warning);
    const QStringList lines = scripted->messages.first().text.split(QLatin1Char('\n'));
    QVERIFY2(lines.first().contains(file), qPrintable(lines.first()));
    QCOMPARE(QSet<QString>(lines.cbegin() + 1, lines.cend()), QSet<QString>(named.cbegin(), named.cend()));
    QCOMPARE(lines.size(), named.size() + 1);

    // The output reads as the reference that is now set says.
    window->convertSamples(0, 1);
    const double millivolts = expected.at(1) == QLatin1String("2.5") ? 524.063 : 628.876;
    COMPARE_NEAR(window->displayValues.value(0).toVector().value(0), millivolts, 1e-3);
}

// A calibrated sensitivity and offset go into the file and come back after
// the sensor's activation: the same codes read the same concentration.
void tst_ZR2200Config::calibrationComesBack()
{
    select("CO", "BGW-C500");
    window->ui.doubleSpinBox_sensitivity->setValue(71.5);
    window->ui.doubleSpinBox_offset->setValue(4.0);
    const auto concentration = [this](int code) {
        double value = 0.0;
        return ZR2200Calc::displayValue(window->runConversion(), 2, code, value) ? value : qQNaN();
    };
    const QList<int> codes{-20000, 1234, 30000};
    QList<double> before;
    for (int code : codes)
        before << concentration(code);
    const QString file = QDir::current().absoluteFilePath(QStringLiteral("calibrated.xml"));
    scripted->fileNames.enqueue(file);
    window->ui.action_saveConfig->trigger();
    const QString text = Vexo_Test::readFile(file);
    QVERIFY2(text.contains(QLatin1String("sensitivity=\"71.5 nA/ppm\" offset=\"4 nA\"")), qPrintable(text));

    // Another sensor, then the database's values of this one.
    select("H2S", "BGW-H100");
    select("CO", "BGW-C500");
    QCOMPARE(window->ui.doubleSpinBox_sensitivity->value(), 65.0);
    scripted->clear();
    scripted->fileNames.enqueue(file);
    triggerLoad();
    QCOMPARE(window->ui.doubleSpinBox_sensitivity->value(), 71.5);
    QCOMPARE(window->ui.doubleSpinBox_offset->value(), 4.0);
    for (int i = 0; i < codes.size(); ++i)
        QCOMPARE(concentration(codes.at(i)), before.at(i));
    QCOMPARE(scripted->shown().filter(QStringLiteral("Warning")), QStringList());

    // A file of an older version, without them, keeps the sensor's own; one
    // whose values the sensor cannot take names them and keeps them too.
    loadConfiguration(QDir::current().absoluteFilePath(QStringLiteral("older.xml")),
                      QStringLiteral("<sensors_list><sensor type=\"CO\" part_number=\"BGW-C500\"/></sensors_list>"));
    QCOMPARE(window->ui.doubleSpinBox_sensitivity->value(), 65.0);
    QCOMPARE(window->ui.doubleSpinBox_offset->value(), 0.0);
    scripted->clear();
    loadConfiguration(QDir::current().absoluteFilePath(QStringLiteral("odd.xml")),
                      QStringLiteral("<sensors_list><sensor type=\"CO\" part_number=\"BGW-C500\" sensitivity=\"0.07 uA/ppm\" "
                                     "offset=\"4 uA/%O2\"/></sensors_list>"));
    QCOMPARE(window->ui.doubleSpinBox_sensitivity->value(), 70.0); // the same unit with another prefix
    QCOMPARE(window->ui.doubleSpinBox_offset->value(), 0.0);
    QCOMPARE(scripted->messages.size(), 2);
    QVERIFY2(scripted->messages.last().text.endsWith(QLatin1String("\noffset: 4 uA/%O2")), qPrintable(scripted->messages.last().text));
}

// The file's attributes come in one order: the same state, saved twice, is
// the same file, byte for byte.
void tst_ZR2200Config::sameStateGivesTheSameBytes()
{
    select("CO", "BGW-C500");
    const QString first = QDir::current().absoluteFilePath(QStringLiteral("first.xml"));
    const QString second = QDir::current().absoluteFilePath(QStringLiteral("second.xml"));
    for (const QString &file : {first, second}) {
        scripted->fileNames.enqueue(file);
        window->ui.action_saveConfig->trigger();
    }
    const QString text = Vexo_Test::readFile(first);
    QCOMPARE(Vexo_Test::readFile(second), text);
    for (const char *line : {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Quorlin_config version=\"2.0.3.0\" "
                             "device_name=\"ZR2200\">\n",
                             "\n    <external_settings vref_ext=\"2.5\" c_ext=\"0p\" r_ext=\"1k\" supply=\"3.3\" ic_temp=\"25\"/>\n",
                             "\n        <sensor type=\"CO\" part_number=\"BGW-C500\" sensitivity=\"65 nA/ppm\" offset=\"0 nA\"/>\n",
                             "\n        <register address=\"0x10\" value=\"0x"})
        QVERIFY2(text.contains(QLatin1String(line)), line);
}

// Every value a register can hold is taken from a file, up to its largest;
// one more is not.
void tst_ZR2200Config::registerValuesUpToTheirMaximum()
{
    loadConfiguration(QDir::current().absoluteFilePath(QStringLiteral("full.xml")),
                      QStringLiteral("<sensors_list/><registers_list><register address=\"0x10\" value=\"0xff\"/>"
                                     "<register address=\"0x11\" value=\"0x100\"/></registers_list>"));
    QCOMPARE(window->fieldValue("TIA_GAIN"), 7);
    QCOMPARE(window->fieldValue("RLOAD"), 3);
    QCOMPARE(scripted->messages.size(), 1);
    QVERIFY2(scripted->messages.first().text.endsWith(QLatin1String("\nregister 0x11: 0x100")),
             qPrintable(scripted->messages.first().text));
}

// A file of the other variant is refused with both devices named.
void tst_ZR2200Config::otherDevicesFileNamesItsDevice()
{
    const QString file = QDir::current().absoluteFilePath(QStringLiteral("other.xml"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("<?xml version=\"1.0\"?>\n<Quorlin_config version=\"2.0.3.0\" device_name=\"ZR2202\"/>\n");
    out.close();
    scripted->clear();
    scripted->fileNames.enqueue(file);
    triggerLoad();
    QCOMPARE(scripted->shown(), QStringList(QStringLiteral("Invalid file|File %1 is not a valid configuration file for "
                                                           "device ZR2200: it was saved for device ZR2202")
                                                .arg(file)));
}

// What the chip has not been given yet is marked in the register map and
// counted in the status bar; writing clears the marks, and Read All asks
// before it replaces them.
void tst_ZR2200Config::pendingWritesAreShown()
{
    QToolButton *status = window->findChild<QToolButton *>(QStringLiteral("toolButton_pendingWrites"));
    QVERIFY(status);
    QVERIFY(status->isHidden());
    Vexo_RegisterWidget *gain = window->field("TIA_GAIN");
    QVERIFY(!gain->hasPendingMark());
    QVERIFY(!gain->editor()->font().bold());

    // A carbon monoxide configuration with 120K and a bias of 4 %.
    const int gain120K = 6;
    const int bias4 = 3;
    loadConfiguration(QDir::current().absoluteFilePath(QStringLiteral("co.xml")),
                      QStringLiteral("<sensors_list><sensor type=\"CO\" part_number=\"BGW-C500\"/></sensors_list>"
                                     "<registers_list><register address=\"0x10\" value=\"0x%1\"/>"
                                     "<register address=\"0x11\" value=\"0x%2\"/></registers_list>")
                          .arg((gain120K << 2) | 1, 2, 16, QLatin1Char('0'))
                          .arg(0x80 | bias4, 2, 16, QLatin1Char('0')));
    QCOMPARE(window->fieldValue("TIA_GAIN"), gain120K);
    QVERIFY(gain->hasPendingMark());
    QVERIFY(gain->editor()->font().bold());
    QCOMPARE(gain->editor()->toolTip(), QStringLiteral("Not written to the chip yet: the chip has External resistance "
                                                       "(R_EXT). Write All or Run writes it."));
    const int pending = window->getRegisterMap()->pendingWrites();
    QVERIFY(pending >= 4); // TIA_GAIN, RLOAD, REF_SOURCE, BIAS, OP_MODE's rule fields
    QVERIFY(!status->isHidden());
    QCOMPARE(status->text(), QStringLiteral("%1 register changes not yet written \u2014 Write All").arg(pending));
    QVERIFY(!window->field("STATUS")->hasPendingMark()); // read-only

    // Read All asks; declined, nothing is read.
    scripted->clear();
    scripted->answers.enqueue(QMessageBox::No);
    window->ui.action_readAllRegisters->trigger();
    QCOMPARE(scripted->messages.size(), 1);
    QCOMPARE(scripted->messages.first().title, QStringLiteral("Read All"));
    QVERIFY2(scripted->messages.first().text.startsWith(QStringLiteral("%1 register changes are not written to the chip yet.").arg(pending)),
             qPrintable(scripted->messages.first().text));
    QCOMPARE(window->fieldValue("TIA_GAIN"), gain120K);
    QCOMPARE(window->fieldValue("BIAS"), bias4);

    // The status bar's button writes them all.
    status->click();
    QCOMPARE(sim.chipRegister(0x10) >> 2 & 7, gain120K);
    QCOMPARE(sim.chipRegister(0x11) & 0xf, bias4);
    QCOMPARE(window->getRegisterMap()->pendingWrites(), 0);
    QVERIFY(!gain->hasPendingMark());
    QVERIFY(!gain->editor()->font().bold());
    QVERIFY(gain->editor()->toolTip().isEmpty());
    QVERIFY(status->isHidden());

    // One change, read over when the user says so.
    window->field("BIAS")->setValue(5);
    QCOMPARE(status->text(), QStringLiteral("1 register change not yet written \u2014 Write All"));
    scripted->clear();
    scripted->answers.enqueue(QMessageBox::Yes);
    window->ui.action_readAllRegisters->trigger();
    QCOMPARE(scripted->messages.size(), 1);
    QCOMPARE(window->fieldValue("BIAS"), bias4);
    QVERIFY(status->isHidden());
}

QTEST_MAIN(tst_ZR2200Config)
#include "tst_zr2200config.moc"
