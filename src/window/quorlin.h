#ifndef QUORLIN_H
#define QUORLIN_H

// The generic main window of the evaluation program. Everything that does not
// depend on the particular chip lives here; the chip's own behaviour is
// reached through the 25 virtual hooks, which the device window overrides.

#include <QDate>
#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QMainWindow>
#include <QMap>
#include <QModelIndex>
#include <QMultiMap>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QUrl>
#include <QVector>
#include <memory>
#include <optional>

#include "board/vexo_initdlldialog.h"
#include "help/vexo_featuretour.h"
#include "help/vexo_tutorialplayer.h"
#include "measurement/vexo_capturethread.h"
#include "persistence/vexo_runstore.h"
#include "ui_quorlin.h"

class QGraphicsSvgItem;
class QSqlTableModel;
class Vexo_GraphicsProxyWidget;
class Vexo_GraphicsRegisterItem;
class Vexo_RegisterMap;
class Vexo_RunsDialog;

class Quorlin : public QMainWindow
{
    Q_OBJECT

public:
    Quorlin(const QString &deviceName, int interfaceType, QWidget *parent = nullptr);
    ~Quorlin() override;

    // Applies the result of a board initialisation run.
    void setHardwareState(bool present);

    // Settings file (read after the window is shown, written at close).
    void loadSettings();
    void saveSettings();

    // Sensor models, selection and the custom sensor store.
    void setupSensorModels();
    QSqlRecord findSensorRecord(const QString &type, const QString &partNumber) const;
    bool activateSensor(const QString &type, const QString &partNumber);
    bool readCharacteristic(const QSqlRecord &record, const QString &prefix, double &value, QString &unit) const;
    void saveCustomSensors();
    void loadCustomSensors();
    QDomElement customSensorComponent(QDomDocument &doc, const QSqlRecord &record) const;
    bool loadCustomSensorNode(QDomNode node);
    // New (mode 0), copy (1) or edit (2) of a custom sensor through the custom sensor dialog.
    void runCustomSensorDialog(int mode);

    // Configuration file.
    QDomElement registersListElement(QDomDocument &doc);
    void loadRegistersList(QDomElement element);

    // Measured statistics and display.
    void updateYScaleInputs();

    // Help bar.
    void setupHelpBar();

    // The run store (src/persistence/quorlin_runs.cpp): every run recorded
    // as it happens. The store is opened on first use.
    Vexo_RunStore *runStore();
    // Starts recording a run with the window's set-up (after the changed
    // registers are written), hands over the raw words of samples first ..
    // first + count - 1 after they were converted, and ends the recording.
    void beginRecording();
    void recordBlock(qint64 first, qint64 count);
    void endRecording(Vexo_RunStore::End how);
    // How the run that just ended ended: the cause its loop noted (a block
    // time-out, a board fault), else completed while the Run button is
    // still down and stopped when the user released it.
    Vexo_RunStore::End runEndReason() const;
    // The conversion of the current set-up, kept with a recorded run so that
    // its codes convert again without the window. Not one of the device
    // hooks: the base window has no conversion of its own.
    virtual ZR2200Calc::Conversion runConversion();
    Vexo_RunsDialog *runsWindow() const { return runsDialog; }

    Vexo_InitDLLDialog *initializationDialog() { return &initDialog; }
    QString getDeviceName() const { return deviceName; }
    Vexo_RegisterMap *getRegisterMap() const { return registerMap; }
    QString activeSensorType() const { return currentSensorType; }
    QString activePartNumber() const { return currentPartNumber; }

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
    void updateHelpBar(int currentRow, int currentColumn, int previousRow, int previousColumn);
    void performanceTabIndexChanged(int index);
    void saveConfigXml();
    void loadConfigXml();
    void newSensor();
    void copySensor();
    void editSensor();
    void removeSensor();
    void selectSensor();
    void updateSensorModel(const QModelIndex &index);
    void updateSensorButtons(const QModelIndex &index);
    void afterCaptureError();
    void checkUpdate();
    void showKXBUserGuide();
    void showDocument(const QUrl &url);
    void showAbout();
    // File > Runs...: the stored runs.
    void showRuns();
    // Tells the user, once per run, that recording stopped.
    void runRecordingFailed();

protected:
    void customEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

    // Opens the default connection to "db_<device>.sqlite"; shows the
    // "Cannot open database" box on failure.
    bool openDatabase();
    // Deletes the sensor and help bar models and releases the default
    // connection, before the window goes away or opens another database.
    void closeDatabase();
    // Creates the register map with its corner tool bar and puts it into the
    // register dock (hidden, floating) and the initialisation dialog.
    void setupRegisterMap(int interfaceType);
    // Gives the floating register dock the size of its largest tab (within the screen).
    void sizeRegisterDock();
    // Builds the block diagram scene and its fixed items.
    void setupDiagram();
    // Resets the measured-performance table to its rows with "N/A".
    void setupMeasuredPerformanceTable();
    // Address of a document; the defaults point at pages in docs/.
    QString documentAddress(const QString &key) const;

    Ui::MainWindow_Quorlin ui;
    Vexo_TutorialPlayer tutorialPlayer;
    Vexo_FeatureTour featureTour;
    QString currentSensorType;
    QString currentPartNumber;
    int channel = 0;
    QString deviceName;
    QMap<QString, QString> settings;
    QDate lastUpdateDate;
    QDir lastDirectory;
    QSqlDatabase database;
    QSqlTableModel *helpBarModel = nullptr;
    Vexo_InitDLLDialog initDialog;
    Vexo_CaptureThread captureThread;
    Vexo_RegisterMap *registerMap = nullptr;
    QGraphicsSvgItem *backgroundItem = nullptr;
    QGraphicsSvgItem *sensorIconItem = nullptr;
    Vexo_GraphicsRegisterItem *sensorCaptionItem = nullptr;
    Vexo_GraphicsProxyWidget *boardSettingProxy = nullptr;
    QString schematicFile;
    QSqlTableModel *sensorTypeModel = nullptr;
    QMap<QString, QSqlTableModel *> sensorModels;
    QVector<double> sampleTimes;
    QMap<int, QVector<double>> displayValues;
    QMultiMap<int, double> yScaleRangeMap;
    double samplingFrequency = 0.0;
    double plotWindowSeconds = 1.0;
    bool configurationLoading = false;

    // A board event that arrives while a measurement runs is held until the
    // run has ended (the board library is not safe for two threads).
    bool boardEventPending = false;
    bool measuring = false;
    // True while activateSensor() runs, so that a rule field (such as the
    // operation mode) does not start a second activation inside it.
    bool sensorActivating = false;
    // Set while an initialisation run for a board event is in progress.
    bool boardEventRunning = false;

    // The run store and its dialog, made on first use.
    std::unique_ptr<Vexo_RunStore> store;
    Vexo_RunsDialog *runsDialog = nullptr;
    // Why the current run's loop ended, when it did not simply complete or
    // get stopped; cleared when a run starts.
    std::optional<Vexo_RunStore::End> runEndCause;

public:
    // Runs the initialisation a board event asked for, once no measurement
    // and no other initialisation run is in progress (src/board/quorlin_boardevents.cpp).
    void handlePendingBoardEvent();
};

#endif
