#ifndef VEXO_CAPTURETHREAD_H
#define VEXO_CAPTURETHREAD_H

// Background acquisition: reads raw samples from the board in blocks, appends
// them to the run's code buffer and hands them over to the GUI thread through
// two counting semaphores (samples ready, free room). The producer never runs
// more than the free room ahead of the consumer. The buffer holds each
// sample's 16-bit code once, in chunks that never move: appending never
// copies the history, however long the run.
//
// Consumer protocol: set blockSize and blockLimit, start the thread; take a
// block by acquiring readySamples, read it from samples (no lock needed:
// what readySamples counts is in the buffer), then give the room back by
// releasing freeRoom; to stop, set stopRequested
// and wait for the thread (a producer that waits for room sees the request
// at once). A block that comes back short gives the room it did not fill
// back at once, so transient read faults never use the lead up.
//
// Each hand-over is announced by samplesHandedOver(), a signal the consumer
// receives queued in its own thread: it never has to wait on the semaphore.
// While one announcement is on its way no other is sent; the consumer calls
// takeAnnouncement() before it looks at readySamples, so that a hand-over
// after its look is announced again.

#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QVector>
#include <atomic>

#include "measurement/vexo_codebuffer.h"

class Vexo_SampleReader;

class Vexo_CaptureThread : public QThread
{
    Q_OBJECT

public:
    // Acquisition modes.
    enum Mode { CaptureMode = 0, StreamMode = 1, SingleSampleMode = 2 };

    explicit Vexo_CaptureThread(QObject *parent = nullptr);
    ~Vexo_CaptureThread() override;

    // Starts a run. What an earlier run left behind (samples handed over
    // after its consumer had stopped taking them) is dropped first, here in
    // the consumer's thread: the thread's own draining at its start would
    // race the consumer's first acquire. The run's samples go into a new
    // buffer (what still refers to the last run's keeps it). Hides
    // QThread::start; call it through this class.
    void start(QThread::Priority priority = QThread::InheritPriority);

    // Clears the pending announcement (see samplesHandedOver()).
    void takeAnnouncement() { announced = false; }
    // The number of the run started last (counted from 1).
    int runNumber() const { return startedRuns.load(); }

    Vexo_CodeBuffer samples;  // codes of the current run; sample k at index k
    QVector<int> readBuffer;  // room for one block
    QSemaphore readySamples;  // appended and not yet taken
    QSemaphore freeRoom;      // the producer may still read this many
    QMutex readLock;          // held while the board is read (a block, or one sample in single-sample mode)
    QMutex bufferLock;        // held while samples is replaced or appended to
    std::atomic<bool> stopRequested{false};
    int streamTotal = 2048;
    int streamBlock = 2048;
    int blockSize = 128;
    int blockLimit = 1;       // blocks per run, 0 for no limit
    int startDelay = 0;       // ms
    int mode = SingleSampleMode;
    // How long the producer waits for free room before it gives up (ms).
    int freeRoomTimeout = 10000;

    // Samples read from the board in the current (or last) run, counted as
    // they arrive (some may not be handed over yet).
    qint64 samplesRead() const { return readCount.load(); }

    // Holds readLock for a register transfer of the GUI thread during a run.
    // The producer lets such a transfer in before its next sample, however
    // quickly it would otherwise take the lock again.
    class RegisterAccess
    {
    public:
        explicit RegisterAccess(Vexo_CaptureThread &thread) : thread(thread)
        {
            ++thread.registerAccessWaiting;
            thread.readLock.lock();
        }
        ~RegisterAccess()
        {
            thread.readLock.unlock();
            --thread.registerAccessWaiting;
        }
        RegisterAccess(const RegisterAccess &) = delete;
        RegisterAccess &operator=(const RegisterAccess &) = delete;

    private:
        Vexo_CaptureThread &thread;
    };

signals:
    // Samples were handed over (emitted from this thread; connect it queued).
    void samplesHandedOver();
    // The run of that number reads nothing more; the thread ends right
    // after (emitted from this thread, last).
    void readingEnded(int run);

protected:
    void run() override;

private:
    enum RoomWait { Acquired, StopWhileWaiting, TimedOut };
    // Waits up to freeRoomTimeout for room for one block.
    RoomWait waitForRoom(int block);
    // Reads one block into readBuffer; returns the number of samples obtained.
    int readBlock(Vexo_SampleReader &reader);

    std::atomic<qint64> readCount{0};
    // An announcement of a hand-over is on its way to the consumer.
    std::atomic<bool> announced{false};
    std::atomic<int> startedRuns{0};
    qint64 handedOver = 0; // this thread's own count of samples appended
    std::atomic<int> registerAccessWaiting{0};
};

#endif
