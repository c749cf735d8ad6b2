// A run store that cannot be written while the device window measures on
// the simulated board: its file's place taken by a folder, the database
// locked by another program in the middle of the run, and the disk full in
// the middle of the run (the process's file size limit reached, which needs
// no privileges). Each time the run completes in memory, the user is told
// once that recording stopped and why, the store still opens with the
// blocks committed before the fault, intact, and the next run is recorded.
// A store that is damaged, or of a newer schema, as the window opens it:
// told once as the program starts; the damaged one is moved aside and runs
// are recorded again, the newer one is only read.

#include <QtTest>
#include <functional>
#include <memory>

#include <csignal>
#include <sys/resource.h>

#include "../persistence/runstorefixture.h"
#include "reliabilityfixture.h"

namespace {

// The device window with a look at each block before it is converted.
class Window : public Reliability::Window
{
public:
    std::function<void(qint64 first)> beforeBlock;

    void convertSamples(qint64 first, qint64 count) override
    {
        if (beforeBlock)
            beforeBlock(first);
        ZR2200::convertSamples(first, count);
    }
};

QVector<int> codes(const QVector<int> &words)
{
    QVector<int> c;
    for (int w : words)
        c.append(ZR2200Calc::rawToCode(w));
    return c;
}

} // namespace

class TestRunStoreFaults : public Vexo_Test::BoardSuite
{
    Q_OBJECT

private:
    std::unique_ptr<Window> window;

    void measure(int seconds) { Reliability::measure(*window, seconds); }

    void startSuite() override
    {
        // Writing beyond the file size limit fails with an error instead of
        // ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
    }

private slots:
    void init()
    {
        const QString path = Vexo_RunStore::defaultPath();
        QDir(path).removeRecursively();
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(path + QLatin1String(suffix));
        sim.reset();
        sim.setOption("SAMPLE_RATE", QStringLiteral("0"));
        scripted = std::make_unique<Vexo_Test::ScriptedUi>();
        scripted->dialogHandler = [](QDialog *dialog) { return runInitialisation(dialog); };
        window = std::make_unique<Window>();
        window->setHardwareState(Vexo_Ui::exec(window->initializationDialog()) == QDialog::Accepted);
        QVERIFY(window->activateSensor(QStringLiteral("CO"), QStringLiteral("BGW-C500")));
        scripted->clear();
    }

    void cleanup()
    {
        window.reset();
        scripted.reset();
    }

    void storeFoundAtStart_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("said"); // the start of the one message, %1 the store's path
        QTest::addColumn<int>("recorded"); // runs in the store after two runs
        QTest::newRow("not a database") << "damaged" << "The run store %1 could not be read (file is not a database). "
                                                        "It was moved aside as %1.damaged-"
                                        << 2;
        QTest::newRow("of a newer schema")
            << "newer"
            << "The run store %1 cannot be written: it was written by a newer version of the program (schema 7; this "
               "program knows schema 3 and older).\n\nIts runs can be viewed in File \u25B8 Runs\u2026, but new runs "
               "are not recorded in it."
            << 1;
    }

    void storeFoundAtStart()
    {
        QFETCH(QString, kind);
        QFETCH(QString, said);
        QFETCH(int, recorded);
        const QString path = Vexo_RunStore::defaultPath();
        for (const QString &name : QDir(QFileInfo(path).absolutePath()).entryList({QStringLiteral("runs.sqlite*")}))
            QFile::remove(QFileInfo(path).absolutePath() + QLatin1Char('/') + name);
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        if (kind == QLatin1String("damaged")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, '\x55'));
        } else {
            {
                Vexo_RunStore made(path);
                made.beginRun(RunStoreFixture::record(QStringLiteral("OLD"), QDateTime::currentDateTimeUtc()));
                RunStoreFixture::appendBlocks(made, 1);
                made.endRun(Vexo_RunStore::End::Completed);
            }
            RunStoreFixture::Connection plain(path);
            QVERIFY(plain.exec(QStringLiteral("PRAGMA user_version = 7")));
        }
        window->openRunStore();
        QTRY_COMPARE_WITH_TIMEOUT(scripted->messages.size(), 1, 10000);
        const Vexo_Ui::Message message = scripted->messages.first();
        QCOMPARE(message.title, QStringLiteral("Run store"));
        QVERIFY(message.modeless);
        QVERIFY2(message.text.startsWith(said.arg(path)), qPrintable(message.text));
        measure(1);
        measure(1);
        QList<Vexo_RunRecord> runs;
        QVERIFY(window->runStore()->runs(runs));
        QCOMPARE(runs.size(), recorded);
        QCOMPARE(scripted->messages.size(), 1);
    }

    void storeCannotBeWrittenDuringARun_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("kept");      // samples of the run in the store afterwards, -1: no run
        QTest::addColumn<QString>("reason"); // part of the message
        QTest::newRow("a folder in the database's place") << "folder" << -1 << "unable to open database file";
        QTest::newRow("database locked by another program") << "locked" << 96 << "database is locked";
        QTest::newRow("disk full") << "full" << 96 << "disk";
    }

    void storeCannotBeWrittenDuringARun()
    {
        QFETCH(QString, fault);
        QFETCH(int, kept);
        QFETCH(QString, reason);
        const QString path = Vexo_RunStore::defaultPath();
        Vexo_RunStore *store = window->runStore();

        std::unique_ptr<RunStoreFixture::Connection> other;
        rlimit sizeLimit{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &sizeLimit) == 0);
        const rlimit unlimited = sizeLimit;
        bool faulted = false;
        if (fault == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
            faulted = true;
        }
        // After three blocks are committed, in the middle of the run.
        window->beforeBlock = [&](qint64 first) {
            if (first != 96 || faulted)
                return;
            store->flush();
            faulted = true;
            if (fault == QLatin1String("locked")) {
                other = std::make_unique<RunStoreFixture::Connection>(path);
                QVERIFY(other->exec(QStringLiteral("BEGIN EXCLUSIVE")));
            } else {
                rlimit full = unlimited;
                full.rlim_cur = rlim_t(QFileInfo(path + QStringLiteral("-wal")).size());
                QVERIFY(setrlimit(RLIMIT_FSIZE, &full) == 0);
            }
        };
        measure(10);
        window->beforeBlock = nullptr;

        // The run went on in memory.
        QVERIFY(faulted);
        QCOMPARE(window->sampleTimes.size(), 320);
        QCOMPARE(window->ui.pushButton_run->text(), QStringLiteral("Run"));
        // The end of the run cannot be written either while the fault lasts.
        store->flush();
        // One message, which says where and why.
        QTRY_COMPARE_WITH_TIMEOUT(scripted->messages.size(), 1, 20000);
        const Vexo_Ui::Message message = scripted->messages.first();
        QCOMPARE(message.icon, QMessageBox::Warning);
        QVERIFY(message.modeless);
        QCOMPARE(message.title, QStringLiteral("Recording stopped"));
        QVERIFY2(message.text.contains(path) && message.text.contains(reason, Qt::CaseInsensitive), qPrintable(message.text));

        // The fault goes away: the store opens, with what was committed, and
        // the run's end is written now.
        other.reset();
        QVERIFY(setrlimit(RLIMIT_FSIZE, &unlimited) == 0);
        if (fault == QLatin1String("folder"))
            QVERIFY(QDir(path).removeRecursively());
        QList<Vexo_RunRecord> runs;
        QString error;
        QVERIFY2(store->runs(runs, &error), qPrintable(error));
        QCOMPARE(runs.size(), kept < 0 ? 0 : 1);
        if (kept >= 0) {
            QCOMPARE(runs.first().samples, qint64(kept));
            QCOMPARE(runs.first().how, QStringLiteral("completed"));
            Vexo_RunRecord record;
            QVector<int> raw;
            QVERIFY(store->load(runs.first().id, record, raw));
            QCOMPARE(codes(raw), codes(window->captureThread.samples.mid(0, kept)));
        }
        RunStoreFixture::Connection plain(path);
        QCOMPARE(plain.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));

        // The next run is recorded, without a message.
        measure(1);
        store->flush();
        QVERIFY(store->runs(runs));
        QCOMPARE(runs.size(), kept < 0 ? 1 : 2);
        QCOMPARE(runs.first().samples, qint64(32));
        QCOMPARE(scripted->messages.size(), 1);
    }
};

QTEST_MAIN(TestRunStoreFaults)
#include "tst_runstorefaults.moc"
