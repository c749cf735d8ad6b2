// The capture thread on its own: the run's reader of the simulated board,
// with the board giving samples as fast as they are read (sample rate 0)
// and a consumer that takes every block at once, until it has read the
// samples of 12 days and a few hours at 32 per second (past the points at
// about 6 and 12 days where a history kept in one array outgrows its room
// for the 24th and 25th time). A watcher thread takes the time between
// advances of the thread's count of samples read: the longest pauses, and
// where in the run they came, are the time the thread did not read. At 32
// samples per second in real time, a pause longer than the 31 ms between
// two samples delays a sample read.
//
// Also the thread's rate against the board library's own single-sample
// rate (the same transfers with the functions looked up once), measured in
// the same process before and after.
//
//   bench_capture [--days D]
//
// Runs offscreen in a temporary home. Not a test: the figures depend on the
// machine.

#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "benchsupport.h"
#include "devicerun.h"
#include "measurement/vexo_capturethread.h"

namespace {

using namespace Bench;

// --- What this benchmark reaches inside the program: the capture thread
// and its consumer protocol. ---
class Capture
{
public:
    explicit Capture(int block) : block(block)
    {
        thread.mode = Vexo_CaptureThread::SingleSampleMode;
        thread.blockSize = block;
        thread.blockLimit = 0; // until stopped
    }
    void start() { thread.start(QThread::HighestPriority); }
    // Takes a block when one is ready within the time; false otherwise.
    bool take(int waitMs)
    {
        if (!thread.readySamples.tryAcquire(block, waitMs))
            return false;
        thread.freeRoom.release(block);
        return true;
    }
    void stop()
    {
        thread.stopRequested = true;
        thread.wait();
    }
    qint64 samplesRead() const { return thread.samplesRead(); }

private:
    int block;
    Vexo_CaptureThread thread;
};

struct Pause {
    qint64 atSample = 0;
    double ms = 0;
};

// Watches a count in a tight loop and keeps the pauses of its advance
// longer than a threshold.
class PauseWatcher : public QThread
{
public:
    explicit PauseWatcher(const Capture &capture) : capture(capture) {}
    std::atomic<bool> on{true};
    QVector<Pause> pauses;

protected:
    void run() override
    {
        qint64 last = capture.samplesRead();
        qint64 lastNs = nowNs();
        while (on) {
            const qint64 n = capture.samplesRead();
            const qint64 t = nowNs();
            if (n == last)
                continue;
            if (t - lastNs > 1000000)
                pauses.append(Pause{last, (t - lastNs) / 1e6});
            last = n;
            lastNs = t;
        }
    }

private:
    const Capture &capture;
};

} // namespace

int main(int argc, char *argv[])
{
    double days = 12.25;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--days" && i + 1 < argc)
            days = std::atof(argv[++i]);
        else {
            std::fprintf(stderr, "usage: bench_capture [--days D]\n");
            return 2;
        }
    }
    BoardProcess board(argc, argv, "0");
    if (!board.ready())
        return 2;
    Process &process = board.process;
    // The board brought up as the program brings it up.
    DeviceWindow w;
    if (!bringUp(w, process.ui))
        return 2;

    const double perDay = 24 * 3600 * 32.0;
    const qint64 target = qint64(days * perDay);
    const double libraryBefore = boardLibrarySampleRate(2.0);
    Capture capture(32);
    PauseWatcher watcher(capture);
    watcher.start();
    const qint64 start = nowNs();
    capture.start();
    qint64 taken = 0;
    while (taken < target) {
        if (capture.take(1000))
            taken += 32;
        else
            break; // the thread has ended
    }
    const double seconds = (nowNs() - start) / 1e9;
    capture.stop();
    watcher.on = false;
    watcher.wait();
    const double libraryAfter = boardLibrarySampleRate(2.0);

    QTextStream out(stdout);
    out << "Capture thread alone on the simulated board (sample rate 0, a consumer that takes every block at once):\n";
    out << "  " << taken << " samples (" << QString::number(taken / perDay, 'f', 2) << " days at 32 S/s) in "
        << QString::number(seconds, 'f', 1) << " s: " << QString::number(taken / seconds, 'f', 0)
        << " samples per second; the board library's single-sample rate "
        << QString::number(std::max(libraryBefore, libraryAfter), 'f', 0) << " (before " << QString::number(libraryBefore, 'f', 0)
        << ", after " << QString::number(libraryAfter, 'f', 0) << "): "
        << QString::number(100.0 * taken / seconds / std::max(libraryBefore, libraryAfter), 'f', 1) << " %\n";
    QVector<Pause> longest = watcher.pauses;
    std::sort(longest.begin(), longest.end(), [](const Pause &a, const Pause &b) { return a.ms > b.ms; });
    out << "  the longest pauses of its reading (at sample; days at 32 S/s):\n";
    for (int i = 0; i < qMin(8, longest.size()); ++i)
        out << "    " << QString::number(longest.at(i).ms, 'f', 1) << " ms at sample " << longest.at(i).atSample << " ("
            << QString::number(longest.at(i).atSample / perDay, 'f', 2) << " d)\n";
    // The longest pause near each point at which the history doubles.
    QStringList headline, doublings;
    for (int bits = 18; bits <= 26; ++bits) {
        const qint64 at = qint64(1) << bits;
        double worst = 0;
        for (const Pause &p : watcher.pauses) {
            if (qAbs(p.atSample - at) < 4096)
                worst = std::max(worst, p.ms);
        }
        if (at > taken)
            continue;
        const QString text = QStringLiteral("%1 ms at %2 d").arg(worst, 0, 'f', 1).arg(at / perDay, 0, 'f', 2);
        doublings << QStringLiteral("2^%1: %2").arg(bits).arg(text);
        if (bits >= 24)
            headline << text;
    }
    out << "  the longest pause where the history passes 2^k samples: " << doublings.join(QStringLiteral(", ")) << "\n";
    out << "HEADLINE capture thread's longest pause where the history passes 2^24 and 2^25 samples: "
        << headline.join(QStringLiteral(", ")) << " (target: no sample read delayed by more than 5 ms)\n";
    out.flush();
    w.close();
    return 0;
}
