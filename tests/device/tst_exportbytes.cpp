// The bytes of the measurement exports and the figures of the measured-
// performance table, pinned for deterministic runs of the device window on
// the simulated board (a fixed seed, read as fast as the board answers):
// the text and CSV exports of every display mode, of the live run and of the
// same run reopened from the run store, and the figures of both. A change
// of how samples are kept or converted must write exactly these bytes.
//
// The reference file (fixtures/exportbytes.txt) holds, per export, its size,
// its SHA-256 and its first lines; with QUORLIN_UPDATE_FIXTURES set the test
// writes it instead of comparing with it (and says so).

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTableWidget>
#include <QtTest>
#include <memory>

#include "../reliability/reliabilityfixture.h"
#include "measurement/vexo_qwtplotform.h"
#include "persistence/vexo_runsdialog.h"
#include "registers/vexo_registermap.h"

using Reliability::Window;

namespace {

const QString TextFilter = QStringLiteral("Data files (*.txt)");
const QString CsvFilter = QStringLiteral("CSV with settings (*.csv)");

QString fixturePath()
{
    return qEnvironmentVariable("QUORLIN_SOURCE_DIR")
           + QStringLiteral("/tests/device/fixtures/exportbytes.txt");
}

// The lines of the export that depend on when and by which build it was
// made are left out: the run's start and the program's version.
QByteArray stable(const QByteArray &bytes)
{
    QByteArray kept;
    for (const QByteArray &line : bytes.split('\n')) {
        if (line.startsWith("# run started: ") || line.startsWith("# program: "))
            continue;
        kept += line + '\n';
    }
    return kept;
}

QString figures(QTableWidget *table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << (table->item(row, column) ? table->item(row, column)->text() : QString());
    return texts.join(QStringLiteral(" | "));
}

} // namespace

class tst_ExportBytes : public Vexo_Test::BoardSuite
{
    Q_OBJECT

private:
    std::unique_ptr<Window> window;
    QStringList described;

    // Writes the plot's export in the format and describes it.
    void describeExport(Vexo_QwtPlotForm *form, const QString &name, const QString &filter)
    {
        const QString path = QDir::current().absoluteFilePath(name);
        QFile::remove(path);
        scripted->fileNames.enqueue(path);
        scripted->selectedFilters.enqueue(filter);
        form->save();
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QByteArray bytes = stable(file.readAll());
        QStringList head;
        int dataLines = 0;
        for (const QByteArray &line : bytes.split('\n')) {
            if (line.startsWith('#') || line.isEmpty() || line.startsWith("---"))
                continue;
            if (dataLines++ < 4)
                head << QString::fromUtf8(line);
        }
        described << QStringLiteral("%1 %2 bytes sha256 %3").arg(name).arg(bytes.size())
                         .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
        for (const QString &line : head)
            described << QStringLiteral("    ") + line;
    }

private slots:
    void init()
    {
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(Vexo_RunStore::defaultPath() + QLatin1String(suffix));
        sim.reset();
        sim.setOption("SAMPLE_RATE", QStringLiteral("0"));
        sim.setOption("SEED", QStringLiteral("7"));
        scripted = std::make_unique<Vexo_Test::ScriptedUi>();
        scripted->dialogHandler = [](QDialog *dialog) {
            return qobject_cast<Vexo_InitDLLDialog *>(dialog) ? runInitialisation(dialog) : int(QDialog::Rejected);
        };
        window = std::make_unique<Window>();
        window->setHardwareState(Vexo_Ui::exec(window->initializationDialog()) == QDialog::Accepted);
        QVERIFY(!window->windowTitle().contains(QLatin1String("No Hardware")));
    }

    void cleanup()
    {
        window.reset();
        scripted.reset();
        sim.setOption("SEED", QString());
    }

    void cleanupTestCase()
    {
        const QString path = fixturePath();
        if (qEnvironmentVariableIsSet("QUORLIN_UPDATE_FIXTURES")) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write((described.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
            qWarning("wrote %s", qPrintable(path));
            return;
        }
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QStringList expected = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (int i = 0; i < qMax(expected.size(), described.size()); ++i)
            QCOMPARE(described.value(i), expected.value(i));
    }

    void exportsOfAFixedRun_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("partNumber");
        QTest::addColumn<bool>("filter");
        QTest::addColumn<int>("operationMode");
        QTest::addColumn<int>("seconds");
        QTest::newRow("gas") << "CO" << "BGW-C500" << false << -1 << 4;
        // Past the first 65536 samples, with the moving average reaching back over them.
        QTest::newRow("gas, moving average, long") << "CO" << "BGW-C500" << true << -1 << 2100;
        QTest::newRow("oxygen") << "Oxygen" << "VTX-OX80" << false << -1 << 4;
        QTest::newRow("temperature") << "CO" << "BGW-C500" << false << 7 << 4;
    }

    void exportsOfAFixedRun()
    {
        QFETCH(QString, type);
        QFETCH(QString, partNumber);
        QFETCH(bool, filter);
        QFETCH(int, operationMode);
        QFETCH(int, seconds);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("[^a-z]+")),
                                                                                 QStringLiteral("-"));
        QVERIFY(window->activateSensor(type, partNumber));
        scripted->clear();
        if (operationMode >= 0)
            window->getRegisterMap()->registerWidget(QStringLiteral("OP_MODE"), 0, false)->setValue(operationMode);
        window->ui.checkBox_digitalFilter->setChecked(filter);
        window->sensorCheck()->setChecked(false);
        // A limit beyond the input's own (100 s) reads the same way.
        window->ui.doubleSpinBox_sampleLimit->setMaximum(qMax(100, seconds));
        Reliability::measure(*window, seconds);
        QCOMPARE(window->lastRunEnd(), Quorlin::RunEnd::Completed);
        QCOMPARE(scripted->shown(), QStringList());
        described << QStringLiteral("run %1: %2 samples").arg(tag).arg(window->sampleTimes.size());

        QComboBox *display = window->ui.comboBox_display;
        for (int mode = 0; mode < display->count(); ++mode) {
            display->setCurrentIndex(mode);
            described << QStringLiteral("live %1 mode %2 figures: %3")
                             .arg(tag).arg(mode).arg(figures(window->ui.tableWidget_measuredSystemPerformance, 0));
            describeExport(window->ui.frame_plot, QStringLiteral("live-%1-%2.txt").arg(tag).arg(mode), TextFilter);
            describeExport(window->ui.frame_plot, QStringLiteral("live-%1-%2.csv").arg(tag).arg(mode), CsvFilter);
        }

        window->ui.action_runs->trigger();
        Vexo_RunsDialog *dialog = window->runsWindow();
        QVERIFY(dialog);
        auto *list = dialog->findChild<QTableWidget *>(QStringLiteral("tableWidget_runs"));
        list->selectRow(0);
        dialog->findChild<QPushButton *>(QStringLiteral("pushButton_openRun"))->click();
        auto *runDisplay = dialog->findChild<QComboBox *>(QStringLiteral("comboBox_runDisplay"));
        QCOMPARE(runDisplay->count(), display->count());
        for (int mode = 0; mode < runDisplay->count(); ++mode) {
            runDisplay->setCurrentIndex(mode);
            described << QStringLiteral("stored %1 mode %2 figures: %3")
                             .arg(tag).arg(mode)
                             .arg(figures(dialog->findChild<QTableWidget *>(QStringLiteral("tableWidget_runStatistics")), 0));
            describeExport(dialog->plotForm(), QStringLiteral("stored-%1-%2.txt").arg(tag).arg(mode), TextFilter);
            describeExport(dialog->plotForm(), QStringLiteral("stored-%1-%2.csv").arg(tag).arg(mode), CsvFilter);
        }
        dialog->hide();
        QCOMPARE(scripted->shown(), QStringList());
    }
};

QTEST_MAIN(tst_ExportBytes)
#include "tst_exportbytes.moc"
