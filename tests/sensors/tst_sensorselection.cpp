/*
 * Checks sensor selection in a window that runs over a small test database: looking a sensor up,
 * activating it with the rule of its type, and adding and removing custom sensors. The database is
 * built once, and every test then opens its own window, so no selection carries over from one test
 * to the next. Tests act through clicks, keys or direct calls, then read back models, button
 * states, rule fields and the recorded hook calls. ScriptedUi is created before the window, so it
 * outlives it; its shown() lists the messages that came up. The one test that alters the database
 * undoes that itself.
 */
#include <QtTest>

#include "sensorfixture.h"

using SensorFixture::Window;

namespace {

// A <sensor> element describing a custom sensor with the given properties.
bool addCustom(Window &window, const QString &type, const QList<QPair<QString, QString>> &properties)
{
    // The document is handed to the builder of the element and stays alive until the loader has
    // returned. The result is the loader's own: false when the sensor is refused, for instance
    // because its part number is already in the table, as lookupsSeeEveryRow checks.
    QDomDocument doc;
    return window.loadCustomSensorNode(Vexo_Test::customSensorElement(doc, type, properties));
}

} // namespace

// Sensor tables, button states, finding sensors and activating them with
// their rule.
class TestSensorSelection : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test; if a check in here fails, the test functions
    // are not run.
    void initTestCase()
    {
        // build() reports through its text: an empty string is success, and anything else appears
        // in the failure message.
        QCOMPARE(SensorFixture::build(), QString());
        QDir().mkpath(QStringLiteral("images"));
        QFile svg(QStringLiteral("images/two.svg"));
        QVERIFY(svg.open(QIODevice::WriteOnly));
        // The odd size of 37 by 11 is what ruleByTypeAndWireCount looks for in the bounding
        // rectangle of the icon, to tell this picture from no picture (0 by 0). The file is
        // closed, and so fully written, when svg goes out of scope.
        svg.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"37\" height=\"11\">"
                  "<rect width=\"37\" height=\"11\" fill=\"red\"/></svg>");
    }

    // Runs before every test function and also before every data row, so custom sensors saved by
    // one of them cannot show up in the tables of the next. A missing file is no error: the result
    // of remove() is ignored.
    void init() { QFile::remove(SensorFixture::customSensorFile()); }

    void tablesFromDatabase()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        // A type added to the test database has to be counted here too.
        QCOMPARE(window.sensorModels.keys().size(), 11);
        // The double quote is part of the type name. Since the type names its table, the quote
        // must be escaped in SQL, or the identifier would end in the middle.
        QVERIFY(window.sensorModels.keys().contains(QStringLiteral("Odd\"Type")));
        QCOMPARE(window.partNumbers(QStringLiteral("Odd\"Type")), QStringList{QStringLiteral("Q-1")});
        QCOMPARE(window.partNumbers(QStringLiteral("Gas")).size(), 4);
        // A name in brackets would be taken by the driver as a quoted "Gas".
        QCOMPARE(window.partNumbers(QStringLiteral("[Gas]")), QStringList());
        // "DC" and "dc" are two types over one table.
        QCOMPARE(window.partNumbers(QStringLiteral("dc")), window.partNumbers(QStringLiteral("DC")));

        QTableView *types = window.ui.tableView_sensorType;
        QCOMPARE(types->model(), window.sensorTypeModel);
        QVERIFY(!types->isColumnHidden(0) && !types->isColumnHidden(1) && !types->isColumnHidden(2));
        QVERIFY(types->isColumnHidden(3));

        const QSqlTableModel *gas = window.sensorModels.value(QStringLiteral("Gas"));
        // With manual submit, edits stay in the model until they are submitted explicitly; moving
        // to another row does not write them to the database.
        QCOMPARE(gas->editStrategy(), QSqlTableModel::OnManualSubmit);
        // Headers show a line break where the column name has an underscore, so Number_of_Wire
        // takes three lines.
        QCOMPARE(gas->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Sensitivity\n(nA/ppm)"));
        QCOMPARE(gas->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Number\nof\nWire"));

        // Clicking a type only switches the sensor table to that type's model. No sensor becomes
        // active by it, and the measurement tab stays disabled.
        QVERIFY(window.clickType(QStringLiteral("Gas")));
        QCOMPARE(window.ui.tableView_sensor->model(), gas);
        QCOMPARE(window.activeSensorType(), QString());
        QVERIFY(!window.ui.tab_measurement->isEnabled());
    }

    // The last column holds the part number as the database spells it, or an empty string when
    // nothing may be found. Case and outer blanks do not count, and runs of blanks are equal
    // whatever their length: "h2s b4" with one blank and "H2s     B4" with five both reach "H2S
    // B4", stored with two. The type gets no such tolerance, as "DC" and "dc" are different types.
    void findRecord_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("partNumber");
        QTest::addColumn<QString>("found");
        QTest::newRow("case") << "Gas" << "co-ax" << "CO-AX";
        QTest::newRow("outer blanks") << "Gas" << "  CO-AX \t" << "CO-AX";
        QTest::newRow("inner run shorter") << "Gas" << "h2s b4" << "H2S  B4";
        QTest::newRow("inner run longer") << "Gas" << " H2s     B4 " << "H2S  B4";
        QTest::newRow("blank is not dash") << "Gas" << "CO AX" << "";
        QTest::newRow("type name is exact") << "gas" << "CO-AX" << "";
        QTest::newRow("unknown type") << "Missing" << "CO-AX" << "";
    }

    void findRecord()
    {
        QFETCH(QString, type);
        QFETCH(QString, partNumber);
        QFETCH(QString, found);
        Vexo_Test::ScriptedUi user;
        Window window;
        const QSqlRecord record = window.findSensorRecord(type, partNumber);
        // An empty record is the sign for "not found". For a match, the record must carry the
        // stored spelling and not the one asked for.
        QCOMPARE(record.isEmpty(), found.isEmpty());
        if (!found.isEmpty())
            QCOMPARE(record.value(QStringLiteral("Part_Number")).toString(), found);
    }

    // Each state is a string with one fixed place per button, first after a click on the type
    // alone, then after a click on a sensor as well.
    void buttons_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("partNumber");
        QTest::addColumn<QString>("afterType");
        QTest::addColumn<QString>("afterSensor");
        // S select, N new, C copy, E edit, R remove; "-" disabled.
        QTest::newRow("type DC: no new") << "DC" << "DC-1" << "-----" << "S-C--";
        // The same sensor as in the row above, reached through the other type: New depends on the
        // exact spelling of the type, not on the table behind it.
        QTest::newRow("type dc: new") << "dc" << "DC-1" << "-N---" << "SNC--";
        QTest::newRow("sensor dc: no copy") << "dc" << "dc" << "-N---" << "SN---";
        // Edit and Remove are on for this sensor alone among the rows here; a Custom cell with
        // "no" or nothing in it leaves both off.
        QTest::newRow("Custom Yes") << "Gas" << "CUSTOM-YES" << "-N---" << "SNCER";
        QTest::newRow("Custom no") << "Gas" << "CO-AX" << "-N---" << "SNC--";
        QTest::newRow("Custom empty") << "Gas" << "CUSTOM-EMPTY" << "-N---" << "SNC--";
    }

    void buttons()
    {
        QFETCH(QString, type);
        QFETCH(QString, partNumber);
        QFETCH(QString, afterType);
        QFETCH(QString, afterSensor);
        Vexo_Test::ScriptedUi user;
        Window window;
        // Before any type is clicked every button is off, New included.
        QCOMPARE(window.buttons(), QStringLiteral("-----"));
        QVERIFY(window.clickType(type));
        QCOMPARE(window.buttons(), afterType);
        const int row = window.rowOf(type, partNumber);
        QVERIFY(row >= 0);
        window.clickSensor(row);
        QCOMPARE(window.buttons(), afterSensor);
        // An invalid index means no current sensor, so the buttons must fall back to the state
        // that the type alone gives.
        window.updateSensorButtons(QModelIndex());
        QCOMPARE(window.buttons(), afterType);
        // A new click on the type disables the sensor buttons again.
        window.clickSensor(row);
        // The type is already the current one, so the reset must also work when the click does not
        // move to another type.
        QVERIFY(window.clickType(type));
        QCOMPARE(window.buttons(), afterType);
    }

    // One window serves all the activations on purpose: several checks are about what a rule
    // leaves standing from the activation before it.
    void ruleByTypeAndWireCount()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        // Drops messages from the construction of the window, so that shown() below holds only
        // what the activations cause.
        user.clear();
        // Starting values for the checks below: no picture yet, and an RLOAD of 1 that the first
        // rule has to change to 2.
        QCOMPARE(window.sensorIconItem->boundingRect().size(), QSizeF(0, 0));
        QCOMPARE(window.fieldValue(QStringLiteral("RLOAD")), 1);

        QVERIFY(window.activateSensor(QStringLiteral("Gas"), QStringLiteral("co-ax")));
        QCOMPARE(window.activeSensorType(), QStringLiteral("Gas"));
        // The active part number keeps the caller's spelling, although the lookup matched the
        // stored "CO-AX".
        QCOMPARE(window.activePartNumber(), QStringLiteral("co-ax"));
        QCOMPARE(window.fieldValue(QStringLiteral("TIA_GAIN")), 3);
        QCOMPARE(window.fieldValue(QStringLiteral("RLOAD")), 2);
        QCOMPARE(window.schematicFile, QStringLiteral("two.pdf"));
        QCOMPARE(window.sensorIconItem->boundingRect().size(), QSizeF(37, 11));
        QCOMPARE(window.sensorCaptionItem->text(), QStringLiteral("Gas"));

        // Three wires: the other rule. Its RLOAD cell "2x" is no integer and
        // leaves the field alone; its empty icon keeps the picture.
        QVERIFY(window.activateSensor(QStringLiteral("Gas"), QStringLiteral("H2S B4")));
        QCOMPARE(window.fieldValue(QStringLiteral("TIA_GAIN")), 5);
        QCOMPARE(window.fieldValue(QStringLiteral("RLOAD")), 2);
        QCOMPARE(window.schematicFile, QStringLiteral("three.pdf"));
        QCOMPARE(window.sensorIconItem->boundingRect().size(), QSizeF(37, 11));

        // No wire column in the Oxygen table: the rule of the type, whatever
        // its wire count; its icon file does not exist.
        QVERIFY(window.activateSensor(QStringLiteral("Oxygen"), QStringLiteral("O2-A2")));
        QCOMPARE(window.fieldValue(QStringLiteral("TIA_GAIN")), 6);
        QCOMPARE(window.fieldValue(QStringLiteral("RLOAD")), 3);
        QCOMPARE(window.schematicFile, QStringLiteral("oxygen.pdf"));
        // The picture from the first activation is still there: an icon file that cannot be found
        // does not clear it, while the caption does change to the new type.
        QCOMPARE(window.sensorIconItem->boundingRect().size(), QSizeF(37, 11));
        QCOMPARE(window.sensorCaptionItem->text(), QStringLiteral("Oxygen"));
        // Neither the unusable RLOAD cell nor the missing icon file brought up a message.
        QCOMPARE(user.shown(), QStringList());

        // A gas sensor with four wires has no rule, although rules of its type exist.
        QVERIFY(addCustom(window, QStringLiteral("Gas"),
                          {{QStringLiteral("Part_Number"), QStringLiteral("FOUR")},
                           {QStringLiteral("Custom"), QStringLiteral("yes")},
                           {QStringLiteral("Number_of_Wire"), QStringLiteral("4")}}));
        // The sensor itself exists, so the failure comes from the rule: those for Gas are tied to
        // other wire counts, and no rule of the same type steps in.
        QVERIFY(!window.activateSensor(QStringLiteral("Gas"), QStringLiteral("FOUR")));
        QCOMPARE(user.shown(),
                 QStringList{QStringLiteral("Warning|Add sensor rule can not be found in the database for sensor type: Gas")});
        // The earlier sensor stays active with its fields untouched, so the rule must be found
        // before anything is changed.
        QCOMPARE(window.activeSensorType(), QStringLiteral("Oxygen"));
        QCOMPARE(window.fieldValue(QStringLiteral("TIA_GAIN")), 6);
    }

    // Only a missing rule is reported to the user. An unknown or empty type or part number fails
    // silently, and callers learn of it from the result alone.
    void failedActivationChangesNothing_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("partNumber");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("no rule") << "NoRule" << "NR-1"
                                 << QStringList{QStringLiteral(
                                        "Warning|Add sensor rule can not be found in the database for sensor type: NoRule")};
        QTest::newRow("unknown part number") << "Gas" << "NOPE" << QStringList();
        QTest::newRow("unknown type") << "Nitrogen" << "CO-AX" << QStringList();
        QTest::newRow("empty type") << "" << "CO-AX" << QStringList();
        QTest::newRow("empty part number") << "Gas" << "" << QStringList();
    }

    void failedActivationChangesNothing()
    {
        QFETCH(QString, type);
        QFETCH(QString, partNumber);
        QFETCH(QStringList, shown);
        Vexo_Test::ScriptedUi user;
        Window window;
        user.clear();
        QVERIFY(!window.activateSensor(type, partNumber));
        QCOMPARE(user.shown(), shown);
        QCOMPARE(window.activeSensorType(), QString());
        QCOMPARE(window.activePartNumber(), QString());
        // No hook may have run, which means that the failure is detected ahead of the first of
        // them.
        QCOMPARE(window.calls, QStringList());
        QCOMPARE(window.schematicFile, QString());
        QVERIFY(!window.ui.tab_measurement->isEnabled());
    }

    // Two flags shape the sequence independently: applySensorConfiguration drops out while a
    // configuration file is being loaded, and updateYScaleRangeMap joins in when the y scale is
    // fixed. With both set, the range update therefore follows directly on updateDisplayModes. The
    // estimates and the board configuration close the sequence in every case.
    void hookOrder_data()
    {
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("fixedScale");
        QTest::addColumn<QStringList>("calls");
        const QString parameters = QStringLiteral("updateSensorParameters-");
        const QString modes = QStringLiteral("updateDisplayModes-");
        const QString configuration = QStringLiteral("applySensorConfiguration-");
        const QString range = QStringLiteral("updateYScaleRangeMap-");
        const QString estimates = QStringLiteral("updatePerformanceEstimates+");
        const QString board = QStringLiteral("showBoardConfiguration(Gas)+");
        QTest::newRow("plain") << false << false << QStringList{parameters, modes, configuration, estimates, board};
        QTest::newRow("fixed y scale") << false << true
                                       << QStringList{parameters, modes, configuration, range, estimates, board};
        QTest::newRow("configuration file") << true << false << QStringList{parameters, modes, estimates, board};
        QTest::newRow("configuration file, fixed y scale")
            << true << true << QStringList{parameters, modes, range, estimates, board};
    }

    void hookOrder()
    {
        QFETCH(bool, loading);
        QFETCH(bool, fixedScale);
        QFETCH(QStringList, calls);
        Vexo_Test::ScriptedUi user;
        Window window;
        window.ui.groupBox_yScale->setChecked(fixedScale);
        // Starts away from the first tab, as the jump to index 0 checked below could not be seen
        // otherwise.
        window.ui.tabWidget_centralWidget->setCurrentIndex(2);
        QVERIFY(window.boardSettingProxy);
        // The proxy must be hidden beforehand, or its being visible after the activation would
        // prove nothing.
        QVERIFY(!window.boardSettingProxy->isVisible());
        window.configurationLoading = loading;

        QVERIFY(window.activateSensor(QStringLiteral("Gas"), QStringLiteral("CO-AX")));
        // QStringList compares element by element, so a hook that is missing, doubled or out of
        // order fails here.
        QCOMPARE(window.calls, calls);
        // The rule's fields are set also while a configuration is applied.
        QCOMPARE(window.fieldValue(QStringLiteral("TIA_GAIN")), 3);
        QVERIFY(window.ui.tab_measurement->isEnabled());
        QCOMPARE(window.ui.tabWidget_centralWidget->currentIndex(), 0);
        QVERIFY(window.boardSettingProxy->isVisible());
    }

    void sensitivityAndOffset()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        Vexo_CustomInputSpinBox *sensitivity = window.ui.doubleSpinBox_sensitivity;
        Vexo_CustomInputSpinBox *offset = window.ui.doubleSpinBox_offset;

        QVERIFY(window.activateSensor(QStringLiteral("Gas"), QStringLiteral("CO-AX")));
        QVERIFY(sensitivity->isEnabled());
        QCOMPARE(sensitivity->value(), 2.5);
        QCOMPARE(sensitivity->suffix(), QStringLiteral("nA/ppm"));
        // The prefix in the unit scales the value: 2.5 with "nA/ppm" gives 2.5e-9. The tolerance
        // of 1e-20 leaves room for rounding only.
        COMPARE_NEAR(sensitivity->scaledValue(), 2.5e-9, 1e-20);
        QVERIFY(offset->isEnabled());
        QCOMPARE(offset->value(), -1.5);
        QCOMPARE(offset->suffix(), QStringLiteral("mV"));

        QVERIFY(window.activateSensor(QStringLiteral("Oxygen"), QStringLiteral("O2-A2")));
        // Both boxes were enabled by the gas sensor just before, so an activation must also be
        // able to switch them off again.
        QVERIFY(!sensitivity->isEnabled());
        QVERIFY(!offset->isEnabled());
    }

    // The column is recognised by its prefix, whatever the case, and the unit is the text in its
    // last pair of brackets with blanks tidied: "( m  V )" becomes "m V". Without a closing
    // bracket the column still counts as found, but its unit is empty.
    void readCharacteristicUnit_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("unit");
        QTest::newRow("unit") << "Sensitivity_(nA/ppm)" << true << "nA/ppm";
        QTest::newRow("case of prefix") << "SENSITIVITY_(uA)" << true << "uA";
        QTest::newRow("last brackets, blanks collapsed") << "Sensitivity_(x)_( m  V )" << true << "m V";
        QTest::newRow("no closing bracket") << "Sensitivity_(mV" << true << "";
        QTest::newRow("other column") << "Sensitive_(mV)" << false << "";
    }

    void readCharacteristicUnit()
    {
        QFETCH(QString, column);
        QFETCH(bool, found);
        QFETCH(QString, unit);
        Vexo_Test::ScriptedUi user;
        Window window;
        QSqlRecord record;
        // Another column comes first, so the characteristic has to be found by name and not by
        // position.
        record.append(QSqlField(QStringLiteral("Part_Number")));
        record.append(QSqlField(column));
        // The cell holds text, which readCharacteristic has to turn into the number 4.5.
        record.setValue(1, QStringLiteral("4.5"));
        double value = 0;
        // A value no row expects: in the row with an empty unit it shows whether the text was
        // really overwritten. The two outputs are not checked when the column is not found.
        QString text = QStringLiteral("unchanged");
        QCOMPARE(window.readCharacteristic(record, QStringLiteral("Sensitivity_("), value, text), found);
        if (found) {
            QCOMPARE(value, 4.5);
            QCOMPARE(text, unit);
        }
    }

    void selectFromTheTable()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        // Without a current type, selecting does nothing.
        window.selectSensor(window.sensorModels.value(QStringLiteral("Gas"))->index(0, 0));
        QCOMPARE(window.activeSensorType(), QString());

        QVERIFY(window.clickType(QStringLiteral("Gas")));
        // The click makes CO-AX the current row, and the Select button then acts on that row.
        window.clickSensor(window.rowOf(QStringLiteral("Gas"), QStringLiteral("CO-AX")));
        window.ui.pushButton_selectSensor->click();
        QCOMPARE(window.activeSensorType(), QStringLiteral("Gas"));
        QCOMPARE(window.activePartNumber(), QStringLiteral("CO-AX"));

        const QModelIndex other = window.sensorModels.value(QStringLiteral("Gas"))->index(window.rowOf(QStringLiteral("Gas"), QStringLiteral("H2S  B4")), 0);
        // The signal is emitted directly, without moving the current row there first, so the index
        // it carries has to decide which sensor is activated.
        emit window.ui.tableView_sensor->doubleClicked(other);
        QCOMPARE(window.activePartNumber(), QStringLiteral("H2S  B4"));

        // An invalid index is ignored and leaves the active sensor as it was.
        window.selectSensor(QModelIndex());
        QCOMPARE(window.activePartNumber(), QStringLiteral("H2S  B4"));
    }

    // With the keyboard only: the sensor table follows the type the arrow
    // keys move to, the buttons follow the sensor, and Select activates the
    // sensor shown.
    void keyboardMovesTheTablesAlong()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        window.ui.tabWidget_centralWidget->setCurrentIndex(2);
        window.show();
        // Widgets can take the keyboard focus only once their window is shown, so the keys wait
        // for that.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTableView *types = window.ui.tableView_sensorType;
        QTableView *sensors = window.ui.tableView_sensor;

        QVERIFY(window.clickType(QStringLiteral("Gas")));
        QCOMPARE(sensors->model(), window.sensorModels.value(QStringLiteral("Gas")));
        window.clickSensor(window.rowOf(QStringLiteral("Gas"), QStringLiteral("CUSTOM-YES")));
        QVERIFY(window.ui.pushButton_removeSensor->isEnabled());
        sensors->setFocus();
        // CUSTOM-YES lies directly below "H2S  B4" in the table. Moving up onto a sensor without
        // Edit and Remove must turn both off while Select stays on.
        QTest::keyClick(sensors, Qt::Key_Up);
        QCOMPARE(sensors->currentIndex().row(), window.rowOf(QStringLiteral("Gas"), QStringLiteral("H2S  B4")));
        QVERIFY(!window.ui.pushButton_removeSensor->isEnabled());
        QVERIFY(!window.ui.pushButton_editSensor->isEnabled());
        QVERIFY(window.ui.pushButton_selectSensor->isEnabled());

        types->setFocus();
        // Relies on Oxygen following Gas in the type table; another order in the test database
        // would break this step.
        QTest::keyClick(types, Qt::Key_Down);
        QCOMPARE(window.sensorTypeModel->index(types->currentIndex().row(), 0).data().toString(), QStringLiteral("Oxygen"));
        QCOMPARE(sensors->model(), window.sensorModels.value(QStringLiteral("Oxygen")));
        // The sensor table has just changed its model and has no current row yet, so there is
        // nothing to select.
        QVERIFY(!window.ui.pushButton_selectSensor->isEnabled());

        sensors->setFocus();
        QTest::keyClick(sensors, Qt::Key_Down);
        // With no current row, the first Down key goes to row 0 instead of skipping it.
        QCOMPARE(sensors->currentIndex().row(), 0);
        QVERIFY(window.ui.pushButton_selectSensor->isEnabled());
        // Space presses a push button, so the activation too is done without the mouse.
        QTest::keyClick(window.ui.pushButton_selectSensor, Qt::Key_Space);
        QCOMPARE(window.activeSensorType(), QStringLiteral("Oxygen"));
        QCOMPARE(window.activePartNumber(), QStringLiteral("O2-A2"));
    }

    // Removes three custom sensors one by one, from the middle, the end and finally the only row
    // left, and follows where the current row goes.
    void removal()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        const QString spare = QStringLiteral("Spare");
        for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
            QVERIFY(addCustom(window, spare, {{QStringLiteral("Part_Number"), name}, {QStringLiteral("Custom"), QStringLiteral("yes")}}));
        QVERIFY(window.clickType(spare));

        // Nothing selected: nothing removed.
        window.ui.tableView_sensor->setCurrentIndex(QModelIndex());
        window.removeSensor();
        // The extra parentheses are needed because QCOMPARE is a macro: the commas inside the
        // braces would otherwise split the list into several arguments.
        QCOMPARE(window.partNumbers(spare), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));

        window.clickSensor(1);
        window.ui.pushButton_removeSensor->click();
        QCOMPARE(window.partNumbers(spare), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
        // B was in row 1, and the current row stays 1, which is now C. The buttons follow that
        // sensor, so Remove can be pressed again at once.
        QCOMPARE(window.ui.tableView_sensor->currentIndex().row(), 1);
        QCOMPARE(window.buttons(), QStringLiteral("SNCER"));

        window.ui.pushButton_removeSensor->click();
        QCOMPARE(window.partNumbers(spare), QStringList{QStringLiteral("A")});
        // C was the last row, so the current row steps back to 0, which is A.
        QCOMPARE(window.ui.tableView_sensor->currentIndex().row(), 0);
        QCOMPARE(window.buttons(), QStringLiteral("SNCER"));

        window.ui.pushButton_removeSensor->click();
        QCOMPARE(window.partNumbers(spare), QStringList());
        // An empty table has no current row, and the buttons return to the state after a click on
        // the type.
        QVERIFY(!window.ui.tableView_sensor->currentIndex().isValid());
        QCOMPARE(window.buttons(), QStringLiteral("-N---"));
        QCOMPARE(user.shown().filter(QStringLiteral("Remove")), QStringList());
    }

    // A table of more rows than a model fetches at once (256 from SQLite):
    // every row can be found and activated, a custom sensor cannot take the
    // part number of a database row far down, and a new one goes after all
    // of them.
    void lookupsSeeEveryRow()
    {
        // The rule sets only the cell with "6", which is checked below as TIA_GAIN.
        QString sql = QStringLiteral("CREATE TABLE Many (Part_Number TEXT, Custom TEXT);\n"
                                     "INSERT INTO sensorType VALUES ('Many', 'long table', 'any', 'hidden');\n"
                                     "INSERT INTO sensorRule VALUES ('Many', '', '', '', '6', '', '');\n");
        // The numbers are padded to three digits, from M-001 to M-300, so the names sort as text
        // in the same order as by number.
        for (int i = 1; i <= 300; ++i)
            sql += QStringLiteral("INSERT INTO Many VALUES ('M-%1', 'no');\n").arg(i, 3, 10, QLatin1Char('0'));
        QCOMPARE(Vexo_Test::changeDatabase(QStringLiteral("db_zr2200.sqlite"), sql), QString());
        // QCOMPARE and QVERIFY leave the function when they fail, so the clean-up sits in a
        // destructor that runs on that path too. It is declared before the window and thus
        // destroyed after it: the table is dropped only when no model of this window uses it any
        // more.
        struct Cleanup {
            ~Cleanup()
            {
                Vexo_Test::changeDatabase(QStringLiteral("db_zr2200.sqlite"),
                                          QStringLiteral("DROP TABLE Many; DELETE FROM sensorType WHERE Type = 'Many';"
                                                         "DELETE FROM sensorRule WHERE Type = 'Many';"));
            }
        } cleanup;

        Vexo_Test::ScriptedUi user;
        Window window;
        const QString many = QStringLiteral("Many");
        // A model that had stopped after its first fetch would report 256 rows here.
        QCOMPARE(window.sensorModels.value(many)->rowCount(), 300);
        // M-300 lies beyond the first 256 rows, and the lower case shows that the usual matching
        // applies there as well.
        QCOMPARE(window.findSensorRecord(many, QStringLiteral("m-300")).value(0).toString(), QStringLiteral("M-300"));
        QVERIFY(window.activateSensor(many, QStringLiteral("M-290")));
        QCOMPARE(window.activePartNumber(), QStringLiteral("M-290"));
        QCOMPARE(window.fieldValue(QStringLiteral("TIA_GAIN")), 6);

        // The duplicate is row 299 of the database, which a check over the first fetch alone would
        // miss. The refusal must leave the table as it was: together with M-301 it has 301 rows,
        // and M-299 occurs once.
        QVERIFY(!addCustom(window, many, {{QStringLiteral("Part_Number"), QStringLiteral("M-299")}, {QStringLiteral("Custom"), QStringLiteral("yes")}}));
        QVERIFY(addCustom(window, many, {{QStringLiteral("Part_Number"), QStringLiteral("M-301")}, {QStringLiteral("Custom"), QStringLiteral("yes")}}));
        QCOMPARE(window.partNumbers(many).size(), 301);
        QCOMPARE(window.partNumbers(many).last(), QStringLiteral("M-301"));
        QCOMPARE(window.partNumbers(many).count(QStringLiteral("M-299")), 1);
    }
};

// Supplies main() and the application object, then runs the private slots, using those that end in
// _data to fill the rows of their tests. The class with Q_OBJECT is defined in a source file and
// not in a header, so the moc output has to be included after it.
QTEST_MAIN(TestSensorSelection)
#include "tst_sensorselection.moc"
