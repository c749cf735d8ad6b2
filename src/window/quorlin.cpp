#include "window/quorlin.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QSqlError>
#include <QSqlTableModel>
#include <QTimer>
#include <QToolBar>

#include "base/messagehandler.h"
#include "base/vexo_displaytext.h"
#include "board/vexo_ebdllcallbackevent.h"
#include "board/vexo_hardware.h"
#include "base/vexo_userfolder.h"
#include "registers/vexo_registermap.h"
#include "base/vexo_ui.h"
#include "window/vexo_windowfit.h"

Quorlin::Quorlin(const QString &name, int interfaceType, QWidget *parent)
    : Quorlin(std::make_unique<Vexo_Device>(name, interfaceType), parent)
{
}

Quorlin::Quorlin(std::unique_ptr<Vexo_Device> device, QWidget *parent)
    : QMainWindow(parent), core(std::move(device)), currentSensorType(core->sensors().currentSensorType),
      currentPartNumber(core->sensors().currentPartNumber), deviceName(core->deviceName), database(core->database),
      registerMap(core->registerMap), schematicFile(core->sensors().schematicFile),
      sensorTypeModel(core->sensors().typeModel()), sensorModels(core->sensors().models()),
      measurement(core->run()), captureThread(measurement.captureThread())
{
    ui.setupUi(this);
    // Every dialog of the window opens within the screen.
    new Vexo_WindowFit(this);
    core->setPromptParent(this);
    core->setBringUp(&initDialog.bringUp());
    core->setCharacteristicInputs(ui.doubleSpinBox_sensitivity, ui.doubleSpinBox_offset);
    connect(&core->sensors(), &Vexo_SensorCatalog::modelsReplaced, this, &Quorlin::showSensorTypes);

    settingsDevice = deviceName;
    settingsTimer.setSingleShot(true);
    settingsTimer.setInterval(200);
    connect(&settingsTimer, &QTimer::timeout, this, &Quorlin::saveSettings);
    channel = 0;
    configurationLoading = false;
    lastDirectory = QDir::home();

    const bool databaseOpened = openDatabase();
    setupRegisterMap();
    // The register dock starts docked at the right of the window; the user
    // may float it, or dock it at the left or the bottom.
    ui.dockWidget_register->setFloating(false);
    addDockWidget(Qt::RightDockWidgetArea, ui.dockWidget_register);
    checkRegisterData(databaseOpened);
    // The register dock starts hidden and the window has no context menu, so
    // the RegisterMap menu offers the way to show it.
    QAction *showRegisters = ui.dockWidget_register->toggleViewAction();
    showRegisters->setObjectName(QStringLiteral("action_showRegisterMap"));
    showRegisters->setText(tr("Show Register Map"));
    showRegisters->setToolTip(tr("show or hide the register map"));
    ui.menu_RegisterMap->addSeparator();
    ui.menu_RegisterMap->addAction(showRegisters);

    tutorialPlayer.loadTutorials();
    setupMeasuredPerformanceTable();
    setupHelpBar();
    setupDiagram();

    ui.tab_measurement->setEnabled(false);
    samplingFrequency = 0.0;
    plotWindowSeconds = 1.0;
    // The progress bar and its text show during limited runs; their room
    // stays, so the Run button does not move when they come and go.
    for (QWidget *progress : {static_cast<QWidget *>(ui.progressBar_run), static_cast<QWidget *>(ui.label_runProgress)}) {
        QSizePolicy progressPolicy = progress->sizePolicy();
        progressPolicy.setRetainSizeWhenHidden(true);
        progress->setSizePolicy(progressPolicy);
    }
    showRunProgress();
    // The window follows the run: its state, each block, its end.
    waitDialogTimer.setSingleShot(true);
    connect(&waitDialogTimer, &QTimer::timeout, this, &Quorlin::showWaitDialog);
    connect(&measurement, &Vexo_Measurement::stateChanged, this, &Quorlin::measurementStateChanged);
    connect(&measurement, &Vexo_Measurement::blockTaken, this, &Quorlin::measurementBlockTaken);
    connect(&measurement, &Vexo_Measurement::samplesArrived, this, &Quorlin::showRunProgress);
    connect(&measurement, &Vexo_Measurement::finished, this, &Quorlin::measurementFinished);

    setupSensorModels();

    nameBoardDiagnosticFile();
    SetDLLEventCallback(this);

    // Before the wiring, so that the run's data are taken before the run.
    setupFiles();
    setupChanges();
    connect(ui.action_saveConfig, &QAction::triggered, this, &Quorlin::saveConfigXml);
    connect(ui.action_loadConfig, &QAction::triggered, this, &Quorlin::loadConfigXml);
    connect(ui.action_quit, &QAction::triggered, this, &QWidget::close);
    connect(ui.action_runs, &QAction::triggered, this, &Quorlin::showRuns);
    // Read All acts on the map in use, asking before it replaces what was
    // not written yet.
    connect(ui.action_readAllRegisters, &QAction::triggered, this, &Quorlin::readAllRegisters);
    // The register actions are connected by setupRegisterMap(), to the map in use.
    connect(ui.action_zoomIn, &QAction::triggered, ui.graphicsView, &Vexo_GraphicsView::zoomIn);
    connect(ui.action_zoomOut, &QAction::triggered, ui.graphicsView, &Vexo_GraphicsView::zoomOut);
    connect(ui.action_welcomeWizard, &QAction::triggered, &featureTour, &QWidget::show);
    connect(&featureTour, &QDialog::accepted, &tutorialPlayer, &QWidget::show);
    connect(ui.action_checkUpdate, &QAction::triggered, this, &Quorlin::checkUpdate);
    connect(ui.action_about, &QAction::triggered, this, &Quorlin::showAbout);
    connect(ui.tableWidget_helpBar, &QTableWidget::currentCellChanged, this, &Quorlin::updateHelpBar);
    connect(ui.tabWidget_left, &QTabWidget::currentChanged, this, &Quorlin::performanceTabIndexChanged);
    // The estimates' room changes with the tab, their row titles and a
    // scroll bar that comes or goes.
    const auto fitLater = [this]() { QTimer::singleShot(0, this, &Quorlin::fitLeftPanel); };
    connect(ui.tabWidget_left, &QTabWidget::currentChanged, this, fitLater);
    connect(ui.tableWidget_estimatedDevicePerformance->verticalHeader(), &QHeaderView::geometriesChanged, this, fitLater);
    connect(ui.tableWidget_estimatedDevicePerformance->verticalScrollBar(), &QScrollBar::rangeChanged, this, fitLater);
    connect(ui.tabWidget_centralWidget, &QTabWidget::currentChanged, this, &Quorlin::centralWidgetTabIndexChanged);
    // The board-setting button of the diagram is connected by setupDiagram().
    connect(ui.pushButton_run, &QPushButton::toggled, this, &Quorlin::toggleRun);
    connect(ui.comboBox_display, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &Quorlin::displayIndexChanged);
    watchDisplayItems();
    connect(ui.radioButton_runLimit, &QRadioButton::toggled, ui.doubleSpinBox_sampleLimit, &QWidget::setEnabled);
    connect(ui.tableView_sensorType, &QTableView::clicked, this, &Quorlin::updateSensorModel);
    connect(ui.tableView_sensor, &QTableView::clicked, this, &Quorlin::updateSensorButtons);
    connect(ui.pushButton_newSensor, &QPushButton::clicked, this, &Quorlin::newSensor);
    connect(ui.pushButton_copySensor, &QPushButton::clicked, this, &Quorlin::copySensor);
    connect(ui.pushButton_editSensor, &QPushButton::clicked, this, &Quorlin::editSensor);
    connect(ui.pushButton_removeSensor, &QPushButton::clicked, this, &Quorlin::removeSensor);
    connect(ui.tableView_sensor, &QTableView::doubleClicked, this, QOverload<const QModelIndex &>::of(&Quorlin::selectSensor));
    connect(ui.pushButton_selectSensor, &QPushButton::clicked, this, QOverload<>::of(&Quorlin::selectSensor));
    connect(ui.action_datasheet, &QAction::triggered, this, &Quorlin::showDatasheet);
    connect(ui.action_deviceUserGuide, &QAction::triggered, this, &Quorlin::showDeviceUserGuide);
    connect(ui.action_KXBUserGuide, &QAction::triggered, this, &Quorlin::showKXBUserGuide);
}

Quorlin::~Quorlin()
{
    // The steps go first, without telling the window that is going away.
    changes.disconnect(this);
    changes.clear();
    settleTimer.stop();
    trackingChanges = false;
    closeDatabase();
}

bool Quorlin::openDatabase()
{
    const QString reason = core->openDatabase();
    if (!reason.isEmpty()) {
        const QString text = tr("Unable to establish a database connection: %1").arg(reason);
        Vexo_Ui::critical(this, tr("Cannot open database"), text);
        logDebug(text);
    }
    return reason.isEmpty();
}

void Quorlin::checkRegisterData(bool databaseOpened)
{
    // A database that did not open has been reported by openDatabase().
    registerDataReported = !databaseOpened;
    const QStringList problems = registerMap->problems();
    if (databaseOpened && problems.isEmpty())
        setRegisterDataUsable(true);
    else
        refuseRegisterData(problems);
}

void Quorlin::refuseRegisterData(const QStringList &problems)
{
    if (!registerDataReported) {
        registerDataReported = true;
        const QString text =
            tr("The device database %1 cannot be used for the registers: %2.\n\n"
               "The window works without them; Run, the register transfers and the configuration files are off "
               "until the program starts with a sound database.")
                .arg(database.databaseName(), problems.join(QStringLiteral("; ")));
        Vexo_Ui::critical(this, tr("Unusable device database"), text);
        logDebug(text);
    }
    setRegisterDataUsable(false);
}

void Quorlin::setRegisterDataUsable(bool usable)
{
    const bool changed = usable != registerDataUsable;
    registerDataUsable = usable;
    // What is missing has been said once; the look-ups of the missing
    // fields that follow stay quiet.
    registerMap->setMissingFieldWarnings(usable);
    // The bring-up's last step transfers the whole map, which needs it whole.
    initDialog.setRegisterMap(usable ? registerMap : nullptr);
    if (changed)
        updateControls();
}

void Quorlin::closeDatabase()
{
    delete helpBarModel;
    helpBarModel = nullptr;
    core->closeDatabase();
}

void Quorlin::setupRegisterMap()
{
    core->setupRegisterMap(ui.dockWidget_register);
    QToolBar *bar = new QToolBar(registerMap);
    bar->addAction(ui.action_saveRegister);
    bar->addAction(ui.action_readAllRegisters);
    bar->addAction(ui.action_writeAllRegisters);
    registerMap->setCornerWidget(bar, Qt::TopRightCorner);
    QWidget *old = ui.dockWidget_register->widget();
    ui.dockWidget_register->setWidget(registerMap);
    if (old && old != registerMap) {
        for (QAction *action : {ui.action_saveRegister, ui.action_readAllRegisters, ui.action_writeAllRegisters})
            action->disconnect(old);
        old->deleteLater();
    }
    // The register actions act on the map in use: each new map (a device
    // switch builds one) is connected here, and a replaced map takes its
    // connections with it.
    connect(ui.action_saveRegister, &QAction::triggered, registerMap, &Vexo_RegisterMap::saveRegister);
    connect(ui.action_writeAllRegisters, &QAction::triggered, registerMap, QOverload<>::of(&Vexo_RegisterMap::writeAll));
    connect(registerMap, &Vexo_RegisterMap::pendingWritesChanged, this, &Quorlin::showPendingWrites);
    connect(registerMap, &Vexo_RegisterMap::fieldValueChanged, this, &Quorlin::noteChange);
    showPendingWrites();
    // A new map starts hidden; the dock keeps its place.
    ui.dockWidget_register->hide();
    initDialog.setRegisterMap(registerMap);
    registerMap->setFileFolders(&fileFolders);
    connect(registerMap, &Vexo_RegisterMap::fileSaved, this, [this](const QString &fileName) {
        showStatusMessage(tr("Registers saved to %1").arg(QDir::toNativeSeparators(fileName)));
    });
}

// The register dock's content: its largest register tab, with room for the
// scroll area's frame, the tab bar and the dock's title.
QSize Quorlin::registerDockContentSize() const
{
    QSize content;
    for (int i = 0; i < registerMap->count(); ++i) {
        auto *area = qobject_cast<QScrollArea *>(registerMap->widget(i));
        if (area && area->widget())
            content = content.expandedTo(area->widget()->sizeHint());
    }
    if (content.isEmpty())
        return QSize();
    const int frame = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8;
    return QSize(content.width() + frame + style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                 content.height() + frame + registerMap->tabBar()->sizeHint().height() + fontMetrics().height() + 8);
}

// The floating register dock opens wide and tall enough for the largest
// register tab, so the Read and Write buttons at the end of each register's
// row are in view; it never grows beyond the screen.
void Quorlin::sizeRegisterDock()
{
    QSize size = registerDockContentSize();
    if (size.isEmpty())
        return;
    // Its own size, not the one it had docked.
    QDockWidget *dock = ui.dockWidget_register;
    if (const QScreen *screen = dock->screen() ? dock->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    dock->resize(size);
}

void Quorlin::readAllRegisters()
{
    if (!registerMap)
        return;
    const int pending = registerMap->pendingWrites();
    if (pending > 0) {
        const QString text = pending == 1 ? tr("1 register change is not written to the chip yet.")
                                          : tr("%1 register changes are not written to the chip yet.").arg(pending);
        if (Vexo_Ui::question(this, tr("Read All"),
                              text + QLatin1Char(' ') + tr("Reading replaces them by the chip's values. Read anyway?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
            return;
    }
    registerMap->readAll();
}

void Quorlin::setHardwareState(bool present)
{
    // The bring-up's results and the board's defaults are no change of the
    // user's.
    const ProgramChange program(*this);
    hardwarePresent = present;
    updateControls();
    updateWindowTitle();
    if (present)
        samplingFrequency = getSamplingFrequency();
    if (boardStatusLabel)
        boardStatusLabel->setText(boardStatusText(present));
    hardwareStateChanged(present);
    applyBoardDefaults();
}

void Quorlin::nameBoardDiagnosticFile()
{
    core->nameBoardDiagnosticFile();
}

void Quorlin::updateWindowTitle()
{
    if (hardwarePresent)
        setWindowTitle(QStringLiteral("%1 v%2").arg(deviceName, initDialog.programVersionText()));
    else
        setWindowTitle(QStringLiteral("%1 v%2 : %3").arg(deviceName, initDialog.programVersionText(), tr("No Hardware")));
}

// customEvent (board events) is in quorlin_boardevents.cpp.

void Quorlin::closeEvent(QCloseEvent *event)
{
    // The user may keep the window for the changes not saved; a close that
    // is not the user's (a signal) asks nothing.
    if (!closing && !unattendedClose
        && !confirmDiscardChanges(tr("Quit"), tr("Save them before quitting?"))) {
        event->ignore();
        return;
    }
    // From here on board events are not answered: a bring-up after the
    // board was shut down would leave it open.
    closing = true;
    // A run still going on ends first, here and now, with what it does at
    // its end (the sensor check sets the bias back), so that no board call
    // follows the board's shut-down.
    bool threadEnded = measurement.finishNow(1500);
    if (!threadEnded)
        qWarning("The capture thread did not end; the board is left open");
    if (threadEnded)
        ReleaseDLLEventCallback();
    if (hardwarePresent && !boardClosed && threadEnded) {
        CloseBoard();
        boardClosed = true;
    }
    measurement.setBoardAvailable(!boardClosed);
    // The window's own dialogs without a parent go with it: one left open
    // would keep the program running without its window.
    closeWaitDialog();
    for (QDialog *dialog : {static_cast<QDialog *>(&featureTour), static_cast<QDialog *>(&tutorialPlayer)}) {
        if (dialog->isVisible())
            dialog->reject();
    }
    saveSettings();
    saveCustomSensors();
    event->accept();
    emit closed();
}

void Quorlin::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    QTimer::singleShot(0, this, &Quorlin::fitLeftPanel);
}

void Quorlin::fitLeftPanel()
{
    // The panel scrolls only up and down: where the estimates' row titles
    // (in the user's language) leave too little room for a figure with its
    // unit, the panel widens by what is missing. Measured once the table is
    // laid out, that is shown.
    QTableWidget *table = ui.tableWidget_estimatedDevicePerformance;
    if (!table->isVisible())
        return;
    const QFontMetrics metrics = table->fontMetrics();
    const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    const int figure = metrics.horizontalAdvance(Vexo_DisplayText::number(0.0243759) + QStringLiteral(" mVrms"))
                       + 2 * margin + metrics.averageCharWidth();
    // The viewport is the table's room beside its row titles.
    const int shown = static_cast<const QAbstractItemView *>(table)->sizeHintForColumn(0);
    const int missing = qMax(figure, shown) - table->viewport()->width();
    if (missing > 0)
        ui.frame_left->setMinimumWidth(ui.frame_left->width() + missing);
}

void Quorlin::centralWidgetTabIndexChanged(int index)
{
    ui.action_zoomIn->setEnabled(index == 0);
    ui.action_zoomOut->setEnabled(index == 0);
}

void Quorlin::showBoardConfiguration(const QString &sensorType)
{
    Vexo_Ui::information(this, tr("Board configuration may be required ..."),
                         core->Vexo_Device::boardConfigurationText(sensorType));
}

double Quorlin::getSamplingFrequency()
{
    return core->Vexo_Device::samplingFrequency();
}

// Hooks whose base behaviour is to do nothing.
void Quorlin::applyBoardDefaults() {}
void Quorlin::applySensorConfiguration() {}
void Quorlin::hardwareStateChanged(bool) {}
void Quorlin::convertSamples(qint64, qint64) {}
void Quorlin::updatePerformanceEstimates() {}
void Quorlin::openSensorDialog(int) {}
void Quorlin::updateDisplayModes() {}
void Quorlin::loadExternalSettings(QDomElement) {}
void Quorlin::updateYScaleRangeMap() {}

QDomElement Quorlin::getExternalSettingsElement(QDomDocument &doc)
{
    return doc.createElement(QStringLiteral("external_settings"));
}

QMap<QString, QString> Quorlin::externalSettingValues()
{
    QDomDocument doc;
    return Vexo_Device::attributeValues(getExternalSettingsElement(doc));
}

QMap<EbWord, int> Quorlin::registerValues() const
{
    return core->registerValues();
}

void Quorlin::newSensor() { openSensorDialog(0); }
void Quorlin::copySensor() { openSensorDialog(1); }
void Quorlin::editSensor() { openSensorDialog(2); }
