#ifndef VEXO_MEASUREMENT_H
#define VEXO_MEASUREMENT_H

// One measurement run, with or without a window: the capture thread, the
// run's state (idle, running, stopping) with its one setter, the run's
// parameters, the block accounting, the hand-over to the run store and the
// end of the run.
//
// The run is driven by events only. The capture thread announces every
// hand-over by a queued signal; the run takes each whole block of the
// run's block size as it is there and reports it by blockTaken(), which its
// observers (the window converts and draws) handle at once. Nothing here
// waits for the board or runs an event loop of its own, so a dialog's own
// event loop keeps the run going. A block that does not come within the
// run's block time-out, or a capture thread that ends before the run has
// its samples, ends the run as a time-out.
//
// A run ends completed (a limited run has its samples), stopped (stop()),
// by a time-out, or by a fault (the block gate said so). Whatever the
// thread read after the last whole block is kept (reported by a last
// blockTaken()). finished() says how the run ended, why, and how many
// samples it kept, once the capture thread has ended.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

#include "measurement/vexo_capturethread.h"
#include "measurement/vexo_runparameters.h"

class Vexo_RunRecorder;

class Vexo_Measurement : public QObject
{
    Q_OBJECT

public:
    enum class State { Idle, Running, Stopping };
    Q_ENUM(State)
    // How a run ended: it had all its samples, it was stopped, a block did
    // not come (in time, or at all from a thread that ended), or the block
    // gate ended it (a transfer of the run itself failed).
    enum class End { Completed, Stopped, TimedOut, Fault };
    Q_ENUM(End)

    // Called before each block is taken with the number of samples taken so
    // far (0 before the first): false ends the run as a fault, reason says
    // why (it may stay empty when the user has been told already).
    using BlockGate = std::function<bool(qint64 taken, QString &reason)>;
    // Called once the capture thread has ended and the last samples are
    // kept, before the end is reported: the run's own clean-up that needs
    // the board (the thread no longer reads).
    using BeforeEnd = std::function<void(End how)>;

    explicit Vexo_Measurement(QObject *parent = nullptr);
    ~Vexo_Measurement() override;

    Vexo_CaptureThread &captureThread() { return thread; }
    const Vexo_CaptureThread &captureThread() const { return thread; }

    State state() const { return runState; }
    bool isIdle() const { return runState == State::Idle; }
    // The parameters of the current (or last) run.
    const Vexo_RunParameters &parameters() const { return run; }
    // Samples taken in whole blocks in the current (or last) run.
    qint64 samplesTaken() const { return taken; }
    // Samples reported by blockTaken() in the current (or last) run.
    qint64 samplesKept() const { return kept; }
    // Samples the capture thread has read in the current (or last) run.
    qint64 samplesRead() const { return thread.samplesRead(); }
    // Milliseconds since the current (or last) run started.
    qint64 elapsedMs() const { return clock.isValid() ? clock.elapsed() : 0; }
    // How the last run ended and why (empty when nothing is to be said).
    End lastEnd() const { return end; }
    QString lastReason() const { return reason; }

    // Whether a finished run asks the board why a block did not come.
    // Off once the board is closed.
    void setBoardAvailable(bool available) { boardAvailable = available; }

    // The store the blocks go to while it records a run (it is given the
    // raw words of each block as it is taken, and the run's end); none: not
    // recorded.
    void setRunStore(Vexo_RunRecorder *runStore) { store = runStore; }
    Vexo_RunRecorder *runStore() const { return store; }

    // Starts a run with these parameters, unless one is in progress (false
    // then). A run without samples per second or block size ends at once,
    // completed, without starting the capture thread.
    bool start(const Vexo_RunParameters &parameters, BlockGate gate = {}, BeforeEnd beforeEnd = {});
    // Asks the run to end (stopped): before the next block is taken, at
    // the latest at the next turn of the event loop, unless resume() comes
    // first. It has ended once the capture thread has finished the sample
    // it is reading.
    void stop();
    // Takes back a stop that has not taken effect yet (a Stop and a Run
    // clicked at once): the run goes on.
    void resume() { stopWanted = false; }
    // A stop has been asked for and not taken effect yet.
    bool isStopWanted() const { return stopWanted && runState == State::Running; }
    // For a program that closes: asks the run to end (stopped) and waits at
    // most boundMs for the capture thread, without an event loop; ends the
    // run then and there. False when the thread is still reading: the run
    // ends without its last samples, and the board must be left alone.
    bool finishNow(int boundMs);

    // The text of a run's end for the user: how it ended, the reason, and
    // the samples kept, for example "Run completed, samples kept: 96".
    static QString endText(End how, const QString &reason, qint64 samples);

signals:
    void stateChanged(Vexo_Measurement::State state);
    // Samples first .. first + count - 1 of the run are in the capture
    // thread's buffer: a whole block, or the last samples of an ended run.
    void blockTaken(qint64 first, qint64 count);
    // The capture thread has handed samples over (progress).
    void samplesArrived();
    void finished(Vexo_Measurement::End how, const QString &reason, qint64 kept);

private:
    void setState(State state);
    // Takes the next block if it is there; false when there was none or the
    // run ended. Ends the run when it has its samples or the gate says so.
    bool takeOneBlock();
    // Takes a block and leaves the next one, if any, to the next turn of
    // the event loop.
    void takeBlocks();
    // Takes the next block at the next turn of the event loop, if one is there.
    void scheduleTake();
    // Calls the gate once for the samples taken so far; false when it ended the run.
    bool passGate();
    void requestEnd(End how, const QString &why = QString());
    void onHandedOver();
    void onReadingEnded(int runNumber);
    void onBlockTimeout();
    // Ends the run now that the thread has ended (or is given up on).
    void complete(bool threadEnded);
    void keep(qint64 first, qint64 count);
    QString missingBlockReason() const;

    Vexo_CaptureThread thread;
    State runState = State::Idle;
    Vexo_RunParameters run;
    BlockGate gate;
    BeforeEnd beforeEnd;
    qint64 taken = 0;
    qint64 kept = 0;
    qint64 gatePassedAt = -1;
    int runNumber = 0;
    bool takePosted = false;
    bool stopWanted = false;
    // Depth of the observers' and the gate's work in progress: no block is
    // taken inside it (a modal box there must not see the next block).
    int busy = 0;
    End end = End::Completed;
    End pendingEnd = End::Completed;
    QString reason;
    QString pendingReason;
    QTimer blockTimer;
    QElapsedTimer clock;
    Vexo_RunRecorder *store = nullptr;
    bool boardAvailable = true;
};

// Where a run's samples are kept as it goes (the run store): it is given
// the raw words of each block as the run takes it, and the run's end.
class Vexo_RunRecorder
{
public:
    virtual ~Vexo_RunRecorder() = default;
    virtual bool isRecording() const = 0;
    // Samples firstSample .. firstSample + count - 1 of the run; the words
    // are taken over before the call returns.
    virtual void appendBlock(qint64 firstSample, const int *rawWords, int count) = 0;
    virtual void endRecording(Vexo_Measurement::End how) = 0;
};

#endif
