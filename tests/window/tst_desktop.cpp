// The device window as a desktop program on the simulated board with the
// shipped data: where the file dialogs start (also after a restart), the CSV
// export read back against the plotted run, the status bar, Retry after a
// failed bring-up, the shortcuts and the recent configurations across a
// restart, the register dock's place, and the plot's tool bar and mouse.

#include <QtTest>
#include <QRadioButton>

#include <QDockWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QTextStream>
#include <QToolBar>
#include <memory>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_zoomer.h>
#include <qwt_scale_div.h>

#include <QDockWidget>

#include "../board/boardtest.h"
#include "../device/devicefixture.h"
#include "measurement/vexo_qwtplotform.h"
#include "registers/vexo_registermap.h"
#include "testsupport.h"

using DeviceFixture::Probe;

namespace {

// Queued in ScriptedUi::selectedFilters to pick the CSV format. With it an export to "run" is
// expected as run.csv; without a queued filter the name "data" is expected to become data.txt.
const QString CsvFilter = QStringLiteral("CSV with settings (*.csv)");

// Lies in the home folder, which on Unix follows HOME. init() deletes this file and
// writeSettings() replaces it, so a run changes the settings of whatever home it is started with.
QString settingsPath()
{
    return QDir::homePath() + QStringLiteral("/.Quorlin/.Settings_ZR2200.xml");
}

// Writes a settings file with the given extra attributes (the preferences
// stay as a returning user has them: no overview, no update question).
void writeSettings(const QMap<QString, QString> &extra)
{
    // QFile::open creates a file but no folder, and on a fresh home this one does not exist yet.
    QDir::home().mkpath(QStringLiteral(".Quorlin"));
    QDomDocument doc;
    QDomElement config = doc.createElement(QStringLiteral("config"));
    config.setAttribute(QStringLiteral("showTourOnStartup"), 0);
    config.setAttribute(QStringLiteral("helpBarOnTop"), 1);
    config.setAttribute(QStringLiteral("lastUpdateDate"), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    // Set after the fixed attributes, so an extra of the same name replaces the value above.
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        config.setAttribute(it.key(), it.value());
    doc.appendChild(config);
    QFile file(settingsPath());
    // A failing QVERIFY returns from this helper only: the calling test is marked as failed but
    // runs on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(doc.toByteArray(4));
}

// Finds the form by its object name and gives null if there is none; the tests use the result
// unchecked.
Vexo_QwtPlotForm *plotForm(QWidget &window)
{
    return window.findChild<Vexo_QwtPlotForm *>(QStringLiteral("frame_plot"));
}

QAction *action(QWidget &window, const char *name)
{
    auto *found = window.findChild<QAction *>(QLatin1String(name));
    // Callers trigger the result directly, so this warning is what names a renamed or missing
    // action before the null pointer is used.
    if (!found)
        qWarning("no action %s", name);
    return found;
}

// The dialogs of the window, one per kind of file: opens it through its
// action (the user cancels) and returns the folder it started in.
QString startFolderOf(Probe &window, Vexo_Test::ScriptedUi &user, const QString &dialog)
{
    // Leaves only the request of this one call to be counted below. If the test has queued a name
    // in user.fileNames, the same call completes the dialog instead of cancelling it, which is how
    // a folder becomes the one last used.
    user.fileRequests.clear();
    if (dialog == QLatin1String("configuration save"))
        action(window, "action_saveConfig")->trigger();
    else if (dialog == QLatin1String("configuration load"))
        action(window, "action_loadConfig")->trigger();
    else if (dialog == QLatin1String("register export"))
        action(window, "action_saveRegister")->trigger();
    else
        plotForm(window)->saveImageAction()->trigger();
    // The text cannot equal a folder's path, so the caller's comparison fails and shows the
    // reason.
    if (user.fileRequests.size() != 1)
        return QStringLiteral("no dialog");
    const Vexo_Ui::FileRequest request = user.fileRequests.first();
    // Save dialogs carry a suggested name, open dialogs only the folder.
    return request.save ? QFileInfo(request.directory).absolutePath() : QDir(request.directory).absolutePath();
}

// Comment lines "# key: value" of a CSV export, and its rows.
struct CsvFile {
    // The first line as it stands, with the column names.
    QString header;
    // Keyed by the text between "# " and the first ": "; a key that comes twice keeps its later
    // value.
    QMap<QString, QString> comments;
    QVector<QPointF> rows;
    // Stays false if the file cannot be opened and becomes false again at the first line that is
    // neither a comment nor a pair of numbers.
    bool ok = false;
};

// A deliberately strict reader: one header line, then comment lines and rows of exactly two
// numbers in any mixture. It stops at the first line that does not fit, so rows then holds what
// came before it.
CsvFile readCsv(const QString &path)
{
    CsvFile csv;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return csv;
    QTextStream in(&file);
    csv.header = in.readLine();
    csv.ok = true;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // A "#" without the blank is no comment here; such a line is taken for a row and makes the
        // file invalid.
        if (line.startsWith(QLatin1String("# "))) {
            const int colon = line.indexOf(QLatin1String(": "));
            // In "# unit: mV" the colon is at 6, so the key is the 4 characters from 2, "unit",
            // and the value starts at 8, "mV". Cutting at the first colon that a blank follows
            // leaves the colons of a time of day in the value.
            csv.comments.insert(line.mid(2, colon - 2), colon < 0 ? QString() : line.mid(colon + 2));
            continue;
        }
        // Empty cells are kept, so "1,2," has three cells and is refused.
        const QStringList cells = line.split(QLatin1Char(','));
        bool okX = false, okY = false;
        const double x = cells.value(0).toDouble(&okX);
        const double y = cells.value(1).toDouble(&okY);
        if (cells.size() != 2 || !okX || !okY) {
            csv.ok = false;
            break;
        }
        csv.rows.append(QPointF(x, y));
    }
    return csv;
}

} // namespace

// Drives a Probe window through its actions and widgets while a ScriptedUi answers its dialogs.
// Tests that use both create the ScriptedUi first, so that it outlives the window and still
// answers what closing brings up. A restart is played by closing one Probe and letting a second
// one load the settings; the settings file is the link between the two, and init() removes it so
// that tests and data rows do not see each other's.
class TestDesktop : public Vexo_Test::BoardSuite
{
    Q_OBJECT

private:

    // Chooses the sensor, sets the limit and runs until it is reached. The window must have been
    // brought up before. False means that the sensor was refused, the run did not end in time, the
    // button stayed pressed or no sample arrived, so one QVERIFY covers the whole sequence.
    static bool runSeconds(Probe &window, int seconds)
    {
        if (!window.activateSensor(QStringLiteral("CO"), QStringLiteral("BGW-C500")))
            return false;
        // The limit has to be in place before the click that starts the run.
        window.ui.radioButton_runLimit->setChecked(true);
        window.ui.doubleSpinBox_sampleLimit->setValue(seconds);
        window.ui.pushButton_run->click();
        return Vexo_Test::waitForRunEnd(window) && !window.ui.pushButton_run->isChecked() && !window.sampleTimes.isEmpty();
    }

private slots:
    void init()
    {
        sim.reset();
        sim.setOption("SAMPLE_RATE", QStringLiteral("0"));
        // Takes back what retryAfterAFailedBringUp sets, so that the order of the tests does not
        // matter.
        sim.setOption("NO_BOARD", QString());
        clearEbFunctionCache();
        // Without the file the next window starts as on first use. A folder remembered by an
        // earlier row would shift the start folder that the next one expects.
        QFile::remove(settingsPath());
    }

    // A table that other tests can share. QtTest does not run slots ending in _data as tests, so
    // this one takes effect where it is called. The dialog texts must match those startFolderOf()
    // compares; one it does not know is treated as the data export.
    void dialogs_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("filter"); // picked when saving, empty: the first
        QTest::newRow("configuration save") << "configuration save" << "";
        QTest::newRow("configuration load") << "configuration load" << "";
        QTest::newRow("register export") << "register export" << "";
        QTest::newRow("data export") << "data export" << "";
    }

    // Each dialog starts in the home at first, then in the folder last used
    // for its kind of file, also after a restart.
    void dialogsStartInTheLastFolderAcrossARestart_data() { dialogs_data(); }
    void dialogsStartInTheLastFolderAcrossARestart()
    {
        QFETCH(QString, dialog);
        Vexo_Test::ScriptedUi user;
        const QString folder = QDir::homePath() + QStringLiteral("/chosen ") + dialog;
        QVERIFY(QDir().mkpath(folder));
        // Both configuration rows begin with "config" and get an xml file, the two exports a csv
        // file.
        const QString file = folder + QStringLiteral("/one.") + (dialog.startsWith(QLatin1String("config")) ? "xml" : "csv");
        if (dialog == QLatin1String("configuration load")) // the folder is remembered even if the file is bad
            QVERIFY(QFile(file).open(QIODevice::WriteOnly));
        {
            // The inner block destroys this window before the second one is made, so the second
            // can know the folder only from the settings file.
            Probe window;
            window.loadSettings();
            QCOMPARE(startFolderOf(window, user, dialog), QDir::homePath());
            // The call before was cancelled, and that must not count as a use of the folder. The
            // check also rules out that home and working folder are the same, which would make the
            // comparison above meaningless.
            QVERIFY(startFolderOf(window, user, dialog) != QDir::currentPath());
            // The queued name is taken by the next dialog. That call still reports the old start
            // folder, so its result is dropped; the call after it shows the new one.
            user.fileNames.enqueue(file);
            if (dialog == QLatin1String("data export"))
                user.selectedFilters.enqueue(CsvFilter);
            startFolderOf(window, user, dialog);
            QCOMPARE(startFolderOf(window, user, dialog), folder);
            window.close();
        }
        Probe restarted;
        restarted.loadSettings();
        QCOMPARE(startFolderOf(restarted, user, dialog), folder);
        // Another kind of file still starts in the home.
        const QString other = dialog == QLatin1String("register export") ? QStringLiteral("data export")
                                                                        : QStringLiteral("register export");
        // Shows that folders are kept per kind of file: nothing was exported under this other
        // kind, so it has no folder of its own yet.
        QCOMPARE(startFolderOf(restarted, user, other), QDir::homePath());
    }

    // A remembered folder the user cannot write, that is gone, or that is
    // the program's own working folder is passed over for the home.
    void dialogsNeverStartInAFolderThatCannotTakeTheFile_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("remembered");
        // Pairs each dialog with the settings attribute that holds its folder.
        const QList<QPair<QString, QString>> dialogs = {{"configuration save", "configurationFolder"},
                                                        {"register export", "registerExportFolder"},
                                                        {"data export", "dataExportFolder"}};
        for (const auto &d : dialogs) {
            // On Linux /proc exists but takes no new files, not even from root, whom the
            // permissions of an ordinary folder would not stop.
            QTest::newRow(qPrintable(d.first + QStringLiteral(", not writable"))) << d.first << d.second << "/proc";
            QTest::newRow(qPrintable(d.first + QStringLiteral(", gone"))) << d.first << d.second << "/no/such/folder";
            // The empty text stands for the working folder, which the test fills in.
            QTest::newRow(qPrintable(d.first + QStringLiteral(", working folder"))) << d.first << d.second << "";
        }
    }
    void dialogsNeverStartInAFolderThatCannotTakeTheFile()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, key);
        QFETCH(QString, remembered);
        if (remembered.isEmpty())
            remembered = QDir::currentPath();
        writeSettings({{key, remembered}});
        Vexo_Test::ScriptedUi user;
        Probe window;
        window.loadSettings();
        // Shows that the attribute was really read: the configuration folder is remembered exactly
        // in the rows that set it. Without this, a start in the home could also mean that the
        // settings were never loaded.
        QCOMPARE(window.folders().remembered(Vexo_FileFolders::Configuration).isEmpty(), key != "configurationFolder");
        QCOMPARE(startFolderOf(window, user, dialog), QDir::homePath());
        // The fallback must itself pass the test that the remembered folder failed.
        QVERIFY(Vexo_FileFolders::isWritableFolder(QDir::homePath()));
        QVERIFY(!Vexo_FileFolders::isWritableFolder(QStringLiteral("/proc")));
    }

    // A folder beside the program's own whose name only begins like it is
    // the user's: the dialogs start there.
    void dialogsStartInAFolderNamedLikeTheProgramsOwn()
    {
        Vexo_FileFolders folders;
        folders.setProgramFolders({QStringLiteral("/opt/quorlin")});
        // Containment goes by whole path parts: docs lies inside /opt/quorlin, while quorlin-data
        // and quorlin2 merely begin with the same letters and would be caught by a plain
        // comparison of prefixes.
        QVERIFY(folders.isProgramFolder(QStringLiteral("/opt/quorlin")));
        QVERIFY(folders.isProgramFolder(QStringLiteral("/opt/quorlin/docs/")));
        QVERIFY(!folders.isProgramFolder(QStringLiteral("/opt/quorlin-data")));
        QVERIFY(!folders.isProgramFolder(QStringLiteral("/opt/quorlin2/docs")));

        // For a working folder /tmp/work this is /tmp/work-data, a neighbour and not a subfolder.
        const QString beside = QDir::currentPath() + QStringLiteral("-data");
        QVERIFY(QDir().mkpath(beside));
        writeSettings({{QStringLiteral("configurationFolder"), beside}});
        Vexo_Test::ScriptedUi user;
        Probe window;
        window.loadSettings();
        QCOMPARE(startFolderOf(window, user, QStringLiteral("configuration save")), beside);
        QDir(beside).removeRecursively();
    }

    // A save dialog suggests the device, the sensor type and the time.
    void saveDialogsSuggestANameAfterTheRun()
    {
        Vexo_Test::ScriptedUi user;
        Probe window;
        QVERIFY(bringUp(window));
        QVERIFY(runSeconds(window, 1));
        // No name is queued, so the dialog is cancelled and nothing is written; the suggestion is
        // read from the recorded request.
        plotForm(window)->saveImageAction()->trigger();
        QCOMPARE(user.fileRequests.size(), 1);
        // The suggested name carries the time the run started, not the time of saving, so it can
        // be compared exactly even if the minute has changed since.
        const QDateTime start = plotForm(window)->exportMetadata().runStart;
        QVERIFY(start.isValid());
        QCOMPARE(QFileInfo(user.fileRequests.first().directory).fileName(),
                 QStringLiteral("ZR2200_CO_%1.txt").arg(start.toString(QStringLiteral("yyyy-MM-dd_HHmm"))));
        user.fileRequests.clear();
        action(window, "action_saveRegister")->trigger();
        // There is no recorded time to compare this name with, so its form is checked: date,
        // underscore, and four digits for hour and minute.
        QVERIFY(QRegularExpression(QStringLiteral("^ZR2200_CO_registers_\\d{4}-\\d\\d-\\d\\d_\\d{4}\\.csv$"))
                    .match(QFileInfo(user.fileRequests.first().directory).fileName())
                    .hasMatch());
    }

    // The CSV export of a run holds exactly the plotted series and the run's
    // settings, and the usual readers take it as it is; also after a switch
    // to the other variant and back (which leaves the window without a
    // sampling frequency until the next bring-up; the run has its own).
    void csvExportReadsBackAsThePlottedRun_data()
    {
        QTest::addColumn<bool>("switched");
        QTest::newRow("as started") << false;
        QTest::newRow("after a switch to the ZR2202 and back") << true;
    }

    void csvExportReadsBackAsThePlottedRun()
    {
        QFETCH(bool, switched);
        Vexo_Test::ScriptedUi user;
        Probe window;
        QVERIFY(bringUp(window));
        // Both clicks come after the bring-up and before the run, and no second bring-up follows,
        // so the run has to supply its own sampling frequency for the comment checked below.
        if (switched) {
            window.panel<QRadioButton>("radioButton_2202")->click();
            window.panel<QRadioButton>("radioButton_2200")->click();
            QCOMPARE(window.getDeviceName(), QStringLiteral("ZR2200"));
        }
        QVERIFY(runSeconds(window, 2));
        user.clear(); // the jumper reminder of the sensor's activation
        Vexo_QwtPlotForm *form = plotForm(window);
        const int n = form->curvePointCount();
        // Two seconds at 32 Hz make about 64 points; the bound leaves room for a few missing at
        // the ends.
        QVERIFY(n >= 60);

        const QString path = QDir::homePath() + QStringLiteral("/exports/run");
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        // Queued without an extension: the export has to add .csv because of the filter, and the
        // file is read back under that name.
        user.fileNames.enqueue(path);
        user.selectedFilters.enqueue(CsvFilter);
        form->saveImageAction()->trigger();
        // A failed export would have shown a box, so an empty record means that none came up.
        QCOMPARE(user.shown(), QStringList());
        const CsvFile csv = readCsv(path + QStringLiteral(".csv"));
        QVERIFY(csv.ok);
        QCOMPARE(csv.header, QStringLiteral("time_s,output_voltage_mV"));
        QCOMPARE(csv.rows.size(), n);
        for (int i = 0; i < n; ++i) {
            const QPointF p = form->curvePoint(i);
            // The == of QPointF tolerates tiny rounding differences. The message prints 17
            // significant digits, enough to tell any two doubles apart.
            QVERIFY2(csv.rows.at(i) == p, qPrintable(QStringLiteral("row %1: %2,%3 instead of %4,%5")
                                                         .arg(i).arg(csv.rows.at(i).x(), 0, 'g', 17).arg(csv.rows.at(i).y(), 0, 'g', 17)
                                                         .arg(p.x(), 0, 'g', 17).arg(p.y(), 0, 'g', 17)));
        }

        const QMap<QString, QString> &c = csv.comments;
        // QUORLIN_VERSION is a string literal that the preprocessor puts beside the text, so the
        // two join at compile time.
        QCOMPARE(c.value("program"), QStringLiteral("Quorlin " QUORLIN_VERSION));
        QCOMPARE(c.value("device"), QStringLiteral("ZR2200"));
        QCOMPARE(c.value("board"), QStringLiteral("KXB-USB 0001 / ZR2200EVB (simulated board)"));
        QCOMPARE(c.value("sensor type"), QStringLiteral("CO"));
        QCOMPARE(c.value("sensor part number"), QStringLiteral("BGW-C500"));
        QCOMPARE(c.value("quantity"), QStringLiteral("Output Voltage"));
        QCOMPARE(c.value("unit"), QStringLiteral("mV"));
        QCOMPARE(c.value("sampling frequency (Hz)"), QStringLiteral("32"));
        // Ten minutes are far more than the run takes, but enough to catch a wrong day, a wrong
        // hour or a time that was never set.
        const QDateTime started = QDateTime::fromString(c.value("run started"), Qt::ISODate);
        QVERIFY2(started.isValid() && qAbs(started.secsTo(QDateTime::currentDateTime())) < 600, qPrintable(c.value("run started")));
        // Each external setting a plain number, its unit in the key.
        for (const char *setting : {"vref_ext (V)", "c_ext (F)", "r_ext (ohm)", "supply (V)", "ic_temp (degC)"}) {
            bool number = false;
            c.value(QStringLiteral("external setting ") + setting).toDouble(&number);
            QVERIFY2(number, setting);
        }
        QCOMPARE(c.value("external setting r_ext (ohm)"), QStringLiteral("1000"));
        QCOMPARE(c.value("external setting c_ext (F)"), QStringLiteral("0"));
        // Every register, as the chip had it during the run.
        QMap<EbWord, int> values;
        window.getRegisterMap()->getRegisterValues(values);
        QVERIFY(values.size() >= 5);
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            // Two hexadecimal digits with a leading zero: address 1 gives "register 0x01", address
            // 16 "register 0x10".
            const QString key = QStringLiteral("register 0x%1").arg(it.key(), 2, 16, QLatin1Char('0'));
            QCOMPARE(c.value(key), QStringLiteral("0x%1").arg(it.value(), 2, 16, QLatin1Char('0')));
            // Register 0x00 is compared with the window's map only, the others with the simulated
            // chip as well. Reading with base 16 accepts the 0x prefix.
            if (it.key() != 0x00)
                QCOMPARE(c.value(key).toInt(nullptr, 16), sim.chipRegister(int(it.key())));
        }

        // numpy and pandas, where the machine has them (the system's Python
        // first: a Python of the user's own may lack them).
        QString interpreter;
        for (const QString &candidate : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
            QProcess probe;
            // Importing both packages is the real test: an interpreter without them exits with an
            // error, and one that does not exist makes waitForFinished() return false.
            probe.start(candidate, {QStringLiteral("-c"), QStringLiteral("import numpy, pandas")});
            if (probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0) {
                interpreter = candidate;
                break;
            }
        }
        if (interpreter.isEmpty()) {
            qInfo("python3 with numpy and pandas is not available: the file is checked by this test's reader only");
            return;
        }
        QProcess python;
        // Reads the file with both packages. numpy has to skip the header itself, while pandas
        // takes the column names from it. A failed assert ends the script with a non-zero exit
        // code and its text on the error output, which the check below reports. On success it
        // prints the number of rows and the last row.
        python.start(interpreter,
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys, numpy, pandas\n"
                                     "a = numpy.loadtxt(sys.argv[1], delimiter=',', comments='#', skiprows=1)\n"
                                     "f = pandas.read_csv(sys.argv[1], comment='#')\n"
                                     "assert list(f.columns) == ['time_s', 'output_voltage_mV'], list(f.columns)\n"
                                     "assert (f.to_numpy() == a).all()\n"
                                     "print(len(a), repr(a[-1][0]), repr(a[-1][1]))\n"),
                      path + QStringLiteral(".csv")});
        QVERIFY(python.waitForFinished(60000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        // simplified() removes the line end, so the split gives exactly the three printed values.
        const QStringList printed = QString::fromUtf8(python.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
        QCOMPARE(printed.value(0).toInt(), n);
        QCOMPARE(printed.value(1).toDouble(), form->curvePoint(n - 1).x());
        QCOMPARE(printed.value(2).toDouble(), form->curvePoint(n - 1).y());
    }

    void statusBarNamesTheBoardAndConfirmsFiles()
    {
        Vexo_Test::ScriptedUi user;
        Probe window;
        auto *board = window.findChild<QLabel *>(QStringLiteral("label_boardStatus"));
        QVERIFY(board);
        QVERIFY(window.statusBar()->isAncestorOf(board));
        QVERIFY(bringUp(window));
        QCOMPARE(board->text(), QStringLiteral("Simulated board (no hardware): KXB-USB 0001 with ZR2200EVB"));
        // Sets the state by hand, without a new bring-up, and back again below, so the saves that
        // follow run in the connected state.
        window.setHardwareState(false);
        QCOMPARE(board->text(), QStringLiteral("Simulated board library: no board connected"));
        window.setHardwareState(true);

        const QString folder = QDir::homePath() + QStringLiteral("/files");
        QVERIFY(QDir().mkpath(folder));
        // Each action takes the next queued name, so a name must be queued right before its
        // trigger; with an empty queue the dialog counts as cancelled.
        user.fileNames.enqueue(folder + QStringLiteral("/setup.xml"));
        action(window, "action_saveConfig")->trigger();
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Configuration saved to %1/setup.xml").arg(folder));
        user.fileNames.enqueue(folder + QStringLiteral("/setup.xml"));
        action(window, "action_loadConfig")->trigger();
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Configuration loaded from %1/setup.xml").arg(folder));
        // The confirmation has to name the file as written, with the extension the program added,
        // and not as typed: "registers" becomes registers.csv and, further down, "data" becomes
        // data.txt.
        user.fileNames.enqueue(folder + QStringLiteral("/registers"));
        action(window, "action_saveRegister")->trigger();
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Registers saved to %1/registers.csv").arg(folder));
        user.fileNames.enqueue(folder + QStringLiteral("/data"));
        plotForm(window)->saveImageAction()->trigger();
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Measurement data saved to %1/data.txt").arg(folder));
        // A failed save confirms nothing.
        window.statusBar()->clearMessage();
        // The folder "missing" was never created, so the file cannot be opened. The message was
        // cleared just before, since the confirmation of the last save would otherwise still stand
        // there.
        user.fileNames.enqueue(folder + QStringLiteral("/missing/data"));
        plotForm(window)->saveImageAction()->trigger();
        QCOMPARE(window.statusBar()->currentMessage(), QString());
    }

    // The board missing at the first attempt and present at the second:
    // Retry brings it up without restarting.
    void retryAfterAFailedBringUp()
    {
        // Has to be set before the dialog runs, so that its first attempt finds no board.
        sim.setOption("NO_BOARD", QStringLiteral("1"));
        Vexo_Test::ScriptedUi user;
        Probe window;
        Vexo_InitDLLDialog *dialog = window.initializationDialog();
        QStringList advice;
        bool retried = false;
        // Runs in place of the dialog's own exec(): it shows the dialog, waits in a local event
        // loop until it finishes and returns its result. Meanwhile a timer plays the person in
        // front of it.
        user.dialogHandler = [&](QDialog *d) {
            QEventLoop loop;
            // Connected before the dialog is shown, so that an early finish cannot be missed and
            // leave the loop waiting.
            QObject::connect(d, &QDialog::finished, &loop, &QEventLoop::quit);
            // Inside this handler the name means the timer and hides the ScriptedUi of the test.
            QTimer user;
            QObject::connect(&user, &QTimer::timeout, d, [&]() {
                auto *label = d->findChild<QLabel *>(QStringLiteral("label"));
                auto *retry = d->findChild<QPushButton *>(QStringLiteral("pushButton_retry"));
                // The attempt is still going on and there is no advice to read yet; the next tick
                // looks again.
                if (!label || !label->isVisible())
                    return;
                // A second failure, or a first one without a Retry button, ends the dialog.
                // Otherwise the loop would never finish and the test would hang instead of
                // failing.
                if (retried || !retry || !retry->isVisible()) {
                    d->reject();
                    return;
                }
                advice << label->text() << d->findChild<QLabel *>(QStringLiteral("label_advice"))->text();
                sim.setOption("NO_BOARD", QStringLiteral("0")); // the user plugs the board in
                // Set before the click, so that a tick arriving while the click is handled does
                // not press the button a second time.
                retried = true;
                retry->click();
            });
            user.start(5);
            d->show();
            loop.exec();
            return d->result();
        };
        // Vexo_Ui::exec() reaches the handler above through ScriptedUi::exec(), and the window
        // learns the outcome from the dialog's result.
        window.setHardwareState(Vexo_Ui::exec(dialog) == QDialog::Accepted);
        QVERIFY(retried);
        QCOMPARE(advice.value(0), QStringLiteral("No Board Found"));
        QVERIFY2(advice.value(1).contains(QLatin1String("USB cable")) && advice.value(1).contains(QLatin1String("powered"))
                     && advice.value(1).contains(QLatin1String("may use the USB device")),
                 qPrintable(advice.value(1)));
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(window.windowTitle(), QStringLiteral("ZR2200 v2.0.3.0"));
        QVERIFY(window.ui.action_readAllRegisters->isEnabled());
        // isHidden() asks about the button itself. isVisible() would be false in any case, since
        // the dialog around it is closed.
        QVERIFY(dialog->findChild<QPushButton *>(QStringLiteral("pushButton_retry"))->isHidden());
    }

    void shortcuts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("keys");
        QTest::newRow("load") << "action_loadConfig" << "Ctrl+O";
        QTest::newRow("save") << "action_saveConfig" << "Ctrl+S";
        QTest::newRow("save as") << "action_saveConfigAs" << "Ctrl+Shift+S";
        QTest::newRow("quit") << "action_quit" << "Ctrl+Q";
        QTest::newRow("run") << "action_run" << "F5";
        QTest::newRow("guide") << "action_deviceUserGuide" << "F1";
    }
    // The keys work in the window, whichever tab is in front.
    void shortcuts()
    {
        QFETCH(QString, name);
        QFETCH(QString, keys);
        Vexo_Test::ScriptedUi user;
        Probe window;
        QVERIFY(bringUp(window));
        QVERIFY(window.activateSensor(QStringLiteral("CO"), QStringLiteral("BGW-C500")));
        // Brings a tab other than Measurement to the front, so the keys must work from there and
        // F5 has a tab change to make.
        window.ui.tabWidget_centralWidget->setCurrentIndex(2);
        window.show();
        QApplication::setActiveWindow(&window);
        // Qt matches shortcuts against the active window, so a key sent earlier could go
        // unnoticed.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QAction *target = action(window, qPrintable(name));
        QVERIFY(target);
        QCOMPARE(target->shortcut(), QKeySequence(keys));
        QSignalSpy triggered(target, &QAction::triggered);
        if (name == QLatin1String("action_quit"))
            user.answers.enqueue(QMessageBox::Discard); // the sensor's configuration is not kept
        const QKeySequence sequence(keys);
        // In Qt 5 the sequence holds key and modifiers in one number. The mask separates them:
        // Ctrl+Shift+S becomes the key S with Ctrl and Shift.
        QTest::keyClick(&window, Qt::Key(sequence[0] & ~Qt::KeyboardModifierMask),
                        Qt::KeyboardModifiers(sequence[0] & Qt::KeyboardModifierMask));
        QCOMPARE(triggered.count(), 1);
        // Beyond the signal, each action must show its effect: a run on the Measurement tab, a
        // closed window, an opened address or, for the configuration actions, exactly one file
        // dialog.
        if (name == QLatin1String("action_run")) {
            QCOMPARE(window.ui.tabWidget_centralWidget->currentWidget(), window.ui.tab_measurement);
            QVERIFY(Vexo_Test::waitForRunEnd(window));
            QVERIFY(!window.sampleTimes.isEmpty()); // a one-second run took place
        } else if (name == QLatin1String("action_quit")) {
            QVERIFY(!window.isVisible());
        } else if (name == QLatin1String("action_deviceUserGuide")) {
            QCOMPARE(user.openedUrls.size(), 1);
        } else {
            QCOMPARE(user.fileRequests.size(), 1);
        }
    }

    // Before a sensor is chosen the Measurement tab and Run say why they are
    // off, and F5 says it in the status bar; so do they without a board.
    void runSaysWhyItIsOff()
    {
        Vexo_Test::ScriptedUi user;
        Probe window;
        QVERIFY(bringUp(window));
        QTabWidget *tabs = window.ui.tabWidget_centralWidget;
        // Looked up by the page, so that the order of the tabs may change.
        const int measurement = tabs->indexOf(window.ui.tab_measurement);
        QVERIFY(!window.ui.tab_measurement->isEnabled());
        QCOMPARE(tabs->tabToolTip(measurement), QStringLiteral("Choose a sensor first"));
        QCOMPARE(window.ui.pushButton_run->toolTip(), QStringLiteral("Choose a sensor first"));
        window.ui.action_run->trigger();
        QCOMPARE(window.statusBar()->currentMessage(),
                 QStringLiteral("Choose a sensor first: on the Sensor Database tab, click a sensor and Select"));
        // The trigger explained itself but must not have started anything.
        QVERIFY(window.sampleTimes.isEmpty());

        QVERIFY(window.activateSensor(QStringLiteral("CO"), QStringLiteral("BGW-C500")));
        QCOMPARE(tabs->tabToolTip(measurement), QString());
        QCOMPARE(window.ui.pushButton_run->toolTip(), QStringLiteral("Start or stop the measurement (F5)"));

        // The sensor stays chosen, so the missing board is now the only reason, and it replaces
        // the usual tool tip until the board is back.
        window.setHardwareState(false);
        QCOMPARE(window.ui.pushButton_run->toolTip(), QStringLiteral("No board connected"));
        window.ui.action_run->trigger();
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("No board connected"));
        QVERIFY(window.sampleTimes.isEmpty());
        window.setHardwareState(true);
        QCOMPARE(window.ui.pushButton_run->toolTip(), QStringLiteral("Start or stop the measurement (F5)"));
    }

    // The last eight configurations, most recent first, kept across a restart.
    void recentConfigurationsAcrossARestart()
    {
        Vexo_Test::ScriptedUi user;
        const QString folder = QDir::homePath() + QStringLiteral("/configs");
        QVERIFY(QDir().mkpath(folder));
        {
            Probe window;
            window.loadSettings();
            QVERIFY(!window.ui.menu_recentConfigurations->isEnabled());
            // Nine files for a list of eight, so that the oldest, setup1.xml, has to drop out.
            for (int i = 1; i <= 9; ++i) {
                user.fileNames.enqueue(QStringLiteral("%1/setup%2.xml").arg(folder).arg(i));
                action(window, "action_saveConfig")->trigger();
            }
            // Comes after the nine saves, so setup3.xml, saved again below, is the one file that
            // holds a sensor. That is how the test later recognises that the first menu entry
            // loaded the right file.
            QVERIFY(window.activateSensor(QStringLiteral("CO"), QStringLiteral("BGW-C500")));
            user.fileNames.enqueue(folder + QStringLiteral("/setup3.xml")); // saved again: to the top
            action(window, "action_saveConfigAs")->trigger();
            window.close();
        }
        Probe restarted;
        restarted.loadSettings();
        QMenu *menu = restarted.ui.menu_recentConfigurations;
        QVERIFY(menu->isEnabled());
        QStringList entries;
        for (QAction *entry : menu->actions())
            entries << entry->text();
        // After nine saves the list runs from 9 down to 2. Saving setup3.xml again moves it to the
        // top instead of adding it twice, which leaves 3, 9, 8, 7, 6, 5, 4, 2. The & makes the
        // digit the entry's key in the menu.
        QCOMPARE(entries, QStringList({"&1 setup3.xml", "&2 setup9.xml", "&3 setup8.xml", "&4 setup7.xml", "&5 setup6.xml",
                                       "&6 setup5.xml", "&7 setup4.xml", "&8 setup2.xml"}));
        QCOMPARE(menu->actions().first()->toolTip(), folder + QStringLiteral("/setup3.xml"));
        QVERIFY(restarted.activeSensorType().isEmpty());
        menu->actions().first()->trigger();
        QCOMPARE(restarted.activeSensorType(), QStringLiteral("CO"));
        QCOMPARE(restarted.statusBar()->currentMessage(), QStringLiteral("Configuration loaded from %1/setup3.xml").arg(folder));
        // A file that is gone leaves the list after its error.
        QVERIFY(QFile::remove(folder + QStringLiteral("/setup9.xml")));
        // Drops the boxes shown so far, so that the comparison below sees the error alone.
        user.clear();
        // The second entry is setup9.xml, the file just deleted.
        menu->actions().at(1)->trigger();
        QCOMPARE(user.shown(), QStringList(QStringLiteral("Error|Could not load the configuration file : %1/setup9.xml, "
                                                          "Please check the permission").arg(folder)));
        QCOMPARE(menu->actions().size(), 7);
    }

    // The register dock, once floated, opens over the lower part of the
    // central tabs, not over the menu bar at 0,0, and where the user put it
    // after a restart; each register row shows its value in hexadecimal.
    void registerDockPlaceAndValues()
    {
        Vexo_Test::ScriptedUi user;
        QPoint moved;
        {
            Probe window;
            window.loadSettings();
            window.resize(1300, 740);
            window.move(0, 0);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            auto *dock = window.findChild<QDockWidget *>(QStringLiteral("dockWidget_register"));
            action(window, "action_showRegisterMap")->trigger();
            dock->setFloating(true); // as the user's double click on its title does
            QVERIFY(QTest::qWaitForWindowExposed(dock));
            // A floating dock is a window of its own with a position on the screen, so the central
            // area is converted to screen coordinates before the two are compared.
            const QRect central(window.ui.tabWidget_centralWidget->mapToGlobal(QPoint(0, 0)),
                                window.ui.tabWidget_centralWidget->size());
            // Below the menu and tool bars, beside the left column as far as
            // the screen allows, and on the screen.
            const QRect screen = dock->screen()->availableGeometry();
            // The dock may start left of the central area only if it is pushed against the right
            // edge of the screen, which happens when it is too wide for the space beside the left
            // column. The frame is measured, so the title bar has to be on the screen too.
            QVERIFY2(dock->frameGeometry().top() >= central.top()
                         && (dock->x() >= central.left() || dock->frameGeometry().right() == screen.right())
                         && screen.contains(dock->frameGeometry()),
                     qPrintable(QStringLiteral("dock at %1,%2 (%5 x %6), central area at %3,%4, screen %7 x %8")
                                    .arg(dock->x()).arg(dock->y()).arg(central.left()).arg(central.top())
                                    .arg(dock->frameGeometry().width()).arg(dock->frameGeometry().height())
                                    .arg(screen.width()).arg(screen.height())));
            // An odd distance gives a place the program would not choose by itself, so finding the
            // dock there after the restart means that the position was stored.
            moved = dock->pos() + QPoint(37, 23);
            dock->move(moved);
            // Gives the window system time to report the move before the position is used or
            // saved.
            QTest::qWait(20);

            Vexo_RegisterMap *map = window.getRegisterMap();
            QLabel *value = map->valueLabel(0x10);
            QVERIFY(value);
            QMap<EbWord, int> values;
            map->getRegisterValues(values);
            QCOMPARE(value->text(), QStringLiteral("0x%1").arg(values.value(0x10), 2, 16, QLatin1Char('0')));
            window.field("TIA_GAIN")->setValue(7);
            // The map was filled before the gain changed and does not follow the window, so it has
            // to be read again.
            map->getRegisterValues(values);
            QCOMPARE(value->text(), QStringLiteral("0x%1").arg(values.value(0x10), 2, 16, QLatin1Char('0')));
            // Label and map would also agree if neither had changed; this bound checks the value
            // itself.
            QVERIFY(values.value(0x10) >= 0x1c);
            user.answers.enqueue(QMessageBox::Discard); // the gain set is not kept
            window.close();
        }
        Probe restarted;
        restarted.loadSettings();
        restarted.show();
        QVERIFY(QTest::qWaitForWindowExposed(&restarted));
        auto *dock = restarted.findChild<QDockWidget *>(QStringLiteral("dockWidget_register"));
        // The test shows the dock itself, so it depends on the stored position and not on whether
        // the dock comes back open.
        dock->show();
        QVERIFY(QTest::qWaitForWindowExposed(dock));
        QCOMPARE(dock->pos(), moved);
    }

    // The register dock is docked at the right unless the user put it
    // elsewhere: at the left or the bottom, where it stays after a restart
    // (a dock docked before it had a choice was at the bottom). Docked at a
    // side it takes the width of its rows, within a part of the window.
    void registerDockKeepsItsSide_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("area");
        QTest::newRow("first start") << "" << int(Qt::RightDockWidgetArea);
        QTest::newRow("docked at the bottom before") << "docked" << int(Qt::BottomDockWidgetArea);
        QTest::newRow("left") << "docked:left" << int(Qt::LeftDockWidgetArea);
        QTest::newRow("right") << "docked:right" << int(Qt::RightDockWidgetArea);
    }
    void registerDockKeepsItsSide()
    {
        QFETCH(QString, setting);
        QFETCH(int, area);
        // The first start gets no attribute at all, which is different from an empty one.
        writeSettings(setting.isEmpty() ? QMap<QString, QString>() : QMap<QString, QString>{{"registerDockGeometry", setting}});
        Vexo_Test::ScriptedUi user;
        Probe window;
        window.loadSettings();
        window.resize(1024, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *dock = window.findChild<QDockWidget *>(QStringLiteral("dockWidget_register"));
        QVERIFY(dock->isHidden());
        action(window, "action_showRegisterMap")->trigger();
        // Polls for a while, as the dock need not be visible as soon as the action returns.
        QTRY_VERIFY(dock->isVisible());
        QVERIFY(!dock->isFloating());
        QCOMPARE(int(window.dockWidgetArea(dock)), area);
        if (area != Qt::BottomDockWidgetArea) {
            // The width is set by the layout, which needs a few turns of the event loop after the
            // dock appears.
            QTest::qWait(50);
            // At a window width of 1024 this allows 308 to 471 pixels.
            QVERIFY2(dock->width() <= window.width() * 0.46 && dock->width() >= window.width() * 0.3,
                     qPrintable(QStringLiteral("%1 of %2").arg(dock->width()).arg(window.width())));
        }
        // Moves the dock to the left whatever side the row began with, so the stored value checked
        // below comes from this session, except in the row that started there.
        window.addDockWidget(Qt::LeftDockWidgetArea, dock);
        window.close();
        QVERIFY(Vexo_Test::readFile(settingsPath()).contains(QLatin1String("registerDockGeometry=\"docked:left\"")));
    }

    // Every button of the plot's tool bar says what it does.
    void plotButtonsHaveToolTipsAndNames()
    {
        Vexo_QwtPlotForm form;
        const QList<QAction *> actions = {form.homeAction(), form.backwardAction(), form.forwardAction(), form.zoomInAction(),
                                          form.zoomOutAction(), form.histAction(), form.saveImageAction()};
        QSet<QString> tips;
        for (QAction *a : actions) {
            QWidget *button = form.toolBar()->widgetForAction(a);
            QVERIFY(button);
            QVERIFY2(!button->toolTip().isEmpty(), qPrintable(a->objectName()));
            // The accessible name is what a screen reader announces for the button.
            QCOMPARE(button->accessibleName(), a->toolTip());
            tips.insert(a->toolTip());
        }
        // The set drops duplicates, so two buttons with the same text would make it smaller than
        // the list.
        QCOMPARE(tips.size(), actions.size());
        QCOMPARE(form.saveImageAction()->toolTip(), QStringLiteral("Save the data (text or CSV with settings) or the plot (PNG)"));
    }

    // The wheel zooms and a middle or Ctrl drag pans, each view going into
    // the zoom history; the box zoom works as before; the read-out has units.
    void plotMouseZoomsAndPans()
    {
        Vexo_QwtPlotForm form;
        form.resize(600, 400);
        form.setLeftAxisTitle(QStringLiteral("Output Voltage (mV)"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Sets the base view, entry 0 of the zoom history, to which goHome() returns.
        form.setScales(0, 10, 0, 10);
        QWidget *canvas = form.plot()->canvas();
        // Packs the visible range of the time axis into a point: x is the lower end, y the upper.
        auto xRange = [&form]() {
            const QwtScaleDiv &d = form.plot()->axisScaleDiv(QwtPlot::xBottom);
            return QPointF(d.lowerBound(), d.upperBound());
        };
        const QPoint middle = canvas->rect().center();

        // An angle of 120 is one notch of an ordinary wheel, here turned away from the user.
        QWheelEvent wheel(middle, canvas->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &wheel);
        // The base view spans 10 seconds, so a smaller span means that the wheel zoomed in.
        QVERIFY2(xRange().y() - xRange().x() < 10.0, qPrintable(QString::number(xRange().y() - xRange().x())));
        QCOMPARE(int(form.zoomer()->zoomRectIndex()), 1);

        // Plays a drag from the middle of the canvas by sending the events straight to it, without
        // the real pointer. As in Qt's own events, the move names no button but lists the one held
        // down, and the release lists none.
        auto drag = [canvas, middle](Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                     const QPoint &by = QPoint(100, 0)) {
            const QPoint to = middle + by;
            QMouseEvent press(QEvent::MouseButtonPress, middle, button, button, modifiers);
            QApplication::sendEvent(canvas, &press);
            QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, button, modifiers);
            QApplication::sendEvent(canvas, &move);
            QMouseEvent release(QEvent::MouseButtonRelease, to, button, Qt::NoButton, modifiers);
            QApplication::sendEvent(canvas, &release);
        };
        // Dragging to the right pulls the curve along and brings earlier times into view, so the
        // lower end must fall.
        const QPointF beforePan = xRange();
        drag(Qt::MiddleButton, Qt::NoModifier);
        QVERIFY2(xRange().x() < beforePan.x(), qPrintable(QStringLiteral("%1 -> %2").arg(beforePan.x()).arg(xRange().x())));
        QCOMPARE(int(form.zoomer()->zoomRectIndex()), 2);
        const QPointF beforeCtrl = xRange();
        drag(Qt::LeftButton, Qt::ControlModifier);
        QVERIFY(xRange().x() < beforeCtrl.x());
        QCOMPARE(int(form.zoomer()->zoomRectIndex()), 3);

        // Back through the history to the base.
        form.goPreviousView();
        // One step back from entry 3 is entry 2, the view that was read before the Ctrl drag.
        QCOMPARE(xRange(), beforeCtrl);
        form.goHome();
        QCOMPARE(xRange(), QPointF(0, 10));

        // The box zoom: a left drag without modifier.
        drag(Qt::LeftButton, Qt::NoModifier, QPoint(80, 60));
        // Counted from the base again: after goHome() a new view becomes entry 1, and the views
        // that lay ahead are dropped.
        QCOMPARE(int(form.zoomer()->zoomRectIndex()), 1);
        // The box starts in the middle of the canvas and ends inside it, so both ends of the range
        // have to move inwards.
        QVERIFY(xRange().x() > 0.0 && xRange().y() < 10.0);

        // The unit is the part in brackets of the left axis title. "Output Code " has none, so the
        // value then stands alone. 0.03125 is 1/32 second, one sample at 32 Hz, and must appear
        // with all its digits.
        QCOMPARE(form.trackerText(QPointF(1.5, 2.25)), QStringLiteral("1.5 Seconds, 2.25 mV"));
        form.setLeftAxisTitle(QStringLiteral("Output Code "));
        QCOMPARE(form.trackerText(QPointF(0.03125, 31000)), QStringLiteral("0.03125 Seconds, 31000"));
    }
};

// Makes the main function with the application object that widgets need. The .moc file is included
// below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
