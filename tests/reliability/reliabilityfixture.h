#ifndef RELIABILITYFIXTURE_H
#define RELIABILITYFIXTURE_H

// Shared pieces of the reliability tests: the device window on the shipped
// device data with its protected state opened up, the user's files as they
// stand before a fault (to prove afterwards that nothing was damaged), the
// scripted user at the initialisation dialog, and the set-up around each
// test that the fault suites share.

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStringList>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "../board/boardtest.h"
#include "board/vexo_hardware.h"
#include "board/vexo_initdlldialog.h"
#include "boardsuite.h"
#include "window/zr2200.h"
#include "openedwindow.h"
#include "runwait.h"
#include "testsupport.h"

namespace Reliability {

using Window = Vexo_Test::Opened<ZR2200>;

// Run and the register actions are all usable, or all locked.
inline bool hardwareActionsEnabled(Window &window)
{
    return window.ui.pushButton_run->testAttribute(Qt::WA_ForceDisabled) == false
           && window.ui.action_readAllRegisters->isEnabled() && window.ui.action_writeAllRegisters->isEnabled();
}
inline bool hardwareActionsDisabled(Window &window)
{
    return window.ui.pushButton_run->testAttribute(Qt::WA_ForceDisabled) && !window.ui.action_readAllRegisters->isEnabled()
           && !window.ui.action_writeAllRegisters->isEnabled();
}

// Runs a measurement limited to seconds, or a continuous one when 0 that
// something else stops; returns when the run has ended, with the time the
// run took in milliseconds. A run that should have ended (by a fault or a
// stop) but did not is stopped after 40 s, so that the test fails instead of
// hanging.
inline qint64 measure(Window &window, int seconds)
{
    Ui::MainWindow_Quorlin &form = window.ui;
    if (seconds > 0) {
        form.radioButton_runLimit->setChecked(true);
        form.doubleSpinBox_sampleLimit->setValue(seconds);
    } else {
        form.radioButton_runContinous->setChecked(true);
    }
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [&form]() { form.pushButton_run->setChecked(false); });
    safety.start(40000);
    QElapsedTimer timer;
    timer.start();
    form.pushButton_run->click();
    Vexo_Test::waitForRunEnd(window, 60000);
    return timer.elapsed();
}

inline QString homeFile(const QString &name)
{
    return QDir::homePath() + QLatin1Char('/') + name;
}
inline QString settingsFile() { return homeFile(QStringLiteral(".Quorlin/.Settings_ZR2200.xml")); }
inline QString customSensorFile() { return homeFile(QStringLiteral(".Quorlin/.Custom_Sensor_ZR2200.xml")); }
inline QString configFile() { return homeFile(QStringLiteral("reliability-config.xml")); }

inline QByteArray bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A custom carbon monoxide cell in the custom sensor file's own form.
inline QByteArray customSensorXml(const QString &partNumber)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sensors_list>\n <sensor type=\"CO\">\n  <component>\n"
               "   <properties>\n    <property name=\"Part_Number\" value=\"%1\"/>\n"
               "    <property name=\"Custom\" value=\"yes\"/>\n"
               "    <property name=\"Description\" value=\"Carbon monoxide cell of the reliability tests\"/>\n"
               "    <property name=\"Sensitivity_(nA/ppm)\" value=\"60 to 70\"/>\n"
               "    <property name=\"Zero_Level_(nA)\" value=\"0\"/>\n"
               "    <property name=\"Full_Scale_Range_(ppm)\" value=\"500\"/>\n"
               "    <property name=\"Bias_Voltage_(mV)\" value=\"0\"/>\n"
               "    <property name=\"Number_of_Wire\" value=\"3\"/>\n"
               "   </properties>\n  </component>\n </sensor>\n</sensors_list>\n")
        .arg(partNumber)
        .toUtf8();
}

// The user's files as a window of the program leaves them: settings, the
// custom sensor file with one sensor, and a saved configuration. take()
// remembers their bytes; unchanged() compares the files with them.
class UserFiles
{
public:
    bool create()
    {
        QDir().mkpath(homeFile(QStringLiteral(".Quorlin")));
        QFile custom(customSensorFile());
        if (!custom.open(QIODevice::WriteOnly) || custom.write(customSensorXml(QStringLiteral("REL-CO-1"))) < 0)
            return false;
        custom.close();
        {
            Vexo_Test::ScriptedUi scripted;
            Window window;
            if (!window.activateSensor(QStringLiteral("CO"), QStringLiteral("REL-CO-1")))
                return false;
            scripted.fileNames.enqueue(configFile());
            window.saveConfigXml();
            window.close(); // writes the settings and the custom sensors
            if (!scripted.shown().filter(QStringLiteral("Error")).isEmpty())
                return false;
        }
        {
            // The windows of the tests do not read the settings, so they
            // write them without the saved configuration in the recent list
            // and the remembered folder; that is the content to keep.
            Vexo_Test::ScriptedUi scripted;
            Window window;
            window.close();
        }
        take();
        return !saved.value(settingsFile()).isEmpty() && saved.value(customSensorFile()).contains("REL-CO-1")
               && saved.value(configFile()).contains("REL-CO-1");
    }

    void take()
    {
        saved.clear();
        for (const QString &path : paths())
            saved.insert(path, bytes(path));
    }

    // The remembered bytes of one of the files.
    QByteArray savedBytes(const QString &path) const { return saved.value(path); }

    // Writes the remembered bytes back; false when a file cannot be written.
    bool restore() const
    {
        for (auto it = saved.constBegin(); it != saved.constEnd(); ++it) {
            QFile file(it.key());
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(it.value()) != it.value().size())
                return false;
        }
        return true;
    }

    // The names of the files whose bytes differ from the remembered ones.
    QStringList changed() const
    {
        QStringList list;
        for (const QString &path : paths()) {
            if (bytes(path) != saved.value(path))
                list << path;
        }
        return list;
    }

    static QStringList paths() { return {settingsFile(), customSensorFile(), configFile()}; }

private:
    QMap<QString, QByteArray> saved;
};

// What the scripted user saw at the initialisation dialog.
struct InitRun {
    int result = -1;
    QString title;   // window title when the run ended
    QString message; // the red failure message, empty after success
};

// Plays the user at the modal initialisation dialog and records each run.
inline int initialise(QDialog *dialog, QList<InitRun> &runs)
{
    const int result = runInitialisation(dialog);
    auto *init = qobject_cast<Vexo_InitDLLDialog *>(dialog);
    InitRun run;
    run.result = result;
    run.title = dialog->windowTitle();
    run.message = init ? init->failureMessage() : QString();
    if (result == QDialog::Accepted)
        run.message.clear();
    runs.append(run);
    return result;
}

// The set-up the fault suites share. Once: the simulated board loaded, the
// shipped device data in the working folder (see BoardSuite) and the user's
// files made.
// Before each test: the board back to power-on with its samples at once, the
// program's look-ups of the library's functions forgotten, the scripted user
// at the initialisation dialog (each run recorded in runs), then the suite's
// startTest(). After each test: the suite's endTest(), the window closed
// (which writes the settings and the custom sensors again) and the user's
// files as they were.
class Fixture : public Vexo_Test::BoardSuite
{
    Q_OBJECT

protected:
    void startSuite() override
    {
        sim.reset();
        QVERIFY(files.create());
    }
    virtual void startTest() {}
    virtual void endTest() {}

    // Makes the device window and brings the board up through its dialog,
    // as the program's start does.
    void startWindow()
    {
        window = std::make_unique<Window>();
        window->setHardwareState(Vexo_Ui::exec(window->initializationDialog()) == QDialog::Accepted);
        QCOMPARE(window->windowTitle(), QStringLiteral("ZR2200 v2.0.3.0"));
    }

    UserFiles files;
    QList<InitRun> runs;
    std::unique_ptr<Window> window;

private slots:
    void init()
    {
        sim.reset();
        sim.setOption("SAMPLE_RATE", QStringLiteral("0"));
        clearEbFunctionCache();
        runs.clear();
        scripted = std::make_unique<Vexo_Test::ScriptedUi>();
        scripted->dialogHandler = [this](QDialog *dialog) { return initialise(dialog, runs); };
        startTest();
    }

    void cleanup()
    {
        sim.setOption("EVENT_DELAY", QString());
        endTest();
        if (window)
            window->close();
        const QStringList changed = files.changed();
        window.reset();
        scripted.reset();
        QCOMPARE(changed, QStringList());
    }
};

} // namespace Reliability

#endif
