/*
 * Tests the custom sensor form in two settings. Form puts the dialog directly on the device
 * database, so that its fields, the reading and writing of values and the check of required fields
 * can be seen without a window. The other tests open it through runCustomSensorDialog of a Window
 * (0 new, 1 copy, 2 edit): a DialogUser, hooked into ScriptedUi as the dialog handler, plays the
 * person at the form, and the outcome is read from the sensor models. The tests share the database
 * built once at the start and the custom sensor file, which is removed before each test.
 */
#include <QtTest>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <climits>
#include <functional>

#include "sensorfixture.h"
#include "sensors/vexo_customsensordialog.h"

using SensorFixture::Window;

namespace {

using Fields = QMap<QString, QString>;

// The dialog on its own with the fields of one sensor type, over the device
// database as the default connection.
struct Form {
    // Declared before the dialog, so the default connection is open when the dialog is constructed
    // and is removed only after the dialog is gone. Swapping the two members would break both
    // ends.
    struct Connection {
        Connection() { Vexo_Test::openDefaultDatabase(QStringLiteral("db_zr2200.sqlite")); }
        ~Connection() { QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection)); }
    } connection;
    Vexo_CustomSensorDialog dialog;
    // The fields are read from the database here, once the connection member has been constructed.
    explicit Form(const QString &type) { dialog.setupFields(type); }
};

QString labelAt(QGridLayout *grid, int row, int column)
{
    QLayoutItem *item = grid->itemAtPosition(row, column);
    QLabel *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
    return label ? label->text() : QStringLiteral("<none>");
}

// Plays the user of the custom sensor dialog: remembers what the fields showed
// when it opened, fills in the given values and presses OK (or Cancel).
struct DialogUser {
    // Keys are column names without the "*" of required fields. A value stays in force for later
    // dialogs until the test changes it.
    Fields values;
    bool pressOk = true;
    // What the fields held before any value was filled in, under the dialog's own keys, which do
    // carry the "*".
    Fields shownAtOpen;
    QStringList keys;

    // The returned function keeps a pointer to this object and reads its members at each call. A
    // test can therefore change values between two dialogs, but the DialogUser has to live as long
    // as dialogs may still open with this handler.
    std::function<int(QDialog *)> handler()
    {
        return [this](QDialog *d) {
            auto *dialog = qobject_cast<Vexo_CustomSensorDialog *>(d);
            // A dialog of another kind is turned down at once, and the remembered fields stay as
            // they were.
            if (!dialog)
                return int(QDialog::Rejected);
            // A range has two boxes under one key. uniqueKeys() names it once, and fieldValue()
            // joins the boxes into one text such as "1 to 2".
            keys = dialog->fields().uniqueKeys();
            shownAtOpen.clear();
            // Has to come before the values are filled in, or the defaults and the copied values
            // could no longer be checked.
            for (const QString &key : keys)
                shownAtOpen.insert(key, dialog->fieldValue(key));
            for (auto it = values.constBegin(); it != values.constEnd(); ++it)
                dialog->setFieldValue(it.key(), it.value());
            if (!pressOk)
                return int(QDialog::Rejected);
            // accept() refuses when a required field is empty. The result then stays at the
            // Rejected of a fresh dialog, so the caller sees the same as if the user had cancelled
            // after the warning.
            dialog->accept();
            return dialog->result();
        };
    }
};

// Rows count from 0 in the model's order, so a row count taken before a sensor is added is the
// index of the new row.
QString cell(Window &window, const QString &type, int row, const QString &column)
{
    return window.sensorModels.value(type)->record(row).value(column).toString();
}

} // namespace

// The custom sensor form built from the parameter tables, and the new, copy
// and edit flow that turns it into rows of the sensor tables.
class TestCustomSensorDialog : public QObject
{
    Q_OBJECT

private slots:
    // build() returns an error text, empty on success. A failure here makes Qt Test skip the tests
    // that need the database.
    void initTestCase() { QCOMPARE(SensorFixture::build(), QString()); }
    // Runs before each test and each data row. Sensors saved by an earlier one would otherwise be
    // loaded by the next Window and shift row numbers and "_2" suffixes. The result is ignored
    // because the file need not exist.
    void init() { QFile::remove(SensorFixture::customSensorFile()); }

    // The bare dialog, without setupFields(): the grid is there but empty, above the note and the
    // buttons.
    void layout()
    {
        Vexo_CustomSensorDialog dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("Vexo_CustomSensorDialog"));
        QCOMPARE(dialog.size(), QSize(244, 109));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Custom Sensor"));
        QVERIFY(!dialog.windowIcon().isNull());
        auto *layout = qobject_cast<QVBoxLayout *>(dialog.layout());
        QVERIFY(layout);
        QCOMPARE(layout->count(), 3);
        auto *grid = qobject_cast<QGridLayout *>(layout->itemAt(0)->layout());
        QVERIFY(grid);
        QCOMPARE(grid->count(), 0);
        auto *notes = qobject_cast<QLabel *>(layout->itemAt(1)->widget());
        QVERIFY(notes);
        QCOMPARE(notes->text(), QStringLiteral("Notes:  fileds with * are required"));
        QCOMPARE(notes->styleSheet(), QStringLiteral("color: rgb(255, 0, 0);"));
        QVERIFY(notes->font().bold());
        auto *buttons = qobject_cast<QDialogButtonBox *>(layout->itemAt(2)->widget());
        QVERIFY(buttons);
        QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(buttons->orientation(), Qt::Horizontal);

        // Ok is clicked second, so its Accepted has to replace the Rejected left by Cancel.
        // Without fields there is no required one to hold accept() back.
        buttons->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        buttons->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // Walks the form built for "Gas". A parameter is one grid row: the label in column 0, the
    // input in column 1 and, for a range, "to" and the upper box in columns 2 and 3. The key in
    // fields() is the label text, with "*" when the field is required.
    void fieldsFromParameterTable()
    {
        Form form(QStringLiteral("Gas"));
        Vexo_CustomSensorDialog &dialog = form.dialog;
        const QMultiMap<QString, QWidget *> &fields = dialog.fields();
        auto *grid = dialog.findChild<QGridLayout *>(QStringLiteral("gridLayout"));
        QVERIFY(grid);

        QCOMPARE(labelAt(grid, 0, 0), QStringLiteral("Part_Number*"));
        QVERIFY(qobject_cast<QLineEdit *>(fields.value(QStringLiteral("Part_Number*"))));

        auto *wires = qobject_cast<QComboBox *>(fields.value(QStringLiteral("Number_of_Wire*")));
        QVERIFY(wires);
        QCOMPARE(wires->count(), 2);
        QCOMPARE(wires->itemText(1), QStringLiteral("3"));

        // A range: two boxes under one key, with "to" between them.
        const QList<QWidget *> range = fields.values(QStringLiteral("Sensitivity_(nA/ppm)*"));
        QCOMPARE(range.size(), 2);
        // findChild() goes by object name alone, hence the check that the box found belongs to
        // this key.
        auto *lower = dialog.findChild<QDoubleSpinBox *>(QStringLiteral("Lower"));
        QVERIFY(lower && range.contains(lower));
        QCOMPARE(grid->itemAtPosition(2, 1)->widget(), lower);
        QCOMPARE(labelAt(grid, 2, 2), QStringLiteral("to"));
        auto *upper = qobject_cast<QDoubleSpinBox *>(grid->itemAtPosition(2, 3)->widget());
        QVERIFY(upper && range.contains(upper));
        QCOMPARE(upper->objectName(), QStringLiteral("Upper"));
        QCOMPARE(lower->value(), 1.0);
        QCOMPARE(upper->value(), 2.0);
        QCOMPARE(upper->decimals(), 5);
        // One step is one unit of the last of the five decimals.
        QCOMPARE(upper->singleStep(), 0.00001);
        QCOMPARE(upper->maximum(), 100.0);

        // Minimum above maximum: swapped.
        auto *zero = qobject_cast<QDoubleSpinBox *>(fields.value(QStringLiteral("Zero_Level_(nA)*")));
        QVERIFY(zero);
        QCOMPARE(zero->minimum(), -10.0);
        QCOMPARE(zero->maximum(), 10.0);
        QCOMPARE(zero->value(), 0.5);
        QCOMPARE(zero->decimals(), 5);

        // Required "no" wins over the type "double".
        QVERIFY(qobject_cast<QLineEdit *>(fields.value(QStringLiteral("Notes"))));
        // Required "Yes" is not "yes".
        QVERIFY(fields.contains(QStringLiteral("Vendor")));
        // Without the "*" the field is optional, which is why requiredFields() can accept the form
        // while Vendor is empty.
        QVERIFY(!fields.contains(QStringLiteral("Vendor*")));
        QCOMPARE(labelAt(grid, 5, 0), QStringLiteral("Vendor"));

        // Cells that are not numbers: 0 within the full int range; whole numbers.
        auto *wireCount = qobject_cast<QDoubleSpinBox *>(fields.value(QStringLiteral("Wires*")));
        QVERIFY(wireCount);
        QCOMPARE(wireCount->decimals(), 0);
        QCOMPARE(wireCount->minimum(), double(INT_MIN));
        QCOMPARE(wireCount->maximum(), double(INT_MAX));
        QCOMPARE(wireCount->value(), 0.0);

        // An unknown type: the label only.
        QCOMPARE(labelAt(grid, 7, 0), QStringLiteral("Picture*"));
        // No input and no key exist for this row, so accept() has nothing to demand here in spite
        // of the "*" on the label.
        QVERIFY(!grid->itemAtPosition(7, 1));
        QVERIFY(!fields.contains(QStringLiteral("Picture*")));

        // The choice offers its empty option too.
        auto *kind = qobject_cast<QComboBox *>(fields.value(QStringLiteral("Gas_Kind*")));
        QVERIFY(kind);
        QCOMPARE(kind->count(), 3);
        // The empty option is the one selected at first, so a user who does not choose is stopped
        // by the check of required fields.
        QCOMPARE(kind->currentText(), QString());
    }

    // A type with no parameter table gives a form without fields. Reading a field then yields an
    // empty text, and OK still closes the dialog.
    void missingParameterTable()
    {
        Form form(QStringLiteral("Nitrogen"));
        Vexo_CustomSensorDialog &dialog = form.dialog;
        QVERIFY(dialog.fields().isEmpty());
        QCOMPARE(dialog.fieldValue(QStringLiteral("Part_Number")), QString());
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // A null text means that nothing is set and the default is read. Fields are named with or
    // without the "*", and both reach the same boxes.
    void fieldValues_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::newRow("range default") << "Sensitivity_(nA/ppm)" << QString() << "1 to 2";
        QTest::newRow("range by required key") << "Sensitivity_(nA/ppm)*" << QString() << "1 to 2";
        // Equal bounds read back as a single number, not as "3 to 3".
        QTest::newRow("range from one number") << "Sensitivity_(nA/ppm)" << "3" << "3";
        QTest::newRow("range from reversed pair") << "Sensitivity_(nA/ppm)" << "5 to 3" << "3 to 5";
        // The suffix m scales by a thousandth: 500m is 0.5.
        QTest::newRow("range from scaled pair") << "Sensitivity_(nA/ppm)" << "500m to 1.25" << "0.5 to 1.25";
        QTest::newRow("range, other shape kept") << "Sensitivity_(nA/ppm)" << "1 - 2" << "1 to 2";
        QTest::newRow("range, word without digits") << "Sensitivity_(nA/ppm)" << "abc" << "1";
        // The result is 100, the maximum that fieldsFromParameterTable() finds on the upper box.
        QTest::newRow("range, lone k") << "Sensitivity_(nA/ppm)" << "k" << "100";
        QTest::newRow("single box") << "Zero_Level_(nA)" << "-2.25" << "-2.25";
        QTest::newRow("single box, pair gives low") << "Zero_Level_(nA)" << "1 to 4" << "1";
        // The box rounds 1.2345678 to its five decimals, 1.23457.
        QTest::newRow("six digits") << "Zero_Level_(nA)" << "1.2345678" << "1.23457";
        QTest::newRow("choice offered") << "Number_of_Wire" << "3" << "3";
        // A text that is not among the options leaves the selection where it was, here on the
        // first option, "2". The next row does the same with the empty option, since "co" is not
        // "CO".
        QTest::newRow("choice not offered") << "Number_of_Wire" << "4" << "2";
        QTest::newRow("choice is case-sensitive") << "Gas_Kind" << "co" << "";
        QTest::newRow("line edit") << "Part_Number" << "  AB 12 " << "  AB 12 ";
        QTest::newRow("unknown field") << "Nothing" << "5" << "";
    }

    void fieldValues()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, value);
        Form form(QStringLiteral("Gas"));
        Vexo_CustomSensorDialog &dialog = form.dialog;
        // isNull() and not isEmpty(): an empty but non-null text would be set as a value.
        if (!text.isNull())
            dialog.setFieldValue(field, text);
        QCOMPARE(dialog.fieldValue(field), value);
    }

    // Only the first empty field is reported, in the sorted order of the keys and not in grid
    // order: Gas_Kind* comes before Part_Number*, although the part number has the top row.
    void requiredFields_data()
    {
        QTest::addColumn<QString>("partNumber");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("box");
        QTest::newRow("both empty: first key in order") << "" << "" << "Field Gas_Kind* can not be empty";
        QTest::newRow("part number empty") << "" << "CO" << "Field Part_Number* can not be empty";
        QTest::newRow("choice empty") << "X1" << "" << "Field Gas_Kind* can not be empty";
        QTest::newRow("all filled, optional Vendor empty") << "X1" << "CO" << "";
    }

    void requiredFields()
    {
        QFETCH(QString, partNumber);
        QFETCH(QString, kind);
        QFETCH(QString, box);
        Vexo_Test::ScriptedUi user;
        Form form(QStringLiteral("Gas"));
        Vexo_CustomSensorDialog &dialog = form.dialog;
        dialog.setFieldValue(QStringLiteral("Part_Number"), partNumber);
        dialog.setFieldValue(QStringLiteral("Gas_Kind"), kind);
        // -1 is neither Rejected nor Accepted, so finding it again after accept() proves that a
        // refused form has not been closed at all.
        dialog.setResult(-1);
        dialog.accept();
        if (box.isEmpty()) {
            QCOMPARE(user.shown(), QStringList());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        } else {
            QCOMPARE(user.shown(), QStringList{QStringLiteral("Required field|") + box});
            QCOMPARE(user.messages.first().parent, &dialog);
            QCOMPARE(user.messages.first().icon, QMessageBox::Warning);
            QCOMPARE(dialog.result(), -1);
        }
    }

    // Mode 0: only two fields are filled in, so the other cells of the new row show which defaults
    // of the form reach the table.
    void newSensor()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        const QString gas = QStringLiteral("Gas");
        QVERIFY(window.clickType(gas));
        const int rows = window.sensorModels.value(gas)->rowCount();

        DialogUser person;
        person.values = {{QStringLiteral("Part_Number"), QStringLiteral("NEW-1")}, {QStringLiteral("Gas_Kind"), QStringLiteral("CO")}};
        user.dialogHandler = person.handler();
        // Drops what the window has recorded so far, so that the lists below hold this dialog
        // alone.
        user.clear();
        window.runCustomSensorDialog(0);
        QCOMPARE(user.dialogTitles, QStringList{QStringLiteral("Custom Sensor")});
        QCOMPARE(user.shown(), QStringList());
        // A new form shows the defaults.
        QCOMPARE(person.shownAtOpen.value(QStringLiteral("Part_Number*")), QString());
        QCOMPARE(person.shownAtOpen.value(QStringLiteral("Sensitivity_(nA/ppm)*")), QStringLiteral("1 to 2"));

        QCOMPARE(window.sensorModels.value(gas)->rowCount(), rows + 1);
        QCOMPARE(cell(window, gas, rows, QStringLiteral("Part_Number")), QStringLiteral("NEW-1"));
        QCOMPARE(cell(window, gas, rows, QStringLiteral("Custom")), QStringLiteral("yes"));
        // Not filled in by the user: the first option of the choice is stored, as the default
        // range and zero level are below.
        QCOMPARE(cell(window, gas, rows, QStringLiteral("Number_of_Wire")), QStringLiteral("2"));
        QCOMPARE(cell(window, gas, rows, QStringLiteral("Sensitivity_(nA/ppm)")), QStringLiteral("1 to 2"));
        QCOMPARE(cell(window, gas, rows, QStringLiteral("Zero_Level_(nA)")), QStringLiteral("0.5"));
        QCOMPARE(cell(window, gas, rows, QStringLiteral("Offset_( mV  )")), QString());
        QCOMPARE(window.ui.tableView_sensor->currentIndex().row(), rows);
        QCOMPARE(window.buttons(), QStringLiteral("SNCER"));
        // Added, not activated.
        QCOMPARE(window.activeSensorType(), QString());
        // The sensor is found whatever the case of its number: "new-1" activates NEW-1.
        QVERIFY(window.activateSensor(gas, QStringLiteral("new-1")));
    }

    // Compares the whole list of part numbers, so an added, lost, renamed or moved row would show.
    void cancelAndRequiredFieldLeaveTheTable()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        const QString gas = QStringLiteral("Gas");
        QVERIFY(window.clickType(gas));
        const QStringList before = window.partNumbers(gas);

        DialogUser cancelling;
        cancelling.values = {{QStringLiteral("Part_Number"), QStringLiteral("NEW-1")}, {QStringLiteral("Gas_Kind"), QStringLiteral("CO")}};
        cancelling.pressOk = false;
        user.dialogHandler = cancelling.handler();
        window.runCustomSensorDialog(0);
        QCOMPARE(window.partNumbers(gas), before);

        // OK with the part number empty: the warning, the dialog stays open
        // and is then cancelled.
        DialogUser forgetful;
        forgetful.values = {{QStringLiteral("Gas_Kind"), QStringLiteral("CO")}};
        // Replaces the handler of the first user, whose pressOk was false. This one does press OK
        // and is refused by the dialog itself.
        user.dialogHandler = forgetful.handler();
        user.clear();
        window.runCustomSensorDialog(0);
        QCOMPARE(user.shown(), QStringList{QStringLiteral("Required field|Field Part_Number* can not be empty")});
        QCOMPARE(window.partNumbers(gas), before);
    }

    // Mode 0 needs a sensor type and mode 2 a selected sensor as well. The list of dialog titles
    // staying empty shows that no dialog was opened, not merely that one was cancelled.
    void nothingWithoutTypeOrSensor()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        DialogUser person;
        person.values = {{QStringLiteral("Part_Number"), QStringLiteral("X")}, {QStringLiteral("Gas_Kind"), QStringLiteral("CO")}};
        user.dialogHandler = person.handler();
        window.runCustomSensorDialog(0);
        QCOMPARE(user.dialogTitles, QStringList());
        QVERIFY(window.clickType(QStringLiteral("Gas")));
        window.runCustomSensorDialog(2);
        QCOMPARE(user.dialogTitles, QStringList());
    }

    // One table carried through a series of steps, each relying on the rows left by the one
    // before: the database sensors are rows 0 to 3, and the copies become rows 4, 5 and 6.
    void copiesAndEdits()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        const QString gas = QStringLiteral("Gas");
        QVERIFY(window.clickType(gas));
        DialogUser person;
        // Gas_Kind is required, so it is given each time and OK passes whatever the source row
        // holds. The part number is left as the form shows it.
        person.values = {{QStringLiteral("Gas_Kind"), QStringLiteral("CO")}};
        user.dialogHandler = person.handler();
        const QStringList database = window.partNumbers(gas);

        // A copy shows the source's values and gets "_2".
        window.clickSensor(window.rowOf(gas, QStringLiteral("CO-AX")));
        window.runCustomSensorDialog(1);
        QCOMPARE(person.shownAtOpen.value(QStringLiteral("Part_Number*")), QStringLiteral("CO-AX"));
        QCOMPARE(person.shownAtOpen.value(QStringLiteral("Sensitivity_(nA/ppm)*")), QStringLiteral("2.5"));
        QCOMPARE(person.shownAtOpen.value(QStringLiteral("Number_of_Wire*")), QStringLiteral("2"));
        QCOMPARE(window.partNumbers(gas), database + QStringList{QStringLiteral("CO-AX_2")});
        QCOMPARE(cell(window, gas, 4, QStringLiteral("Sensitivity_(nA/ppm)")), QStringLiteral("2.5"));

        // The same sensor once more: "_2" is taken, so the copy gets "_3".
        window.clickSensor(window.rowOf(gas, QStringLiteral("CO-AX")));
        window.runCustomSensorDialog(1);
        QCOMPARE(window.partNumbers(gas), (database + QStringList{QStringLiteral("CO-AX_2"), QStringLiteral("CO-AX_3")}));

        // A copy of the copy (the new row is the selected one).
        QCOMPARE(window.ui.tableView_sensor->currentIndex().row(), 5);
        // The suffix is added to the full number of the source, not counted up: CO-AX_3 becomes
        // CO-AX_3_2 and not CO-AX_4.
        window.runCustomSensorDialog(1);
        QCOMPARE(window.partNumbers(gas).last(), QStringLiteral("CO-AX_3_2"));

        // Editing without changing the number keeps it, in place.
        window.clickSensor(5);
        // The edited row must not count as a duplicate of itself, or saving it unchanged would add
        // a suffix.
        window.runCustomSensorDialog(2);
        QCOMPARE(window.partNumbers(gas).mid(4),
                 (QStringList{QStringLiteral("CO-AX_2"), QStringLiteral("CO-AX_3"), QStringLiteral("CO-AX_3_2")}));

        // Editing to another sensor's number appends "_2"; the row stays.
        person.values.insert(QStringLiteral("Part_Number"), QStringLiteral("h2s b4"));
        person.values.insert(QStringLiteral("Number_of_Wire"), QStringLiteral("3"));
        window.clickSensor(6);
        window.runCustomSensorDialog(2);
        QCOMPARE(window.partNumbers(gas).mid(4),
                 (QStringList{QStringLiteral("CO-AX_2"), QStringLiteral("CO-AX_3"), QStringLiteral("h2s b4_2")}));
        QCOMPARE(cell(window, gas, 6, QStringLiteral("Number_of_Wire")), QStringLiteral("3"));
        QCOMPARE(cell(window, gas, 6, QStringLiteral("Custom")), QStringLiteral("yes"));
        QCOMPARE(window.ui.tableView_sensor->currentIndex().row(), 6);
        QCOMPARE(window.buttons(), QStringLiteral("SNCER"));
    }

    // Two copies of one sensor, given other values, are two sensors: the
    // selected row is the one activated, and both come back at the next start.
    void copiesStayApart()
    {
        Vexo_Test::ScriptedUi user;
        const QString gas = QStringLiteral("Gas");
        const QString sensitivity = QStringLiteral("Sensitivity_(nA/ppm)");
        {
            Window window;
            QVERIFY(window.clickType(gas));
            DialogUser person;
            // The handler refers to person, which ends with this block, so no dialog may be opened
            // after it without a new handler.
            user.dialogHandler = person.handler();
            for (const char *value : {"4", "10 to 20"}) {
                person.values = {{QStringLiteral("Gas_Kind"), QStringLiteral("CO")}, {sensitivity, QLatin1String(value)}};
                // Each copy leaves its new row selected, so the source has to be clicked again.
                // Otherwise the second round would copy CO-AX_2 and give CO-AX_2_2.
                window.clickSensor(window.rowOf(gas, QStringLiteral("CO-AX")));
                window.runCustomSensorDialog(1);
            }
            const int second = window.rowOf(gas, QStringLiteral("CO-AX_3"));
            QVERIFY(second > window.rowOf(gas, QStringLiteral("CO-AX_2")));
            window.selectSensor(window.clickSensor(second));
            QCOMPARE(window.activePartNumber(), QStringLiteral("CO-AX_3"));
            // Looks the record up by the active number. If both copies had the same number, this
            // could find the first one, with the value 4.
            QCOMPARE(window.findSensorRecord(gas, window.activePartNumber()).value(sensitivity).toString(),
                     QStringLiteral("10 to 20"));
            // Writes the file from which the next window takes its custom sensors; the first
            // window is gone by then.
            window.saveCustomSensors();
        }
        Window next;
        QCOMPARE(cell(next, gas, next.rowOf(gas, QStringLiteral("CO-AX_2")), sensitivity), QStringLiteral("4"));
        QCOMPARE(cell(next, gas, next.rowOf(gas, QStringLiteral("CO-AX_3")), sensitivity), QStringLiteral("10 to 20"));
    }

    void oxygenUsesItsOwnForm()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        const QString oxygen = QStringLiteral("Oxygen");
        QVERIFY(window.clickType(oxygen));
        DialogUser person;
        person.values = {{QStringLiteral("Part_Number"), QStringLiteral("OX-NEW")}};
        user.dialogHandler = person.handler();
        window.runCustomSensorDialog(0);
        // Sorted keys of this form alone. There is no Gas_Kind* among them, so the part number is
        // enough for OK.
        QCOMPARE(person.keys, (QStringList{QStringLiteral("Output_in_air_(uA)*"), QStringLiteral("Part_Number*")}));
        const int row = window.rowOf(oxygen, QStringLiteral("OX-NEW"));
        QVERIFY(row > 0);
        // The default range of the form, stored although the user never touched it.
        QCOMPARE(cell(window, oxygen, row, QStringLiteral("Output_in_air_(uA)")), QStringLiteral("80 to 120"));
    }

    // Columns that are worked out from other fields when the sensor is stored. The names hold a
    // degree sign and have to match the table's column names exactly, hence fromUtf8().
    void derivedColumns_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<Fields>("values");
        QTest::addColumn<Fields>("expected");
        const QString error = QString::fromUtf8("Error@0°C_(+/-Ohm)");
        const QString tcr = QString::fromUtf8("TCR_(Ohm/Ohm/°C)");
        const QString r0 = QString::fromUtf8("Resistance@0°C_(Ohm)");
        const QString rtdSensitivity = QString::fromUtf8("Sensitivity_(mv/°C)");
        // Class A gives an error of 0.06, and the sensitivity is TCR times resistance: 0.00385 *
        // 100 = 0.385.
        QTest::newRow("RTD class A") << "RTD"
                                     << Fields{{QStringLiteral("Class"), QStringLiteral("A")}, {tcr, QStringLiteral("0.00385")}, {r0, QStringLiteral("100")}}
                                     << Fields{{error, QStringLiteral("0.06")}, {rtdSensitivity, QStringLiteral("0.385")}};
        // Class B gives 0.12, and 0.00391 * 1000 = 3.91.
        QTest::newRow("RTD class B") << "RTD"
                                     << Fields{{QStringLiteral("Class"), QStringLiteral("B")}, {tcr, QStringLiteral("0.00391")}, {r0, QStringLiteral("1000")}}
                                     << Fields{{error, QStringLiteral("0.12")}, {rtdSensitivity, QStringLiteral("3.91")}};
        // A lower-case "a" does not get the 0.06 of class A. With TCR and resistance not filled
        // in, the sensitivity is 0.
        QTest::newRow("RTD class a") << "RTD" << Fields{{QStringLiteral("Class"), QStringLiteral("a")}}
                                     << Fields{{error, QStringLiteral("0.12")}, {rtdSensitivity, QStringLiteral("0")}};
        // Full scale output divided by the maximum: 50 / 100 = 0.5.
        QTest::newRow("Pressure") << "Pressure"
                                  << Fields{{QStringLiteral("Max_(psi)"), QStringLiteral("100")},
                                            {QStringLiteral("Full_Scale_Output_(+/-mV)"), QStringLiteral("50")}}
                                  << Fields{{QStringLiteral("Sensitivity_(mV/psi)"), QStringLiteral("0.5")}};
        // With a maximum of 0 there is no quotient, and the cell stays empty.
        QTest::newRow("Pressure, Max 0") << "Pressure"
                                         << Fields{{QStringLiteral("Max_(psi)"), QStringLiteral("0")},
                                                   {QStringLiteral("Full_Scale_Output_(+/-mV)"), QStringLiteral("50")}}
                                         << Fields{{QStringLiteral("Sensitivity_(mV/psi)"), QString()}};
        // 2 / 3 is stored with 15 significant digits, more than the six that fieldValue() shows
        // for a box.
        QTest::newRow("LoadCell") << "LoadCell"
                                  << Fields{{QStringLiteral("Max_(lbf)"), QStringLiteral("3")},
                                            {QStringLiteral("Full_Scale_Output_(+/-mV)"), QStringLiteral("2")}}
                                  << Fields{{QStringLiteral("Sensitivity_(mV/lbf)"), QStringLiteral("0.666666666666667")}};
    }

    void derivedColumns()
    {
        QFETCH(QString, type);
        QFETCH(Fields, values);
        QFETCH(Fields, expected);
        Vexo_Test::ScriptedUi user;
        Window window;
        QVERIFY(window.clickType(type));
        DialogUser person;
        person.values = values;
        person.values.insert(QStringLiteral("Part_Number"), QStringLiteral("MINE"));
        // Given for each type. A form without such a field ignores it, as the "unknown field" row
        // of fieldValues_data() shows.
        person.values.insert(QStringLiteral("Gas_Kind"), QStringLiteral("CO"));
        user.dialogHandler = person.handler();
        window.runCustomSensorDialog(0);
        const int row = window.rowOf(type, QStringLiteral("MINE"));
        QVERIFY(row >= 0);
        // Checks the listed columns only; a row names just those that its type derives.
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
            QCOMPARE(cell(window, type, row, it.key()), it.value());
        QCOMPARE(cell(window, type, row, QStringLiteral("Custom")), QStringLiteral("yes"));
    }
};

// Provides main() with the application object that widgets need. The moc file has to be included
// after the class, because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestCustomSensorDialog)
#include "tst_customsensordialog.moc"
