#include "measurement/vexo_capturethread.h"

#include <QElapsedTimer>
#include <QMutexLocker>
#include <QtDebug>
#include <limits>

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
    if (startDelay > 0)
        msleep(static_cast<unsigned long>(startDelay));

    readySamples.tryAcquire(readySamples.available());
    freeRoom.tryAcquire(freeRoom.available());
    const int block = qMax(blockSize, 0);
    const qint64 lead = blockLimit > 0 ? qint64(blockLimit) * block : qint64(16) * block;
    freeRoom.release(int(qMin<qint64>(lead, std::numeric_limits<int>::max())));

    {
        QMutexLocker locker(&bufferLock);
        samples.clear();
    }
    readBuffer.fill(0, block);
    readCount = 0;

    if (mode == StreamMode)
        StartStreamRead(EbWord(streamTotal), EbWord(streamBlock));

    while (!stopRequested) {
        if (blockLimit > 0 && readCount >= qint64(blockLimit) * block)
            break;
        const RoomWait wait = waitForRoom(block);
        if (wait == StopWhileWaiting)
            break;
        if (wait == TimedOut) {
            qDebug("%s", qUtf8Printable(QStringLiteral("Empty Count semaphore time out of %1ms").arg(freeRoomTimeout)));
            break;
        }
        // readBlock() takes readLock itself (around each sample in
        // single-sample mode), so the sensor check's register write comes in
        // between two samples instead of waiting for a whole block.
        const int n = readBlock();
        if (n == 0)
            stopRequested = true;
        {
            QMutexLocker locker(&bufferLock);
            for (int i = 0; i < n; ++i)
                samples.append(readBuffer.at(i));
        }
        readCount += n;
        readySamples.release(n);
    }

    if (mode == StreamMode)
        StopStreamRead();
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

int Vexo_CaptureThread::readBlock()
{
    const int block = readBuffer.size();
    switch (mode) {
    case CaptureMode: {
        QMutexLocker locker(&readLock);
        EbWord word = 0;
        const bool ok = CaptureData(EbWord(block), readBuffer.data(), word);
        return ok && word != 0 ? block : 0;
    }
    case StreamMode: {
        QMutexLocker locker(&readLock);
        EbWord delivered = 0;
        if (!GetStreamData(readBuffer.data(), EbWord(4 * block), delivered))
            return 0;
        // Never more than the buffer holds, whatever the library claims.
        return int(qMin<EbWord>(delivered / 4, EbWord(block)));
    }
    case SingleSampleMode: {
        int n = 0;
        while (n < block) {
            // A register transfer that waits for the lock goes first.
            while (registerAccessWaiting.load() > 0)
                QThread::usleep(50);
            int sample = 0;
            QMutexLocker locker(&readLock);
            if (!ReadSample(sample))
                break;
            readBuffer[n++] = sample;
        }
        return n;
    }
    default:
        return 0;
    }
}
