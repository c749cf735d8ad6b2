#ifndef QUORLIN_H
#define QUORLIN_H

// The generic main window of the evaluation program. Everything that does not
// depend on the particular chip lives here; the chip's own behaviour is
// reached through the 25 virtual hooks, which the device window overrides.

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QDomDocument>
#include <QDomElement>
#include <QMainWindow>
#include <QMap>
#include <QModelIndex>
#include <QMultiMap>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTimer>
#include <QString>
#include <QTimer>
#include <QUndoStack>
#include <QUrl>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

#include "board/vexo_initdlldialog.h"
#include "device/vexo_device.h"
#include "help/vexo_featuretour.h"
#include "help/vexo_tutorialplayer.h"
#include "measurement/vexo_capturethread.h"
#include "measurement/vexo_measurement.h"
#include "measurement/vexo_runparameters.h"
#include "measurement/vexo_series.h"
#include "persistence/vexo_configfile.h"
#include "persistence/vexo_runstore.h"
#include "ui_quorlin.h"
#include "window/vexo_configurationchange.h"
#include "base/vexo_filefolders.h"

class QGraphicsSvgItem;
class QDialog;
class QLabel;
class QToolButton;
class QSqlTableModel;
class Vexo_GraphicsProxyWidget;
class Vexo_GraphicsRegisterItem;
class Vexo_RegisterMap;
class Vexo_DocumentViewer;
class Vexo_RunsDialog;

class Quorlin : public QMainWindow
{
    Q_OBJECT

    // The declarations are grouped by the file that implements them
    // (quorlin.cpp unless another is named); the device hooks form one table
    // in the order of their virtual slots.

public:
    // A measurement is idle, running, or stopping (asked to end, ending);
    // the run itself (Vexo_Measurement) keeps the state, with its one
    // setter, and the window follows it. What the user may do follows from
    // it.
    using RunState = Vexo_Measurement::State;
    // How a run ended: it had all its samples, the user stopped it, a
    // block did not come (in time, or at all from a board that stopped
    // delivering), or a transfer of the run itself failed.
    using RunEnd = Vexo_Measurement::End;

    Quorlin(const QString &deviceName, int interfaceType, QWidget *parent = nullptr);
    ~Quorlin() override;

    // The device the window shows: its database, register map, sensors and
    // run (a device window's own model).
    Vexo_Device &device() { return *core; }

    // The run's state as the window sees it: running from the moment the
    // window locks itself for a run (its registers are written first) and
    // stopping until the window has done with the run's end.
    RunState runState() const;
    RunEnd lastRunEnd() const { return runEnd; }
    // The run: the window starts it and observes it.
    Vexo_Measurement &run() { return measurement; }

    // Applies the result of a board initialisation run.
    void setHardwareState(bool present);

    // What a run is kept with (its export header, its stored record): the
    // device's external settings by the names the configuration file gives
    // them, and every register's value as the fields hold it.
    QMap<QString, QString> externalSettingValues();
    QMap<EbWord, int> registerValues() const;

    Vexo_InitDLLDialog *initializationDialog() { return &initDialog; }
    QString getDeviceName() const { return deviceName; }
    Vexo_RegisterMap *getRegisterMap() const { return registerMap; }
    QString activeSensorType() const { return currentSensorType; }
    QString activePartNumber() const { return currentPartNumber; }

    // Board events (quorlin_boardevents.cpp): runs the
    // initialisation a board event asked for, once no measurement and no
    // other initialisation run is in progress.
    void handlePendingBoardEvent();

    // Settings file, read after the window is shown, written when a
    // preference changes and at close (quorlin_settings.cpp).
    void loadSettings();
    void saveSettings();
    // A preference changed: the file is written shortly (once the settings
    // have been read).
    void preferencesChanged();

    // Sensor models and selection (quorlin_sensors.cpp): the device's
    // sensors in the sensor tab, and the activation of a sensor with the
    // device hooks.
    void setupSensorModels();
    // The sensor type table shows the device's new type model.
    void showSensorTypes();
    QSqlRecord findSensorRecord(const QString &type, const QString &partNumber) const;
    bool activateSensor(const QString &type, const QString &partNumber);
    // No sensor is active any more (its record is gone, an undo): the
    // diagram's caption, the schematic and the measurement tab go with it;
    // a device window also drops what it showed of the sensor.
    virtual void clearActiveSensor();
    bool readCharacteristic(const QSqlRecord &record, const QString &prefix, double &value, QString &unit) const;

    // The custom sensor store of the device's sensors (quorlin_customsensors.cpp).
    void saveCustomSensors();
    void loadCustomSensors();
    QDomElement customSensorComponent(QDomDocument &doc, const QSqlRecord &record) const;
    bool loadCustomSensorNode(QDomNode node);
    // New (mode 0), copy (1) or edit (2) of a custom sensor through the custom sensor dialog.
    void runCustomSensorDialog(int mode);

    // Configuration file (quorlin_config.cpp), made and applied by the
    // device's configuration file through the hooks.
    QDomElement registersListElement(QDomDocument &doc);
    void loadRegistersList(QDomElement element);
    // Applies a configuration file (what loadConfigXml does after its dialog).
    bool loadConfigFile(const QString &fileName);

    // The configuration in use and its changes (quorlin_changes.cpp).
    // What a configuration file of the window would hold now.
    Vexo_ConfigurationState configurationState();
    // The configuration file last saved or loaded (empty: none), and whether
    // the window now holds something else than it (or, without a file, than
    // at start).
    QString configurationFile() const { return currentConfigurationFile; }
    bool hasUnsavedChanges();
    // Asks, when there are unsaved changes, whether to save them before
    // what the question names throws them away: true when the caller may go
    // on (saved, or given up).
    bool confirmDiscardChanges(const QString &title, const QString &question);
    // The next close is not the user's (a signal, a logout): nothing is asked.
    void setUnattendedClose(bool unattended) { unattendedClose = unattended; }
    QUndoStack *undoStack() { return &changes; }
    // Takes every change made until now into the record: the user's as an
    // undoable step, the program's own as the new starting point.
    void settleChanges();

    // Measured statistics and display (quorlin_display.cpp).
    void updateYScaleInputs();
    // The display index whose quantity the fixed-range inputs are given in:
    // the current one, except while they are being carried to another.
    int yScaleInputMode() const;

    // Help bar (quorlin_help.cpp).
    void setupHelpBar();

    // Files, recent configurations and the status bar (quorlin_files.cpp).
    // Shows a message in the status bar (timeout in milliseconds, 0: until replaced).
    void showStatusMessage(const QString &text, int timeout = 10000);
    // The status bar's count of register fields not yet written to the chip.
    void showPendingWrites();
    // The status bar's board name: the board and DUT the last bring-up found,
    // plainly marked when the board library is the simulated board.
    QString boardStatusText(bool present) const;
    Vexo_FileFolders &folders() { return fileFolders; }
    QStringList recentConfigurations() const { return recentFiles; }
    // Why Run cannot start a measurement now ("Choose a sensor first"); empty
    // when it can. Run's and the Measurement tab's tool tips say it.
    QString runUnavailableReason() const;
    void updateRunHints();
    // Data the measurement export writes into its header, as of the start of
    // the last run: the run's record (runRecord()) as the exports describe it.
    void noteRunStart();

    // The run store (quorlin_runs.cpp): every run recorded
    // as it happens. The store is made on first use; openRunStore() opens
    // it in the background as the program starts (runs left open by a
    // program that is gone are marked interrupted then, and the status bar
    // says so).
    Vexo_RunStore *runStore();
    void openRunStore();
    // Gives the store the size limit of the settings; a value there that is
    // not a size the Runs dialog can show is refused with a message, and
    // the default is kept.
    void applyRunStoreLimit();
    // The record of a run started now with the window's set-up; its start
    // is the one noteRunStart() took.
    Vexo_RunRecord runRecord();
    // Hexadecimal digits of a register value in the exports.
    int exportRegisterDigits() const;
    // Starts recording a run with the window's set-up (after the changed
    // registers are written), hands over the raw words of samples first ..
    // first + count - 1 after they were converted, and ends the recording.
    void beginRecording();
    void recordBlock(qint64 first, qint64 count);
    void endRecording(RunEnd how);
    // The conversion of the current set-up, kept with a recorded run so that
    // its codes convert again without the window. Not one of the device
    // hooks: the base window has no conversion of its own.
    virtual ZR2200Calc::Conversion runConversion();
    // The bias of the current set-up (working minus reference electrode,
    // V), kept with a recorded run; NaN where the window has none.
    virtual double runBiasVoltage();
    Vexo_RunsDialog *runsWindow() const { return runsDialog; }

    // The 25 device hooks, in slot order.
    virtual void showBoardConfiguration(const QString &sensorType);
    virtual void applyBoardDefaults();
    virtual void applySensorConfiguration();
    virtual void hardwareStateChanged(bool present);
    virtual double getSamplingFrequency();
    virtual void updatePlotScale(bool scrolling);
    virtual void updateSensorParameters();
    virtual void convertSamples(qint64 first, qint64 count);
    virtual void updateStatistics(bool running);
    virtual void updatePerformanceEstimates();
    virtual void openSensorDialog(int mode);
public slots:
    virtual void selectSensor(const QModelIndex &index);
public:
    virtual void updateDisplayModes();
    virtual QDomElement getExternalSettingsElement(QDomDocument &doc);
    virtual void loadExternalSettings(QDomElement element);
    virtual QDomElement getSensorsListElement(QDomDocument &doc);
    virtual void loadSensorsList(QDomElement element);
    virtual QString matchSensorType(const QString &type);
public slots:
    virtual void displayIndexChanged(int displayMode);
    virtual void toggleRun(bool checked);
    virtual void captureData();
    virtual void updateYScaleRangeMap();
    virtual void showSchmatic();
    virtual void showDatasheet();
    virtual void showDeviceUserGuide();

public slots:
    void centralWidgetTabIndexChanged(int index);
    void newSensor();
    void copySensor();
    void editSensor();

    // quorlin_help.cpp
    void updateHelpBar(int currentRow, int currentColumn, int previousRow, int previousColumn);
    void performanceTabIndexChanged(int index);
    void showKXBUserGuide();
    void showDocument(const QUrl &url);
    void showAbout();

    // quorlin_config.cpp
    void saveConfigXml();
    void loadConfigXml();

    // quorlin_sensors.cpp
    void removeSensor();
    void selectSensor();
    void updateSensorModel(const QModelIndex &index);
    void updateSensorButtons(const QModelIndex &index);

    // quorlin_run.cpp
    void afterCaptureError();

    // Register map ▸ Read All: reads every register, after asking when
    // changes have not been written to the chip yet.
    void readAllRegisters();

    // quorlin_settings.cpp
    void checkUpdate();

    // quorlin_runs.cpp
    // File > Runs...: the stored runs.
    void showRuns();

    // quorlin_changes.cpp
    // Something the configuration file holds may have changed.
    void noteChange();
    // Edit > Undo and Redo.
    void undoChange();
    void redoChange();
    // Tells the user, once per run, that recording stopped.
    void runRecordingFailed();
    // Tells the user what the run store's opening found.
    void runStoreOpened();

signals:
    // The window has closed (its close was accepted): the board is closed
    // and the user's files are written.
    void closed();

protected:
    // A device window's own: the window shows the device it is given.
    Quorlin(std::unique_ptr<Vexo_Device> device, QWidget *parent);

    // A value of the configuration being loaded that was not applied (its
    // name and its text as the file has them): the setting keeps its current
    // value, and the load lists every such value once it is done
    // (quorlin_config.cpp).
    void refuseConfigurationValue(const QString &name, const QString &text);

    // customEvent: quorlin_boardevents.cpp.
    void customEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Widens the left panel, while the estimates are shown, as far as they
    // need in the user's language.
    void fitLeftPanel();

    // Opens the default connection to "db_<device>.sqlite"; shows the
    // "Cannot open database" box on failure.
    bool openDatabase();
    // Whether the register map could be built from the database just
    // opened (databaseOpened: openDatabase() succeeded); if not, says why
    // once and turns the board actions off (see registerDataUsable).
    void checkRegisterData(bool databaseOpened);
    // The database in use cannot carry the registers for the problems
    // given: one box names them (unless one did already for this database),
    // and the board actions go off.
    void refuseRegisterData(const QStringList &problems);
    void setRegisterDataUsable(bool usable);
    // Deletes the sensor and help bar models and releases the default
    // connection, before the window goes away or opens another database.
    void closeDatabase();
    // Has the device build its register map, gives it its corner tool bar
    // and puts it into the register dock (hidden, floating) and the
    // initialisation dialog.
    void setupRegisterMap();
    // Gives the floating register dock the size of its largest tab (within the screen).
    void sizeRegisterDock();
    QSize registerDockContentSize() const;
    // Names the board library's diagnostic file after the device in use
    // (~/.Quorlin/diag_<device>.txt); it only configures the library.
    void nameBoardDiagnosticFile();
    // "<device> v<version>", with " : No Hardware" while no board is present:
    // the device in use and the state the last initialisation left.
    void updateWindowTitle();

    // Builds the block diagram scene and its fixed items (quorlin_diagram.cpp).
    void setupDiagram();

    // Address of a document; the defaults point at pages in docs/ (quorlin_help.cpp).
    QString documentAddress(const QString &key) const;
    // Hands the address to the desktop if it is a web page or a file in docs/;
    // when the desktop has no program for it, a page or picture of docs/ is
    // shown in the program's own viewer. A refused address and one that
    // cannot be shown are reported in a warning box titled failureTitle (for
    // a file, with where it is). True when the document was opened.
    bool openAddress(const QUrl &url, const QString &failureTitle);
    // The program's own document viewer, made on first use.
    Vexo_DocumentViewer *documentViewer();

    // Display items and the measured-performance table (quorlin_display.cpp).
    // Resets the measured-performance table to its rows with "N/A".
    void setupMeasuredPerformanceTable();
    // Follows changes of the display items' meaning.
    void watchDisplayItems();
    // Drops what belongs to the display items first to last, whose quantity
    // changed or which go away: their series and the fixed range given in them.
    void forgetDisplayItems(int first, int last);
    // Renumbers what belongs to the display items from index from on by by.
    void moveDisplayKeys(int from, int by);
    // Converts the fixed-range inputs into the quantity of displayMode.
    void carryYScaleRange(int displayMode);
    // Puts the converter's whole span, in the quantity the fixed-range
    // inputs are given in, into the range map (for updateYScaleInputs).
    void showYScaleSpan();

    // The configuration's changes (quorlin_changes.cpp).
    // While one exists, the changes made are the program's own (a load, a
    // switch, a bring-up): they are no step to undo. Changes made before it
    // are settled first.
    class ProgramChange
    {
    public:
        explicit ProgramChange(Quorlin &window);
        ~ProgramChange();
        ProgramChange(const ProgramChange &) = delete;
        ProgramChange &operator=(const ProgramChange &) = delete;

    private:
        Quorlin &window;
    };
    void setupChanges();
    // Starts recording changes from the state the window is in now.
    void startTrackingChanges();
    // The configuration file in use is fileName (empty: none), holding the
    // window's state as it is now; loaded: the changes made before are no
    // longer steps to undo.
    void configurationInUse(const QString &fileName, bool loaded);
    // Goes to the state to, from the state from that the window is in: the
    // values that differ (every field when the sensor does) are put back.
    void restoreConfiguration(const Vexo_ConfigurationState &to, const Vexo_ConfigurationState &from);
    void updateUndoActions();
    void showConfigurationStatus();

    // Status bar, file folders, recent list, extra shortcuts (quorlin_files.cpp).
    void setupFiles();
    void addRecentConfiguration(const QString &fileName);
    void updateRecentMenu();
    void restoreFileSettings();
    void storeFileSettings();
    // Places the floating register dock beside the central area, with the
    // size of its largest tab, the first time it floats (unless the user's
    // placement was restored); docked at a side, gives it the width of its
    // rows, within a part of the window, the first time it is shown.
    void placeRegisterDock();

    // The run (quorlin_run.cpp).
    // Starts the run of every window with the run's parameters: the run
    // takes the capture thread's blocks as they come, and the window
    // converts and draws each (blockTaken) until the run is stopped,
    // complete or a block does not come. gate (the device's sensor check)
    // runs before each block with the samples taken so far and ends the run
    // by returning false; beforeEnd runs once the capture thread has ended.
    // What the thread read after the last whole block is converted too.
    // Returns at once; the run's end comes later (measurementFinished).
    void startMeasurement(const Vexo_RunParameters &run, Vexo_Measurement::BlockGate gate = {},
                          Vexo_Measurement::BeforeEnd beforeEnd = {});
    // Enables what the run state and the hardware allow: the window is
    // locked during a run; board actions and loading a configuration wait
    // for the end of the run and need hardware where they talk to it.
    void updateControls();

    // The device, first: the names below are the window's names for its
    // state.
    std::unique_ptr<Vexo_Device> core;
    QString &currentSensorType;
    QString &currentPartNumber;
    QString &deviceName;
    QSqlDatabase &database;
    Vexo_RegisterMap *&registerMap;
    QString &schematicFile;
    QSqlTableModel *const &sensorTypeModel;
    const QMap<QString, QSqlTableModel *> &sensorModels;
    // The run, with the capture thread it owns (captureThread is that
    // thread, under the name the measurement code has always used).
    Vexo_Measurement &measurement;
    Vexo_CaptureThread &captureThread;

    Ui::MainWindow_Quorlin ui;
    Vexo_TutorialPlayer tutorialPlayer;
    Vexo_FeatureTour featureTour;
    int channel = 0;
    QMap<QString, QString> settings;
    QDate lastUpdateDate;
    QDir lastDirectory;
    QSqlTableModel *helpBarModel = nullptr;
    Vexo_InitDLLDialog initDialog;
    QGraphicsSvgItem *backgroundItem = nullptr;
    QGraphicsSvgItem *sensorIconItem = nullptr;
    Vexo_GraphicsRegisterItem *sensorCaptionItem = nullptr;
    Vexo_GraphicsProxyWidget *boardSettingProxy = nullptr;
    Vexo_Series sampleTimes;
    QMap<int, Vexo_Series> displayValues;
    // The run the series are made from (its codes, their summary and sums);
    // none when they hold values of their own.
    std::shared_ptr<Vexo_RunSamples> runSamples;
    QMultiMap<int, double> yScaleRangeMap;
    // See yScaleInputMode(); NoYScaleQuantity until the display list has an
    // item, LostYScaleQuantity once the item the inputs were given in changed.
    static constexpr int NoYScaleQuantity = -1;
    static constexpr int LostYScaleQuantity = -2;
    int yScaleMode = NoYScaleQuantity;
    double samplingFrequency = 0.0;
    double plotWindowSeconds = 1.0;
    bool configurationLoading = false;
    // What refuseConfigurationValue() collected during the current load.
    Vexo_ConfigFile::Refusals configurationRefusals;
    // The result of the last initialisation run applied (setHardwareState).
    bool hardwarePresent = false;
    // The device database in use carries the register map: its tables, of a
    // sane size, with the fields the device relies on. Without it Run, the
    // register transfers and the configuration files are off, whatever the
    // board; registerDataReported: the user has been told why.
    bool registerDataUsable = true;
    bool registerDataReported = false;

    // The settings file's device (the one the window started with), whether
    // loadSettings() has read it, the timer that writes a changed
    // preference, and whether a failed write has been told.
    QString settingsDevice;
    bool settingsLoaded = false;
    QTimer settingsTimer;
    bool settingsFailureTold = false;

    Vexo_FileFolders fileFolders;
    QStringList recentFiles;
    QLabel *boardStatusLabel = nullptr;
    QToolButton *pendingWritesButton = nullptr;
    // When the last run started (noteRunStart()), in local time.
    QDateTime runStartTime;
    bool registerDockPlaced = false;
    bool registerDockSized = false;

    // A board event that arrives while a measurement runs is held until the
    // run has ended (the board library is not safe for two threads).
    bool boardEventPending = false;
    // The window is closing: board events are ignored from then on and the
    // board is closed once the capture thread has ended.
    bool closing = false;
    // True while activateSensor() runs, so that a rule field (such as the
    // operation mode) does not start a second activation inside it.
    bool sensorActivating = false;
    // Set while an initialisation run for a board event is in progress.
    bool boardEventRunning = false;
    // Set while the end of a run is being told (its warning): board events
    // wait for it.
    bool boardEventsHeld = false;

    // The changes (see quorlin_changes.cpp): the steps to undo, the state of
    // the last step (or start), the state of the configuration file in use,
    // and what happened since the last step.
    QUndoStack changes;
    Vexo_ConfigurationState recordedState;
    Vexo_ConfigurationState savedState;
    QString currentConfigurationFile;
    QTimer settleTimer;
    bool trackingChanges = false;
    bool userChanged = false;
    int programChanges = 0;
    bool restoringConfiguration = false;
    // No file in use and no change of the user's yet: the program's own steps
    // (bring-up, board defaults) are the state to compare with.
    bool configurationPristine = true;
    bool unattendedClose = false;
    QLabel *configurationLabel = nullptr;

    // The run store and its dialog, made on first use.
    std::unique_ptr<Vexo_RunStore> store;
    Vexo_RunsDialog *runsDialog = nullptr;
    Vexo_DocumentViewer *viewer = nullptr;

private:
    // The run (quorlin_run.cpp).
    // Follows the run's state: what is locked, the waiting dialog.
    void measurementStateChanged(RunState state);
    // Converts and shows a block the run has taken.
    void measurementBlockTaken(qint64 first, qint64 count);
    // The window's part of a run's end: unlocked, final figures, the
    // time-out warning, the status bar's word on it.
    void measurementFinished(RunEnd how, const QString &reason, qint64 kept);
    // The dialog shown while a stopping run waits for the capture thread.
    void showWaitDialog();
    void closeWaitDialog();
    // Ends a run the window locked itself for but did not start (its
    // registers could not be written, or nothing to measure).
    void abandonRunStart(const QString &reason);
    // Progress bar and status bar text of the run.
    void showRunProgress();
    void showRunStatus(const QString &text);

    RunEnd runEnd = RunEnd::Completed;
    QLabel *runStatusLabel = nullptr;
    // The run status text last measured, its digits as 0.
    QString runStatusShape;
    bool boardClosed = false;
    // From the Run click until the run has started (its registers are
    // written meanwhile), and from the run's end until the window has done
    // with it.
    bool runStarting = false;
    bool runEnding = false;
    bool measurementStarted = false;
    bool cursorForRun = false;
    // What the status bar says about the last run's end.
    QString lastRunText;
    QTimer waitDialogTimer;
    QDialog *waitDialog = nullptr;
    bool waitCursor = false;
};

#endif
