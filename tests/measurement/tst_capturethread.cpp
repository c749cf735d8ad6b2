// The capture thread on the simulated board: hand-over through the two
// semaphores, the block limit, short and empty blocks, repeated runs and the
// three acquisition modes.
#include <QtTest>

#include <QMutex>
#include <memory>

#include "logcapture.h"
#include "measurement/vexo_capturethread.h"
#include "simboard.h"
#include "testsupport.h"

namespace {

// Runs the thread in capture mode for two blocks of 16 samples; true when it
// ended in time.
bool captureTwoBlocks(Vexo_CaptureThread &thread)
{
    thread.mode = Vexo_CaptureThread::CaptureMode;
    thread.blockSize = 16;
    thread.blockLimit = 2;
    thread.start();
    return thread.wait(10000);
}

} // namespace

class TestCaptureThread : public QObject
{
    Q_OBJECT

    Vexo_Test::SimBoard sim;
    std::unique_ptr<Vexo_Test::LogCapture> log;

private slots:
    void initTestCase()
    {
        QVERIFY2(sim.load(), qPrintable(sim.library.errorString()));
        log = std::make_unique<Vexo_Test::LogCapture>(Vexo_Test::LogCapture::Forwarding::On);
    }

    void init()
    {
        sim.setOption("SAMPLE_RATE", "0"); // as fast as the simulator answers
        sim.setOption("FAIL_SAMPLE_FROM", "");
        sim.setOption("FAIL_SAMPLE_COUNT", "");
        sim.setOption("FAIL_SAMPLE_EVERY", "");
        sim.setOption("RAW_SAMPLE", "");
        sim.setOption("CAPTURE_EMPTY", "");
        sim.reset();
        log->clear();
    }

    void cleanupTestCase()
    {
        log.reset();
        sim.setOption("SAMPLE_RATE", "");
    }

    // A consumer that takes nothing: the producer reads sixteen blocks
    // ahead, then gives up after its 10 s wait for room.
    void unlimitedRunStopsAfterSixteenBlocksAndTheTimeOut()
    {
        Vexo_CaptureThread thread;
        QCOMPARE(thread.freeRoomTimeout, 10000);
        thread.blockSize = 32;
        thread.blockLimit = 0;
        thread.start();
        QVERIFY(thread.wait(40000));
        QCOMPARE(thread.samples.size(), 16 * 32);
        QCOMPARE(thread.readySamples.available(), 16 * 32);
        QCOMPARE(thread.freeRoom.available(), 0);
        QCOMPARE(sim.sampleCount(), 16 * 32);
        QCOMPARE(log->lines().filter(QStringLiteral("semaphore")),
                 QStringList({"Empty Count semaphore time out of 10000ms"}));
    }

    // A stop asked for before the thread got to run (here: during its start
    // delay) ends the run at once instead of being forgotten.
    void stopRightAfterStartIsKept()
    {
        Vexo_CaptureThread thread;
        thread.blockSize = 32;
        thread.blockLimit = 0;
        thread.startDelay = 300;
        thread.start();
        thread.stopRequested = true;
        QElapsedTimer timer;
        timer.start();
        QVERIFY(thread.wait(40000));
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(thread.samples.isEmpty());
        QVERIFY(log->lines().filter(QStringLiteral("semaphore")).isEmpty());
    }

    void blockLimitOneReadsOneBlock()
    {
        sim.setOption("RAW_SAMPLE", "0xFF,0xFF,0xC0");
        Vexo_CaptureThread thread;
        thread.blockSize = 32;
        thread.blockLimit = 1;
        thread.start();
        QVERIFY(thread.wait(10000));
        QCOMPARE(thread.samples, QVector<int>(32, 0xFFFF));
        QCOMPARE(thread.readySamples.available(), 32);
        QCOMPARE(thread.freeRoom.available(), 0);
        QCOMPARE(sim.sampleCount(), 32);
        QVERIFY(log->lines().filter(QStringLiteral("semaphore")).isEmpty());
    }

    void failedSampleReads_data()
    {
        QTest::addColumn<QString>("failFrom");   // conversion (from 1) that fails first
        QTest::addColumn<int>("expectedSamples");
        QTest::addColumn<bool>("timedOut");
        // Sample 5 of the first block fails: 5 samples handed over and the
        // 27 places of room they did not fill given back, then fifteen more
        // full blocks until less than a block of room is left.
        QTest::newRow("at sample 5") << "6" << 5 + 15 * 32 << true;
        // Sample 0 fails: the block delivers nothing and the run ends.
        QTest::newRow("at sample 0") << "1" << 0 << false;
        // The first sample of the second block fails: that block delivers
        // nothing, the run ends with the first block.
        QTest::newRow("at sample 32") << "33" << 32 << false;
    }

    // Nothing takes the samples here, so the room the producer may still
    // fill and the samples it handed over make up its whole lead at the
    // end: a short block keeps no room for itself.
    void failedSampleReads()
    {
        QFETCH(QString, failFrom);
        QFETCH(int, expectedSamples);
        QFETCH(bool, timedOut);
        sim.setOption("FAIL_SAMPLE_FROM", failFrom.toLatin1().constData());
        sim.setOption("FAIL_SAMPLE_COUNT", "1");
        Vexo_CaptureThread thread;
        thread.freeRoomTimeout = 300; // the time-out itself is tested above
        thread.blockSize = 32;
        thread.blockLimit = 0;
        thread.start();
        QVERIFY(thread.wait(20000));
        QCOMPARE(thread.samples.size(), expectedSamples);
        QCOMPARE(thread.samplesRead(), qint64(expectedSamples));
        QCOMPARE(thread.readySamples.available(), expectedSamples);
        QCOMPARE(thread.freeRoom.available() + thread.readySamples.available(), 16 * 32);
        QCOMPARE(thread.stopRequested.load(), !timedOut);
        QCOMPARE(log->lines().filter(QStringLiteral("semaphore")).size(), timedOut ? 1 : 0);
    }

    // A consumer that takes whole blocks and gives back what it takes, and
    // a sample read that fails every 48 reads (every 1.5 s at 32 samples per
    // second): the room never runs out, whatever the number of short blocks.
    void shortBlocksNeverUseTheRoomUp()
    {
        sim.setOption("FAIL_SAMPLE_FROM", "48");
        sim.setOption("FAIL_SAMPLE_COUNT", "1");
        sim.setOption("FAIL_SAMPLE_EVERY", "48");
        Vexo_CaptureThread thread;
        thread.freeRoomTimeout = 2000;
        thread.blockSize = 32;
        thread.blockLimit = 0;
        thread.start();
        // Ten minutes of samples at 32 per second.
        for (int taken = 0; taken < 600 * 32; taken += 32) {
            QVERIFY2(thread.readySamples.tryAcquire(32, 5000), qPrintable(QString::number(taken)));
            thread.freeRoom.release(32);
        }
        thread.stopRequested = true;
        QVERIFY(thread.wait(15000));
        QVERIFY(log->lines().filter(QStringLiteral("semaphore")).isEmpty());
        // Every sample the board gave is in the buffer.
        QCOMPARE(qint64(thread.samples.size()), qint64(sim.sampleCount()));
        sim.setOption("FAIL_SAMPLE_EVERY", "");
    }

    void secondRunStartsAfresh()
    {
        Vexo_CaptureThread thread;
        thread.blockSize = 32;
        thread.blockLimit = 1;
        thread.start();
        QVERIFY(thread.wait(10000));
        QCOMPARE(thread.samples.size(), 32);
        // A late consumer gives room back after the run had ended.
        thread.freeRoom.release(100);

        thread.blockSize = 16;
        thread.start();
        QVERIFY(thread.wait(10000));
        QCOMPARE(thread.samples.size(), 16);
        QCOMPARE(thread.readySamples.available(), 16);
        QCOMPARE(thread.freeRoom.available(), 0);
        QCOMPARE(thread.blockLimit, 1); // parameters keep their values
        QCOMPARE(sim.sampleCount(), 48);
    }

    void consumerProtocol()
    {
        // The consumer takes each block and gives the room back; the
        // producer reads as long as it is let.
        Vexo_CaptureThread thread;
        thread.blockSize = 8;
        thread.blockLimit = 0;
        thread.start();
        int taken = 0;
        for (int block = 0; block < 40; ++block) {
            QVERIFY(thread.readySamples.tryAcquire(8, 5000));
            {
                QMutexLocker locker(&thread.bufferLock);
                QVERIFY(thread.samples.size() >= taken + 8);
            }
            taken += 8;
            thread.freeRoom.release(8);
        }
        thread.stopRequested = true;
        QVERIFY(thread.wait(15000));
        QVERIFY(thread.samples.size() >= 40 * 8);
        QVERIFY(thread.samples.size() <= 40 * 8 + 16 * 8);
        QVERIFY(log->lines().filter(QStringLiteral("semaphore")).isEmpty());
    }

    // In single-sample mode a register transfer of the GUI thread gets the
    // read lock between two samples, not only after the whole block.
    void registerAccessComesInBetweenSamples()
    {
        sim.setOption("SAMPLE_RATE", "32"); // the block of 32 takes about a second
        sim.reset();
        Vexo_CaptureThread thread;
        thread.blockSize = 32;
        thread.blockLimit = 1;
        thread.start();
        QTRY_VERIFY_WITH_TIMEOUT(sim.sampleCount() >= 2, 5000);
        {
            Vexo_CaptureThread::RegisterAccess access(thread);
            const int held = sim.sampleCount();
            QVERIFY2(held < 32, qPrintable(QString::number(held)));
            QThread::msleep(200);
            QCOMPARE(sim.sampleCount(), held); // no sample is read while it is held
        }
        QVERIFY(thread.wait(10000));
        QCOMPARE(thread.samples.size(), 32);
    }

    void captureMode()
    {
        sim.setOption("RAW_SAMPLE", "0x01,0x00,0x40");
        sim.clearRecord();
        Vexo_CaptureThread thread;
        QVERIFY(captureTwoBlocks(thread));
        QCOMPARE(thread.samples, QVector<int>(32, 5)); // (1 & 0x3FFF) * 4 + 1
        QCOMPARE(sim.record().filter(QStringLiteral("EbBoardWriteCaptureStart")),
                 QStringList({"EbBoardWriteCaptureStart 0 0 16", "EbBoardWriteCaptureStart 0 0 16"}));
    }

    // The board says the capture succeeded but its out word is 0: nothing
    // was captured, so no block is handed over and the run ends.
    void captureThatDeliversNothing()
    {
        sim.setOption("CAPTURE_EMPTY", "1");
        sim.clearRecord();
        Vexo_CaptureThread thread;
        thread.freeRoomTimeout = 300;
        QVERIFY(captureTwoBlocks(thread));
        QVERIFY(thread.samples.isEmpty());
        QCOMPARE(thread.samplesRead(), qint64(0));
        QCOMPARE(thread.readySamples.available(), 0);
        QVERIFY(thread.stopRequested.load());
        QCOMPARE(sim.record().filter(QStringLiteral("EbBoardReadCaptureData")), QStringList({"EbBoardReadCaptureData 0 0 16"}));
    }

    void streamMode()
    {
        sim.clearRecord();
        Vexo_CaptureThread thread;
        thread.mode = Vexo_CaptureThread::StreamMode;
        thread.streamTotal = 40;
        thread.streamBlock = 16;
        thread.blockSize = 16;
        thread.blockLimit = 0;
        thread.freeRoomTimeout = 2000;
        thread.start();
        QVERIFY(thread.wait(10000));
        // The stream holds ceil(40 / 16) * 16 = 48 samples; the read after
        // the last one delivers nothing and ends the run.
        QCOMPARE(thread.samples.size(), 48);
        const QStringList lines = sim.record();
        QCOMPARE(lines.first(), QStringLiteral("EbStartStreamRead 0 0 48 16 16"));
        QCOMPARE(lines.filter(QStringLiteral("EbGetStreamData 0 0 64")).size(), 4);
        QCOMPARE(lines.last(), QStringLiteral("EbStopStreamRead 0 0"));
    }
};

QTEST_MAIN(TestCaptureThread)
#include "tst_capturethread.moc"
