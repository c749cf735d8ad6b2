#include "measurement/vexo_capturethread.h"

#include <QElapsedTimer>
#include <QMutexLocker>
#include <QtDebug>
#include <algorithm>
#include <limits>

#include "base/messagehandler.h"
#include "board/vexo_hardware.h"

Vexo_CaptureThread::Vexo_CaptureThread(QObject *parent)
    : QThread(parent)
{
}

Vexo_CaptureThread::~Vexo_CaptureThread()
{
    if (isRunning()) {
        stopRequested = true;
        wait();
    }
}

void Vexo_CaptureThread::start(QThread::Priority priority)
{
    if (!isRunning()) {
        ++startedRuns;
        announced = false;
        // Cleared here rather than in run(): a stop asked for right after
        // start() (before the thread is scheduled) must not be lost.
        stopRequested = false;
        readySamples.tryAcquire(readySamples.available());
        QMutexLocker locker(&bufferLock);
        samples.clear();
    }
    QThread::start(priority);
}

void Vexo_CaptureThread::run()
{
    const int number = startedRuns.load();
    if (startDelay > 0)
        msleep(static_cast<unsigned long>(startDelay));

    readySamples.tryAcquire(readySamples.available());
    freeRoom.tryAcquire(freeRoom.available());
    const int block = qMax(blockSize, 0);
    const qint64 lead = blockLimit > 0 ? qint64(blockLimit) * block : qint64(16) * block;
    freeRoom.release(int(qMin<qint64>(lead, std::numeric_limits<int>::max())));

    // The buffer was made empty by start(), before the consumer looks at it.
    readBuffer.fill(0, block);
    readCount = 0;
    handedOver = 0;

    if (mode == StreamMode)
        StartStreamRead(EbWord(streamTotal), EbWord(streamBlock));
    // The board library's functions are looked up once for the run.
    Vexo_SampleReader reader;

    while (!stopRequested) {
        if (blockLimit > 0 && handedOver >= qint64(blockLimit) * block)
            break;
        const RoomWait wait = waitForRoom(block);
        if (wait == StopWhileWaiting)
            break;
        if (wait == TimedOut) {
            logDebug(QStringLiteral("Empty Count semaphore time out of %1ms").arg(freeRoomTimeout));
            break;
        }
        // readBlock() takes readLock itself (around each sample in
        // single-sample mode), so the sensor check's register write comes in
        // between two samples instead of waiting for a whole block.
        const int read = readBlock(reader);
        int n = 0;
        {
            QMutexLocker locker(&bufferLock);
            n = samples.append(readBuffer.constData(), read);
        }
        if (n < read)
            logDebug(QStringLiteral("The run's buffer is full at %1 samples").arg(samples.size()));
        if (n == 0 || n < read)
            stopRequested = true;
        // The room a short block did not fill is not the consumer's to give
        // back (it gives back what it takes): it goes back now.
        if (n < block)
            freeRoom.release(block - n);
        handedOver += n;
        if (n > 0) {
            readySamples.release(n);
            if (!announced.exchange(true))
                emit samplesHandedOver();
        }
    }

    if (mode == StreamMode)
        StopStreamRead();
    emit readingEnded(number);
}

Vexo_CaptureThread::RoomWait Vexo_CaptureThread::waitForRoom(int block)
{
    // Waits in short slices so that a stop request ends the wait at once
    // instead of keeping the consumer waiting for the whole time-out.
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        const qint64 left = qint64(freeRoomTimeout) - timer.elapsed();
        if (freeRoom.tryAcquire(block, int(qBound<qint64>(0, left, 20))))
            return Acquired;
        if (stopRequested)
            return StopWhileWaiting;
        if (timer.elapsed() >= freeRoomTimeout)
            return TimedOut;
    }
}

int Vexo_CaptureThread::readBlock(Vexo_SampleReader &reader)
{
    const int block = readBuffer.size();
    switch (mode) {
    case CaptureMode: {
        QMutexLocker locker(&readLock);
        EbWord word = 0;
        const bool ok = CaptureData(EbWord(block), readBuffer.data(), word);
        const int n = ok && word != 0 ? block : 0;
        readCount += n;
        return n;
    }
    case StreamMode: {
        QMutexLocker locker(&readLock);
        EbWord delivered = 0;
        if (!GetStreamData(readBuffer.data(), EbWord(4 * block), delivered))
            return 0;
        // Never more than the buffer holds, whatever the library claims.
        const int n = int(qMin<EbWord>(delivered / 4, EbWord(block)));
        readCount += n;
        return n;
    }
    case SingleSampleMode: {
        // A stop ends the block after the sample being read: what was read
        // so far is handed over, so a Stop never waits for a whole block.
        int n = 0;
        while (n < block && !stopRequested) {
            // A register transfer that waits for the lock goes first.
            while (registerAccessWaiting.load() > 0)
                QThread::usleep(50);
            int sample = 0;
            QMutexLocker locker(&readLock);
            if (!reader.read(sample))
                break;
            readBuffer[n++] = sample;
            ++readCount;
        }
        return n;
    }
    default:
        return 0;
    }
}
