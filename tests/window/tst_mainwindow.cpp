/*
 * Builds the generic window for the "ZR2200" board and checks what a user would meet: menus, tool
 * bar, docks, action texts, starting values, title, keyboard focus and zoom actions. Every test
 * makes its own window after a Vexo_Test::ScriptedUi, which records message boxes and answers
 * dialogs; in that order the window is destroyed first, while the script still exists. The
 * database file is deleted before each test, so tests that need registers or sensors bring in the
 * shipped data before they construct the window. Tests of board behaviour use a subclass that logs
 * hook calls, and drive it directly or through posted events.
 */
#include <QtTest>

#include <QDockWidget>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSqlTableModel>
#include <QToolBar>

#include "board/vexo_ebdllcallbackevent.h"
#include "openedwindow.h"
#include "runwait.h"
#include "registers/vexo_registermap.h"
#include "testsupport.h"

// A window that records the hooks the generic window calls.
class RecordingWindow : public Vexo_Test::Opened<Quorlin>
{
public:
    // Holds the hook names in call order, so one comparison checks which hooks ran, how often and
    // in what sequence.
    QStringList calls;
    // Differs from the 0.0 that samplingFrequency has before a board is present, so a test can
    // tell that the value came from this override.
    double frequency = 7.5;
    double getSamplingFrequency() override
    {
        // The overrides only log and do not call the base versions, so a test sees the calls but
        // not the base class's effects.
        calls << QStringLiteral("getSamplingFrequency");
        return frequency;
    }
    void hardwareStateChanged(bool present) override
    {
        // The bool is formatted as a number, so the entries read "hardwareStateChanged 0" or
        // "hardwareStateChanged 1".
        calls << QStringLiteral("hardwareStateChanged %1").arg(present);
    }
    void applyBoardDefaults() override { calls << QStringLiteral("applyBoardDefaults"); }
};

// Searches all descendants for an object with both this type and this object name; a right name on
// another type counts as missing. A miss logs the name and returns null, so callers must ask for
// objects the form really has.
template <typename T>
static T *child(QObject *parent, const char *name)
{
    T *object = parent->findChild<T *>(QLatin1String(name));
    if (!object)
        qWarning("missing %s", name);
    return object;
}

// Turns an action list into names that can be compared in one go, order included. Separators
// become "|", and an entry that opens a submenu is named after its menu, as with
// "menu_recentConfigurations" in the File menu; other entries use the action's own name.
static QStringList actionNames(const QList<QAction *> &actions)
{
    QStringList names;
    for (QAction *a : actions)
        names << (a->isSeparator() ? QStringLiteral("|") : a->menu() ? a->menu()->objectName() : a->objectName());
    return names;
}

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself but
// supplies the rows for the slot of the same name.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so no test
    // inherits a database from an earlier one. The name is relative to the current directory; if
    // there is no such file, remove just returns false.
    void init()
    {
        QFile::remove(QStringLiteral("db_zr2200.sqlite"));
    }

    void formIsBuiltAsDesigned()
    {
        // Must come before the window is constructed, because init has just deleted the database
        // file.
        QVERIFY(Vexo_Test::useShippedData());
        Vexo_Test::ScriptedUi user;
        Quorlin window(QStringLiteral("ZR2200"), 1);
        QCOMPARE(window.objectName(), QStringLiteral("MainWindow_Quorlin"));
        QCOMPARE(window.size(), QSize(1379, 942));
        QCOMPARE(window.contextMenuPolicy(), Qt::NoContextMenu);
        QVERIFY(!window.windowIcon().isNull());

        // Pages are compared by object name rather than index, so a failure names the page that
        // was in front.
        QCOMPARE(child<QTabWidget>(&window, "tabWidget_left")->currentWidget()->objectName(), QStringLiteral("tab_helpBar"));
        QCOMPARE(child<QTabWidget>(&window, "tabWidget_centralWidget")->currentWidget()->objectName(),
                 QStringLiteral("tab_virtualDevice"));
        // The measurement page starts disabled, which is why later tests enable it themselves
        // before they look at controls that belong to it.
        QVERIFY(!child<QWidget>(&window, "tab_measurement")->isEnabled());

        // Menus and tool bar.
        QMenuBar *bar = window.menuBar();
        // The braces stand inside QStringList(...) because the preprocessor splits macro arguments
        // at commas that are not within parentheses.
        QCOMPARE(actionNames(bar->actions()), QStringList({"menu_File", "menu_Edit", "menu_RegisterMap", "menu_Diagram",
                                                           "menu_Help"}));
        QCOMPARE(actionNames(child<QMenu>(&window, "menu_Edit")->actions()), QStringList({"action_undo", "action_redo"}));
        QCOMPARE(actionNames(child<QMenu>(&window, "menu_File")->actions()),
                 QStringList({"action_loadConfig", "action_saveConfig", "action_saveConfigAs", "menu_recentConfigurations",
                              "|", "action_runs", "|", "action_quit"}));
        QCOMPARE(actionNames(child<QMenu>(&window, "menu_RegisterMap")->actions()),
                 QStringList({"action_saveRegister", "action_readAllRegisters", "action_writeAllRegisters", "|",
                              "action_showRegisterMap"}));
        QCOMPARE(actionNames(child<QMenu>(&window, "menu_Diagram")->actions()),
                 QStringList({"action_zoomIn", "action_zoomOut"}));
        QCOMPARE(actionNames(child<QMenu>(&window, "menu_Help")->actions()),
                 QStringList({"action_datasheet", "action_KXBUserGuide", "action_deviceUserGuide", "|",
                              "action_checkUpdate", "action_about"}));
        QCOMPARE(child<QMenu>(&window, "menu_File")->title(), QStringLiteral("&File"));
        QCOMPARE(child<QMenu>(&window, "menu_Help")->title(), QStringLiteral("&Help"));
        QToolBar *toolBar = child<QToolBar>(&window, "toolBar");
        QCOMPARE(toolBar->windowTitle(), QStringLiteral("toolBar"));
        QCOMPARE(window.toolBarArea(toolBar), Qt::TopToolBarArea);
        // The closing "|" is a real separator at the end of the tool bar and part of the expected
        // list.
        QCOMPARE(actionNames(toolBar->actions()),
                 QStringList({"action_saveConfig", "action_loadConfig", "|", "action_saveRegister",
                              "action_readAllRegisters", "action_writeAllRegisters", "|", "action_zoomIn",
                              "action_zoomOut", "|", "action_welcomeWizard", "action_datasheet",
                              "action_KXBUserGuide", "action_deviceUserGuide", "|"}));

        // The register dock holds the register map with its corner tool bar.
        QDockWidget *dock = child<QDockWidget>(&window, "dockWidget_register");
        QCOMPARE(dock->windowTitle(), QStringLiteral("Register Map"));
        // Docked at the side of the window, not floating over the diagram.
        QCOMPARE(dock->allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea);
        QCOMPARE(window.dockWidgetArea(dock), Qt::RightDockWidgetArea);
        QVERIFY(!dock->isFloating());
        // The window has not been shown yet, so isVisible would be false for any dock. isHidden
        // tells that this one was hidden explicitly; the isVisible checks below mean something
        // only after window.show().
        QVERIFY(dock->isHidden());
        auto *map = qobject_cast<Vexo_RegisterMap *>(dock->widget());
        QVERIFY(map);
        // The dock must hold the very object that getRegisterMap returns, not a second map.
        QCOMPARE(map, window.getRegisterMap());
        auto *corner = qobject_cast<QToolBar *>(map->cornerWidget(Qt::TopRightCorner));
        QVERIFY(corner);
        QCOMPARE(actionNames(corner->actions()),
                 QStringList({"action_saveRegister", "action_readAllRegisters", "action_writeAllRegisters"}));

        // The hidden dock can be shown from the RegisterMap menu.
        auto *showRegisters = window.findChild<QAction *>(QStringLiteral("action_showRegisterMap"));
        QVERIFY(showRegisters);
        QCOMPARE(showRegisters->text(), QStringLiteral("Show Register Map"));
        window.show();
        QVERIFY(!dock->isVisible());
        // Triggering twice covers both directions: the first shows the dock, the second hides it
        // again.
        showRegisters->trigger();
        QVERIFY(dock->isVisible());
        showRegisters->trigger();
        QVERIFY(!dock->isVisible());

        QCOMPARE(child<QLabel>(&window, "label_sensor")->text(),
                 QStringLiteral("STEP2: Click sensor and then click \"Select\" button on the left to use this sensor :"));
    }

    void actions_data()
    {
        // Column types must match those in the QFETCH lines of actions(). Plain string literals
        // may be streamed into a QString column, as Qt Test converts them.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<bool>("hasIcon");
        // The space at the end of "Load Configuration " belongs to the expected text, since the
        // comparison is exact.
        QTest::newRow("load") << "action_loadConfig" << "Load Configuration " << "load configuration file" << "Ctrl+O" << true;
        QTest::newRow("save") << "action_saveConfig" << "&Save Configuration" << "save configuration to file" << "Ctrl+S" << true;
        QTest::newRow("quit") << "action_quit" << "&Quit" << "Quit" << "Ctrl+Q" << false;
        QTest::newRow("saveRegister") << "action_saveRegister" << "Save Registers to File" << "save all registers to file" << "" << true;
        QTest::newRow("read") << "action_readAllRegisters" << "Read Register from Board" << "read all registers from board" << "" << true;
        QTest::newRow("write") << "action_writeAllRegisters" << "Write All Registers to Board" << "write all registers to board" << "" << true;
        // The zoom shortcuts are single keys without a modifier.
        QTest::newRow("zoomIn") << "action_zoomIn" << "Zoom In" << "zoom in diagram image" << "=" << true;
        QTest::newRow("zoomOut") << "action_zoomOut" << "Zoom Out" << "zoom out diagram image" << "-" << true;
        QTest::newRow("datasheet") << "action_datasheet" << "Datasheet" << "Datasheet" << "" << true;
        QTest::newRow("kxb") << "action_KXBUserGuide" << "KXB user's guide" << "KXB user's guide" << "" << true;
        QTest::newRow("guide") << "action_deviceUserGuide" << "Evaluation Board user's guide" << "Evaluation Board user's guide" << "F1" << true;
        QTest::newRow("update") << "action_checkUpdate" << "Check Update..." << "Check update online" << "" << false;
        QTest::newRow("about") << "action_about" << "&About" << "About Quorlin" << "" << false;
        QTest::newRow("tutorial") << "action_welcomeWizard" << "Tutorial" << "show tutorial" << "" << true;
    }

    void actions()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, toolTip);
        QFETCH(QString, shortcut);
        QFETCH(bool, hasIcon);
        Vexo_Test::ScriptedUi user;
        Quorlin window(QStringLiteral("ZR2200"), 1);
        // Uses findChild directly, so that the QVERIFY below ends the row with a failure before
        // the pointer is used.
        auto *action = window.findChild<QAction *>(name);
        QVERIFY(action);
        QCOMPARE(action->text(), text);
        QCOMPARE(action->toolTip(), toolTip);
        // Compares key sequences instead of strings, so the spelling of the shortcut does not
        // matter.
        QCOMPARE(action->shortcut(), QKeySequence(shortcut));
        // Works both ways: a missing icon fails a row with true, and an unexpected icon fails a
        // row with false.
        QCOMPARE(!action->icon().isNull(), hasIcon);
        // An icon made from a file name is not null even when the file cannot be found, so only
        // asking for a pixmap shows that the image loads.
        if (hasIcon) // the icon comes from the compiled-in resources
            QVERIFY(!action->icon().pixmap(16, 16).isNull());
    }

    void inputsStartWithTheirValues()
    {
        Vexo_Test::ScriptedUi user;
        Quorlin window(QStringLiteral("ZR2200"), 1);
        auto *limit = child<QDoubleSpinBox>(&window, "doubleSpinBox_sampleLimit");
        // A fresh QDoubleSpinBox has two decimals, a maximum of 99.99 and the value 0, so 0, 100
        // and 1 here show that the form's settings were applied.
        QCOMPARE(limit->decimals(), 0);
        QCOMPARE(limit->minimum(), 0.0);
        QCOMPARE(limit->maximum(), 100.0);
        QCOMPARE(limit->value(), 1.0);
        auto *yMin = child<QDoubleSpinBox>(&window, "doubleSpinBox_yScaleMin");
        auto *yMax = child<QDoubleSpinBox>(&window, "doubleSpinBox_yScaleMax");
        // The two boxes differ in precision: the minimum can be set to 0.000001, while the finest
        // step of the maximum is 0.00001.
        QCOMPARE(yMin->decimals(), 6);
        QCOMPARE(yMax->decimals(), 5);
        QCOMPARE(yMin->minimum(), -1e9);
        QCOMPARE(yMax->maximum(), 1e9);
        QCOMPARE(yMin->value(), 0.0);
        QCOMPARE(yMax->value(), 1.0);
        for (const char *name : {"doubleSpinBox_sensitivity", "doubleSpinBox_offset"}) {
            auto *box = child<QDoubleSpinBox>(&window, name);
            QCOMPARE(box->decimals(), 6);
            QCOMPARE(box->minimum(), -1e9);
            QCOMPARE(box->maximum(), 1e9);
            // The lookup above would also accept a plain QDoubleSpinBox. Asking the meta-object by
            // class name makes sure the custom input type, or a subclass of it, is in place.
            QVERIFY(box->inherits("Vexo_CustomInputSpinBox"));
        }
        auto *yScale = child<QGroupBox>(&window, "groupBox_yScale");
        QVERIFY(yScale->isCheckable());
        QVERIFY(!yScale->isChecked());
        QVERIFY(child<QRadioButton>(&window, "radioButton_runLimit")->isChecked());
        QVERIFY(!child<QRadioButton>(&window, "radioButton_runContinous")->isChecked());
        auto *run = child<QPushButton>(&window, "pushButton_run");
        QVERIFY(run->isCheckable());
        QVERIFY(!run->isChecked());
        QVERIFY(child<QCheckBox>(&window, "checkBox_helpBar")->isChecked());
        // Checked without a database, as init removed it and this test does not bring it back.
        // Passing the name to QVERIFY2 shows which button of the loop failed.
        for (const char *name : {"pushButton_selectSensor", "pushButton_newSensor", "pushButton_copySensor",
                                 "pushButton_editSensor", "pushButton_removeSensor"})
            QVERIFY2(!child<QPushButton>(&window, name)->isEnabled(), name);

        // The sample limit follows the "Run" choice (looked at with its tab enabled).
        child<QWidget>(&window, "tab_measurement")->setEnabled(true);
        // A widget inside a disabled page reports itself as disabled whatever its own setting,
        // hence the enabled page. The limit choice is already checked at the start, so the test
        // has to switch away first for the second setChecked to change anything.
        child<QRadioButton>(&window, "radioButton_runContinous")->setChecked(true);
        QVERIFY(!limit->isEnabled());
        child<QRadioButton>(&window, "radioButton_runLimit")->setChecked(true);
        QVERIFY(limit->isEnabled());
    }

    void missingDatabaseShowsOneBoxAndAnEmptyWindow()
    {
        Vexo_Test::ScriptedUi user;
        // Confirms the starting point; with a database left over, the rest of the test would prove
        // nothing.
        QVERIFY(!QFile::exists(QStringLiteral("db_zr2200.sqlite")));
        Quorlin window(QStringLiteral("ZR2200"), 1);
        int boxes = 0;
        for (const Vexo_Ui::Message &m : user.messages) {
            // Other recorded messages are passed over, so only boxes with this title are counted
            // and compared.
            if (m.title == QLatin1String("Cannot open database")) {
                ++boxes;
                QCOMPARE(m.icon, QMessageBox::Critical);
                QCOMPARE(m.parent, &window);
                // The file it looked for, and why it could not use it.
                QCOMPARE(m.text, QStringLiteral("Unable to establish a database connection: %1 does not exist")
                                     .arg(QDir::current().absoluteFilePath(QStringLiteral("db_zr2200.sqlite"))));
                QCOMPARE(m.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            }
        }
        // Catches a repeated box and also none at all, in which case the comparisons in the loop
        // would never have run.
        QCOMPARE(boxes, 1);
        // SQLite normally creates a missing file when it is opened, so this holds only if the
        // window checks for the file before opening it.
        QVERIFY(!QFile::exists(QStringLiteral("db_zr2200.sqlite"))); // no empty database is left in its place
        QCOMPARE(window.getRegisterMap()->count(), 0);
        auto *types = child<QTableView>(&window, "tableView_sensorType");
        // Either no model or a model without rows counts as empty.
        QVERIFY(!types->model() || types->model()->rowCount() == 0);
    }

    void hardwareStateSetsTitleActionsAndFrequency()
    {
        // The register actions need the registers of a database.
        QVERIFY(Vexo_Test::useShippedData());
        Vexo_Test::ScriptedUi user;
        RecordingWindow window;
        window.setHardwareState(false);
        QCOMPARE(window.windowTitle(), QStringLiteral("ZR2200 vN/A : No Hardware"));
        QVERIFY(!child<QPushButton>(&window, "pushButton_run")->isEnabled());
        QVERIFY(!child<QAction>(&window, "action_readAllRegisters")->isEnabled());
        QVERIFY(!child<QAction>(&window, "action_writeAllRegisters")->isEnabled());
        // The log needs no clearing first, because virtual calls made while the base classes are
        // constructed do not reach these overrides. Without a board the frequency is not asked
        // for, so samplingFrequency stays at 0.0.
        QCOMPARE(window.calls, QStringList({"hardwareStateChanged 0", "applyBoardDefaults"}));
        QCOMPARE(window.samplingFrequency, 0.0);

        // Drops the two entries of the first call, so the next comparison sees only what
        // setHardwareState(true) adds.
        window.calls.clear();
        child<QWidget>(&window, "tab_measurement")->setEnabled(true);
        window.setHardwareState(true);
        QVERIFY(!window.windowTitle().contains(QLatin1String("No Hardware")));
        // Only the start of the title is fixed; the version after the "v" is left open.
        QVERIFY(window.windowTitle().startsWith(QLatin1String("ZR2200 v")));
        QVERIFY(child<QPushButton>(&window, "pushButton_run")->isEnabled());
        QVERIFY(child<QAction>(&window, "action_readAllRegisters")->isEnabled());
        QVERIFY(child<QAction>(&window, "action_writeAllRegisters")->isEnabled());
        // The order matters: the frequency is fetched before hardwareStateChanged runs, and the
        // board defaults come last.
        QCOMPARE(window.calls,
                 QStringList({"getSamplingFrequency", "hardwareStateChanged 1", "applyBoardDefaults"}));
        QCOMPARE(window.samplingFrequency, 7.5);

        // Losing the board keeps the last frequency.
        window.setHardwareState(false);
        QCOMPARE(window.samplingFrequency, 7.5);
    }

    void boardEventRerunsInitialisation()
    {
        Vexo_Test::ScriptedUi user;
        RecordingWindow window;
        // The handler's result stands in for the user's answer to the dialog. Accepted leads to a
        // title without "No Hardware", and Rejected below leads back to it.
        user.dialogHandler = [](QDialog *) { return int(QDialog::Accepted); };
        // postEvent takes ownership, so the event must be created with new and not deleted here.
        // It is delivered only when processEvents runs.
        QCoreApplication::postEvent(&window, new Vexo_EbDllCallbackEvent(3));
        QCoreApplication::processEvents();
        // The titles add up over the whole test. One entry here means that the event opened one
        // dialog and that constructing the window opened none.
        QCOMPARE(user.dialogTitles.size(), 1);
        QVERIFY(!window.windowTitle().contains(QLatin1String("No Hardware")));

        user.dialogHandler = [](QDialog *) { return int(QDialog::Rejected); };
        QCoreApplication::postEvent(&window, new Vexo_EbDllCallbackEvent(0));
        QCoreApplication::processEvents();
        QCOMPARE(user.dialogTitles.size(), 2);
        QCOMPARE(window.windowTitle(), QStringLiteral("ZR2200 vN/A : No Hardware"));

        // During a measurement the event is held, not handled.
        Vexo_Test::startContinuousRun(window);
        QCoreApplication::postEvent(&window, new Vexo_EbDllCallbackEvent(1));
        QCoreApplication::processEvents();
        // Still two, so the third event opened no dialog; boardEventPending shows that it was
        // remembered and not lost.
        QCOMPARE(user.dialogTitles.size(), 2);
        QVERIFY(window.boardEventPending);
        // Ends the run while the window still exists. The handler that answers Rejected is still
        // installed in case another dialog opens.
        QVERIFY(Vexo_Test::stopRun(window));
    }

    // Tab leaves every table of figures and of choices for the next control,
    // as it does everywhere else in the window: a keyboard user is never held
    // inside a table.
    void tabLeavesEveryTable_data()
    {
        QTest::addColumn<QString>("table");
        // The table's object name serves as row title too, so the log names the table that failed.
        for (const char *table : {"tableWidget_estimatedDevicePerformance", "tableWidget_measuredSystemPerformance",
                                  "tableWidget_helpBar", "tableView_sensorType", "tableView_sensor"})
            QTest::newRow(table) << table;
    }

    void tabLeavesEveryTable()
    {
        QFETCH(QString, table);
        QVERIFY(Vexo_Test::useShippedData());
        Vexo_Test::ScriptedUi user;
        Quorlin window(QStringLiteral("ZR2200"), 1);
        window.show();
        // Without an active window QApplication::focusWidget returns null, and the focus checks
        // below could not work.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // QAbstractItemView is the common base of the table widgets and table views in the rows,
        // so one lookup serves all of them.
        auto *view = window.findChild<QAbstractItemView *>(table);
        QVERIFY(view);
        // The pages that hold the table are the ones shown.
        for (QWidget *w = view; w != &window; w = w->parentWidget()) {
            // QTabWidget keeps its pages in an inner stacked widget, so a page's parent is that
            // stack and its grandparent the tab widget. The loop climbs from the table to the
            // window and selects the right page at each level, which also covers nested tab
            // widgets.
            QWidget *stack = w->parentWidget();
            if (auto *pages = qobject_cast<QTabWidget *>(stack ? stack->parentWidget() : nullptr))
                pages->setCurrentWidget(w);
        }
        if (table == QLatin1String("tableView_sensor")) { // its sensors come with a type clicked
            // The click goes to the viewport because visualRect gives viewport coordinates. Index
            // (1, 1) is the second column of the second row, so the shipped data must hold at
            // least two types.
            auto *types = child<QAbstractItemView>(&window, "tableView_sensorType");
            QTest::mouseClick(types->viewport(), Qt::LeftButton, {},
                              types->visualRect(types->model()->index(1, 1)).center());
        }
        QVERIFY(view->model());
        // By default Tab moves from cell to cell in a table, so a current cell gives it somewhere
        // to move from. An empty table is tested as it is.
        if (view->model()->rowCount() > 0)
            view->setCurrentIndex(view->model()->index(0, 0));
        view->setFocus(Qt::TabFocusReason);
        // Focus may arrive only after some events, so this retries for a while. The cast gives
        // both sides the same type, which the comparison needs.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(view));
        QTest::keyClick(view, Qt::Key_Tab);
        // Asks only that focus has left the table, not which control received it.
        QVERIFY2(QApplication::focusWidget() != view, qPrintable(table));
        QVERIFY(Vexo_Test::stopRun(window));
    }

    void zoomActionsFollowTheCentralTab()
    {
        Vexo_Test::ScriptedUi user;
        Quorlin window(QStringLiteral("ZR2200"), 1);
        auto *tabs = child<QTabWidget>(&window, "tabWidget_centralWidget");
        auto *zoomIn = child<QAction>(&window, "action_zoomIn");
        auto *zoomOut = child<QAction>(&window, "action_zoomOut");
        // Starting away from page 0 ensures that going to it is a real change. The sequence then
        // covers disabled to disabled (1 to 2), enabling (2 to 0) and disabling again (0 to 2).
        for (int index : {1, 2, 0, 2}) {
            tabs->setCurrentIndex(index);
            QCOMPARE(zoomIn->isEnabled(), index == 0);
            QCOMPARE(zoomOut->isEnabled(), index == 0);
        }
    }
};

// Supplies main with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
