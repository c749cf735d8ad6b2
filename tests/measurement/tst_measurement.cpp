// The measurement run without any window: only the register map built from
// the shipped device database and the simulated board. A whole run with its
// blocks, its end and its store record; the block gate and the clean-up at
// the end; a stop; a board that stops answering; a run that cannot start.
#include <QtTest>

#include <QApplication>
#include <QMainWindow>
#include <QSignalSpy>
#include <memory>

#include "logcapture.h"
#include "measurement/vexo_measurement.h"
#include "persistence/vexo_runstore.h"
#include "registers/vexo_registermap.h"
#include "registers/vexo_registerwidget.h"
#include "simboard.h"
#include "testsupport.h"

Q_DECLARE_METATYPE(Vexo_Measurement::End)
Q_DECLARE_METATYPE(Vexo_Measurement::State)

namespace {

struct Block {
    qint64 first;
    qint64 count;
};

// What a run reported: its blocks, the codes in them (as an observer reads
// them from the thread's buffer), its states and its end.
struct Observer {
    QList<Block> blocks;
    QVector<int> codes;
    QList<Vexo_Measurement::State> states;
    bool ended = false;
    Vexo_Measurement::End how = Vexo_Measurement::End::Completed;
    QString reason;
    qint64 kept = -1;

    explicit Observer(Vexo_Measurement &run)
    {
        QObject::connect(&run, &Vexo_Measurement::blockTaken, [this, &run](qint64 first, qint64 count) {
            blocks.append({first, count});
            Vexo_CaptureThread &thread = run.captureThread();
            QMutexLocker locker(&thread.bufferLock);
            for (qint64 i = first; i < first + count; ++i)
                codes.append(thread.samples.at(int(i)));
        });
        QObject::connect(&run, &Vexo_Measurement::stateChanged,
                         [this](Vexo_Measurement::State state) { states.append(state); });
        QObject::connect(&run, &Vexo_Measurement::finished,
                         [this](Vexo_Measurement::End end, const QString &why, qint64 samples) {
                             ended = true;
                             how = end;
                             reason = why;
                             kept = samples;
                         });
    }
    bool waitForEnd(int ms = 30000) { return QTest::qWaitFor([this]() { return ended; }, ms); }
};

} // namespace

class TestMeasurement : public QObject
{
    Q_OBJECT

    Vexo_Test::SimBoard sim;
    std::unique_ptr<Vexo_Test::LogCapture> log;
    std::unique_ptr<Vexo_Test::ScriptedUi> user;
    std::unique_ptr<Vexo_RegisterMap> map;

private slots:
    void initTestCase()
    {
        QVERIFY(Vexo_Test::useShippedData());
        QVERIFY2(sim.load(), qPrintable(sim.library.errorString()));
        QCOMPARE(Vexo_Test::openDefaultDatabase(QStringLiteral("db_zr2200.sqlite")), QString());
        log = std::make_unique<Vexo_Test::LogCapture>(Vexo_Test::LogCapture::Forwarding::On);
    }

    void init()
    {
        for (const char *knob : {"FAIL_SAMPLE_FROM", "FAIL_SAMPLE_COUNT", "FAIL_SAMPLE_EVERY", "FAULT_FUNCTION"})
            sim.setOption(knob, QString());
        sim.setOption("SAMPLE_RATE", "0");
        sim.reset();
        log->clear();
        user = std::make_unique<Vexo_Test::ScriptedUi>();
        map = std::make_unique<Vexo_RegisterMap>(Vexo_RegisterMap::I2C);
        QVERIFY(map->problems().isEmpty());
    }

    void cleanup()
    {
        map.reset();
        user.reset();
    }

    void cleanupTestCase()
    {
        log.reset();
        sim.setOption("SAMPLE_RATE", QString());
    }

    // The chip configured through the register map, then a limited run of
    // three seconds: three blocks of a second, the run's end with every
    // sample, and its record in the run store, with no window at all.
    void wholeRunWithoutAWindow()
    {
        Vexo_RegisterWidget *mode = map->registerWidget(QStringLiteral("OP_MODE"), 0, false);
        QVERIFY(mode);
        mode->setValue(3);
        QVERIFY(map->writeAll(true));
        QCOMPARE(sim.chipRegister(0x12) & 0x7, 3);

        Vexo_RunStore store(QDir::current().absoluteFilePath(QStringLiteral("runs.sqlite")));
        Vexo_RunRecord record;
        record.started = QDateTime::currentDateTimeUtc();
        record.device = QStringLiteral("ZR2200");
        store.beginRun(record);
        Vexo_Measurement run;
        run.setRunStore(&store);
        Observer seen(run);
        QVERIFY(run.start(Vexo_RunParameters::secondBlocks(32.0, false, 3.0)));
        QCOMPARE(run.state(), Vexo_Measurement::State::Running);
        QVERIFY(seen.waitForEnd());

        QCOMPARE(seen.how, Vexo_Measurement::End::Completed);
        QCOMPARE(seen.reason, QString());
        QCOMPARE(seen.kept, qint64(96));
        QCOMPARE(seen.blocks.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(seen.blocks.at(i).first, qint64(32 * i));
            QCOMPARE(seen.blocks.at(i).count, qint64(32));
        }
        QCOMPARE(seen.codes.size(), 96);
        QCOMPARE(seen.states, (QList<Vexo_Measurement::State>{Vexo_Measurement::State::Running,
                                                               Vexo_Measurement::State::Stopping,
                                                               Vexo_Measurement::State::Idle}));
        QCOMPARE(run.state(), Vexo_Measurement::State::Idle);
        QVERIFY(!run.captureThread().isRunning());
        QCOMPARE(log->linesContaining(QStringLiteral("Total Captured")),
                 (QStringList{"Total Captured 32 samples", "Total Captured 64 samples", "Total Captured 96 samples"}));
        QVERIFY(!store.isRecording());
        store.flush();
        QList<Vexo_RunRecord> runs;
        QVERIFY(store.runs(runs));
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs.first().samples, qint64(96));
        QCOMPARE(runs.first().how, Vexo_RunStore::endText(Vexo_RunStore::End::Completed));
        QVector<int> stored;
        Vexo_RunRecord loaded;
        QVERIFY(store.load(runs.first().id, loaded, stored));
        QCOMPARE(stored, seen.codes);
        QCOMPARE(Vexo_Measurement::endText(seen.how, seen.reason, seen.kept),
                 QStringLiteral("Run completed, samples kept: 96"));

        // Nothing of it needed a window.
        for (QWidget *top : QApplication::topLevelWidgets())
            QVERIFY2(!qobject_cast<QMainWindow *>(top), qPrintable(top->objectName()));
    }

    // The gate comes before each block with the samples taken so far, the
    // clean-up once the thread has ended; a gate that says no ends the run
    // as a fault with its reason, keeping what was read.
    void gateAndCleanUp()
    {
        Vexo_Measurement run;
        Observer seen(run);
        QList<qint64> gated;
        QList<bool> threadRanAtCleanUp;
        bool cleanedUp = false;
        run.start(
            Vexo_RunParameters::secondBlocks(32.0, true, 0.0),
            [&gated](qint64 taken, QString &reason) {
                gated.append(taken);
                if (taken < 64)
                    return true;
                reason = QStringLiteral("Write to register 0x11 failed");
                return false;
            },
            [&](Vexo_Measurement::End how) {
                cleanedUp = how == Vexo_Measurement::End::Fault && !seen.ended;
                threadRanAtCleanUp.append(run.captureThread().isRunning());
            });
        QVERIFY(seen.waitForEnd());
        QCOMPARE(gated, (QList<qint64>{0, 32, 64}));
        QVERIFY(cleanedUp);
        QCOMPARE(threadRanAtCleanUp, QList<bool>{false});
        QCOMPARE(seen.how, Vexo_Measurement::End::Fault);
        QCOMPARE(seen.reason, QStringLiteral("Write to register 0x11 failed"));
        QCOMPARE(seen.blocks.at(0).count, qint64(32));
        QCOMPARE(seen.blocks.at(1).first, qint64(32));
        // What the thread read beyond the two blocks is kept as well.
        QCOMPARE(seen.kept, qint64(run.captureThread().samples.size()));
        QVERIFY(seen.kept >= 64);
    }

    // A stop takes effect before the next block; a stop taken back at once
    // (a Stop and a Run clicked together) does not end the run.
    void stopAndResume()
    {
        sim.setOption("SAMPLE_RATE", "320");
        Vexo_Measurement run;
        Observer seen(run);
        bool resumed = false;
        QObject::connect(&run, &Vexo_Measurement::blockTaken, [&](qint64 first, qint64) {
            if (first == 0) {
                run.stop();
                QVERIFY(run.isStopWanted());
                run.resume();
                resumed = true;
            } else if (first == 64) {
                run.stop();
            }
        });
        run.start(Vexo_RunParameters::secondBlocks(32.0, true, 0.0));
        QVERIFY(seen.waitForEnd());
        QVERIFY(resumed);
        QCOMPARE(seen.how, Vexo_Measurement::End::Stopped);
        QCOMPARE(seen.blocks.at(1).first, qint64(32));
        QCOMPARE(seen.blocks.at(2).first, qint64(64));
        QCOMPARE(seen.kept, qint64(run.captureThread().samples.size()));
        QVERIFY(seen.reason.isEmpty());
    }

    // The board stops answering in the middle of the second block: the run
    // ends as a time-out as soon as the thread has ended, with the board's
    // reason and the samples it did read.
    void boardStopsAnswering()
    {
        sim.setOption("FAIL_SAMPLE_FROM", "45");
        Vexo_Measurement run;
        Observer seen(run);
        QElapsedTimer clock;
        clock.start();
        run.start(Vexo_RunParameters::secondBlocks(32.0, true, 0.0));
        QVERIFY(seen.waitForEnd());
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(seen.how, Vexo_Measurement::End::TimedOut);
        QCOMPARE(seen.reason, QStringLiteral("Converter did not answer (simulated fault)"));
        QCOMPARE(seen.kept, qint64(44));
        QCOMPARE(seen.codes.size(), 44);
    }

    // A transient read fault every 1.5 s for ten minutes of samples: the
    // run never runs out of room, ends only when it is stopped, and keeps
    // every sample the board gave.
    void transientFaultsForTenMinutes()
    {
        sim.setOption("FAIL_SAMPLE_FROM", "48");
        sim.setOption("FAIL_SAMPLE_COUNT", "1");
        sim.setOption("FAIL_SAMPLE_EVERY", "48");
        Vexo_Measurement run;
        Observer seen(run);
        QObject::connect(&run, &Vexo_Measurement::blockTaken, [&run](qint64 first, qint64 count) {
            if (first + count >= 600 * 32)
                run.stop();
        });
        run.start(Vexo_RunParameters::secondBlocks(32.0, true, 0.0));
        QVERIFY(seen.waitForEnd(120000));
        QCOMPARE(seen.how, Vexo_Measurement::End::Stopped);
        QVERIFY(seen.kept >= 600 * 32);
        QCOMPARE(seen.kept, qint64(sim.sampleCount()));
        QCOMPARE(seen.codes.size(), int(seen.kept));
        QVERIFY(log->linesContaining(QStringLiteral("semaphore")).isEmpty());
    }

    // Without samples per second there is no board to read from: the run
    // ends at once, completed, with nothing read.
    void nothingToMeasure()
    {
        Vexo_Measurement run;
        Observer seen(run);
        QVERIFY(run.start(Vexo_RunParameters::secondBlocks(0.0, true, 0.0)));
        QVERIFY(seen.ended);
        QCOMPARE(seen.how, Vexo_Measurement::End::Completed);
        QCOMPARE(seen.kept, qint64(0));
        QVERIFY(!run.captureThread().isRunning());
        QCOMPARE(sim.sampleCount(), 0);
        // A run in progress is not started again.
        QVERIFY(run.start(Vexo_RunParameters::secondBlocks(32.0, true, 0.0)));
        QVERIFY(!run.start(Vexo_RunParameters::secondBlocks(32.0, true, 0.0)));
        QVERIFY(run.finishNow(5000));
        QCOMPARE(run.state(), Vexo_Measurement::State::Idle);
    }
};

QTEST_MAIN(TestMeasurement)
#include "tst_measurement.moc"
