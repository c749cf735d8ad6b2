// Cost of recording runs in the run store, at the device's 32 samples per
// second in blocks of 32:
//
//  - per block on the window's side (the GUI thread, which runs the
//    measurement loop): the display path of bench_measurement (scaling,
//    statistics, replot with painting) plus the hand-over of the block's raw
//    words, with the store off and on, after 1 minute and after 24 hours of
//    history (in the window's series and in the store), in the same run of
//    this program; the event loop settles before each block (as in a run,
//    where blocks come a second apart), so that every block is painted
//    (back to back, the plot's rate-limited replot would skip most);
//  - per block on the store's own thread: from the hand-over until the block
//    is committed (with its sync to the disk), after 1 minute and after
//    24 hours in the store;
//  - the store's size on disk for 24 hours of samples, in bytes per sample
//    (goal: under 4).
//
// Runs offscreen with a temporary home folder (the store lives there, so
// the disk under the temporary folder is what is measured). Not a test: the
// figures depend on the machine.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include "benchsupport.h"
#include "persistence/vexo_runstore.h"

namespace {

using Bench::median;

constexpr int Block = 32;
constexpr qint64 Minute = 60 * 32;
constexpr qint64 Day = qint64(24) * 3600 * 32;

struct WindowCost {
    double blockMs = 0;    // display path and hand-over, median
    double blockMaxMs = 0;
    double handOverUs = 0; // the hand-over alone, median
    int painted = 0;       // blocks whose painting reached their newest sample
    int blocks = 0;
};

struct StoreCost {
    double commitMs = 0; // hand-over to committed, median
    double commitMaxMs = 0;
};

using Bench::maximum;

// Blocks as the run loop handles them: convert (trivially), show, and hand
// the raw words to the store (which ignores them when it does not record).
// The event loop settles before each.
WindowCost measureWindow(Bench::Window &w, int blocks)
{
    QVector<double> total, handOver;
    QElapsedTimer timer;
    int painted = 0;
    for (int i = 0; i < blocks; ++i) {
        // Longer than two frames of the replot's rate limit: a replot the
        // limit deferred has happened, and the next may happen at once.
        Bench::BusyMeter::settle(80);
        const qint64 first = w.samplesSoFar();
        timer.start();
        w.appendSamples(Block);
        w.showBlock();
        const qint64 shown = timer.nsecsElapsed();
        w.recordBlock(first, Block);
        const qint64 all = timer.nsecsElapsed();
        total << all / 1e6;
        handOver << (all - shown) / 1e3;
        if (w.lastDrawn() == w.sampleCount() - 1)
            ++painted;

    }
    return {median(total), maximum(total), median(handOver), painted, blocks};
}

StoreCost measureStore(Bench::Window &w, int blocks)
{
    QVector<double> commits;
    QElapsedTimer timer;
    for (int i = 0; i < blocks; ++i) {
        const qint64 first = w.samplesSoFar();
        w.appendSamples(Block);
        timer.start();
        w.recordBlock(first, Block);
        w.runStore()->flush();
        commits << timer.nsecsElapsed() / 1e6;
    }
    return {median(commits), maximum(commits)};
}

// A run with history samples in the window and, when recording, in the store.
void startRun(Bench::Window &w, qint64 history, bool record)
{
    w.startRun(32, 10, Block, true);
    if (record)
        w.beginRecording();
    for (qint64 first = 0; first < history; first += Block) {
        w.appendSamples(Block);
        w.recordBlock(first, Block);
    }
    w.runStore()->flush();
    for (int i = 0; i < 10; ++i) { // warm up
        const qint64 first = w.samplesSoFar();
        w.appendSamples(Block);
        w.showBlock();
        w.recordBlock(first, Block);
    }
    w.runStore()->flush();
}

// The store's file after a day of samples, in bytes per sample.
double bytesPerSample(const QString &path, qint64 &fileBytes)
{
    {
        Vexo_RunStore store(path);
        Vexo_RunRecord run;
        run.started = QDateTime::currentDateTimeUtc();
        run.device = QStringLiteral("ZR2200");
        run.sensorType = QStringLiteral("CO");
        run.partNumber = QStringLiteral("BGW-C500");
        run.conversion.fs = 32;
        store.beginRun(run);
        QVector<int> words(Block);
        quint32 noise = 1;
        for (qint64 first = 0; first < Day; first += Block) {
            for (int i = 0; i < Block; ++i) {
                noise = noise * 1664525u + 1013904223u;
                words[i] = (-2600 + int(noise >> 28)) & 0xFFFF; // a gas cell's codes with their noise
            }
            store.appendBlock(first, words.constData(), Block);
        }
        store.endRun(Vexo_RunStore::End::Completed);
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(path);
        if (db.open())
            QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    fileBytes = QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
    return double(fileBytes) / double(Day);
}

} // namespace

int main(int argc, char **argv)
{
    Bench::Process process(argc, argv);
    if (!process.ready())
        return 2;

    QTextStream out(stdout);
    Bench::Window w;
    w.resize(1600, 1000);
    w.show();
    QCoreApplication::processEvents();

    // Three rounds, so that load from elsewhere on the machine hits every
    // case alike; each case keeps its best median.
    struct Case {
        const char *name;
        qint64 history;
        bool record;
    };
    const Case cases[] = {
        {"after 1 min,  store off", Minute, false},
        {"after 1 min,  store on ", Minute, true},
        {"after 24 h,   store off", Day, false},
        {"after 24 h,   store on ", Day, true},
    };
    const int caseCount = int(sizeof(cases) / sizeof(cases[0]));
    QVector<WindowCost> window(caseCount);
    QVector<StoreCost> store(caseCount);
    QElapsedTimer prefill;
    double dayPrefillSeconds = 0;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < caseCount; ++i) {
            const Case &c = cases[i];
            prefill.start();
            startRun(w, c.history, c.record);
            if (c.record && c.history == Day)
                dayPrefillSeconds = prefill.elapsed() / 1000.0;
            const WindowCost wc = measureWindow(w, 100);
            if (round == 0 || wc.blockMs < window[i].blockMs) {
                const int painted = round == 0 ? wc.painted : std::min(window[i].painted, wc.painted);
                window[i] = wc;
                window[i].painted = painted;
            }
            if (c.record) {
                const StoreCost sc = measureStore(w, 100);
                if (round == 0 || sc.commitMs < store[i].commitMs)
                    store[i] = sc;
                w.endRecording(Quorlin::RunEnd::Completed);
            }
        }
    }

    out << "Per block on the window's side (display path and hand-over of the raw words), median over 100 blocks\n"
           "with the event loop settled before each, best of three rounds; one block is 1000 ms of samples\n";
    for (int i = 0; i < caseCount; ++i) {
        const WindowCost &r = window.at(i);
        out << "  " << cases[i].name << ": " << QString::number(r.blockMs, 'f', 3) << " ms (longest "
            << QString::number(r.blockMaxMs, 'f', 3) << " ms), hand-over " << QString::number(r.handOverUs, 'f', 1)
            << " us; painted " << r.painted << " of " << r.blocks << " blocks\n";
    }
    out << "Ratio store on / off: after 1 min " << QString::number(window.at(1).blockMs / window.at(0).blockMs, 'f', 3)
        << ", after 24 h " << QString::number(window.at(3).blockMs / window.at(2).blockMs, 'f', 3) << "\n";
    out << "Ratio 24 h / 1 min with the store on: " << QString::number(window.at(3).blockMs / window.at(1).blockMs, 'f', 3)
        << " (the run loop's bounds: at most 1.5; 24 h cost below 10 ms)\n";
    out << "Per block on the store's thread, hand-over to committed (with sync), median over 100 blocks:\n";
    for (int i : {1, 3}) {
        out << "  " << cases[i].name << ": " << QString::number(store.at(i).commitMs, 'f', 3) << " ms (longest "
            << QString::number(store.at(i).commitMaxMs, 'f', 3) << " ms)\n";
    }
    out << "24 hours of history handed over at once and written: " << QString::number(dayPrefillSeconds, 'f', 1)
        << " s\n";
    out.flush();

    qint64 fileBytes = 0;
    const double perSample = bytesPerSample(process.home.filePath(QStringLiteral("day.sqlite")), fileBytes);
    out << "Store size for 24 hours (" << Day << " samples): " << fileBytes << " bytes, "
        << QString::number(perSample, 'f', 3) << " bytes per sample (goal under 4)\n";
    out.flush();
    bool painted = true;
    for (const WindowCost &r : window)
        painted = painted && r.painted == r.blocks;
    return perSample < 4.0 && painted ? 0 : 1;
}
