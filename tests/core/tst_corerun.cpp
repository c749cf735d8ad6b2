// The core library without a window: this test links only the core (not the
// window library) and runs on the minimal platform, with no display. It
// brings the simulated board up, activates a sensor, runs a measurement of a
// few blocks, converts, computes the figures, records the run in the store
// and exports it as CSV with its settings, as a program without a window
// does it.

#include <QtTest>

#include <QApplication>
#include <QFile>
#include <QLibrary>
#include <QMainWindow>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>
#include <cmath>

#include "../../sim/ebdll_sim_control.h"
#include "board/vexo_bringup.h"
#include "device/vexo_zr2200model.h"
#include "measurement/vexo_export.h"
#include "measurement/vexo_runsamples.h"
#include "measurement/vexo_seriesview.h"
#include "measurement/vexo_statistics.h"
#include "persistence/vexo_runexport.h"
#include "persistence/vexo_runsetup.h"
#include "persistence/vexo_runstore.h"
#include "registers/vexo_registermap.h"
#include "registers/vexo_registerwidget.h"

// Takes a run from board start to exported text and compares the results with numbers that follow
// from the simulator's settings. initTestCase() loads the simulated board and puts the device
// database in the working directory, and the tests build on that; Qt Test calls the slots in the
// order declared. wholeRun() follows the samples from the capture through conversion, figures and
// store to the CSV. setUp() is an ordinary test, not a hook, and edits a copy of the same
// database. noWindow() comes last, so it looks at a process that has already done this work.
class tst_CoreRun : public QObject
{
    Q_OBJECT

private:
    QLibrary board;
    // Both pointers are null until initTestCase() resolves them. If that fails, Qt Test does not
    // run the tests, so none calls through a null pointer.
    SimControl_SetOptionFn setOption = nullptr;
    SimControl_ChipRegisterFn chipRegister = nullptr;

private slots:
    void initTestCase()
    {
        board.setFileName(QString::fromLocal8Bit(qgetenv("QUORLIN_EBDLL")));
        QVERIFY2(board.load(), qPrintable(board.errorString()));
        setOption = reinterpret_cast<SimControl_SetOptionFn>(board.resolve("SimControl_SetOption"));
        chipRegister = reinterpret_cast<SimControl_ChipRegisterFn>(board.resolve("SimControl_ChipRegister"));
        QVERIFY(setOption && chipRegister);
        // The signal spy in wholeRun() keeps arguments as QVariant, so the type must be registered
        // for the End value to be recorded and read back.
        qRegisterMetaType<Vexo_Measurement::End>();
        const QString data = QString::fromLocal8Bit(qgetenv("QUORLIN_DATA_DIR"));
        // QFile::copy() does not overwrite, so this fails if the working directory already holds
        // the file: each execution needs a fresh directory.
        QVERIFY(QFile::copy(data + QStringLiteral("/db_zr2200.sqlite"), QStringLiteral("db_zr2200.sqlite")));
    }

    // A carbon monoxide cell of 65 nA/ppm in 50 ppm, read as fast as the
    // board answers, measured for three seconds in a chosen quantity.
    void wholeRun_data()
    {
        QTest::addColumn<int>("displayMode");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("column");
        QTest::addColumn<double>("mean");
        QTest::addColumn<double>("tolerance");
        // Both rows expect the same signal in different units: 50 ppm at 65 nA/ppm is 3250 nA. The
        // 0.05 ppm allowed here equals 3.25 nA, a little stricter than the 5 nA of the next row.
        QTest::newRow("concentration") << 2 << "Concentration (ppm)" << "concentration_ppm" << 50.0 << 0.05;
        QTest::newRow("current") << 3 << "Current (nA)" << "current_nA" << 50.0 * 65.0 << 5.0;
    }
    void wholeRun()
    {
        QFETCH(int, displayMode);
        QFETCH(QString, quantity);
        QFETCH(QString, column);
        QFETCH(double, mean);
        QFETCH(double, tolerance);
        // The sensitivity is in amperes per ppm, so 65e-9 gives the 65 nA behind the expected
        // mean. The noise is above zero because the figures are later required to show a positive
        // peak-to-peak and rms noise.
        setOption("SAMPLE_RATE", "0");
        setOption("SENSOR", "gas");
        setOption("CONCENTRATION", "50");
        setOption("SENSITIVITY", "65e-9");
        setOption("NOISE", "0.5e-9");

        Vexo_ZR2200Model device;
        // setUp() returns an empty string on success and the reason otherwise, so a failure prints
        // its cause.
        QCOMPARE(device.setUp(), QString());
        QVERIFY(device.registerMap);

        Vexo_BringUp bringUp;
        Vexo_ZR2200Model::setProgramVersion(bringUp);
        bringUp.setRegisterSync(device.registerMap, true);
        QStringList lines;
        bringUp.setLineHandler([&lines](const QString &line) { lines << line; });
        QVERIFY2(bringUp.runAll(), qPrintable(bringUp.failureMessage()));
        QVERIFY(lines.contains(QStringLiteral("Executing: EbBoardEnum")));
        device.setBringUp(&bringUp);
        device.applyBoardDefaults();

        QCOMPARE(device.activateSensor(QStringLiteral("CO"), QStringLiteral("BGW-C500"), true),
                 Vexo_Device::Activation::Activated);
        QCOMPARE(device.displayQuantities().value(displayMode), quantity);
        Vexo_RegisterWidget *gain = device.registerField(QStringLiteral("TIA_GAIN"), true);
        QVERIFY(gain && gain->value() > 0);
        // As the window's Run: the chip measures the configuration shown.
        QVERIFY2(device.registerMap->writeAll(true), qPrintable(device.registerMap->lastFailure()));
        // Asks the simulated chip itself and not the register map, which shows that writeAll()
        // reached it. The mask keeps the lowest three bits: a register of 0x83, for example, gives
        // 3.
        QCOMPARE(chipRegister(0x12) & 0x7, 3);

        // The frequency is filled in before the conversion is used, because both the stored record
        // and the sample view below are made from this copy.
        ZR2200Calc::Conversion conversion = device.conversion(false);
        conversion.fs = device.samplingFrequency();
        // The row's tag gives each row its own file, such as runs-current.sqlite. With a shared
        // file the second row would find two runs where exactly one is expected.
        Vexo_RunStore store(QDir::current().absoluteFilePath(QStringLiteral("runs-%1.sqlite").arg(QTest::currentDataTag())));
        const Vexo_RunRecord record =
            Vexo_RunSetup::record(device, QDateTime::currentDateTime(), device.externalSettingValues(),
                                  device.displayQuantities(), displayMode, conversion, device.biasVoltage());
        store.beginRun(record);

        Vexo_Measurement &run = device.run();
        run.setRunStore(&store);
        // The run's values are those of its codes, looked up as the window
        // does: a table of each quantity's value of every code.
        const int quantities = device.displayQuantities().size();
        std::shared_ptr<Vexo_RunSamples> samples;
        // The view is created at the first block and only lengthened after that. extendTo() takes
        // the new total, not the increase: a block of 32 that begins at sample 32 extends it to
        // 64.
        connect(&run, &Vexo_Measurement::blockTaken, this, [&](qint64 first, qint64 count) {
            if (first == 0)
                samples = std::make_shared<Vexo_RunSamples>(run.captureThread().samples,
                                                            ZR2200Calc::runSamplesConversion(conversion, quantities));
            samples->extendTo(first + count);
        });
        // The spy must exist before start() to catch the signal. wait() counts only signals that
        // arrive after it is called, so the run has to end from the event loop and not within
        // start().
        QSignalSpy finished(&run, &Vexo_Measurement::finished);
        const Vexo_RunParameters parameters = device.runParameters(false, 3);
        // Three seconds at 32 samples a second make 96, the count expected again from the signal,
        // the view, the store and the CSV.
        QCOMPARE(parameters.totalSamples, qint64(96));
        QVERIFY(run.start(parameters));
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.first().at(0).value<Vexo_Measurement::End>(), Vexo_Measurement::End::Completed);
        QCOMPARE(finished.first().at(2).toLongLong(), qint64(96));

        QVERIFY(samples);
        const int n = samples->count();
        QCOMPARE(n, 96);
        const Vexo_Series times = Vexo_Series::runTimes(samples, n);
        QMap<int, Vexo_Series> values;
        values.insert(displayMode, Vexo_Series::runValues(samples, displayMode, n));
        // This refers into the map, so the entry must stay in place while it is used. The export
        // below reads the same entry by the same key.
        const Vexo_Series &shown = values[displayMode];
        QCOMPARE(shown.size(), 96);
        QCOMPARE(times.size(), 96);
        // The first sample is at time 0, so the last of 96 is at 95 / 32 = 2.96875 s and not at 3
        // s.
        QCOMPARE(times.at(95), 95 / 32.0);
        const Vexo_Statistics::Figures figures = Vexo_Statistics::compute(shown, 0, shown.size());
        QVERIFY2(std::abs(figures.mean - mean) < tolerance, qPrintable(QString::number(figures.mean)));
        QVERIFY(figures.peakToPeak > 0.0 && figures.rmsNoise > 0.0 && figures.rmsNoise < figures.peakToPeak);

        // The store holds the run with its codes.
        store.flush();
        QList<Vexo_RunRecord> runs;
        QVERIFY(store.runs(runs));
        QCOMPARE(runs.size(), 1);
        Vexo_RunRecord stored;
        QVector<int> codes;
        QVERIFY(store.load(runs.first().id, stored, codes));
        QCOMPARE(stored.samples, qint64(96));
        QCOMPARE(stored.how, QStringLiteral("completed"));
        QCOMPARE(stored.sensorType, QStringLiteral("CO"));
        {
            QCOMPARE(codes.size(), 96);
            // The stored codes are compared with the raw words still held by the capture, so
            // rounding in a conversion cannot hide a difference.
            for (int i = 0; i < 96; ++i)
                QCOMPARE(codes.at(i), run.captureThread().samples.word(i));
        }

        // The CSV with the settings, its values those computed.
        Vexo_ExportMetadata metadata = Vexo_RunExport::metadata(record, Vexo_RunSetup::registerDigits(device));
        metadata.samplingFrequency = parameters.samplingFrequency;
        Vexo_ExportRun exported;
        exported.metadata = metadata;
        exported.quantity = quantity;
        // The view is given pointers to the two containers, and the export a pointer to the view,
        // so they must all live until writeCsv() returns.
        const Vexo_SeriesView points(&times, &values, displayMode);
        exported.points = &points;
        QString csv;
        QTextStream out(&csv);
        Vexo_Export::writeCsv(out, {exported});
        out.flush();
        const QStringList rows = csv.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(rows.first(), QStringLiteral("time_s,") + column);
        QVERIFY(rows.contains(QStringLiteral("# device: ZR2200")));
        QVERIFY(rows.contains(QStringLiteral("# sensor part number: BGW-C500")));
        QVERIFY(rows.contains(QStringLiteral("# sampling frequency (Hz): 32")));
        QStringList data;
        for (const QString &row : rows) {
            // The header is the first row and setting lines begin with #; what remains are the
            // data rows, one for each sample.
            if (!row.startsWith(QLatin1Char('#')) && row != rows.first())
                data << row;
        }
        QCOMPARE(data.size(), 96);
        for (int i = 0; i < 96; ++i) {
            // QCOMPARE accepts doubles that differ by about one part in 10^12, so the text must
            // carry nearly full precision. The first time, 0, has to read back as exactly 0.
            QCOMPARE(data.at(i).section(QLatin1Char(','), 0, 0).toDouble(), times.at(i));
            QCOMPARE(data.at(i).section(QLatin1Char(','), 1, 1).toDouble(), shown.at(i));
        }
        device.closeDatabase();
    }

    // A device set up without a window says why it cannot be used; one that
    // can follows its fields' rules (LOCK protects 0x10 and 0x11).
    void setUp_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("removeField");
        QTest::addColumn<QString>("reason");
        // An empty field name leaves the database alone, and an empty reason means that set-up
        // must succeed.
        QTest::newRow("shipped database") << "ZR2200" << "" << "";
        QTest::newRow("no database") << "ZR2209" << ""
                                     << QDir::current().absoluteFilePath(QStringLiteral("db_zr2209.sqlite")) + " does not exist";
        QTest::newRow("a field missing")
            << "ZR2202" << "LOCK"
            << "The device database db_zr2202.sqlite cannot be used for the registers: the register field LOCK is missing.";
    }
    void setUp()
    {
        QFETCH(QString, device);
        QFETCH(QString, removeField);
        QFETCH(QString, reason);
        if (!removeField.isEmpty()) {
            // The shipped database without one of the fields the model needs.
            const QString file = QStringLiteral("db_%1.sqlite").arg(device.toLower());
            // An earlier copy has to go first, since copying onto an existing file fails. There
            // may be none, so the result is not checked.
            QFile::remove(file);
            QVERIFY(QFile::copy(QStringLiteral("db_zr2200.sqlite"), file));
            // The copy takes over the permissions of its source; from a read-only file it could
            // not be edited below.
            QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
            {
                // The connection and the query live in this inner block so that both are gone
                // before removeDatabase(), which otherwise warns that the connection is still in
                // use.
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("edit"));
                db.setDatabaseName(file);
                QVERIFY(db.open());
                QSqlQuery query(db);
                QVERIFY(query.prepare(QStringLiteral("DELETE FROM Symbol WHERE Symbol = ?")));
                query.addBindValue(removeField);
                QVERIFY(query.exec());
                // Exactly one deleted row proves that the field was there, so the test cannot pass
                // on an unchanged database.
                QCOMPARE(query.numRowsAffected(), 1);
            }
            QSqlDatabase::removeDatabase(QStringLiteral("edit"));
        }
        Vexo_ZR2200Model model(device);
        QCOMPARE(model.setUp(), reason);
        if (reason.isEmpty()) {
            Vexo_RegisterWidget *lock = model.registerField(QStringLiteral("LOCK"), false);
            QVERIFY(lock);
            // Locked comes first and unlocked second, so the fields must also become writable
            // again.
            for (int locked : {1, 0}) {
                lock->setValue(locked);
                for (EbWord address : {Vexo_ZR2200Model::TiaControl, Vexo_ZR2200Model::ReferenceControl}) {
                    for (const Vexo_RegisterWidget *field : model.registerMap->registerWidgets(address))
                        QCOMPARE(field->isWritable(), locked == 0);
                }
            }
        }
        model.closeDatabase();
    }

    // Nothing of the window came with the core: no main window was made,
    // and the window's library is not in the process.
    void noWindow()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY2(!qobject_cast<QMainWindow *>(widget), qPrintable(widget->objectName()));
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        // Finding the core in the list shows that the mappings were really read, which gives the
        // absence checked next its meaning. The list under /proc exists on Linux only.
        QVERIFY(mapped.contains("libquorlin_core"));
        QVERIFY(!mapped.contains("libquorlin_window"));
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("minimal"));
    }
};

// The included moc output is needed because a class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_MAIN(tst_CoreRun)
#include "tst_corerun.moc"
