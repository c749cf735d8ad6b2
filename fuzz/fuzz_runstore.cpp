// The run store: the bytes of the input are "runs.sqlite", a database as a
// crash, a bad disk or another program may leave it. The store opens it as
// the program does (upgrading it, marking runs of programs that are gone as
// interrupted, opening it read-only or moving it aside as it finds it),
// lists its runs and loads every one, converts each as File > Runs... does,
// and records a short run into it. Nothing may crash or hang; a run never
// reads more samples than it names, and one read without a word of damage
// has every sample it names.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "device/zr2200calc.h"
#include "fuzzsupport.h"
#include "persistence/vexo_runstore.h"

namespace {

QString folder;

QString storePath()
{
    return folder + QStringLiteral("/runs.sqlite");
}

// Everything an input left: the database, its companions, copies moved
// aside and the recorders' locks.
void clearFolder()
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}

[[noreturn]] void fail(const char *what, const Vexo_RunRecord &run, qint64 read)
{
    std::fprintf(stderr, "run %lld (%lld samples named): %s, %lld read\n", run.id, run.samples, what, read);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // What the store says of a damaged database is no finding.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "fatal: %s\n", qUtf8Printable(message));
            std::abort();
        }
    });
    Fuzz::absoluteArguments(argc, argv);
    folder = Fuzz::privateFolder() + QStringLiteral("/store");
    Fuzz::makeApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    clearFolder();
    Fuzz::writeFile(storePath(), QByteArray(reinterpret_cast<const char *>(data), static_cast<int>(size)));
    {
        Vexo_RunStore store(storePath());
        QList<Vexo_RunRecord> runs;
        if (store.runs(runs)) {
            // The list the dialog shows is made of these; a damaged list may
            // be long, the loads are bounded.
            for (const Vexo_RunRecord &listed : runs.mid(0, 32)) {
                if (!std::isfinite(listed.durationSeconds()))
                    fail("its duration is not a number", listed, 0);
                Vexo_RunRecord run;
                QVector<int> raw;
                QString damage;
                if (!store.load(listed.id, run, raw, nullptr, &damage))
                    continue;
                if (raw.size() > run.samples)
                    fail("more samples read than it names", run, raw.size());
                if (damage.isEmpty() && raw.size() != run.samples)
                    fail("not all its samples read, and no damage said", run, raw.size());
                QMap<int, Vexo_Series> values;
                QVector<Vexo_Series *> series;
                for (int n = 0; n < run.displayModes.size(); ++n)
                    series.append(&values[n]);
                Vexo_Series times;
                const double fs = run.conversion.fs;
                if (ZR2200Calc::convertible(run.conversion) && std::isfinite(fs) && fs > 0.0)
                    ZR2200Calc::convertSamples(run.conversion, raw, 0, 0, raw.size(), times, series);
            }
        }
        // Recording into what the opening made of it.
        Vexo_RunRecord next;
        next.started = QDateTime::currentDateTimeUtc();
        next.conversion.fs = 32.0;
        next.displayModes = QStringList{QStringLiteral("Output Voltage (mV)")};
        store.beginRun(next);
        const QVector<int> words(32, 0x1234);
        store.appendBlock(0, words.constData(), words.size());
        store.endRun(Vexo_RunStore::End::Completed);
        store.flush();
    }
    return 0;
}
