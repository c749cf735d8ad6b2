// Per-block cost of the measurement display during a run: axis scaling,
// statistics and the replot (with its painting), after one minute and after
// a day of data, for the device's 32 samples per second with its 10 s window
// and for the generic window's one-second window at 10 kHz.
//
// The event loop settles before each block (in a run, blocks come a second
// apart), so that the plot's rate-limited replot paints every block.
//
// Runs offscreen with a temporary home folder; prints one line per case and
// the ratios. Not a test: the figures depend on the machine.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include "benchsupport.h"

namespace {

using Bench::median;
using BenchWindow = Bench::Window;

struct Result {
    double displayMs = 0;   // scaling + statistics + replot, median
    double withConversionMs = 0;
    int drawnPoints = 0;
    bool painted = true;
};

Result measure(BenchWindow &w, double frequency, double window, int block, qint64 prefill, int blocks)
{
    w.startRun(frequency, window, block);
    w.appendSamples(prefill);
    for (int i = 0; i < 10; ++i) { // warm up
        w.appendSamples(block);
        w.showBlock();
    }
    Result r;
    QVector<double> display, total;
    QElapsedTimer timer;
    for (int i = 0; i < blocks; ++i) {
        // Longer than two frames of the replot's rate limit.
        Bench::BusyMeter::settle(80);
        timer.start();
        w.appendSamples(block);
        const qint64 converted = timer.nsecsElapsed();
        w.showBlock();
        const qint64 all = timer.nsecsElapsed();
        display << (all - converted) / 1e6;
        total << all / 1e6;
        if (w.lastDrawn() != w.sampleCount() - 1)
            r.painted = false;
    }
    r.displayMs = median(display);
    r.withConversionMs = median(total);
    r.drawnPoints = w.lastDrawn() - w.lastDrawnFirst() + 1;
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    Bench::Process process(argc, argv);
    if (!process.ready())
        return 2;

    BenchWindow w;
    w.resize(1600, 1000);
    w.show();
    QCoreApplication::processEvents();

    QTextStream out(stdout);
    out << "Per-block cost of the display path (axis scaling + statistics + replot with painting),\n"
           "median over the blocks, best of three rounds\n";
    struct Case {
        const char *name;
        double frequency, window;
        int block;
        qint64 prefill;
        int blocks;
    };
    const qint64 minute32 = 60 * 32, day32 = qint64(24) * 3600 * 32;
    const qint64 minute10k = 60 * 10000, tenMinutes10k = 600 * 10000;
    const Case cases[] = {
        {"32 S/s, 10 s window, after 1 min ", 32, 10, 32, minute32, 100},
        {"32 S/s, 10 s window, after 24 h  ", 32, 10, 32, day32, 100},
        {"10 kS/s, 1 s window, after 1 min ", 10000, 1, 16384, minute10k, 60},
        {"10 kS/s, 1 s window, after 10 min", 10000, 1, 16384, tenMinutes10k, 60},
    };
    // Three rounds through all cases, so that load from elsewhere on the
    // machine hits them alike; each case keeps its best median.
    const int caseCount = int(sizeof(cases) / sizeof(cases[0]));
    QVector<Result> results(caseCount);
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < caseCount; ++i) {
            const Case &c = cases[i];
            const Result r = measure(w, c.frequency, c.window, c.block, c.prefill, c.blocks);
            if (round == 0 || r.displayMs < results[i].displayMs)
                results[i] = r;
            results[i].painted = results[i].painted && r.painted;
        }
    }
    for (int i = 0; i < caseCount; ++i) {
        const Case &c = cases[i];
        const Result &r = results.at(i);
        const double period = c.block / c.frequency * 1000.0;
        out << c.name << ": " << QString::number(r.displayMs, 'f', 3) << " ms"
            << " (with the trivial conversion " << QString::number(r.withConversionMs, 'f', 3) << " ms)"
            << ", " << QString::number(100.0 * r.displayMs / period, 'f', 3) << " % of the "
            << QString::number(period, 'f', 1) << " ms block period"
            << ", " << r.drawnPoints << " points drawn"
            << (r.painted ? "" : ", NOT PAINTED EVERY BLOCK") << "\n";
        out.flush();
    }
    out << "Ratio 24 h / 1 min at 32 S/s: " << QString::number(results.at(1).displayMs / results.at(0).displayMs, 'f', 3)
        << " (target at most 1.5; 24 h cost target below 10 ms)\n";
    out << "Ratio 10 min / 1 min at 10 kS/s: " << QString::number(results.at(3).displayMs / results.at(2).displayMs, 'f', 3) << "\n";
    out.flush();
    bool painted = true;
    for (const Result &r : results)
        painted = painted && r.painted;
    return painted ? 0 : 1;
}
