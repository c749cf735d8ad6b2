/*
 * Tests how the register map turns database rows into tabs, group boxes, channel tables and
 * fields, and how it moves values between fields, bus and CSV file. Before each test a fixture
 * database becomes the default connection and a map is built from it; tests that need other rows
 * open their own database and replace the map. Interface type 99 makes transfers fail, so an error
 * message shows that a transfer was tried, and silence shows that it was skipped. Scripted answers
 * stand in for dialogs and collect the messages, while a log capture collects warnings raised
 * during building.
 */
#include <QtTest>

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopedPointer>
#include <QScrollArea>
#include <QTableWidget>

#include "fullfolder.h"
#include "logcapture.h"
#include "registerfixture.h"
#include "registers/vexo_registermap.h"
#include "registers/vexo_registerwidget.h"
#include "testsupport.h"

// The register map built from a fixture database, without board transfers
// that succeed: the interface types used here have no bus behind them.
class TestRegisterMap : public QObject
{
    Q_OBJECT

    QScopedPointer<Vexo_RegisterMap> map;

    // Finds a button by its exact object name, which ends in the address text as the database has
    // it. Null means that the map built no such button.
    QPushButton *button(const QString &name) const { return map->findChild<QPushButton *>(name); }
    // Looks up a field by its key without a message when it is missing. The key of a channel field
    // includes the channel number, as in GAIN1.
    Vexo_RegisterWidget *field(const QString &name) const { return map->registerWidget(name, 0, false); }

private slots:
    void init()
    {
        // The database has to be open before the map is built, because the constructor reads its
        // tables from the default connection.
        QCOMPARE(RegisterFixture::open(QStringLiteral("registers.sqlite"), RegisterFixture::sql()), QString());
        map.reset(new Vexo_RegisterMap(99));
    }
    // Runs after a failed test as well, so no widgets are carried over into the next one.
    void cleanup() { map.reset(); }

    void tabsPerCategoryInFirstOrder()
    {
        // Four registers share the Control category and still give one tab; the tabs stand in the
        // order in which their categories first appear.
        QCOMPARE(map->count(), 3);
        QCOMPARE(map->tabText(0), QStringLiteral("Control"));
        QCOMPARE(map->tabText(1), QStringLiteral("Channels"));
        QCOMPARE(map->tabText(2), QStringLiteral("Odd"));
        QScrollArea *area = qobject_cast<QScrollArea *>(map->widget(0));
        QVERIFY(area);
        QVERIFY(area->widgetResizable());
        QCOMPARE(map->getRegisterWidth(), 8);
        QCOMPARE(map->getInterfaceType(), 99);
    }

    void groupBoxesLabelsAndButtons()
    {
        // The number in a title is the address text from the database, so this fixture shows 10
        // where a database that stores 0x10 would show the prefix.
        QCOMPARE(RegisterFixture::groupTitles(map->widget(0)),
                 QStringList({"Gain (10)", "Status (11)", "Command (12)", "Trim (13)"}));
        QStringList labels;
        const QList<QGroupBox *> boxes = map->widget(0)->findChildren<QGroupBox *>();
        for (const QLabel *label : boxes.first()->findChildren<QLabel *>()) {
            // Labels named label_value_ are left out, so only the captions are compared. A caption
            // gives the stop bit before the start bit: GAIN covers bits 2 to 4 and reads [4:2].
            if (!label->objectName().startsWith(QLatin1String("label_value_")))
                labels.append(label->text());
        }
        QCOMPARE(labels, QStringList({"EN [7:7]", "GAIN [4:2]", "MODE [1:0]"}));
        QLabel *gainLabel = boxes.first()->findChildren<QLabel *>().at(1);
        QCOMPARE(gainLabel->toolTip(), QStringLiteral("gain"));
        QVERIFY(boxes.first()->isAncestorOf(field("GAIN")->editor()));
        QCOMPARE(field("EN")->tooltip(), QStringLiteral("tip EN"));
    }

    // Each editor carries the key its field is found by, behind its kind:
    // what tests and the automation socket address it by. A block dialog's
    // copy carries the same name.
    void editorsAreNamedAfterTheirFields_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("editor");
        QTest::newRow("spin box") << "GAIN" << "spinBox_GAIN";
        QTest::newRow("combo box") << "MODE" << "comboBox_MODE";
        QTest::newRow("channel cell") << "GAIN1" << "spinBox_GAIN1";
        QTest::newRow("channel offset") << "OFFS0" << "spinBox_OFFS0";
    }
    void editorsAreNamedAfterTheirFields()
    {
        QFETCH(QString, key);
        QFETCH(QString, editor);
        Vexo_RegisterWidget *named = field(key);
        QVERIFY(named);
        // Found through the map, so the editor must be a descendant of the map's widget as well as
        // carry the right name.
        QCOMPARE(map->findChild<QWidget *>(editor), named->editor());
        // The copy belongs to the caller, and the scoped pointer deletes it. Its editor is a
        // second widget with the same object name, so a search by name has to start from the right
        // parent.
        QScopedPointer<Vexo_RegisterWidget> copy(named->clone());
        QCOMPARE(copy->editor()->objectName(), editor);
    }

    void buttonTextsFollowPermission_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("readText");
        QTest::addColumn<bool>("readEnabled");
        QTest::addColumn<QString>("writeText");
        QTest::addColumn<bool>("writeEnabled");
        QTest::newRow("rw") << "10" << "Read" << true << "Write" << true;
        QTest::newRow("ro") << "11" << "Read" << true << "Read Only" << false;
        QTest::newRow("wo") << "12" << "Write Only" << false << "Write" << true;
        // For the two buttons a "wc" register looks like a "rw" one; the difference shows only
        // when an unchanged value is written.
        QTest::newRow("wc") << "13" << "Read" << true << "Write" << true;
    }
    void buttonTextsFollowPermission()
    {
        QFETCH(QString, address);
        QFETCH(QString, readText);
        QFETCH(bool, readEnabled);
        QFETCH(QString, writeText);
        QFETCH(bool, writeEnabled);
        QPushButton *read = button("PushButton_Read_" + address);
        QPushButton *write = button("PushButton_Write_" + address);
        QVERIFY(read);
        QVERIFY(write);
        QCOMPARE(read->text(), readText);
        QCOMPARE(read->isEnabled(), readEnabled);
        QCOMPARE(write->text(), writeText);
        QCOMPARE(write->isEnabled(), writeEnabled);
        // The address text is parsed as hexadecimal, so "10" stands for register 0x10. The list
        // holds the read button first and the write button second.
        QCOMPARE(map->registerButtons(address.toUInt(nullptr, 16)), QList<QPushButton *>({read, write}));
    }

    void registerWithoutFieldsIsNotThere()
    {
        // The fixture has a register at 14 with no fields. It gets no buttons, no group box and no
        // entry in the address list, so it takes no part in reading, writing or exporting
        // everything.
        QVERIFY(!button("PushButton_Read_14"));
        QVERIFY(map->registerWidgets(0x14).isEmpty());
        QVERIFY(!map->registerAddresses().contains(0x14));
        QVERIFY(!RegisterFixture::groupTitles(map->widget(0)).contains("Spare (14)"));
    }

    void fieldsOfARegisterInDatabaseOrder()
    {
        const QList<Vexo_RegisterWidget *> fields = map->registerWidgets(0x10);
        QCOMPARE(fields.size(), 3);
        QCOMPARE(fields.at(0)->name(), QStringLiteral("EN"));
        QCOMPARE(fields.at(1)->name(), QStringLiteral("GAIN"));
        QCOMPARE(fields.at(2)->name(), QStringLiteral("MODE"));
        QCOMPARE(fields.at(1)->startBit(), 2);
        QCOMPARE(fields.at(1)->stopBit(), 4);
        QCOMPARE(fields.at(1)->permission(), QStringLiteral("rw"));
        QCOMPARE(fields.at(2)->editorKind(), int(Vexo_RegisterWidget::ComboBoxEditor));
        // The value is the reset value from the database, here 1 for MODE, since nothing has been
        // read from a chip.
        QCOMPARE(fields.at(2)->value(), 1);
        // Addresses come in ascending order, not in tab order: 0x00 belongs to the last tab and is
        // still listed first.
        QCOMPARE(map->registerAddresses(), QList<EbWord>({0x00, 0x10, 0x11, 0x12, 0x13, 0x20, 0x21, 0x22}));
    }

    void channelTable()
    {
        QTableWidget *table = map->widget(1)->findChild<QTableWidget *>();
        QVERIFY(table);
        // The rows are channels and the columns are field names, so the two columns GAIN and OFFS
        // over channels 0 and 1 give four cells.
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->verticalHeaderItem(0)->text(), QStringLiteral("Ch0"));
        QCOMPARE(table->verticalHeaderItem(1)->text(), QStringLiteral("Ch1"));
        QCOMPARE(table->columnCount(), 2);
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("GAIN"));
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("OFFS"));
        QCOMPARE(table->horizontalHeaderItem(1)->toolTip(), QStringLiteral("channel offset"));
        QCOMPARE(table->cellWidget(0, 0), map->registerWidget("GAIN0", 0, false)->editor());
        // A field can be asked for by its full key, as GAIN0 above, or by name and channel, as
        // here; both lead to the editor in the cell.
        QCOMPARE(table->cellWidget(1, 1), map->registerWidget("OFFS", 1, false)->editor());
        // Channel 3 is not the next row: its field exists but is not shown.
        Vexo_RegisterWidget *skipped = map->registerWidget("GAIN3", 0, false);
        QVERIFY(skipped);
        // The editor has no parent widget because no cell took it, yet the field still counts as
        // part of register 0x22.
        QVERIFY(!skipped->editor()->parent());
        QCOMPARE(map->registerWidgets(0x22), QList<Vexo_RegisterWidget *>({skipped}));
        QVERIFY(map->widget(1)->findChildren<QGroupBox *>().isEmpty());
        // A category shown as a channel table has neither group boxes nor buttons for its
        // registers.
        QVERIFY(!button("PushButton_Read_20"));
    }

    // Two fields of one category with the same name and channel would share
    // a cell; the first keeps it and works, the second is refused with a
    // warning in the log.
    void secondFieldForATakenCellIsRefused()
    {
        const QString sql = RegisterFixture::schema() + QStringLiteral(
            "INSERT INTO Register VALUES ('Channels', '20', 'Channel 0', 'rw');\n"
            "INSERT INTO Register VALUES ('Channels', '23', 'Channel 0 again', 'rw');\n"
            "INSERT INTO Symbol VALUES ('20', 'GAIN', '0', '2', '', '1', '0', 'channel gain', '');\n"
            "INSERT INTO Symbol VALUES ('23', 'GAIN', '4', '6', '', '2', '0', 'channel gain', '');\n"
            "INSERT INTO Symbol VALUES ('23', 'OFFS', '0', '3', '', '3', '0', 'channel offset', '');\n");
        QCOMPARE(RegisterFixture::open(QStringLiteral("twice.sqlite"), sql), QString());
        // The capture has to start before the map is built, because the refusal is logged during
        // construction.
        Vexo_Test::LogCapture log;
        map.reset(new Vexo_RegisterMap(99));

        Vexo_RegisterWidget *gain = map->registerWidget(QStringLiteral("GAIN0"), 0, false);
        QVERIFY(gain);
        // The two rows differ in their reset value, 1 and 2, so reading 1 shows that the first row
        // kept the cell.
        QCOMPARE(gain->value(), 1);
        gain->setValue(5);
        QCOMPARE(gain->value(), 5);
        QTableWidget *table = map->widget(0)->findChild<QTableWidget *>();
        QVERIFY(table);
        QCOMPARE(table->cellWidget(0, 0), gain->editor());
        // The refused field is also absent from the lookups by register: 0x20 holds one field and
        // 0x23 only OFFS, so no hidden copy of GAIN adds its bits to a register value.
        QCOMPARE(map->registerWidgets(0x20), QList<Vexo_RegisterWidget *>({gain}));
        // The other field of the second register is built as usual.
        QCOMPARE(map->registerWidgets(0x23).size(), 1);
        QCOMPARE(map->registerWidgets(0x23).first()->name(), QStringLiteral("OFFS"));
        QCOMPARE(log.lines(QtWarningMsg).size(), 1);
        QVERIFY2(log.lines(QtWarningMsg).first().contains(QLatin1String("GAIN")), qPrintable(log.lines().join('\n')));
    }

    void lookUpByName()
    {
        Vexo_Test::ScriptedUi user;
        // A field whose name matches as it stands wins over the name with the channel added: GAIN
        // with channel 1 gives the field in 0x10, although GAIN1 exists. OFFS has no plain field,
        // so the next lookup falls through to OFFS1.
        Vexo_RegisterWidget *gain = map->registerWidget("GAIN", 1, true);
        QVERIFY(gain);
        QCOMPARE(gain, map->registerWidgets(0x10).at(1));
        QCOMPARE(map->registerWidget("OFFS", 1, true), map->registerWidgets(0x21).at(1));
        QVERIFY(user.messages.isEmpty());

        // Names are matched with their case, so "gain" does not find GAIN. With false as the last
        // argument the miss stays silent.
        QVERIFY(!map->registerWidget("gain", 2, false));
        QVERIFY(user.messages.isEmpty());
        // The warning names the key tried last, which is the name with the channel added: NOPE1.
        QVERIFY(!map->registerWidget("NOPE", 1, true));
        QCOMPARE(user.shown(), QStringList({"Warning|Can not find register NOPE1"}));
        QCOMPARE(int(user.messages.first().icon), int(QMessageBox::Warning));
    }

    void unparsableNumbersReadAsZero()
    {
        Vexo_RegisterWidget *odd = field("ODD");
        QVERIFY(odd);
        // The start bit text is x, which does not parse and counts as 0, while the caption below
        // still shows the text from the database.
        QCOMPARE(odd->startBit(), 0);
        QCOMPARE(odd->stopBit(), 1);
        QCOMPARE(odd->value(), 0);
        // The address text 1_5 is no hexadecimal number, so the field lands at register 0x00.
        QCOMPARE(map->registerWidgets(0x00), QList<Vexo_RegisterWidget *>({odd}));
        QCOMPARE(RegisterFixture::groupTitles(map->widget(2)), QStringList({"Odd (1_5)"}));
        QCOMPARE(map->widget(2)->findChild<QLabel *>()->text(), QStringLiteral("ODD [1:x]"));
    }

    // Bit ranges that are not a part of a 32-bit register word build no
    // field; the register's other fields stay. A negative reset value reads
    // as 0.
    void fieldsOutsideTheRegisterWordAreNotBuilt()
    {
        const QString sql = RegisterFixture::schema() + QStringLiteral(
            "INSERT INTO Register VALUES ('Control', '30', 'Wide', 'rw');\n"
            "INSERT INTO Symbol VALUES ('30', 'LOW', '0', '3', '', '-5', '', '', '');\n"
            "INSERT INTO Symbol VALUES ('30', 'BELOW', '-1', '3', '', '1', '', '', '');\n"
            "INSERT INTO Symbol VALUES ('30', 'ABOVE', '28', '32', '', '1', '', '', '');\n"
            "INSERT INTO Symbol VALUES ('30', 'BACKWARDS', '6', '5', '', '1', '', '', '');\n"
            "INSERT INTO Symbol VALUES ('30', 'TOP', '31', '31', '', '1', '', '', '');\n"
            "INSERT INTO Register VALUES ('Control', '31', 'Overlapping', 'rw');\n"
            "INSERT INTO Symbol VALUES ('31', 'HIGH', '30', '31', '', '3', '', '', '');\n"
            "INSERT INTO Symbol VALUES ('31', 'SIGN', '31', '31', '', '1', '', '', '');\n");
        QCOMPARE(RegisterFixture::open(QStringLiteral("ranges.sqlite"), sql), QString());
        Vexo_Test::LogCapture log;
        map.reset(new Vexo_RegisterMap(99));

        Vexo_RegisterWidget *low = field("LOW");
        Vexo_RegisterWidget *top = field("TOP");
        QVERIFY(low && top);
        // Bit 31 is the highest bit allowed, so TOP is built. The refused rows break one limit
        // each: a start below 0, a stop of 32, and a start above the stop.
        QCOMPARE(map->registerWidgets(0x30), QList<Vexo_RegisterWidget *>({low, top}));
        for (const char *name : {"BELOW", "ABOVE", "BACKWARDS"}) {
            QVERIFY2(!field(QLatin1String(name)), name);
            // One log line for each refused field, so a fault in a database can be traced to its
            // row.
            QCOMPARE(log.linesContaining(QLatin1String(name)).size(), 1);
        }
        // The reset value -5 becomes 0 in the shadow as well as in the editor, so the field does
        // not count as changed from the start.
        QCOMPARE(low->shadow(), 0);
        QCOMPARE(low->value(), 0);
        low->setValue(9);
        QMap<EbWord, int> values;
        map->getRegisterValues(values);
        // LOW gives 9 and TOP sets bit 31, so the word is 0x80000009. The values are plain ints,
        // and bit 31 makes this one negative, hence the cast before comparing.
        QCOMPARE(quint32(values.value(0x30)), 0x80000009u);
        // Fields that share a bit (a fault of the database) add up as the
        // register word does, wrapping at 32 bits.
        QCOMPARE(quint32(values.value(0x31)), 0x40000000u);
    }

    // An option whose code needs more bits than its field has is left out
    // when the map is built, with a warning naming the register and the
    // field; a register value never gets another field's bits from it.
    void optionWiderThanItsFieldIsRefused()
    {
        const QString sql = RegisterFixture::schema() + QStringLiteral(
            "INSERT INTO Register VALUES ('Control', '40', 'Pair', 'rw');\n"
            "INSERT INTO Symbol VALUES ('40', 'A', '0', '1', '00 : zero\n11 : three\n111 : seven', '0', '', '', '');\n"
            "INSERT INTO Symbol VALUES ('40', 'B', '2', '3', '00 : zero\n10 : two', '0', '', '', '');\n");
        QCOMPARE(RegisterFixture::open(QStringLiteral("wide.sqlite"), sql), QString());
        Vexo_Test::LogCapture log;
        map.reset(new Vexo_RegisterMap(99));

        Vexo_RegisterWidget *a = field("A");
        Vexo_RegisterWidget *b = field("B");
        QVERIFY(a && b);
        // Field A covers bits 0 and 1, so its codes can reach 3. The code 111 is 7, needs a third
        // bit and would spill into bit 2, where field B begins.
        QCOMPARE(a->options(), QStringList({"00 : zero", "11 : three"}));
        QCOMPARE(a->comboBox()->count(), 2);
        const QStringList warned = log.linesContaining(QStringLiteral("111 : seven"));
        QCOMPARE(warned.size(), 1);
        QVERIFY2(warned.first().contains(QLatin1String("field A at 40")), qPrintable(warned.first()));
        QCOMPARE(log.lines(QtWarningMsg).size(), 1);

        b->setValue(2);
        a->setValue(7); // no such option any more
        // Setting a value that no option has leaves the combo box where it was, here at the reset
        // value 0.
        QCOMPARE(a->value(), 0);
        a->setValue(3);
        QMap<EbWord, int> values;
        map->getRegisterValues(values);
        // B holds 2 at bits 2 and 3, A holds 3 at bits 0 and 1: 2 << 2 | 3 = 0xB.
        QCOMPARE(values.value(0x40), 0xB);

        // A field made without the map keeps such a line, but its bits stay
        // its own.
        Vexo_RegisterWidget lone(QStringLiteral("111 : seven"));
        lone.setStartBit(0);
        lone.setStopBit(1);
        // value() returns the option's full code, while registerBits() cuts it to the field's two
        // bits: 7 & 3 = 3.
        QCOMPARE(lone.value(), 7);
        QCOMPARE(lone.registerBits(), 3);
    }

    void valuesFromTheFields()
    {
        QMap<EbWord, int> values;
        // An address the map does not know. It must still be there afterwards, because
        // getRegisterValues() fills in its own registers and does not clear the map it is given.
        values[0x99] = 42;
        map->getRegisterValues(values);
        // In 0x10 the reset values are EN 0, GAIN 3 and MODE 1, which gives 3 << 2 | 1 = 0x0D.
        // With GAIN at 7 the same sum is 0x1D.
        QMap<EbWord, int> expected{{0x00, 0x00}, {0x10, 0x0D}, {0x11, 0}, {0x12, 0}, {0x13, 5},
                                   {0x20, 0x11}, {0x21, 0x04}, {0x22, 0}, {0x99, 42}};
        QCOMPARE(values, expected);
        field("GAIN")->setValue(7);
        map->getRegisterValues(values);
        QCOMPARE(values.value(0x10), 0x1D);
        // The edit moves the editor's value only. The shadow keeps 3, the last known state of the
        // chip, and a changed-only write depends on that difference.
        QCOMPARE(field("GAIN")->shadow(), 3);
    }

    void valuesIntoTheFields()
    {
        // 0xA6 is 1010 0110: bit 7 gives EN 1, bits 4 to 2 give GAIN 1 and bits 1 to 0 give MODE
        // 2. Register 0x14 has no fields, so its entry is passed over.
        QMap<EbWord, int> values{{0x10, 0xA6}, {0x11, 0x55}, {0x14, 7}, {0x21, 0xFF}};
        map->setRegisterValues(values);
        QCOMPARE(field("EN")->value(), 1);
        QCOMPARE(field("GAIN")->value(), 1);
        QCOMPARE(field("MODE")->value(), 2);
        QCOMPARE(field("STATUS")->value(), 0); // read-only fields keep their value
        QCOMPARE(map->registerWidget("GAIN1", 0, false)->value(), 7);
        // 0xFF fills the three bits of GAIN1 with 7 and the five bits of OFFS1 with 31. Together
        // they cover the whole byte, so it comes back complete below.
        QCOMPARE(map->registerWidget("OFFS1", 0, false)->value(), 31);
        QMap<EbWord, int> back;
        map->getRegisterValues(back);
        QCOMPARE(back.value(0x10), 0x86); // bits 5 and 6 belong to no field
        QCOMPARE(back.value(0x21), 0xFF);
        // Values loaded this way count as edits, not as chip contents: the shadows stay at 3 and
        // 1, so a changed-only write would still send them.
        QCOMPARE(field("GAIN")->shadow(), 3);
        QCOMPARE(field("MODE")->shadow(), 1);
    }

    void changingPermission()
    {
        QPushButton *read = button("PushButton_Read_10");
        QPushButton *write = button("PushButton_Write_10");
        // The permission is set for the whole register, so its fields, their editors and both
        // buttons have to follow together.
        map->setRegisterPermission(0x10, "ro");
        for (Vexo_RegisterWidget *f : map->registerWidgets(0x10)) {
            QCOMPARE(f->permission(), QStringLiteral("ro"));
            QVERIFY(!f->editor()->isEnabled());
        }
        QCOMPARE(read->text(), QStringLiteral("Read"));
        QVERIFY(read->isEnabled());
        QCOMPARE(write->text(), QStringLiteral("Read Only"));
        QVERIFY(!write->isEnabled());

        // Changing from "ro" to "wo" has to undo the first change too: the editors and the write
        // button come back, and the read button is switched off.
        map->setRegisterPermission(0x10, "wo");
        QCOMPARE(read->text(), QStringLiteral("Write Only"));
        QVERIFY(!read->isEnabled());
        QCOMPARE(write->text(), QStringLiteral("Write"));
        QVERIFY(write->isEnabled());
        QVERIFY(field("GAIN")->editor()->isEnabled());
        QVERIFY(!field("GAIN")->isReadable());
    }

    void failingBusStopsAtFirstRegister()
    {
        Vexo_Test::ScriptedUi user;
        map->readAll();
        // One message for the whole pass: it stops at the first register that fails and does not
        // report each of the others. The first is 0x00, the lowest address.
        QCOMPARE(user.shown(), QStringList({"Error|Read from register 0x00 failed"}));
        QCOMPARE(int(user.messages.first().icon), int(QMessageBox::Critical));
        // The failing path must also take back the wait cursor; an override cursor left behind
        // would stay over the entire application.
        QVERIFY(!QApplication::overrideCursor());
        user.clear();
        map->writeAll();
        QCOMPARE(user.shown(), QStringList({"Error|Write to register 0x00 failed"}));
        QVERIFY(!QApplication::overrideCursor());
        user.clear();
        // Nothing changed since the reset values: a changed-only write has nothing to do.
        map->writeAll(true);
        QVERIFY(user.messages.isEmpty());
    }

    void failedWriteIsRetried()
    {
        Vexo_Test::ScriptedUi user;
        field("GAIN")->setValue(6);
        map->writeAll(true);
        QCOMPARE(user.shown(), QStringList({"Error|Write to register 0x10 failed"}));
        // The chip did not take the value, so the shadows still hold the last known state.
        QCOMPARE(field("GAIN")->shadow(), 3);
        // MODE shares the register with GAIN, so the write carries it too. Its shadow must also
        // stay as it was.
        QCOMPARE(field("MODE")->shadow(), 1);
        user.clear();
        // This call finds the change again only because the failure left the shadow alone. Had the
        // shadow moved to 6, the register would look unchanged and the value would never reach the
        // chip.
        map->writeAll(true);
        QCOMPARE(user.shown(), QStringList({"Error|Write to register 0x10 failed"}));
        QVERIFY(!map->writeRegister(0x10, true));
    }

    void unreadableAndUnwritableSkipTransfers()
    {
        Vexo_Test::ScriptedUi user;
        // A transfer that the permission rules out, or that has no fields to serve, counts as
        // success. If it returned false, reading or writing all registers would stop there.
        QVERIFY(map->readRegister(0x12));  // write-only
        QVERIFY(map->writeRegister(0x11)); // read-only
        QVERIFY(map->readRegister(0x14));  // no fields
        QVERIFY(map->writeRegister(0x14));
        field("TRIM")->setValue(5);        // unchanged: "wc" is not written
        // The second argument asks for a write in every case, yet "wc" overrides it while the
        // field still equals its shadow.
        QVERIFY(map->writeRegister(0x13, false));
        QVERIFY(user.messages.isEmpty());
        field("TRIM")->setValue(9);
        // With 9 in the field the register counts as changed, so the write is tried and fails on
        // the missing bus, which shows that it was not skipped.
        QVERIFY(!map->writeRegister(0x13, false));
        QCOMPARE(user.shown(), QStringList({"Error|Write to register 0x13 failed"}));
    }

    void zr2400ChainCannotRead()
    {
        // Interface type 3 has writes but refuses reads, and the refusal takes the same path as a
        // bus error: one message for the first register and no cursor left behind.
        map.reset(new Vexo_RegisterMap(3));
        Vexo_Test::ScriptedUi user;
        map->readAll();
        QCOMPARE(user.shown(), QStringList({"Error|Read from register 0x00 failed"}));
        QVERIFY(!QApplication::overrideCursor());
    }

    void buttonsActOnTheirRegister_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("write") << "PushButton_Write_10" << QStringList({"Error|Write to register 0x10 failed"});
        QTest::newRow("read") << "PushButton_Read_13" << QStringList({"Error|Read from register 0x13 failed"});
        QTest::newRow("read of read-only") << "PushButton_Read_11" << QStringList({"Error|Read from register 0x11 failed"});
        // The field of 1_5 sits at register 0x00, but its buttons must not act on that register. A
        // transfer would show an error for 0x00, so the empty list means that none was tried.
        QTest::newRow("underscore in address") << "PushButton_Read_1_5" << QStringList();
        QTest::newRow("underscore in address, write") << "PushButton_Write_1_5" << QStringList();
    }
    void buttonsActOnTheirRegister()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, shown);
        Vexo_Test::ScriptedUi user;
        // The fetched string hides the method of the same name, so the method needs this-> in
        // front.
        QPushButton *b = this->button(button);
        QVERIFY(b);
        QVERIFY(b->isEnabled());
        b->click();
        QCOMPARE(user.shown(), shown);
    }

    void clickWithoutButtonDoesNothing()
    {
        Vexo_Test::ScriptedUi user;
        // Called directly, the slot has no sender and must return without using one.
        map->buttonClicked();
        QPushButton stray(QStringLiteral("Write"));
        // The name equals that of a real write button, but the button is not one of the map's own.
        // If the slot went by the name alone, the click would show a failed write to 0x10.
        stray.setObjectName(QStringLiteral("PushButton_Write_10"));
        connect(&stray, &QPushButton::clicked, map.data(), &Vexo_RegisterMap::buttonClicked);
        stray.click();
        QPushButton noHex(QStringLiteral("Read"));
        // The address part zz is not hexadecimal. Read as 0 it would start a transfer to register
        // 0x00 and show its error.
        noHex.setObjectName(QStringLiteral("PushButton_Read_zz"));
        connect(&noHex, &QPushButton::clicked, map.data(), &Vexo_RegisterMap::buttonClicked);
        noHex.click();
        QVERIFY(user.messages.isEmpty());
    }

    void slotsInOrder()
    {
        const QMetaObject *meta = map->metaObject();
        QStringList signatures;
        // Starting at methodOffset() leaves out what the map inherits. A slot with a default
        // argument is listed twice, with and without it, so writeAll appears as writeAll(bool) and
        // writeAll().
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            if (meta->method(i).methodType() == QMetaMethod::Slot)
                signatures.append(QString::fromLatin1(meta->method(i).methodSignature()));
        }
        QCOMPARE(signatures, QStringList({"readAll()", "writeAll(bool)", "writeAll()", "saveRegister()",
                                          "readRegister(EbWord)", "writeRegister(EbWord,bool)",
                                          "writeRegister(EbWord)", "buttonClicked()"}));
    }

    void exportToCsv_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("no ending") << "regs" << "regs.csv";
        QTest::newRow("lower-case ending") << "regs.csv" << "regs.csv";
        // The ending is compared without regard to case and the typed name is kept. Another ending
        // is not replaced; .csv is added behind it.
        QTest::newRow("capital ending") << "REGS.CSV" << "REGS.CSV";
        QTest::newRow("other ending") << "regs.txt" << "regs.txt.csv";
    }
    void exportToCsv()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        Vexo_Test::ScriptedUi user;
        // Each data row gets a folder of its own. Two rows write regs.csv, and in a shared folder
        // the file of the first would still be there for the second.
        const QString folder = QDir::currentPath() + QStringLiteral("/export-") + QTest::currentDataTag();
        QVERIFY(QDir().mkpath(folder));
        user.fileNames.enqueue(folder + "/" + typed);
        // With GAIN at 0 only MODE 1 is left in register 0x10, so its line reads 0x01 instead of
        // the reset state 0x0D.
        field("GAIN")->setValue(0); // the editors' values, not the chip's
        map->saveRegister();
        QVERIFY(user.messages.isEmpty());
        QCOMPARE(user.fileRequests.size(), 1);
        const Vexo_Ui::FileRequest request = user.fileRequests.first();
        QVERIFY(request.save);
        QCOMPARE(request.caption, QStringLiteral("Save File"));
        QCOMPARE(request.directory, QDir::homePath());
        QCOMPARE(request.filter, QStringLiteral("CSV(Comma Delimited) (*.csv)"));
        // The folder must hold exactly one file, which rules out a second file under the typed
        // name and a temporary one left behind.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({written}));
        QCOMPARE(Vexo_Test::readFile(folder + "/" + written),
                 QStringLiteral("address,value\n0x00,0x00\n0x10,0x01\n0x11,0x00\n0x12,0x00\n0x13,0x05\n"
                                "0x20,0x11\n0x21,0x04\n0x22,0x00\n"));
    }

    void exportCancelled()
    {
        Vexo_Test::ScriptedUi user;
        const QStringList before = QDir().entryList(QDir::Files);
        // No file name is queued, which stands for a cancelled dialog. The dialog is still opened
        // once, but nothing is written and nothing is reported.
        map->saveRegister();
        QCOMPARE(user.fileRequests.size(), 1);
        QVERIFY(user.messages.isEmpty());
        QCOMPARE(QDir().entryList(QDir::Files), before);
    }

    void exportIntoMissingFolder()
    {
        Vexo_Test::ScriptedUi user;
        // The export does not create folders. A message has to name the full path so that the user
        // can see which part is wrong.
        const QString name = QDir::currentPath() + QStringLiteral("/no/such/folder/regs.csv");
        user.fileNames.enqueue(name);
        map->saveRegister();
        // The specified text, then the system's reason.
        QCOMPARE(user.shown(), QStringList({"Error|File " + name + " can not be opened for write\nNo such file or directory"}));
        QVERIFY(!QFile::exists(name));
    }

    // The file cannot be put in place at the end (a directory in the way):
    // the export says so, with the system's reason, and leaves what is there
    // as it was.
    void exportThatCannotBeCommitted()
    {
        Vexo_Test::ScriptedUi user;
        const QString name = QDir::currentPath() + QStringLiteral("/blocked.csv");
        const QString inTheWay = Vexo_Test::makeUncommittable(name);
        QVERIFY(!inTheWay.isEmpty());
        user.fileNames.enqueue(name);
        map->saveRegister();
        QCOMPARE(user.shown(), QStringList({"Error|File " + name + " can not be opened for write\nIs a directory"}));
        QVERIFY(QFileInfo(inTheWay).isDir());
        // The entry inside the directory is still there, so the export did not clear the way for
        // its own file.
        QCOMPARE(QDir(inTheWay).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"content"}));
    }

    // On a full disk the export keeps the old file byte for byte and names
    // the reason.
    void exportOntoAFullDisk()
    {
        Vexo_Test::FullFolder full(QStringLiteral("full"));
        QVERIFY2(full.isValid(), qPrintable(full.error()));
        const QByteArray old = "address,value\n0x10,0x07\n";
        // The old file has to be stored before the disk is filled, and the space is released
        // before the results are checked, so that the checks do not run on a full disk.
        QVERIFY2(full.put(QStringLiteral("regs.csv"), old), qPrintable(full.error()));
        Vexo_Test::ScriptedUi user;
        const QString name = full.filePath(QStringLiteral("regs.csv"));
        user.fileNames.enqueue(name);
        QVERIFY2(full.fill(), qPrintable(full.error()));
        map->saveRegister();
        full.release();
        QCOMPARE(user.shown(), QStringList({"Error|File " + name + " can not be opened for write\n" + full.reason()}));
        QCOMPARE(Vexo_Test::readFile(name).toUtf8(), old);
        // Hidden entries are listed too, so a partly written temporary file would be noticed even
        // under a name that starts with a dot.
        QCOMPARE(QDir(full.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList(QStringLiteral("regs.csv")));
    }

    void exportWithoutRegisters()
    {
        QCOMPARE(RegisterFixture::open(QStringLiteral("empty.sqlite"), RegisterFixture::schema()), QString());
        // The schema has both tables but no rows. That is a valid database: the map has no tabs,
        // and the export still writes its header line.
        map.reset(new Vexo_RegisterMap(1));
        QCOMPARE(map->count(), 0);
        Vexo_Test::ScriptedUi user;
        const QString name = QDir::currentPath() + QStringLiteral("/empty.csv");
        user.fileNames.enqueue(name);
        map->saveRegister();
        QCOMPARE(Vexo_Test::readFile(name), QStringLiteral("address,value\n"));
    }

    void missingTablesGiveAnEmptyMap()
    {
        QCOMPARE(RegisterFixture::open(QStringLiteral("none.sqlite"), QStringLiteral("CREATE TABLE Other (x TEXT);")), QString());
        Vexo_Test::ScriptedUi user;
        map.reset(new Vexo_RegisterMap(1));
        QCOMPARE(map->count(), 0);
        QVERIFY(map->registerAddresses().isEmpty());
        // Building a map shows no message box even when the tables are missing; the caller learns
        // the reason from problems().
        QVERIFY(user.messages.isEmpty());
    }

    // A database is measured before it is read: up to the bound the map is
    // built, beyond it not at all, and the problem names the table and its
    // size. Columns the map does not read may be absent; table names are
    // found in any case.
    void databaseProblems_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("problems");
        QTest::addColumn<int>("tabs"); // built when there are no problems

        // Builds a statement that inserts n rows, counting i from 1 to n inside SQLite. The %X
        // within the select text is no place marker for arg(), which looks for digits, so it
        // reaches SQLite's printf unchanged.
        const auto rows = [](const char *table, int n, const char *select) {
            return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                  "INSERT INTO %2 %3 FROM n;\n")
                .arg(n)
                .arg(QLatin1String(table), QLatin1String(select));
        };
        // The address is i in hexadecimal, so each row has a different one; row 16 has the address
        // 10.
        const char *registers = "SELECT 'Bulk', printf('%X', i), 'Bulk', 'rw'";
        const char *fields = "SELECT printf('%X', i), 'F' || i, '0', '0', '', '0', '', '', ''";
        const int bound = Vexo_RegisterMap::MaxRows;
        // The 4096 is written out here while the row counts come from MaxRows, so a change of that
        // constant needs a change of this text too.
        const QString tooLarge = QStringLiteral("the table %1 has %2 rows, more than the 4096 a device can have");

        // There are no fields in this database, yet its category still gets a tab. A tab depends
        // on the Register rows alone.
        QTest::newRow("registers at the bound")
            << RegisterFixture::schema() + rows("Register", bound, registers) << QStringList() << 1;
        QTest::newRow("one register more") << RegisterFixture::schema() + rows("Register", bound + 1, registers)
                                           << QStringList{tooLarge.arg("Register").arg(bound + 1)} << 0;
        // Of all these fields only F1 has a register, since the single Register row has address 1.
        // The row bound counts the table as a whole, with or without matching registers.
        QTest::newRow("fields at the bound")
            << RegisterFixture::schema() + rows("Register", 1, registers) + rows("Symbol", bound, fields)
            << QStringList() << 1;
        QTest::newRow("one field more") << RegisterFixture::schema() + rows("Symbol", bound + 1, fields)
                                        << QStringList{tooLarge.arg("Symbol").arg(bound + 1)} << 0;
        // Both tables are measured even when the first is already too large, so one look gives the
        // full list, with Register before Symbol.
        QTest::newRow("both too large")
            << RegisterFixture::schema() + rows("Register", 5000, registers) + rows("Symbol", 6000, fields)
            << QStringList{tooLarge.arg("Register").arg(5000), tooLarge.arg("Symbol").arg(6000)} << 0;
        QTest::newRow("no tooltips, other case")
            << QStringLiteral("CREATE TABLE register (category TEXT, address TEXT, title TEXT, permission TEXT);\n"
                              "CREATE TABLE SYMBOL (Address TEXT, Symbol TEXT, StartBit TEXT, StopBit TEXT, Options TEXT,"
                              " \"Reset Value\" TEXT, Channel TEXT, Description TEXT);\n"
                              "INSERT INTO register VALUES ('C', '10', 'R', 'rw');\n"
                              "INSERT INTO SYMBOL VALUES ('10', 'F', '0', '7', '', '1', '', '');\n")
            << QStringList() << 1;
        // Both tables are empty here, so the columns are checked by the table definition and not
        // by reading rows. The tooltip columns are absent as well but are not reported, because
        // the map can do without them.
        QTest::newRow("columns missing")
            << QStringLiteral("CREATE TABLE Register (Category TEXT, Address TEXT, Title TEXT);\n"
                              "CREATE TABLE Symbol (Address TEXT, Symbol TEXT, StartBit TEXT, StopBit TEXT, Options TEXT,"
                              " \"Reset Value\" TEXT, Description TEXT);\n")
            << QStringList{"the column Permission of the table Register is missing",
                           "the column Channel of the table Symbol is missing"}
            << 0;
        QTest::newRow("tables missing") << QStringLiteral("CREATE TABLE Other (x TEXT);")
                                        << QStringList{"the table Register is missing", "the table Symbol is missing"}
                                        << 0;
    }

    void databaseProblems()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, problems);
        QFETCH(int, tabs);
        QCOMPARE(RegisterFixture::open(QStringLiteral("measured.sqlite"), sql), QString());
        // The static check and the map's own problems() must give the same list, so a caller can
        // test a database before building a map from it.
        QCOMPARE(Vexo_RegisterMap::databaseProblems(QSqlDatabase::database()), problems);
        Vexo_Test::ScriptedUi user;
        map.reset(new Vexo_RegisterMap(1));
        QCOMPARE(map->problems(), problems);
        QCOMPARE(map->count(), tabs);
        // With problems present nothing is built, not even from the table that is in order.
        if (!problems.isEmpty())
            QVERIFY(map->registerAddresses().isEmpty());
        QVERIFY(user.messages.isEmpty());
    }

    void quotesInCategoryAndAddressTexts()
    {
        // Texts that would change a query spliced together from them.
        const QString sql = RegisterFixture::schema() + QStringLiteral(
            "INSERT INTO Register VALUES ('Plain', '40', 'Plain', 'rw');\n"
            "INSERT INTO Register VALUES ('Plain\" OR \"1\"=\"1', '41', 'Widened', 'rw');\n"
            "INSERT INTO Register VALUES ('It''s \"quoted\"; --', '42', 'Quoted', 'rw');\n"
            "INSERT INTO Register VALUES ('Address', '40\" OR \"1\"=\"1', 'Any address', 'rw');\n"
            "INSERT INTO Register VALUES ('Address', '4''3', 'Apostrophe', 'rw');\n"
            "INSERT INTO Symbol VALUES ('40', 'P', '0', '7', '', '1', '', '', '');\n"
            "INSERT INTO Symbol VALUES ('41', 'W', '0', '7', '', '2', '', '', '');\n"
            "INSERT INTO Symbol VALUES ('42', 'Q', '0', '7', '', '3', '', '', '');\n"
            "INSERT INTO Symbol VALUES ('4''3', 'A', '0', '7', '', '4', '', '', '');\n");
        QCOMPARE(RegisterFixture::open(QStringLiteral("quotes.sqlite"), sql), QString());
        map.reset(new Vexo_RegisterMap(1));
        // Five registers in four categories. In the SQL above a doubled apostrophe stands for a
        // single one, so the category reads It's and the address 4'3.
        QCOMPARE(map->count(), 4);
        QCOMPARE(map->tabText(0), QStringLiteral("Plain"));
        QCOMPARE(RegisterFixture::groupTitles(map->widget(0)), QStringList({"Plain (40)"}));
        QCOMPARE(map->tabText(1), QStringLiteral("Plain\" OR \"1\"=\"1"));
        // Spliced into a query, this category text would turn into a condition that is true for
        // every row, and the tab would show all registers instead of its own.
        QCOMPARE(RegisterFixture::groupTitles(map->widget(1)), QStringList({"Widened (41)"}));
        QCOMPARE(map->tabText(2), QStringLiteral("It's \"quoted\"; --"));
        QCOMPARE(RegisterFixture::groupTitles(map->widget(2)), QStringList({"Quoted (42)"}));
        // The address text that does not parse selects only its own (no) fields.
        QCOMPARE(RegisterFixture::groupTitles(map->widget(3)), QStringList({"Apostrophe (4'3)"}));
        QCOMPARE(map->registerWidgets(0x40).size(), 1);
        // The address 4'3 does not parse and counts as 0, so its field A is found at register
        // 0x00. The buttons keep the address text in their names, apostrophe included.
        QCOMPARE(map->registerWidgets(0x00).size(), 1);
        QCOMPARE(map->registerWidgets(0x00).first()->name(), QStringLiteral("A"));
        QVERIFY(map->findChild<QPushButton *>(QStringLiteral("PushButton_Read_4'3")));
    }
};

// QTEST_MAIN creates the application object that the widgets need. The moc file is included in
// this source because the class with Q_OBJECT is declared here and not in a header.
QTEST_MAIN(TestRegisterMap)
#include "tst_registermap.moc"
