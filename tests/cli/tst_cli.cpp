// quorlin-cli as a user runs it: the built executable started as a program
// of its own, from a folder of the user's, with no display at all (neither
// DISPLAY nor QT_QPA_PLATFORM) and the board library it finds beside itself,
// the simulated board, read as fast as it answers. What the command line
// measures is checked against the run store's record of the same codes and
// against the window's own conversion of them.

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <csignal>

#include "device/zr2200calc.h"
#include "measurement/vexo_export.h"
#include "measurement/vexo_seriesview.h"
#include "openedwindow.h"
#include "persistence/vexo_runexport.h"
#include "persistence/vexo_runstore.h"
#include "program.h"
#include "testsupport.h"
#include "window/zr2200.h"

namespace {

struct Outcome {
    int code = -1;
    QString out;
    QString err;
};

// The sensor every measuring test uses, and the simulated cell's current:
// 70 nA/ppm in 10 ppm (the board's defaults).
const QString sensorType = QStringLiteral("CO");
const QString sensorPart = QStringLiteral("BGW-C500");

// A CSV file without its comment lines: the column line and the rows.
QList<QStringList> csvRows(const QString &text)
{
    QList<QStringList> rows;
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.startsWith(QLatin1Char('#')))
            rows << line.split(QLatin1Char(','));
    }
    return rows;
}

} // namespace

class tst_Cli : public QObject
{
    Q_OBJECT

private:
    QString program;
    QString home;

    QProcessEnvironment environment(const QMap<QString, QString> &knobs) const
    {
        // No display and no platform: the program needs neither. The board
        // library is the one beside the program, as when it is installed.
        QMap<QString, QString> changes{{QStringLiteral("DISPLAY"), QString()},
                                       {QStringLiteral("WAYLAND_DISPLAY"), QString()},
                                       {QStringLiteral("QT_QPA_PLATFORM"), QString()},
                                       {QStringLiteral("QUORLIN_EBDLL"), QString()},
                                       {QStringLiteral("HOME"), home},
                                       {QStringLiteral("QUORLIN_SIM_SAMPLE_RATE"), QStringLiteral("0")}};
        for (auto it = knobs.constBegin(); it != knobs.constEnd(); ++it)
            changes.insert(it.key(), it.value());
        return Vexo_Test::environmentWith(changes);
    }

    void start(QProcess &process, const QStringList &arguments, const QMap<QString, QString> &knobs = {}) const
    {
        process.setProcessEnvironment(environment(knobs));
        process.setWorkingDirectory(QDir::currentPath());
        process.start(program, arguments);
    }

    Outcome cli(const QStringList &arguments, const QMap<QString, QString> &knobs = {}) const
    {
        QProcess process;
        start(process, arguments, knobs);
        Outcome outcome;
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            return outcome;
        }
        outcome.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        outcome.out = QString::fromUtf8(process.readAllStandardOutput());
        outcome.err = QString::fromUtf8(process.readAllStandardError());
        return outcome;
    }

    // The runs of the user's store, newest first.
    QList<Vexo_RunRecord> storedRuns() const
    {
        Vexo_RunStore store(home + QStringLiteral("/.Quorlin/runs.sqlite"));
        QList<Vexo_RunRecord> runs;
        store.runs(runs);
        return runs;
    }

private slots:
    void initTestCase()
    {
        program = QString::fromLocal8Bit(qgetenv("QUORLIN_CLI_EXECUTABLE"));
        QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
        home = QDir::homePath();
        // The test's own window (for its conversion) reads the shipped data
        // from the test's folder; the program finds its own.
        QVERIFY(Vexo_Test::useShippedData());
        // The set-up the measuring tests start from: the sensor picked, the
        // chip configured for it, kept in a configuration file.
        const Outcome made = cli({QStringLiteral("--config"), QStringLiteral("co.xml"), QStringLiteral("sensor"),
                                  sensorType, sensorPart.toLower()});
        QVERIFY2(made.code == 0, qPrintable(made.err));
        QVERIFY2(made.out.contains(QStringLiteral("sensor: CO BGW-C500")), qPrintable(made.out));
        QVERIFY(made.err.contains(QStringLiteral("OPEN 2-wire jumper")));
        QVERIFY(QFile::exists(QStringLiteral("co.xml")));
        const Outcome plain = cli({QStringLiteral("save"), QStringLiteral("plain.xml")});
        QVERIFY2(plain.code == 0, qPrintable(plain.err));
        // A hand-edited file with a reference the panel does not offer.
        QString absurd = Vexo_Test::readFile(QStringLiteral("co.xml"));
        QVERIFY(absurd.contains(QStringLiteral("vref_ext=\"2.5\"")));
        absurd.replace(QStringLiteral("vref_ext=\"2.5\""), QStringLiteral("vref_ext=\"99\""));
        QFile file(QStringLiteral("absurd.xml"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(absurd.toUtf8()) > 0);
    }

    // Each gain in turn: the output rises above the zero level by the
    // simulated cell's current times the gain's feedback resistance, the
    // current stays what the cell gives, and the rows name the gains as the
    // register map does.
    void sweepFollowsTheGain_data()
    {
        QTest::addColumn<QString>("concentration");
        QTest::addColumn<QString>("zeroCurrent");
        QTest::addColumn<double>("amperes");
        QTest::newRow("10 ppm") << "10" << "0" << 700e-9;
        QTest::newRow("4 ppm over 100 nA") << "4" << "100e-9" << 380e-9;
    }
    void sweepFollowsTheGain()
    {
        QFETCH(QString, concentration);
        QFETCH(QString, zeroCurrent);
        QFETCH(double, amperes);
        const QMap<QString, QString> knobs{{QStringLiteral("QUORLIN_SIM_CONCENTRATION"), concentration},
                                           {QStringLiteral("QUORLIN_SIM_ZERO_CURRENT"), zeroCurrent}};
        const QStringList sweep{QStringLiteral("--config"), QStringLiteral("co.xml"), QStringLiteral("sweep"),
                                QStringLiteral("TIA_GAIN=1..7"), QStringLiteral("--seconds"), QStringLiteral("1")};
        const Outcome voltage = cli(sweep + QStringList{QStringLiteral("--csv"), QStringLiteral("voltage.csv")}, knobs);
        QVERIFY2(voltage.code == 0, qPrintable(voltage.err));
        const Outcome current = cli(sweep + QStringList{QStringLiteral("--quantity"), QStringLiteral("current"),
                                                        QStringLiteral("--csv"), QStringLiteral("-")},
                                    knobs);
        QVERIFY2(current.code == 0, qPrintable(current.err));

        const QList<QStringList> v = csvRows(Vexo_Test::readFile(QStringLiteral("voltage.csv")));
        const QList<QStringList> i = csvRows(current.out);
        QCOMPARE(v.value(0), QStringList({"TIA_GAIN", "TIA_GAIN_value", "mean_output_voltage_mV",
                                          "peak_to_peak_output_voltage_mV", "rms_noise_output_voltage_mV", "samples"}));
        QCOMPARE(i.value(0).value(2), QStringLiteral("mean_current_nA"));
        QCOMPARE(v.size(), 8);
        QCOMPARE(i.size(), 8);
        const QStringList gains{"2.75K", "3.5K", "7K", "14K", "35K", "120K", "350K"};
        // The zero level: 20 % of the external reference of 2.5 V, as the
        // sensor's configuration chose.
        const double zeroLevel = 500.0;
        for (int row = 1; row <= 7; ++row) {
            QCOMPARE(v.at(row).value(0), QString::number(row));
            QCOMPARE(v.at(row).value(1), gains.at(row - 1));
            QCOMPARE(v.at(row).value(5), QStringLiteral("32"));
            const double ohms = ZR2200Calc::gainLabelResistance(gains.at(row - 1));
            // One code is 76 uV; the cell's noise of 0.5 nA is averaged.
            COMPARE_NEAR(v.at(row).value(2).toDouble(), zeroLevel + amperes * ohms * 1000.0, 0.15);
            COMPARE_NEAR(i.at(row).value(2).toDouble(), amperes * 1e9, 0.2e-3 / ohms * 1e9 + 2.0);
        }
        // The sweep gives the chip the gain back that the configuration has
        // (0x10 = 0x15: 35K, 33 Ohm): the last write of the register, as
        // the program's log of its board calls has it.
        const QStringList writes = Vexo_Test::readFile(home + QStringLiteral("/.Quorlin/quorlin-cli.log"))
                                       .split(QLatin1Char('\n'))
                                       .filter(QRegularExpression(QStringLiteral("Running WriteI2C write value 0x[0-9a-f]+ to address 0x10$")));
        QCOMPARE(writes.size(), 1 + 7 + 1);
        QVERIFY2(writes.last().endsWith(QStringLiteral("write value 0x15 to address 0x10")), qPrintable(writes.last()));

        // Aligned text: a header and a row per gain, columns one under the other.
        const Outcome text = cli({QStringLiteral("--config"), QStringLiteral("co.xml"), QStringLiteral("sweep"),
                                  QStringLiteral("TIA_GAIN=350K,2.75K"), QStringLiteral("--samples"), QStringLiteral("8")},
                                 knobs);
        QVERIFY2(text.code == 0, qPrintable(text.err));
        const QStringList lines = text.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(0).startsWith(QStringLiteral("TIA_GAIN  value  mean (mV)")));
        QVERIFY(lines.at(1).startsWith(QStringLiteral("7         350K   ")));
        QVERIFY(lines.at(2).startsWith(QStringLiteral("1         2.75K  ")));
        QCOMPARE(lines.at(1).indexOf(QStringLiteral("peak")), -1);
        QCOMPARE(lines.at(1).lastIndexOf(QLatin1Char(' ')) + 1, lines.at(0).indexOf(QStringLiteral("samples")));
    }

    // A measurement's CSV: read by pandas as it is, the bytes of the export
    // of the same run reopened from the run store, and values that are the
    // window's conversion of the same codes.
    void measureWritesTheWindowsCsv_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<int>("displayMode");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("toStandardOutput");
        QTest::newRow("voltage") << "voltage" << 0 << "output_voltage_mV" << QStringList() << false;
        QTest::newRow("code") << "code" << 1 << "output_code" << QStringList() << false;
        QTest::newRow("concentration, filtered") << "concentration" << 2 << "concentration_ppm"
                                                 << QStringList{"--filter"} << false;
        QTest::newRow("current, on standard output") << "current" << 3 << "current_nA" << QStringList() << true;
    }
    void measureWritesTheWindowsCsv()
    {
        QFETCH(QString, quantity);
        QFETCH(int, displayMode);
        QFETCH(QString, column);
        QFETCH(QStringList, options);
        QFETCH(bool, toStandardOutput);
        const QString csv = QStringLiteral("%1.csv").arg(quantity);
        const Outcome run = cli(QStringList{QStringLiteral("--config"), QStringLiteral("co.xml"),
                                            QStringLiteral("measure"), QStringLiteral("--samples"),
                                            QStringLiteral("100"), QStringLiteral("--quantity"), quantity,
                                            QStringLiteral("-o"), toStandardOutput ? QStringLiteral("-") : csv,
                                            QStringLiteral("--store")}
                                    + options);
        QVERIFY2(run.code == 0, qPrintable(run.err));
        // The summary beside the CSV: on standard error when the CSV is on standard output.
        const QString summary = toStandardOutput ? run.err : run.out;
        QVERIFY2(summary.startsWith(QStringLiteral("Run completed, samples kept: 100\n")), qPrintable(summary));
        if (toStandardOutput) {
            QFile file(csv);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(run.out.toUtf8()) == run.out.toUtf8().size());
        }
        const QByteArray bytes = Vexo_Test::readFile(csv).toUtf8();
        QVERIFY(bytes.startsWith("time_s," + column.toUtf8() + "\n# program: Quorlin "));

        // The run store's record of the run and its codes.
        const QList<Vexo_RunRecord> runs = storedRuns();
        QVERIFY(!runs.isEmpty());
        Vexo_RunRecord record;
        QVector<int> raw;
        {
            Vexo_RunStore store(home + QStringLiteral("/.Quorlin/runs.sqlite"));
            QVERIFY(store.load(runs.first().id, record, raw));
        }
        QCOMPARE(record.how, QStringLiteral("completed"));
        QCOMPARE(record.samples, qint64(100));
        QCOMPARE(record.sensorType, sensorType);
        QCOMPARE(record.displayMode, displayMode);

        // The window with the same configuration converts the same codes.
        Vexo_Test::ScriptedUi user;
        Vexo_Test::Opened<ZR2200> window;
        QVERIFY(window.loadConfigFile(QStringLiteral("co.xml")));
        window.ui.checkBox_digitalFilter->setChecked(options.contains(QStringLiteral("--filter")));
        const ZR2200Calc::Conversion c = window.runConversion();
        QCOMPARE(record.conversion.g, c.g);
        QCOMPARE(record.conversion.vz, c.vz);
        QCOMPARE(record.conversion.s, c.s);
        {
            QMutexLocker lock(&window.captureThread.bufferLock);
            window.captureThread.samples = raw;
        }
        window.convertSamples(0, raw.size());
        const Vexo_Series &shown = window.displayValues[displayMode];
        const int points = qMin(shown.size(), window.sampleTimes.size());
        QCOMPARE(points, options.contains(QStringLiteral("--filter")) ? 100 - (ZR2200Calc::FilterLength - 1) : 100);

        // The export of the stored run, as File > Runs... writes it.
        Vexo_SeriesView view(&window.sampleTimes, &window.displayValues, displayMode);
        QString expected;
        {
            QTextStream stream(&expected);
            Vexo_Export::writeCsv(stream, {Vexo_RunExport::run(record, displayMode, &view)});
        }
        QCOMPARE(QString::fromUtf8(bytes), expected);

        // pandas reads it as it is, every number exactly.
        // The first python3 that has pandas (the system's, if another one
        // comes first on the path).
        QString python;
        for (const QString &candidate : {QStandardPaths::findExecutable(QStringLiteral("python3")), QStringLiteral("/usr/bin/python3")}) {
            if (python.isEmpty() && QFileInfo(candidate).isExecutable()
                && QProcess::execute(candidate, {QStringLiteral("-c"), QStringLiteral("import pandas")}) == 0)
                python = candidate;
        }
        if (python.isEmpty())
            QSKIP("python3 with pandas is not installed");
        QProcess reader;
        reader.start(python, {QStringLiteral("-c"),
                              QStringLiteral("import sys, pandas\n"
                                             "f = pandas.read_csv(sys.argv[1], comment='#', float_precision='round_trip')\n"
                                             "print(','.join(f.columns))\n"
                                             "for t, v in zip(f.iloc[:, 0], f.iloc[:, 1]): print(repr(float(t)), repr(float(v)))\n"),
                              csv});
        QVERIFY(reader.waitForFinished(60000));
        QVERIFY2(reader.exitCode() == 0, reader.readAllStandardError().constData());
        const QStringList lines = QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0), QStringLiteral("time_s,") + column);
        QCOMPARE(lines.size(), points + 1);
        for (int i = 0; i < points; ++i) {
            const QStringList pair = lines.at(i + 1).split(QLatin1Char(' '));
            QCOMPARE(pair.value(0).toDouble(), window.sampleTimes.at(i));
            QCOMPARE(pair.value(1).toDouble(), shown.at(i));
        }
    }

    // Refused input: the exit code says what failed, the message names
    // what was refused, nothing is printed as a result, and the set-up in
    // the configuration file stays as it was.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("knob"); // NAME=VALUE;... of the simulated board
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const auto row = [](const char *name, const QStringList &arguments, int code, const char *message,
                            const char *knob = "") {
            QTest::newRow(name) << arguments << QString::fromLatin1(knob) << code << QString::fromUtf8(message);
        };
        row("unknown command", {"frobnicate"}, 2, "unknown command frobnicate");
        row("unknown option", {"measure", "--bogus"}, 2, "Unknown option 'bogus'");
        row("missing argument", {"write"}, 2, "write: an argument is missing");
        row("not an assignment", {"write", "TIA_GAIN"}, 2, "FIELD=VALUE expected, not \"TIA_GAIN\"");
        row("too many arguments", {"load", "a.xml", "b.xml"}, 2, "too many arguments (b.xml)");
        row("sweep without a length", {"sweep", "TIA_GAIN=1..2"}, 2, "--seconds N or --samples N is needed");
        row("unknown field", {"write", "TIA_GAIN=3", "NO_SUCH=1"}, 4, "unknown field NO_SUCH (fields: STATUS, LOCK");
        row("unknown register", {"read", "0x99"}, 4, "unknown register 0x99");
        row("gain out of range", {"write", "TIA_GAIN=8"}, 4, "TIA_GAIN=8: 8 is not one of its values (0 (External");
        row("no such option", {"write", "BIAS=0b1111"}, 4, "BIAS=0b1111: 0b1111 is not one of its values (0 (0%), 1 (1%)");
        row("not a number", {"write", "TIA_GAIN=3x"}, 4, "TIA_GAIN=3x:");
        row("register bits of no field", {"write", "0x10=0xe0"}, 4, "0x10=0xe0: out of range (the register's fields hold the bits 0x1f)");
        row("read-only field", {"write", "STATUS=0"}, 4, "STATUS: register 0x00 is read-only");
        row("locked register", {"write", "LOCK=1", "TIA_GAIN=3"}, 4, "TIA_GAIN: register 0x10 is read-only while LOCK is set");
        row("seconds not a number", {"measure", "--seconds", "ten"}, 4, "--seconds ten: not a number");
        row("seconds out of range", {"measure", "--seconds", "-1"}, 4, "--seconds -1: out of range");
        row("samples out of range", {"measure", "--samples", "0"}, 4, "--samples 0: out of range");
        row("unknown quantity", {"measure", "--samples", "4", "--quantity", "mass"}, 4, "--quantity mass: unknown");
        row("sweep past the field's values", {"sweep", "TIA_GAIN=5..9", "--samples", "4"}, 4, "TIA_GAIN=9: 9 is not one of its values");
        row("sweep over a gap", {"sweep", "OP_MODE=2..7:1", "--samples", "4"}, 4, "OP_MODE=4: 4 is not one of its values");
        row("unknown sensor type", {"sensor", "XYZ", "1"}, 4, "unknown sensor type XYZ (types: Oxygen, CO");
        row("unknown sensor", {"sensor", "CO", "NOPE"}, 4, "unknown sensor NOPE of type CO (part numbers: BGW-C500");
        row("unknown device", {"--device", "ZR9999", "info"}, 4, "--device ZR9999: unknown device");
        row("missing file", {"load", "missing.xml"}, 1, "missing.xml: the file does not exist");
        row("output not writable", {"measure", "--samples", "4", "--csv", "no/such/folder/x.csv"}, 1, "x.csv cannot be written");
        row("no board", {"info"}, 3, "no board: ", "QUORLIN_SIM_NO_BOARD=1");
        // The configuration's two writes and the bring-up's five reads come first.
        row("write fails", {"write", "TIA_GAIN=3"}, 5, "quorlin-cli: Write to register 0x10 failed\n",
            "QUORLIN_SIM_FAULT_FUNCTION=EbBoardWriteI2CDEVICE;QUORLIN_SIM_FAULT_FROM=3");
        row("read fails", {"read", "TIA_GAIN"}, 5, "quorlin-cli: Read from register 0x10 failed\n",
            "QUORLIN_SIM_FAULT_FUNCTION=EbBoardReadI2CDEVICE;QUORLIN_SIM_FAULT_FROM=6");
        row("bring-up fails", {"info"}, 3, "quorlin-cli: no board: Register synchronisation failed",
            "QUORLIN_SIM_FAULT_FUNCTION=EbBoardReadI2CDEVICE;QUORLIN_SIM_FAULT_FROM=5");
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, knob);
        QFETCH(int, code);
        QFETCH(QString, message);
        QMap<QString, QString> knobs;
        for (const QString &setting : knob.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            knobs.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
        const QByteArray before = Vexo_Test::readFile(QStringLiteral("co.xml")).toUtf8();
        const Outcome outcome = cli(QStringList{QStringLiteral("--config"), QStringLiteral("co.xml")} + arguments, knobs);
        QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
        // Said once, on one line (the board's advice may follow).
        QVERIFY2(outcome.err.startsWith(QStringLiteral("quorlin-cli: ")), qPrintable(outcome.err));
        QCOMPARE(outcome.err.count(QStringLiteral("quorlin-cli: ")), 1);
        QCOMPARE(outcome.code, code);
        QCOMPARE(outcome.out, QString());
        QCOMPARE(Vexo_Test::readFile(QStringLiteral("co.xml")).toUtf8(), before);
    }

    // Without a sensor in the amperometric mode there is nothing to convert,
    // as in the window; a configuration file named but missing is a missing
    // file for a command that only reads it.
    void refusalsOfTheSetUp_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing to measure") << QStringList{"--config", "plain.xml", "measure", "--samples", "4"} << 4
                                            << "nothing to measure: the sensor sensitivity or the gain is zero";
        QTest::newRow("current without a sensor")
            << QStringList{"--config", "plain.xml", "measure", "--samples", "4", "--quantity", "current"} << 4
            << "--quantity current: measured only with a sensor";
        QTest::newRow("temperature in mode 3")
            << QStringList{"--config", "co.xml", "measure", "--samples", "4", "--quantity", "temperature"} << 4
            << "--quantity temperature: measured only in OP_MODE 6 or 7; OP_MODE is 3";
        QTest::newRow("a value the file cannot give") << QStringList{"load", "absurd.xml"} << 4
                                                      << "absurd.xml: not applied: vref_ext: 99";
        QTest::newRow("missing configuration") << QStringList{"--config", "nowhere.xml", "info"} << 1
                                               << "nowhere.xml: the file does not exist";
        QTest::newRow("another device's file") << QStringList{"--device", "ZR2202", "--config", "co.xml", "info"} << 1
                                               << "co.xml:";
    }
    void refusalsOfTheSetUp()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, message);
        const Outcome outcome = cli(arguments);
        QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
        QCOMPARE(outcome.code, code);
        QVERIFY(!QFile::exists(QStringLiteral("nowhere.xml")));
    }

    // Values as the register map shows them or as numbers; the set-up kept
    // in the configuration file from one invocation to the next, and what
    // the chip then holds read back.
    void writeAndReadBack_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("label") << "35k";
        QTest::newRow("option line") << "101 : 35K";
        QTest::newRow("decimal") << "5";
        QTest::newRow("hexadecimal") << "0x5";
        QTest::newRow("binary") << "0b101";
    }
    void writeAndReadBack()
    {
        QFETCH(QString, value);
        for (const char *file : {"kept.xml", "copy.xml", "other.xml"})
            QFile::remove(QLatin1String(file));
        QVERIFY(QFile::copy(QStringLiteral("plain.xml"), QStringLiteral("kept.xml")));
        const QStringList config{QStringLiteral("--config"), QStringLiteral("kept.xml")};
        const Outcome written = cli(config + QStringList{QStringLiteral("write"), QStringLiteral("tia_gain=") + value,
                                                         QStringLiteral("RLOAD=100 Ohm"), QStringLiteral("0x11=0x80")});
        QVERIFY2(written.code == 0, qPrintable(written.err));
        QCOMPARE(written.out, QStringLiteral("TIA_GAIN=5  (35K)\nRLOAD=3  (100 Ohm)\n0x11=0x80\n"));
        const Outcome read = cli(config + QStringList{QStringLiteral("read"), QStringLiteral("0x10"),
                                                      QStringLiteral("REF_SOURCE"), QStringLiteral("TIA_GAIN")});
        QVERIFY2(read.code == 0, qPrintable(read.err));
        QCOMPARE(read.out, QStringLiteral("0x10=0x17\nREF_SOURCE=1  (External (VREF pin))\nTIA_GAIN=5  (35K)\n"));
        const Outcome all = cli(config + QStringList{QStringLiteral("read")});
        QVERIFY(all.out.contains(QStringLiteral("0x10=0x17\n  TIA_GAIN=5  (35K)\n  RLOAD=3  (100 Ohm)\n0x11=0x80\n")));
        // A configuration saved from the set-up loads into another.
        const Outcome saved = cli(config + QStringList{QStringLiteral("save"), QStringLiteral("copy")});
        QVERIFY2(saved.code == 0, qPrintable(saved.err));
        const Outcome loaded = cli({QStringLiteral("--config"), QStringLiteral("other.xml"), QStringLiteral("load"),
                                    QStringLiteral("copy.xml")});
        QVERIFY2(loaded.code == 0, qPrintable(loaded.err));
        QCOMPARE(Vexo_Test::readFile(QStringLiteral("other.xml")), Vexo_Test::readFile(QStringLiteral("kept.xml")));
    }

    // Ctrl+C or SIGTERM ends a run as Stop does: the samples measured so
    // far are printed, written to the CSV and recorded as a stopped run,
    // and the exit code names the signal.
    void signalKeepsTheSamples_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
    }
    void signalKeepsTheSamples()
    {
        QFETCH(int, signalNumber);
        const qint64 before = storedRuns().size();
        QProcess process;
        // In real time: two blocks a second.
        start(process,
              {QStringLiteral("--config"), QStringLiteral("co.xml"), QStringLiteral("measure"), QStringLiteral("--csv"),
               QStringLiteral("log.csv"), QStringLiteral("--store")},
              {{QStringLiteral("QUORLIN_SIM_SAMPLE_RATE"), QStringLiteral("64")}});
        QVERIFY(process.waitForStarted());
        // Until the store holds the run's first blocks.
        QTRY_VERIFY_WITH_TIMEOUT(storedRuns().size() > before && storedRuns().first().samples >= 64, 60000);
        QCOMPARE(::kill(pid_t(process.processId()), signalNumber), 0);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 128 + signalNumber);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        const Vexo_RunRecord run = storedRuns().first();
        QCOMPARE(run.how, QStringLiteral("stopped"));
        QVERIFY(run.samples >= 64);
        QVERIFY2(out.startsWith(QStringLiteral("Run stopped, samples kept: %1\n").arg(run.samples)), qPrintable(out));
        QVERIFY(out.contains(QStringLiteral("\nmean (mV): ")));
        const QList<QStringList> rows = csvRows(Vexo_Test::readFile(QStringLiteral("log.csv")));
        QCOMPARE(rows.size() - 1, int(run.samples));
        QCOMPARE(rows.last().value(0).toDouble(), double(run.samples - 1) / 32.0);
    }

    // A converter that stops answering ends the run as a board fault: what
    // it gave before is printed and written, and the exit code says so.
    void boardFaultKeepsTheSamples()
    {
        const Outcome outcome = cli({QStringLiteral("--config"), QStringLiteral("co.xml"), QStringLiteral("measure"),
                                     QStringLiteral("--samples"), QStringLiteral("200"), QStringLiteral("--csv"),
                                     QStringLiteral("fault.csv")},
                                    {{QStringLiteral("QUORLIN_SIM_FAIL_SAMPLE_FROM"), QStringLiteral("50")}});
        QCOMPARE(outcome.code, 5);
        QVERIFY2(outcome.out.startsWith(QStringLiteral("Run ended: time-out (Converter did not answer (simulated fault)), "
                                                       "samples kept: 49\n")),
                 qPrintable(outcome.out));
        QVERIFY2(outcome.err.startsWith(QStringLiteral("quorlin-cli: Run ended: time-out")), qPrintable(outcome.err));
        QCOMPARE(csvRows(Vexo_Test::readFile(QStringLiteral("fault.csv"))).size(), 1 + 49);
    }

    // Ctrl+C during a sweep: the row of the run it ends is kept with the
    // samples measured, the sweep goes no further, and the chip gets the
    // configuration's gain back.
    void signalEndsTheSweep()
    {
        const qint64 before = storedRuns().size();
        QProcess process;
        start(process,
              {QStringLiteral("--config"), QStringLiteral("co.xml"), QStringLiteral("sweep"), QStringLiteral("TIA_GAIN=1..3"),
               QStringLiteral("--seconds"), QStringLiteral("60"), QStringLiteral("--store"), QStringLiteral("--csv"),
               QStringLiteral("sweep.csv")},
              {{QStringLiteral("QUORLIN_SIM_SAMPLE_RATE"), QStringLiteral("64")}});
        QVERIFY(process.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(storedRuns().size() > before && storedRuns().first().samples >= 64, 60000);
        QCOMPARE(::kill(pid_t(process.processId()), SIGINT), 0);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 130);
        const QList<Vexo_RunRecord> runs = storedRuns();
        QCOMPARE(runs.size(), before + 1);
        QCOMPARE(runs.first().how, QStringLiteral("stopped"));
        const QList<QStringList> rows = csvRows(Vexo_Test::readFile(QStringLiteral("sweep.csv")));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(1).value(0), QStringLiteral("1"));
        QCOMPARE(rows.at(1).value(5), QString::number(runs.first().samples));
        QVERIFY(Vexo_Test::readFile(home + QStringLiteral("/.Quorlin/quorlin-cli.log"))
                    .trimmed()
                    .contains(QRegularExpression(QStringLiteral("write value 0x15 to address 0x10\n(?!.*write value)"),
                                                 QRegularExpression::DotMatchesEverythingOption)));
    }

    // Every command answers --help without the board, as does the program.
    void help_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("usage");
        QTest::newRow("program") << QStringList{"--help"} << "Usage: quorlin-cli [--config FILE.xml]";
        for (const char *command : {"info", "read", "write", "sensor", "load", "save", "measure", "sweep"})
            QTest::newRow(command) << QStringList{command, "--help"}
                                   << QStringLiteral("Usage: quorlin-cli [--config FILE.xml] %1").arg(QLatin1String(command));
        QTest::newRow("help command") << QStringList{"help", "sweep"} << "Usage: quorlin-cli [--config FILE.xml] sweep FIELD=A..B[:STEP]";
    }
    void help()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, usage);
        const Outcome outcome = cli(arguments, {{QStringLiteral("QUORLIN_SIM_NO_BOARD"), QStringLiteral("1")}});
        QCOMPARE(outcome.code, 0);
        QVERIFY2(outcome.out.startsWith(usage), qPrintable(outcome.out));
        QVERIFY(outcome.out.contains(QStringLiteral("Exit codes: 0 done;")));
        QCOMPARE(outcome.err, QString());
    }

    // The board, the evaluation board and the versions, on either variant.
    void info_data()
    {
        QTest::addColumn<QString>("device");
        QTest::newRow("ZR2200") << "ZR2200";
        QTest::newRow("ZR2202") << "zr2202";
    }
    void info()
    {
        QFETCH(QString, device);
        const Outcome outcome = cli({QStringLiteral("--device"), device, QStringLiteral("info")});
        QVERIFY2(outcome.code == 0, qPrintable(outcome.err));
        for (const QString &line : {QStringLiteral("device: %1").arg(device.toUpper()),
                                    QStringLiteral("board: KXB-USB 0001 (simulated board)"),
                                    QStringLiteral("evaluation board: ZR2200EVB"), QStringLiteral("program version: 2.0.3.0"),
                                    QStringLiteral("board library version: "), QStringLiteral("FPGA version: "),
                                    QStringLiteral("sensor: none"), QStringLiteral("external setting vref_ext: 2.5")})
            QVERIFY2(outcome.out.contains(QLatin1Char('\n') + line), qPrintable(outcome.out));
        // The simulated chip follows the variant: its gains are the variant's.
        const Outcome gain = cli({QStringLiteral("--device"), device, QStringLiteral("write"), QStringLiteral("TIA_GAIN=7")});
        QCOMPARE(gain.out, device == QLatin1String("ZR2200") ? QStringLiteral("TIA_GAIN=7  (350K)\n")
                                                              : QStringLiteral("TIA_GAIN=7  (120K)\n"));
    }
};

QTEST_MAIN(tst_Cli)
#include "tst_cli.moc"
