#include "measurement/vexo_measurement.h"

#include <QCoreApplication>
#include <QMutexLocker>

#include "base/messagehandler.h"
#include "board/vexo_hardware.h"

Vexo_Measurement::Vexo_Measurement(QObject *parent)
    : QObject(parent)
{
    blockTimer.setSingleShot(true);
    // The block time-out is the run's promise to the board: never early (a
    // coarse timer may fire 5 % before its time).
    blockTimer.setTimerType(Qt::PreciseTimer);
    connect(&blockTimer, &QTimer::timeout, this, &Vexo_Measurement::onBlockTimeout);
    // Both come from the capture thread and are handled here, in the
    // thread this object lives in.
    connect(&thread, &Vexo_CaptureThread::samplesHandedOver, this, &Vexo_Measurement::onHandedOver,
            Qt::QueuedConnection);
    connect(&thread, &Vexo_CaptureThread::readingEnded, this, &Vexo_Measurement::onReadingEnded,
            Qt::QueuedConnection);
}

Vexo_Measurement::~Vexo_Measurement()
{
    // The thread's own destructor stops it and waits; what it announces
    // meanwhile is not handled any more.
    disconnect(&thread, nullptr, this, nullptr);
}

void Vexo_Measurement::setState(State state)
{
    if (state == runState)
        return;
    runState = state;
    emit stateChanged(state);
}

bool Vexo_Measurement::start(const Vexo_RunParameters &parameters, BlockGate blockGate, BeforeEnd whenEnding)
{
    if (runState != State::Idle || thread.isRunning())
        return false;
    run = parameters;
    gate = std::move(blockGate);
    beforeEnd = std::move(whenEnding);
    taken = 0;
    kept = 0;
    gatePassedAt = -1;
    stopWanted = false;
    reason.clear();
    pendingReason.clear();
    pendingEnd = End::Completed;
    clock.start();
    setState(State::Running);
    if (!(run.samplingFrequency > 0.0)) {
        // No board to read from: the run is over before it began.
        runNumber = -1;
        complete(false);
        return true;
    }
    thread.blockSize = run.blockSize;
    thread.blockLimit = run.blockLimit;
    thread.start(run.priority);
    runNumber = thread.runNumber();
    blockTimer.start(run.timeoutMs);
    takeBlocks();
    return true;
}

void Vexo_Measurement::stop()
{
    if (runState != State::Running || stopWanted)
        return;
    stopWanted = true;
    QMetaObject::invokeMethod(
        this,
        [this]() {
            if (stopWanted)
                requestEnd(End::Stopped);
        },
        Qt::QueuedConnection);
}

bool Vexo_Measurement::finishNow(int boundMs)
{
    if (runState == State::Idle)
        return true;
    requestEnd(End::Stopped);
    // The thread stops after the sample it is reading.
    const bool ended = thread.wait(unsigned(qMax(boundMs, 0)));
    if (ended) {
        // What was handed over until the end is taken before the rest is kept.
        thread.takeAnnouncement();
    }
    complete(ended);
    return ended;
}

void Vexo_Measurement::onHandedOver()
{
    thread.takeAnnouncement();
    emit samplesArrived();
    // Taken from the back of the queue: what the work on the last block
    // asked for (a Stop, a repaint) comes first.
    scheduleTake();
}

bool Vexo_Measurement::passGate()
{
    if (!gate || gatePassedAt == taken)
        return true;
    gatePassedAt = taken;
    QString why;
    ++busy;
    const bool passed = gate(taken, why);
    --busy;
    if (passed)
        return true;
    requestEnd(End::Fault, why);
    return false;
}

bool Vexo_Measurement::takeOneBlock()
{
    if (runState != State::Running || busy > 0)
        return false;
    if (stopWanted) {
        requestEnd(End::Stopped);
        return false;
    }
    if (!run.continuous && taken >= run.totalSamples) {
        requestEnd(End::Completed);
        return false;
    }
    // The gate comes before each block: right after the block before it was
    // taken, not when the next one is there.
    if (!passGate())
        return false;
    const int block = run.blockSize;
    if (block <= 0 || !thread.readySamples.tryAcquire(block))
        return false;
    const qint64 first = taken;
    const qint64 count = run.continuous ? block : qMin<qint64>(run.totalSamples - taken, block);
    taken += block;
    keep(first, count);
    logDebug(QStringLiteral("Total Captured %1 samples").arg(taken));
    thread.freeRoom.release(block);
    if (runState != State::Running)
        return true;
    blockTimer.start(run.timeoutMs);
    if (!run.continuous && taken >= run.totalSamples)
        requestEnd(End::Completed);
    else
        passGate();
    return true;
}

void Vexo_Measurement::takeBlocks()
{
    // One block per turn of the event loop: what came in meanwhile (a Stop,
    // a repaint) is handled between two blocks however far the thread is
    // ahead.
    // Inside the work on a block (a box there runs an event loop) nothing
    // else is taken; that work goes on with the next block when it is done.
    if (busy > 0)
        return;
    if (takeOneBlock())
        scheduleTake();
}

void Vexo_Measurement::scheduleTake()
{
    if (runState == State::Running && !takePosted && thread.readySamples.available() >= run.blockSize) {
        takePosted = true;
        QMetaObject::invokeMethod(
            this,
            [this]() {
                takePosted = false;
                takeBlocks();
            },
            Qt::QueuedConnection);
    }
}

void Vexo_Measurement::keep(qint64 first, qint64 count)
{
    if (count <= 0)
        return;
    kept = first + count;
    ++busy;
    emit blockTaken(first, count);
    --busy;
    if (store && store->isRecording()) {
        // The block's words only: what the thread appends meanwhile goes
        // elsewhere in the buffer.
        const Vexo_CodeBuffer &raw = thread.samples;
        const qint64 last = qMin<qint64>(first + count, raw.size());
        if (first >= 0 && last > first) {
            QVector<int> words(int(last - first));
            raw.words(int(first), words.size(), words.data());
            store->appendBlock(first, words.constData(), words.size());
        }
    }
}

void Vexo_Measurement::requestEnd(End how, const QString &why)
{
    if (runState != State::Running)
        return;
    pendingEnd = how;
    pendingReason = why;
    stopWanted = false;
    blockTimer.stop();
    setState(State::Stopping);
    // The thread stops after the sample it is reading; a producer waiting
    // for room sees the request at once.
    thread.stopRequested = true;
    // The run is complete once the thread has said that it reads no more
    // (onReadingEnded), or once finishNow() gave up waiting.
}

void Vexo_Measurement::onBlockTimeout()
{
    if (runState == State::Running)
        requestEnd(End::TimedOut);
}

void Vexo_Measurement::onReadingEnded(int number)
{
    if (number != runNumber || runState == State::Idle)
        return;
    if (busy > 0) {
        // A box inside the work on a block is open: the end waits for it.
        QTimer::singleShot(20, this, [this, number]() { onReadingEnded(number); });
        return;
    }
    // The thread returns right after its last signal.
    thread.wait();
    if (runState == State::Running) {
        // Blocks it handed over before it ended are taken first; a run that
        // still lacks samples then will not get them.
        thread.takeAnnouncement();
        while (takeOneBlock()) {
        }
        requestEnd(End::TimedOut);
    }
    complete(true);
}

void Vexo_Measurement::complete(bool threadEnded)
{
    if (runState == State::Idle)
        return;
    blockTimer.stop();
    end = pendingEnd;
    reason = pendingReason;
    if (threadEnded) {
        qint64 available = thread.samples.size();
        if (!run.continuous)
            available = qMin(available, run.totalSamples);
        keep(taken, available - taken);
    }
    if (end == End::TimedOut && reason.isEmpty())
        reason = missingBlockReason();
    // The same run is not completed twice, whatever beforeEnd does.
    runNumber = -1;
    if (beforeEnd)
        beforeEnd(end);
    if (store)
        store->endRecording(end);
    gate = {};
    beforeEnd = {};
    setState(State::Idle);
    emit finished(end, reason, kept);
}

QString Vexo_Measurement::missingBlockReason() const
{
    if (boardAvailable && !thread.isRunning()) {
        const QString error = ReadLastError().trimmed();
        if (!error.isEmpty() && error.compare(QLatin1String("No error"), Qt::CaseInsensitive) != 0)
            return error;
    }
    const qint64 received = thread.samplesRead() - taken;
    return tr("The board sent only %1 of the %2 samples of a block within %3 s")
        .arg(qMax<qint64>(received, 0))
        .arg(run.blockSize)
        .arg(run.timeoutMs / 1000.0);
}

QString Vexo_Measurement::endText(End how, const QString &why, qint64 samples)
{
    QString text;
    switch (how) {
    case End::Completed:
        text = tr("Run completed");
        break;
    case End::Stopped:
        text = tr("Run stopped");
        break;
    case End::TimedOut:
        text = tr("Run ended: time-out");
        break;
    case End::Fault:
        text = tr("Run ended: fault");
        break;
    }
    if (!why.isEmpty())
        text = tr("%1 (%2)").arg(text, QString(why).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    return tr("%1, samples kept: %2").arg(text).arg(samples);
}
