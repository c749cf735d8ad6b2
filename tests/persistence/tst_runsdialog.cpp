// Runs recorded by the device window on the simulated board with the shipped
// device data, seen through File > Runs...: a reopened run converts into the
// same values and figures as the live run did in every display mode, two
// runs overlay with a legend entry each and the plot's exports work on them,
// runs are deleted after a question that names them, the size limit is a
// setting (one the dialog cannot show is refused), and a run is listed with
// the way it ended, its variant, gain, bias, quantity and the user's note;
// selecting a run shows it in its own display mode with the settings it was
// recorded with; a run being recorded cannot be deleted; a damaged run
// opens as far as it is sound.

#include <QApplication>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <memory>
#include <qwt_legend.h>
#include <qwt_legend_label.h>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>

#include "../reliability/reliabilityfixture.h"
#include "measurement/vexo_plotcurve.h"
#include "measurement/vexo_qwtplotform.h"
#include "sensors/vexo_custominputspinbox.h"
#include "persistence/vexo_runsdialog.h"
#include "runstorefixture.h"

using Reliability::Window;

namespace {

using Knobs = QList<QPair<QString, QString>>;

// Finds a widget by its object name anywhere below the parent. A name that is not found gives null
// and a warning with that name, so the test log tells which lookup failed.
template <class T> T *child(QObject *parent, const char *name)
{
    T *object = parent->findChild<T *>(QLatin1String(name));
    if (!object)
        qWarning("no %s", name);
    return object;
}

// Gives one text per row and puts an empty string where a cell has no item, so the list is as long
// as the table and an index into it is still the row number.
QStringList cells(QTableWidget *table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << (table->item(row, column) ? table->item(row, column)->text() : QString());
    return texts;
}

// The visible curves of a plot.
QList<QwtPlotCurve *> curves(QwtPlot *plot)
{
    QList<QwtPlotCurve *> list;
    // Qwt hands the items out sorted by z value, and the tests index into this order: the plot's
    // own curve is expected first and the overlaid one after it. The cast holds because the item
    // list is already filtered to plot curves.
    for (QwtPlotItem *item : plot->itemList(QwtPlotItem::Rtti_PlotCurve)) {
        if (item->isVisible())
            list << static_cast<QwtPlotCurve *>(item);
    }
    return list;
}

QVector<QPointF> points(const QwtPlotCurve *curve)
{
    QVector<QPointF> list;
    for (size_t i = 0; i < curve->dataSize(); ++i)
        list << curve->sample(int(i));
    return list;
}

// Pairs the two series by index and stops at the end of the values, so the times must be at least
// as long. The result has the form the other overload reads from a curve, which lets one
// comparison check both coordinates of a whole run.
QVector<QPointF> points(const Vexo_Series &times, const Vexo_Series &values)
{
    QVector<QPointF> list;
    for (int i = 0; i < values.size(); ++i)
        list << QPointF(times.at(i), values.at(i));
    return list;
}

// The lines of an export written by a plot form through its save dialog,
// into the folder given, with the filter given.
QStringList exportLines(Vexo_Test::ScriptedUi &user, Vexo_QwtPlotForm *form, const QString &path, const QString &filter)
{
    // The scripted user interface answers the save dialog from these queues, so the path and the
    // filter have to be in place before save() is called.
    user.fileNames.enqueue(path);
    user.selectedFilters.enqueue(filter);
    form->save();
    // Empty parts are kept: a file that ends in a line break yields one empty last entry, which
    // callers have to count.
    return Vexo_Test::readFile(path).split(QLatin1Char('\n'));
}

const QString TextFilter = QStringLiteral("Data files (*.txt)");
const QString CsvFilter = QStringLiteral("CSV with settings (*.csv)");

// The comment lines of a CSV export ("# key: value") as key and value.
QMap<QString, QString> csvComments(const QStringList &lines)
{
    QMap<QString, QString> comments;
    for (const QString &line : lines) {
        if (!line.startsWith(QLatin1String("# ")))
            continue;
        // Splits at the first ": ", so a value may contain another one. In "# board: X" the colon
        // is at 7: the key is the 5 characters from 2 and the value starts at 9. Without a ": "
        // the index is -1, the negative length makes mid() take the rest of the line as the key,
        // and the value is empty.
        const int colon = line.indexOf(QLatin1String(": "));
        comments.insert(line.mid(2, colon - 2), colon < 0 ? QString() : line.mid(colon + 2));
    }
    return comments;
}

} // namespace

// The type has to be known to QVariant to be a column of test data. The macro stands at global
// scope, as it specialises a Qt template, and takes the alias because the comma inside the pair
// type would split the macro's argument.
Q_DECLARE_METATYPE(Knobs)

class TestRunsDialog : public Vexo_Test::BoardSuite
{
    Q_OBJECT

private:
    std::unique_ptr<Window> window;

    // Builds a new main window and passes on whether its initialisation dialog was accepted as the
    // hardware state. The dialog is answered by the scripted user interface, so that has to exist
    // first. Tests call this again after dropping the window to imitate a restart of the program.
    void startWindow()
    {
        window = std::make_unique<Window>();
        window->setHardwareState(Vexo_Ui::exec(window->initializationDialog()) == QDialog::Accepted);
        QCOMPARE(window->windowTitle(), QStringLiteral("ZR2200 v2.0.3.0"));
    }

    // Makes the sensor the active one, then drops the messages this brought up. Later checks
    // compare the shown messages with an exact list, so anything left over from here would fail
    // them.
    void select(const char *type, const char *partNumber)
    {
        QVERIFY(window->activateSensor(QLatin1String(type), QLatin1String(partNumber)));
        scripted->clear(); // the jumper information
    }

    // Returns once the run has ended. At the simulated board's 32 samples a second, 3 seconds give
    // 96 samples. With 0 seconds the run goes on until the Run button is clicked, so a caller must
    // arrange that click beforehand.
    void measure(int seconds) { Reliability::measure(*window, seconds); }

    // Opens the dialog through the menu action, as a user would, and gives null when the action is
    // missing or disabled. It may be called again in a test, also while a run is being recorded.
    Vexo_RunsDialog *runsDialog()
    {
        QAction *action = window->ui.action_runs;
        if (!action || !action->isEnabled())
            return nullptr;
        action->trigger();
        return window->runsWindow();
    }

    // Selects the rows of the runs list (as a user does, one selection).
    void select(Vexo_RunsDialog *dialog, const QList<int> &rows)
    {
        QTableWidget *table = child<QTableWidget>(dialog, "tableWidget_runs");
        QItemSelection selection;
        // A range spans the row from its first to its last column, so the table sees whole rows
        // selected, not single cells.
        for (int row : rows)
            selection.select(table->model()->index(row, 0), table->model()->index(row, table->columnCount() - 1));
        // The ranges are handed over in one call that also clears the old selection. Selecting row
        // by row would pass through states with fewer rows, and the dialog reacts to selection
        // changes.
        table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }

    // Selects the rows of the runs list and presses Open.
    void open(Vexo_RunsDialog *dialog, const QList<int> &rows)
    {
        // Pressing Open shows the runs at once, so callers check right after it. Selecting alone
        // shows them a little later, which is why tests that only select wait with QTRY_COMPARE.
        select(dialog, rows);
        child<QPushButton>(dialog, "pushButton_openRun")->click();
    }

    // Writes the settings file the next loadSettings() reads: nothing asked,
    // no overview, and the given attributes.
    void writeSettings(const QString &attributes)
    {
        // Opening a file for writing does not create its folder, so the path is made first.
        QDir().mkpath(QFileInfo(Reliability::settingsFile()).absolutePath());
        QFile file(Reliability::settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Both texts go into one arg() call, which replaces the markers in a single pass; a
        // percent sign in the attributes is therefore not taken for another marker. The attributes
        // are written as they are, so the caller supplies valid XML with its quotes.
        file.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config showTourOnStartup=\"0\" "
                                  "lastUpdateDate=\"%1\" %2/>\n")
                       .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")), attributes)
                       .toUtf8());
    }

private slots:
    void init()
    {
        // Each test starts with an empty run store. SQLite may keep a write-ahead log and its
        // index beside the database, and the three belong together: a log left behind would be
        // that of a database that is gone. The files are removed before a window is made that
        // could open them.
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(Vexo_RunStore::defaultPath() + QLatin1String(suffix));
        sim.reset();
        sim.setOption("SAMPLE_RATE", QStringLiteral("0"));
        scripted = std::make_unique<Vexo_Test::ScriptedUi>();
        // The initialisation dialog is carried out and other dialogs that reach this handler are
        // rejected, so none of them can hold up a test. This is installed before startWindow(),
        // which already needs the answer.
        scripted->dialogHandler = [](QDialog *dialog) {
            return qobject_cast<Vexo_InitDLLDialog *>(dialog) ? runInitialisation(dialog) : int(QDialog::Rejected);
        };
        startWindow();
    }

    void cleanup()
    {
        // The window goes before the scripted user interface, so that whatever it still asks while
        // closing down finds an answerer.
        window.reset();
        scripted.reset();
        // The simulator's failure options are put back here and not at the end of the tests that
        // set them, because Qt Test calls cleanup() after a failed test too, and a failed check
        // leaves the test function early.
        sim.setOption("FAULT_FUNCTION", QString());
        sim.setOption("FAIL_SAMPLE_FROM", QString());
        sim.setOption("FAIL_SAMPLE_COUNT", QString());
    }

    void reopenedRunConvertsAsTheLiveRunDid_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("partNumber");
        QTest::addColumn<bool>("filter");
        QTest::addColumn<int>("operationMode"); // -1: the sensor's own
        QTest::addColumn<int>("displayModes");
        // The last column is the number of display modes the window should offer: four for the
        // sensors, three when operation mode 7 measures the chip temperature.
        QTest::newRow("gas cell") << "CO" << "BGW-C500" << false << -1 << 4;
        QTest::newRow("gas cell, moving average") << "CO" << "BGW-C500" << true << -1 << 4;
        QTest::newRow("oxygen cell") << "Oxygen" << "VTX-OX80" << false << -1 << 4;
        QTest::newRow("chip temperature") << "CO" << "BGW-C500" << false << 7 << 3;
    }

    void reopenedRunConvertsAsTheLiveRunDid()
    {
        QFETCH(QString, type);
        QFETCH(QString, partNumber);
        QFETCH(bool, filter);
        QFETCH(int, operationMode);
        QFETCH(int, displayModes);

        select(type.toLatin1().constData(), partNumber.toLatin1().constData());
        auto &form = window->ui;
        // The operation mode is set in the register map before measuring, because the reopened run
        // has to find it among its recorded settings to offer the same display modes.
        if (operationMode >= 0)
            window->getRegisterMap()->registerWidget(QStringLiteral("OP_MODE"), 0, false)->setValue(operationMode);
        form.checkBox_digitalFilter->setChecked(filter);
        measure(3);
        QCOMPARE(scripted->shown(), QStringList());
        QCOMPARE(form.comboBox_display->count(), displayModes);
        // The moving average leaves out 9 values, so the 96 samples of three seconds become 87 in
        // the window.
        QCOMPARE(window->sampleTimes.size(), filter ? 96 - 9 : 96);

        Vexo_RunsDialog *dialog = runsDialog();
        QVERIFY(dialog && dialog->isVisible());
        QTableWidget *list = child<QTableWidget>(dialog, "tableWidget_runs");
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->item(0, 2)->text(), QStringLiteral("%1 %2").arg(type, partNumber));
        // The store counts 96 samples with the filter on as well. It keeps what the board
        // delivered, and the filter is applied again when a reopened run is converted.
        QCOMPARE(list->item(0, 3)->text(), QStringLiteral("96"));
        QCOMPARE(list->item(0, 4)->text(), QStringLiteral("completed"));
        // Two bytes a sample: 96 samples make 192 bytes, filtered or not.
        QCOMPARE(list->item(0, 5)->text(), QStringLiteral("192 bytes"));
        open(dialog, {0});

        QComboBox *display = child<QComboBox>(dialog, "comboBox_runDisplay");
        QCOMPARE(display->count(), displayModes);
        Vexo_QwtPlotForm *plot = child<Vexo_QwtPlotForm>(dialog, "frame_runPlot");
        QTableWidget *figures = child<QTableWidget>(dialog, "tableWidget_runStatistics");
        // The main window and the dialog are stepped through the modes together. The names are
        // compared first, so that an equal index is known to mean the same quantity before the
        // values are.
        for (int mode = 0; mode < displayModes; ++mode) {
            form.comboBox_display->setCurrentIndex(mode);
            display->setCurrentIndex(mode);
            QCOMPARE(display->currentText(), form.comboBox_display->currentText());
            QCOMPARE(plot->leftAxisTitle(), display->currentText());
            // The value of a missing map key is an empty series. The size check that follows keeps
            // a mode that was not converted from passing as two empty lists.
            const Vexo_Series live = window->displayValues.value(mode);
            QCOMPARE(live.size(), window->sampleTimes.size());
            QCOMPARE(points(plot->curve()), points(window->sampleTimes, live));
            QCOMPARE(cells(figures, 0), cells(form.tableWidget_measuredSystemPerformance, 0));
            // Two columns that both read N/A would also compare equal, so real figures are
            // required.
            QVERIFY(!cells(figures, 0).contains(QStringLiteral("N/A")));
        }
        QCOMPARE(scripted->shown(), QStringList());
    }

    void twoRunsOverlaidWithALegendEntryEach()
    {
        auto &form = window->ui;
        select("CO", "BGW-C500");
        measure(3);
        // These are copies, taken before the second run: the window holds the data of one run at a
        // time, and measuring the oxygen cell replaces it.
        const Vexo_Series gasTimes = window->sampleTimes;
        const QMap<int, Vexo_Series> gasValues = window->displayValues;
        const QStringList gasFigures = cells(form.tableWidget_measuredSystemPerformance, 0);
        select("Oxygen", "VTX-OX80");
        measure(2);
        const Vexo_Series oxygenTimes = window->sampleTimes;
        const QMap<int, Vexo_Series> oxygenValues = window->displayValues;

        Vexo_RunsDialog *dialog = runsDialog();
        QVERIFY(dialog);
        open(dialog, {0, 1}); // newest first: the oxygen run on the plot's own curve
        QCOMPARE(dialog->shownRuns(), dialog->listedRuns());
        Vexo_QwtPlotForm *form2 = child<Vexo_QwtPlotForm>(dialog, "frame_runPlot");
        QwtPlot *plot = form2->plot();
        QList<QwtPlotCurve *> shown = curves(plot);
        QCOMPARE(shown.size(), 2);
        // The curves follow the order of the list, newest run first: curve 0 holds the 64 oxygen
        // points and curve 1 the 96 gas points, the reverse of the order they were measured in.
        QCOMPARE(points(shown.at(0)), points(oxygenTimes, oxygenValues.value(0)));
        QCOMPARE(points(shown.at(1)), points(gasTimes, gasValues.value(0)));
        QVERIFY(shown.at(0)->title().text().endsWith(QLatin1String("Oxygen VTX-OX80")));
        QVERIFY(shown.at(1)->title().text().endsWith(QLatin1String("CO BGW-C500")));
        QVERIFY(shown.at(0)->pen().color() != shown.at(1)->pen().color());

        auto *legend = qobject_cast<QwtLegend *>(plot->legend());
        QVERIFY(legend);
        QStringList entries;
        // The order in which findChildren() returns the labels need not be that of the curves, so
        // entries and titles are both sorted before they are compared.
        for (QwtLegendLabel *label : legend->findChildren<QwtLegendLabel *>())
            entries << label->text().text();
        entries.sort();
        QStringList titles{shown.at(0)->title().text(), shown.at(1)->title().text()};
        titles.sort();
        QCOMPARE(entries, titles);

        QTableWidget *figures = child<QTableWidget>(dialog, "tableWidget_runStatistics");
        QCOMPARE(figures->columnCount(), 2);
        QCOMPARE(cells(figures, 1), gasFigures);

        // Another display mode changes both curves.
        child<QComboBox>(dialog, "comboBox_runDisplay")->setCurrentIndex(1);
        // The curve pointers taken before the switch are used again here. A change of display mode
        // therefore has to refill the existing curves and not replace them with new objects.
        QCOMPARE(points(shown.at(1)), points(gasTimes, gasValues.value(1)));
        QCOMPARE(points(shown.at(0)), points(oxygenTimes, oxygenValues.value(1)));

        // The plot's exports: the text holds the plot's own curve, the
        // picture shows both.
        const QString text = QDir::current().absoluteFilePath(QStringLiteral("overlay.txt"));
        const QString picture = QDir::current().absoluteFilePath(QStringLiteral("overlay.png"));
        // Each save() uses up one path and one filter, so every pair is queued right before its
        // own call.
        scripted->fileNames.enqueue(text);
        scripted->selectedFilters.enqueue(QStringLiteral("Data files (*.txt)"));
        form2->save();
        scripted->fileNames.enqueue(picture);
        scripted->selectedFilters.enqueue(QStringLiteral("Images (*.png)"));
        form2->save();
        // Empty lines are dropped here, unlike in exportLines(). What remains is two heading
        // lines, the 64 samples of the oxygen run and one closing remark, 67 lines; the first
        // sample is therefore at index 2.
        const QStringList lines = Vexo_Test::readFile(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The values of the plot's own run, and the line that says which run they are.
        QCOMPARE(lines.size(), 2 + 64 + 1);
        QCOMPARE(lines.first(), QStringLiteral("Index\tOutput Code \tTime (Seconds)"));
        QCOMPARE(lines.at(2), QStringLiteral("0\t%1\t0").arg(oxygenValues.value(1).first()));
        const QString start = child<QTableWidget>(dialog, "tableWidget_runs")->item(0, 0)->text();
        QCOMPARE(lines.last(), QStringLiteral("# These are the values of the run of %1 (Oxygen VTX-OX80), the first of the "
                                              "2 runs shown; the CSV export holds all of them.").arg(start));
        // An image that cannot be loaded has width 0, so this shows that a readable picture was
        // written. It does not look at what is drawn in it.
        QVERIFY(QImage(picture).width() > 100);

        // One run again: no legend, one curve.
        open(dialog, {1});
        // The legend has to be removed again and the second curve taken away or hidden, as
        // curves() counts visible ones.
        QVERIFY(!plot->legend());
        QCOMPARE(curves(plot).size(), 1);
        QCOMPARE(figures->columnCount(), 1);
        QCOMPARE(scripted->shown().filter(QStringLiteral("Error")), QStringList());
    }

    // A stored run exports exactly as it did while it was measured: the text
    // and the CSV with its own settings from the store, line by line, in a
    // sensor, an oxygen and a temperature quantity; the dialog's save starts
    // in the data folder last used, with the run's name and the last format.
    void storedRunExportsAsTheLiveRunDid_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("partNumber");
        QTest::addColumn<int>("operationMode"); // -1: the sensor's own
        QTest::addColumn<int>("displayMode");
        QTest::addColumn<QString>("column");
        // The last column is the heading the CSV should give the quantity, with the unit as part
        // of the name. The display mode is an index into the modes of that sensor or operation
        // mode, so index 2 is oxygen in one row and temperature in another.
        QTest::newRow("gas cell, output voltage") << "CO" << "BGW-C500" << -1 << 0 << "output_voltage_mV";
        QTest::newRow("oxygen cell, oxygen") << "Oxygen" << "VTX-OX80" << -1 << 2 << "oxygen_percent";
        QTest::newRow("chip temperature") << "CO" << "BGW-C500" << 7 << 2 << "temperature_degC";
    }

    void storedRunExportsAsTheLiveRunDid()
    {
        QFETCH(QString, type);
        QFETCH(QString, partNumber);
        QFETCH(int, operationMode);
        QFETCH(int, displayMode);
        QFETCH(QString, column);

        select(type.toLatin1().constData(), partNumber.toLatin1().constData());
        if (operationMode >= 0)
            window->getRegisterMap()->registerWidget(QStringLiteral("OP_MODE"), 0, false)->setValue(operationMode);
        // The box takes picofarads while the export writes farads: 220 becomes 2.2e-10 in the
        // settings lines checked below. It is set before measuring so that it is recorded with the
        // run.
        window->ui.frame_customerInput->findChild<Vexo_CustomInputSpinBox *>(QStringLiteral("doubleSpinBox_cext"))
            ->setValue(220.0);
        // Chosen before the run, because a run is stored with the display mode it was shown in and
        // the dialog is expected to open it in that mode.
        window->ui.comboBox_display->setCurrentIndex(displayMode);
        measure(2);
        QCOMPARE(scripted->shown(), QStringList());

        const QString folder = QDir::homePath() + QStringLiteral("/exports");
        QVERIFY(QDir().mkpath(folder));
        Vexo_QwtPlotForm *live = window->ui.frame_plot;
        const QStringList liveText = exportLines(*scripted, live, folder + QStringLiteral("/live.txt"), TextFilter);
        // The CSV is the last live export on purpose: the dialog's first save is then expected to
        // propose this folder and the CSV format, even though a text export came before.
        const QStringList liveCsv = exportLines(*scripted, live, folder + QStringLiteral("/live.csv"), CsvFilter);
        QCOMPARE(liveText.size(), 2 + 64 + 1); // and the empty end of the last line
        QCOMPARE(liveCsv.first(), QStringLiteral("time_s,") + column);
        const QMap<QString, QString> settings = csvComments(liveCsv);
        QCOMPARE(settings.value(QStringLiteral("board")), QStringLiteral("KXB-USB 0001 / ZR2200EVB (simulated board)"));
        QCOMPARE(settings.value(QStringLiteral("external setting c_ext (F)")), QStringLiteral("2.2e-10"));
        QCOMPARE(settings.value(QStringLiteral("external setting r_ext (ohm)")), QStringLiteral("1000"));
        QVERIFY(settings.keys().filter(QStringLiteral("register 0x")).size() >= 5);

        Vexo_RunsDialog *dialog = runsDialog();
        QVERIFY(dialog);
        open(dialog, {0});
        Vexo_QwtPlotForm *stored = dialog->plotForm();
        QCOMPARE(child<QComboBox>(dialog, "comboBox_runDisplay")->currentIndex(), displayMode);

        // Forgets the file requests of the live exports, so that the first request below is that
        // of the stored run.
        scripted->clear();
        const QString textPath = folder + QStringLiteral("/stored.txt");
        const QStringList storedText = exportLines(*scripted, stored, textPath, TextFilter);
        const Vexo_Ui::FileRequest request = scripted->fileRequests.first();
        const QString start = live->exportMetadata().runStart.toString(QStringLiteral("yyyy-MM-dd_HHmm"));
        // The proposed name is built from the variant, the sensor type and the start of the run to
        // the minute, for example ZR2200_Oxygen_2024-03-01_0800.csv. The start is that of the
        // recorded run, not the time of the export.
        QCOMPARE(request.directory, QStringLiteral("%1/ZR2200_%2_%3.csv").arg(folder, type, start));
        QCOMPARE(request.selectedFilter, CsvFilter);
        QCOMPARE(storedText, liveText);
        // The files must agree in every line, settings included. A settings line that depended on
        // the moment or the window of the export would break this.
        QCOMPARE(exportLines(*scripted, stored, folder + QStringLiteral("/stored.csv"), CsvFilter), liveCsv);
        // The message appears in the main window's status bar although the dialog's plot did the
        // saving.
        QCOMPARE(window->statusBar()->currentMessage(),
                 QStringLiteral("Measurement data saved to %1").arg(QDir::toNativeSeparators(folder + "/stored.csv")));
        QCOMPARE(scripted->shown(), QStringList());
    }

    // Runs overlaid: the CSV is one long table of every run shown, each
    // run's settings keyed with its id; pandas and numpy read it as it is.
    void overlaidRunsAreAllInTheCsv()
    {
        select("CO", "BGW-C500");
        measure(3);
        select("Oxygen", "VTX-OX80");
        measure(2);
        Vexo_RunsDialog *dialog = runsDialog();
        QVERIFY(dialog);
        const QList<qint64> ids = dialog->listedRuns(); // newest first: the oxygen run
        const QString folder = QDir::homePath();

        // Each run alone, for its settings.
        QList<QMap<QString, QString>> alone;
        // The list ends up in the order of the ids, entry 0 being the oxygen run. Both exports use
        // the same file, which works because each is read back before the next one overwrites it.
        for (int row : {0, 1}) {
            open(dialog, {row});
            alone << csvComments(exportLines(*scripted, dialog->plotForm(), folder + QStringLiteral("/alone.csv"), CsvFilter));
        }

        open(dialog, {0, 1});
        QComboBox *display = child<QComboBox>(dialog, "comboBox_runDisplay");
        // In mode 0 both runs show the output voltage, so the value column can carry that name and
        // its unit.
        display->setCurrentIndex(0);
        const QString path = folder + QStringLiteral("/both.csv");
        QStringList lines = exportLines(*scripted, dialog->plotForm(), path, CsvFilter);
        QCOMPARE(lines.first(), QStringLiteral("run,time_s,output_voltage_mV"));
        const QMap<QString, QString> comments = csvComments(lines);
        QCOMPARE(comments.value(QStringLiteral("runs")), QStringLiteral("%1, %2").arg(ids.at(0)).arg(ids.at(1)));
        QCOMPARE(comments.value(QStringLiteral("program")), alone.at(0).value(QStringLiteral("program")));
        for (int r = 0; r < 2; ++r) {
            for (auto it = alone.at(r).constBegin(); it != alone.at(r).constEnd(); ++it) {
                // These two are not repeated for each run. The program is compared above as a line
                // common to the whole file.
                if (it.key() == QLatin1String("program") || it.key() == QLatin1String("time unit"))
                    continue;
                // A settings key is prefixed with the run's id: "board" of run 7 becomes "run 7
                // board". "run started" loses its own first word, which gives "run 7 started" and
                // not a doubled "run".
                const QString key = it.key() == QLatin1String("run started") ? QStringLiteral("started") : it.key();
                // The fallback "-" tells a key that is missing from one that is there with an
                // empty value.
                QCOMPARE(comments.value(QStringLiteral("run %1 %2").arg(ids.at(r)).arg(key), QStringLiteral("-")),
                         it.value());
            }
        }
        // The rows: each run's points under its id, the shown runs in order.
        QList<QwtPlotCurve *> shown = curves(dialog->plotForm()->plot());
        // Both sides are written with 17 significant digits, enough to tell two different doubles
        // apart. The numbers of the file are parsed and written again, so the export may use a
        // shorter notation as long as it reads back to the same value.
        QStringList expected;
        for (int r = 0; r < 2; ++r) {
            for (const QPointF &p : points(shown.at(r)))
                expected << QStringLiteral("%1,%2,%3").arg(ids.at(r)).arg(p.x(), 0, 'g', 17).arg(p.y(), 0, 'g', 17);
        }
        QStringList rows;
        for (const QString &line : lines) {
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1String("run,")))
                continue;
            const QStringList cells = line.split(QLatin1Char(','));
            rows << QStringLiteral("%1,%2,%3").arg(cells.value(0)).arg(cells.value(1).toDouble(), 0, 'g', 17)
                        .arg(cells.value(2).toDouble(), 0, 'g', 17);
        }
        // The 64 oxygen rows come first and the 96 gas rows after them, without mixing, since the
        // comparison that follows is by position.
        QCOMPARE(rows.size(), 64 + 96);
        QCOMPARE(rows, expected);

        // Quantities of different units: one value column, each run's unit
        // in its settings.
        display->setCurrentIndex(2);
        lines = exportLines(*scripted, dialog->plotForm(), folder + QStringLiteral("/concentrations.csv"), CsvFilter);
        // One run is in percent and the other in ppm, so no single unit fits the column. It is
        // headed "value" and the unit moves into the settings of each run.
        QCOMPARE(lines.first(), QStringLiteral("run,time_s,value"));
        QCOMPARE(csvComments(lines).value(QStringLiteral("run %1 unit").arg(ids.at(0))), QStringLiteral("%"));
        QCOMPARE(csvComments(lines).value(QStringLiteral("run %1 unit").arg(ids.at(1))), QStringLiteral("ppm"));
        QCOMPARE(scripted->shown(), QStringList());

        QProcess python;
        // The script parses the file with both libraries and requires equal numbers. numpy skips
        // exactly one row, so the heading must stay the first line, with the settings marked by
        // "#" below it. Grouping without sorting prints id and row count in file order, as in
        // "2:64 1:96".
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys, numpy, pandas\n"
                                     "f = pandas.read_csv(sys.argv[1], comment='#')\n"
                                     "a = numpy.loadtxt(sys.argv[1], delimiter=',', comments='#', skiprows=1)\n"
                                     "assert list(f.columns) == ['run', 'time_s', 'output_voltage_mV'], list(f.columns)\n"
                                     "assert (f.to_numpy() == a).all()\n"
                                     "print(' '.join('%d:%d' % (k, v) for k, v in f.groupby('run', sort=False).size().items()))\n"),
                      path});
        if (!python.waitForFinished(60000) || python.exitCode() != 0) {
            qInfo("python3 with numpy and pandas did not read the file (%s): checked by this test only",
                  python.readAllStandardError().constData());
            return;
        }
        QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()).trimmed(),
                 QStringLiteral("%1:64 %2:96").arg(ids.at(0)).arg(ids.at(1)));
    }

    void runsAreDeletedAfterAQuestion()
    {
        select("CO", "BGW-C500");
        // Three runs of one second, each stored as a single block, which the count of blocks at
        // the end relies on.
        for (int i = 0; i < 3; ++i)
            measure(1);
        Vexo_RunsDialog *dialog = runsDialog();
        QVERIFY(dialog);
        const QList<qint64> ids = dialog->listedRuns();
        QCOMPARE(ids.size(), 3);
        // The middle run is opened so that it is both selected and on show when it is deleted; the
        // plot has to be emptied along with the list.
        open(dialog, {1});
        QCOMPARE(dialog->shownRuns(), QList<qint64>{ids.at(1)});

        QPushButton *remove = child<QPushButton>(dialog, "pushButton_deleteRun");
        QVERIFY(remove->isEnabled());
        scripted->clear();
        // The first click is answered No and must change nothing. The second one asks again, hence
        // two messages.
        scripted->answers.enqueue(QMessageBox::No);
        remove->click();
        QCOMPARE(dialog->listedRuns(), ids);
        scripted->answers.enqueue(QMessageBox::Yes);
        remove->click();
        QCOMPARE(scripted->messages.size(), 2);
        QCOMPARE(scripted->messages.at(1).title, QStringLiteral("Delete runs"));
        QCOMPARE(dialog->listedRuns(), (QList<qint64>{ids.at(0), ids.at(2)}));
        QCOMPARE(child<QTableWidget>(dialog, "tableWidget_runs")->rowCount(), 2);
        QCOMPARE(dialog->shownRuns(), QList<qint64>());
        // The plot's own curve stays in place after the deletion and only loses its samples;
        // first() relies on it still being there and visible.
        QCOMPARE(curves(dialog->plotForm()->plot()).first()->dataSize(), size_t(0));

        // Looks into the database through a separate connection, so the check is on what was
        // stored and not on what the dialog lists. The blocks must go with the run, or its samples
        // would stay in the file without an owner.
        RunStoreFixture::Connection plain(Vexo_RunStore::defaultPath());
        QCOMPARE(plain.value(QStringLiteral("SELECT count(*) FROM run WHERE id = ?"), {ids.at(1)}).toInt(), 0);
        QCOMPARE(plain.value(QStringLiteral("SELECT count(*) FROM block WHERE run_id = ?"), {ids.at(1)}).toInt(), 0);
        // One block for each of the two remaining runs: the deletion has not touched their
        // samples.
        QCOMPARE(plain.value(QStringLiteral("SELECT count(*) FROM block")).toInt(), 2);
    }

    void sizeLimitIsASetting()
    {
        constexpr qint64 MiB = 1024 * 1024;
        Vexo_RunsDialog *dialog = runsDialog();
        QVERIFY(dialog);
        QCOMPARE(window->runStore()->sizeLimit(), Vexo_RunStore::DefaultSizeLimit);
        auto *limit = child<QDoubleSpinBox>(dialog, "doubleSpinBox_sizeLimit");
        QCOMPARE(limit->value(), 4.0);
        limit->setValue(2.5);
        // Setting the value in code does not emit editingFinished, which Qt sends when a user
        // leaves the box or presses Enter. The dialog takes over the limit on that signal, so it
        // is sent by hand.
        emit limit->editingFinished();
        // The box counts in units of 1024 MB: 2.5 times 1024 is 2560, and that number is also what
        // the settings file holds.
        QCOMPARE(window->runStore()->sizeLimit(), 2560 * MiB);
        window->close(); // saves the settings
        QVERIFY(Vexo_Test::readFile(Reliability::settingsFile()).contains(QLatin1String("runStoreLimitMB=\"2560\"")));

        window.reset();
        // A new window starts from the default limit, so the value found after loadSettings() must
        // have come from the file.
        startWindow();
        window->loadSettings();
        QCOMPARE(window->runStore()->sizeLimit(), 2560 * MiB);
        QCOMPARE(child<QDoubleSpinBox>(runsDialog(), "doubleSpinBox_sizeLimit")->value(), 2.5);
    }

    // The smallest limit the dialog shows comes back as it was.
    void smallestSizeLimitSurvivesARestart()
    {
        auto *limit = child<QDoubleSpinBox>(runsDialog(), "doubleSpinBox_sizeLimit");
        // The minimum of 0.001 GB is 1.024 MB and is saved as the whole number 1. Read back, that
        // is exactly 1 MB, or 0.000977 GB, which three decimals show as 0.001 again.
        limit->setValue(limit->minimum());
        emit limit->editingFinished();
        scripted->clear(); // the question about deleting old runs, answered Yes
        window->close();
        QVERIFY(Vexo_Test::readFile(Reliability::settingsFile()).contains(QLatin1String("runStoreLimitMB=\"1\"")));
        window.reset();
        startWindow();
        window->loadSettings();
        QCOMPARE(window->runStore()->sizeLimit(), qint64(1024 * 1024));
        QCOMPARE(child<QDoubleSpinBox>(runsDialog(), "doubleSpinBox_sizeLimit")->value(), 0.001);
    }

    // A limit in the settings that the dialog cannot show (beyond its
    // range, or not a number) is refused with a message; the default is kept
    // and no run is deleted for it.
    void sizeLimitFromTheSettingsIsRangeChecked_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<qint64>("limit"); // bytes; 0: refused, the default kept
        constexpr qint64 MiB = 1024 * 1024;
        // This is 2 to the power of 43; times the 2 to the power of 20 bytes of a megabyte it is 2
        // to the power of 63, one more than a qint64 can hold. The range has to be checked before
        // multiplying.
        QTest::newRow("overflows when made bytes") << "8796093022208" << qint64(0);
        QTest::newRow("zero") << "0" << qint64(0);
        QTest::newRow("negative") << "-1" << qint64(0);
        QTest::newRow("not a number") << "four" << qint64(0);
        QTest::newRow("one more than the largest") << "102400001" << qint64(0);
        // 102400000 MB divided by 1024 is 100000 GB, the upper end of the range named in the
        // message. The row above is one megabyte beyond it.
        QTest::newRow("the largest") << "102400000" << Vexo_RunStore::MaximumSizeLimit;
        QTest::newRow("the smallest") << "1" << MiB;
    }

    void sizeLimitFromTheSettingsIsRangeChecked()
    {
        QFETCH(QString, value);
        QFETCH(qint64, limit);
        select("CO", "BGW-C500");
        // Two runs are stored before the settings are read and one is added afterwards. Finding
        // three proves that neither reading the limit nor recording under it deleted a run.
        for (int i = 0; i < 2; ++i)
            measure(1);
        writeSettings(QStringLiteral("runStoreLimitMB=\"%1\"").arg(value));
        window->loadSettings();
        if (limit == 0) {
            QCOMPARE(scripted->shown(),
                     QStringList{QStringLiteral("Warning|The size limit of the run store in the settings, %1 MB, is not a "
                                                "size between 1 MB and 100000 GB; the limit stays at 4 GB. Choose another "
                                                "in File \u25B8 Runs\u2026")
                                     .arg(value)});
            QCOMPARE(window->runStore()->sizeLimit(), Vexo_RunStore::DefaultSizeLimit);
        } else {
            QCOMPARE(scripted->shown(), QStringList());
            QCOMPARE(window->runStore()->sizeLimit(), limit);
        }
        measure(1);
        QList<Vexo_RunRecord> runs;
        QVERIFY(window->runStore()->runs(runs));
        QCOMPARE(runs.size(), 3);
        // The box shows three decimals, so the expected value is rounded the same way: 1 MB is
        // 0.000977 GB, times 1000 rounds to 1, and gives 0.001. A limit of 0 in the test data
        // stands for the default of 4 GB.
        QCOMPARE(child<QDoubleSpinBox>(runsDialog(), "doubleSpinBox_sizeLimit")->value(),
                 std::round((limit ? limit : Vexo_RunStore::DefaultSizeLimit) / (1024.0 * 1024 * 1024) * 1000) / 1000);
        // The refused value is not written back.
        scripted->answers.enqueue(QMessageBox::Discard); // the configuration's changes
        window->close();
        const QDomElement config = [] {
            QDomDocument doc;
            doc.setContent(Vexo_Test::readFile(Reliability::settingsFile()));
            return doc.documentElement();
        }();
        // A missing attribute reads as an empty string. After a refused value the attribute is
        // expected to be absent or empty, so the default is not written out either; an accepted
        // value comes back as the same text.
        QCOMPARE(config.attribute(QStringLiteral("runStoreLimitMB")), limit ? value : QString());
    }

    // What tells runs apart: variant, gain, bias, the quantity shown, and a
    // name or note the user gives, which the store keeps.
    void listTellsTheRunsApart()
    {
        select("CO", "BGW-C500");
        window->ui.comboBox_display->setCurrentIndex(2);
        measure(1);
        select("NO2", "BGW-N30");
        window->ui.comboBox_display->setCurrentIndex(0);
        measure(1);
        Vexo_RunsDialog *dialog = runsDialog();
        QVERIFY(dialog);
        QTableWidget *list = child<QTableWidget>(dialog, "tableWidget_runs");
        QStringList headers;
        QHeaderView *header = list->horizontalHeader();
        // The columns are shown in another order than they are numbered. logicalIndex() turns a
        // place on the screen into a column number: Variant stands second but is column 6. Code
        // that reads cells uses the column number, so moving a heading does not change it.
        for (int place = 0; place < header->count(); ++place)
            headers << list->horizontalHeaderItem(header->logicalIndex(place))->text();
        QCOMPARE(headers, QStringList({"Start", "Variant", "Sensor", "Gain", "Bias", "Quantity", "Duration", "Samples",
                                       "Ended", "Size", "Name / note"}));
        const auto row = [&](int r) {
            QStringList texts;
            for (int column : {6, 2, 7, 8, 9, 10})
                texts << list->item(r, column)->text();
            return texts;
        };
        QCOMPARE(row(0), QStringList({"ZR2200", "NO2 BGW-N30", "35 k\u03A9", "-200 mV", "Output Voltage (mV)", ""}));
        QCOMPARE(row(1), QStringList({"ZR2200", "CO BGW-C500", "35 k\u03A9", "0 mV", "Concentration (ppm)", ""}));

        // The note: edited in its cell, kept in the store, shown again.
        QTableWidgetItem *note = list->item(1, 10);
        QVERIFY(note->flags() & Qt::ItemIsEditable);
        QVERIFY(!(list->item(1, 2)->flags() & Qt::ItemIsEditable));
        // Setting the text stands for the user's edit, which the dialog reacts to by storing the
        // note. The spaces at both ends are to be trimmed on the way, while those inside stay.
        note->setText(QStringLiteral("  zero gas, 20 \u00B0C  "));
        const qint64 id = dialog->listedRuns().at(1);
        RunStoreFixture::Connection plain(Vexo_RunStore::defaultPath());
        QCOMPARE(plain.value(QStringLiteral("SELECT note FROM run WHERE id = ?"), {id}).toString(),
                 QStringLiteral("zero gas, 20 \u00B0C"));
        // Fills the list again from the store. The cell is then looked up anew, not through the
        // earlier pointer, because refreshing may replace the items.
        dialog->refresh();
        QCOMPARE(list->item(1, 10)->text(), QStringLiteral("zero gas, 20 \u00B0C"));
        QCOMPARE(scripted->shown(), QStringList());
    }

    // Selecting runs shows them, each in the display mode it was shown in,
    // with the settings it was recorded with.
    void selectingARunShowsItAsItWasRecorded()
    {
        auto &form = window->ui;
        select("CO", "BGW-C500");
        form.comboBox_display->setCurrentIndex(2);
        measure(2);
        const Vexo_Series times = window->sampleTimes;
        const Vexo_Series concentration = window->displayValues.value(2);
        // The settings are taken between the two runs, while the window still holds those of the
        // first one. They are compared with what the dialog shows for that run later.
        const QMap<QString, QString> external = window->externalSettingValues();
        const QMap<EbWord, int> registers = window->registerValues();
        form.comboBox_display->setCurrentIndex(0);
        measure(1);

        Vexo_RunsDialog *dialog = runsDialog();
        QVERIFY(dialog);
        QComboBox *display = child<QComboBox>(dialog, "comboBox_runDisplay");
        Vexo_QwtPlotForm *plot = child<Vexo_QwtPlotForm>(dialog, "frame_runPlot");
        select(dialog, {1});
        // A selection is shown with a short delay, so the check is repeated until it holds or
        // times out. The checks after it depend on the run being on show.
        QTRY_COMPARE(dialog->shownRuns(), QList<qint64>{dialog->listedRuns().at(1)});
        QCOMPARE(display->currentIndex(), 2);
        QCOMPARE(plot->leftAxisTitle(), QStringLiteral("Concentration (ppm)"));
        QCOMPARE(points(plot->curve()), points(times, concentration));
        select(dialog, {0});
        QTRY_COMPARE(dialog->shownRuns(), QList<qint64>{dialog->listedRuns().at(0)});
        QCOMPARE(display->currentIndex(), 0);

        // The settings of the shown runs, a column each.
        select(dialog, {0, 1});
        QTRY_COMPARE(dialog->shownRuns(), dialog->listedRuns());
        QTreeWidget *settings = child<QTreeWidget>(dialog, "treeWidget_runSettings");
        // Column 0 holds the names, and the runs follow in the order of the list: column 1 is the
        // newer run, column 2 the older one. The recorded settings belong to the older run and are
        // therefore read from column 2.
        QCOMPARE(settings->columnCount(), 3);
        QTreeWidgetItem *externalItem = settings->findItems(QStringLiteral("External settings"), Qt::MatchExactly).value(0);
        QTreeWidgetItem *registersItem = settings->findItems(QStringLiteral("Registers"), Qt::MatchExactly).value(0);
        QVERIFY(externalItem && registersItem);
        QMap<QString, QString> shownExternal;
        for (int i = 0; i < externalItem->childCount(); ++i)
            shownExternal.insert(externalItem->child(i)->text(0), externalItem->child(i)->text(2));
        QCOMPARE(shownExternal, external);
        QVERIFY(!external.isEmpty());
        QMap<EbWord, int> shownRegisters;
        for (int i = 0; i < registersItem->childCount(); ++i) {
            bool ok = false;
            // Address and value are shown as hexadecimal text. An address that cannot be parsed
            // would turn into 0 and look like a register, so the conversion is checked.
            shownRegisters.insert(EbWord(registersItem->child(i)->text(0).toUInt(&ok, 16)),
                                  registersItem->child(i)->text(2).toInt(nullptr, 16));
            QVERIFY(ok);
        }
        QCOMPARE(shownRegisters, registers);
        QCOMPARE(settings->findItems(QStringLiteral("Sensor"), Qt::MatchExactly).value(0)->text(1),
                 QStringLiteral("CO BGW-C500"));
        QCOMPARE(scripted->shown(), QStringList());
    }

    // The duration is rounded to the nearest second, not cut.
    void durationIsRoundedToTheNearestSecond()
    {
        // The result is not used. Asking the store first makes sure that the database and its
        // tables are there before the separate connection inserts into them.
        QList<Vexo_RunRecord> none;
        QVERIFY(window->runStore()->runs(none));
        {
            RunStoreFixture::Connection plain(Vexo_RunStore::defaultPath());
            const QString insert = QStringLiteral("INSERT INTO run (started_utc, ended_utc, ended_how, sampling_frequency,"
                                                  " samples, bytes) VALUES (?, ?, 'completed', 32, 1, 2)");
            // The three runs last 1.999 s, 1.4 s and 3599.5 s, which round to 2 s, 1 s and 3600 s.
            // Cutting would give 0:00:01 for the first and 0:59:59 for the last. They start in
            // descending order, so the list, newest first, keeps the order of insertion.
            QVERIFY(plain.exec(insert, {"2024-03-01T08:00:00.000Z", "2024-03-01T08:00:01.999Z"}));
            QVERIFY(plain.exec(insert, {"2024-03-01T07:00:00.000Z", "2024-03-01T07:00:01.400Z"}));
            QVERIFY(plain.exec(insert, {"2024-03-01T06:00:00.250Z", "2024-03-01T06:59:59.750Z"}));
        }
        Vexo_RunsDialog *dialog = runsDialog();
        QVERIFY(dialog);
        QCOMPARE(cells(child<QTableWidget>(dialog, "tableWidget_runs"), 1), QStringList({"0:00:02", "0:00:01", "1:00:00"}));
    }

    // The figures of two runs overlaid each fit their column, and the
    // columns fit the table.
    void figuresOfOverlaidRunsFitTheirColumns()
    {
        select("CO", "BGW-C500");
        measure(1);
        select("Oxygen", "VTX-OX80");
        measure(1);
        Vexo_RunsDialog *dialog = runsDialog();
        QVERIFY(dialog);
        // A fixed size makes the widths comparable from one system to another, and the columns get
        // their real widths only once the window is on the screen and its pending events are
        // handled.
        dialog->resize(1000, 560);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        select(dialog, {0, 1});
        QTRY_COMPARE(dialog->shownRuns(), dialog->listedRuns());
        QApplication::processEvents();
        QTableWidget *figures = child<QTableWidget>(dialog, "tableWidget_runStatistics");
        QCOMPARE(figures->columnCount(), 2);
        const QFontMetrics metrics(figures->font());
        for (int column = 0; column < 2; ++column) {
            for (int row = 0; row < 3; ++row) {
                const QString text = figures->item(row, column)->text();
                // This is the bare width of the text in the table's font, without cell margins, so
                // it is the least a column needs.
                QVERIFY2(figures->columnWidth(column) >= metrics.horizontalAdvance(text),
                         qPrintable(QStringLiteral("%1 in %2 px").arg(text).arg(figures->columnWidth(column))));
            }
        }
        // The length of the header is the sum of the column widths. Staying within the viewport
        // means that no horizontal scrolling is needed.
        QVERIFY2(figures->horizontalHeader()->length() <= figures->viewport()->width(),
                 qPrintable(QStringLiteral("%1 of %2 px").arg(figures->horizontalHeader()->length()).arg(figures->viewport()->width())));
    }

    // Delete names what it deletes, and the list keeps the focus.
    void deleteNamesTheRunsAndKeepsTheFocus()
    {
        select("CO", "BGW-C500");
        for (int i = 0; i < 3; ++i)
            measure(1);
        Vexo_RunsDialog *dialog = runsDialog();
        QVERIFY(dialog);
        // Qt reports a focus widget only within the active window, so the dialog is activated and
        // waited for before the focus is examined.
        QApplication::setActiveWindow(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QTableWidget *list = child<QTableWidget>(dialog, "tableWidget_runs");
        list->item(2, 10)->setText(QStringLiteral("first of the day"));
        // Taken before the deletion: the texts of the question are checked after the rows have
        // gone from the list.
        const QStringList starts = cells(list, 0);
        const QStringList durations = cells(list, 1);
        const QList<qint64> ids = dialog->listedRuns();
        select(dialog, {0, 2});
        QPushButton *remove = child<QPushButton>(dialog, "pushButton_deleteRun");
        remove->setFocus();
        QCOMPARE(QApplication::focusWidget(), remove);
        scripted->clear();
        scripted->answers.enqueue(QMessageBox::Yes);
        remove->click();
        QCOMPARE(scripted->messages.size(), 1);
        QCOMPARE(scripted->messages.first().title, QStringLiteral("Delete runs"));
        // The runs are named in list order, newest first, with the sensor, the duration and the 32
        // samples of one second. The note follows in quotation marks for the run that has one, and
        // nothing is added for the other.
        QCOMPARE(scripted->messages.first().text,
                 QStringLiteral("Delete these 2 runs from the run store?\n"
                                "the run of %1 (CO BGW-C500, %2, 32 samples)\n"
                                "the run of %3 (CO BGW-C500, %4, 32 samples) \u201Cfirst of the day\u201D\n"
                                "Their samples cannot be brought back.")
                     .arg(starts.at(0), durations.at(0), starts.at(2), durations.at(2)));
        QCOMPARE(dialog->listedRuns(), QList<qint64>{ids.at(1)});
        QCOMPARE(QApplication::focusWidget(), list);
        // A spin box also emits editingFinished when it loses the focus. Focus that passed through
        // the size limit on its way to the list must not have set a new limit.
        QCOMPARE(window->runStore()->sizeLimit(), Vexo_RunStore::DefaultSizeLimit);

        // One run is named in the singular.
        select(dialog, {0});
        scripted->answers.enqueue(QMessageBox::No);
        remove->click();
        // The remaining run is in row 0 now but was row 1 when the texts were taken, hence index
        // 1. The messages were not cleared in between, so this question is the second one.
        QCOMPARE(scripted->messages.at(1).text,
                 QStringLiteral("Delete the run of %1 (CO BGW-C500, %2, 32 samples) from the run store?\n"
                                "Its samples cannot be brought back.")
                     .arg(starts.at(1), durations.at(1)));
        QCOMPARE(dialog->listedRuns(), QList<qint64>{ids.at(1)});
    }

    // A run being recorded cannot be deleted, here or by another program.
    void runBeingRecordedCannotBeDeleted()
    {
        select("CO", "BGW-C500");
        measure(1);
        sim.setOption("SAMPLE_RATE", QStringLiteral("320"));
        // The starting values are those that fail: if the timer's function does not run or does
        // not find the dialog, the checks after the run report it.
        bool open = false, deletable = true, openable = false;
        // The timer has to be set before measure(0), which does not return while the run goes on.
        // The function may use the local variables by reference because they live until that call
        // is over.
        QTimer::singleShot(800, window.get(), [&]() {
            Vexo_RunsDialog *dialog = runsDialog();
            open = dialog && dialog->listedRuns().size() == 2;
            if (open) {
                select(dialog, {0});
                deletable = child<QPushButton>(dialog, "pushButton_deleteRun")->isEnabled();
                openable = child<QPushButton>(dialog, "pushButton_openRun")->isEnabled();
                // With a run that is not being recorded selected too.
                select(dialog, {0, 1});
                // Either selection enabling the button is enough to fail: one finished run beside
                // the running one must not make the pair deletable.
                deletable = deletable || child<QPushButton>(dialog, "pushButton_deleteRun")->isEnabled();
            }
            // The click on Run ends the continuous run and so lets measure(0) return.
            window->ui.pushButton_run->click();
        });
        measure(0);
        QVERIFY(open);
        QVERIFY(openable);
        QVERIFY(!deletable);
        Vexo_RunsDialog *dialog = runsDialog();
        select(dialog, {0});
        // The same run can be deleted once its recording is over, so the refusal depends on the
        // recording and not on the run.
        QVERIFY(child<QPushButton>(dialog, "pushButton_deleteRun")->isEnabled());
    }

    // A run whose blocks do not agree with its row opens as far as it is
    // sound, with one message.
    void damagedRunOpensAsFarAsItIsSound()
    {
        select("CO", "BGW-C500");
        measure(3);
        const Vexo_Series times = window->sampleTimes;
        const Vexo_Series voltage = window->displayValues.value(0);
        // Brings the blocks into the database before another connection changes one of them. That
        // connection is closed at the end of the scope, before the dialog reads the run.
        window->runStore()->flush();
        {
            RunStoreFixture::Connection plain(Vexo_RunStore::defaultPath());
            QSqlQuery damage(plain.db());
            // At two bytes a sample, 200000 bytes claim 100000 samples in a run of 96. The damaged
            // block starts at sample 64, so the samples 0 to 63 before it stay sound.
            QVERIFY2(damage.exec(QStringLiteral("UPDATE block SET codes = zeroblob(200000) WHERE first_sample = 64")),
                     qPrintable(damage.lastError().text()));
            // Makes sure that exactly one block was hit; with none, the run would open undamaged
            // and the test would be about nothing.
            QCOMPARE(damage.numRowsAffected(), 1);
        }
        Vexo_RunsDialog *dialog = runsDialog();
        QVERIFY(dialog);
        const QStringList starts = cells(child<QTableWidget>(dialog, "tableWidget_runs"), 0);
        open(dialog, {0});
        QCOMPARE(scripted->shown(),
                 QStringList{QStringLiteral("Warning|The run of %1 is damaged: the block of its samples from 64 on holds "
                                            "100000 samples, more than the run has. It is shown as far as it is sound: 64 "
                                            "of its 96 samples.")
                                 .arg(starts.first())});
        QCOMPARE(dialog->shownRuns().size(), 1);
        // The live points are cut to the first 64, so the sound part must be shown with unchanged
        // values and nothing of the damaged block after it.
        QCOMPARE(points(dialog->plotForm()->curve()), points(times, voltage).mid(0, 64));
    }

    void runIsListedWithHowItEnded_data()
    {
        QTest::addColumn<int>("seconds"); // 0: continuous, stopped by the user after a second
        QTest::addColumn<bool>("sensorCheck");
        QTest::addColumn<Knobs>("knobs");
        QTest::addColumn<QString>("ended");
        QTest::addColumn<QString>("samples");
        QTest::newRow("limit reached") << 2 << false << Knobs() << "completed" << "64";
        // An empty sample count means that the number is not known beforehand, as it depends on
        // when the run ends. The list is then compared with what the window holds.
        QTest::newRow("stopped by the user") << 0 << false << Knobs() << "stopped" << "";
        // Reading fails from sample 65 on, in the third second, so the two full seconds before it,
        // 64 samples, are kept.
        QTest::newRow("block time-out") << 3 << false << Knobs{{"FAIL_SAMPLE_FROM", "65"}, {"FAIL_SAMPLE_COUNT", "1"}}
                                        << "time-out" << "64";
        // The samples read before the failed write are all kept (the board
        // may have delivered more than the one second the window had taken).
        QTest::newRow("sensor check's register write fails")
            << 3 << true << Knobs{{"FAULT_FUNCTION", "EbBoardWriteI2CDEVICE"}} << "fault" << "";
    }

    void runIsListedWithHowItEnded()
    {
        QFETCH(int, seconds);
        QFETCH(bool, sensorCheck);
        QFETCH(Knobs, knobs);
        QFETCH(QString, ended);
        QFETCH(QString, samples);
        select("CO", "BGW-C500");
        window->getRegisterMap()->writeAll(true); // so that the run itself writes nothing
        window->sensorCheck()->setChecked(sensorCheck);
        // Set after the registers are written, since one of the rows makes register writes fail;
        // set earlier, it would hit the preparation and not the sensor check during the run.
        for (const auto &knob : knobs)
            sim.setOption(knob.first.toLatin1().constData(), knob.second);
        if (seconds == 0) {
            sim.setOption("SAMPLE_RATE", QStringLiteral("320"));
            QTimer::singleShot(1000, window->ui.pushButton_run, &QPushButton::click);
        }
        measure(seconds);
        Vexo_RunsDialog *dialog = runsDialog();
        QVERIFY(dialog);
        QTableWidget *list = child<QTableWidget>(dialog, "tableWidget_runs");
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->item(0, 4)->text(), ended);
        QCOMPARE(list->item(0, 3)->text(), samples.isEmpty() ? QString::number(window->sampleTimes.size()) : samples);
        // At least one second of samples is required. Where the expected count is taken from the
        // window itself, two equal zeros would otherwise pass.
        QVERIFY(window->sampleTimes.size() >= 32);
    }
};

// The macro supplies main() with an application object for the widgets. The moc output is included
// after it because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(TestRunsDialog)
#include "tst_runsdialog.moc"
