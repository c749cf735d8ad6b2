#include "persistence/vexo_runstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QQueue>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QVariant>
#include <QtEndian>
#include <functional>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <unistd.h>
#endif

#include "persistence/vexo_userfolder.h"

namespace {

// Version of the schema below, kept in the database's user_version.
const int SchemaVersion = 2;

// A worker that fell behind writes the blocks it has waiting in one
// transaction, but never more than this many.
const int MaxBlocksPerCommit = 256;
// The size limit is checked after this many blocks.
const int BlocksPerLimitCheck = 64;

const char *const Schema[] = {
    "CREATE TABLE IF NOT EXISTS run ("
    " id INTEGER PRIMARY KEY,"
    " started_utc TEXT NOT NULL,"
    " ended_utc TEXT,"
    " last_block_utc TEXT,"
    " ended_how TEXT,"
    " recorder_pid INTEGER,"
    " device TEXT, board TEXT, dut TEXT, sensor_type TEXT, part_number TEXT,"
    " sampling_frequency REAL NOT NULL,"
    " external_settings TEXT, registers TEXT, display_modes TEXT, display_mode INTEGER,"
    " reference_v REAL, zero_reference_v REAL, zero_level_v REAL, gain_ohm REAL,"
    " sensitivity REAL, offset REAL, current_factor REAL, op_mode INTEGER, oxygen INTEGER, digital_filter INTEGER,"
    " samples INTEGER NOT NULL DEFAULT 0,"
    " simulated_board INTEGER,"
    " bytes INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS block ("
    " run_id INTEGER NOT NULL REFERENCES run(id) ON DELETE CASCADE,"
    " first_sample INTEGER NOT NULL,"
    " codes BLOB NOT NULL,"
    " PRIMARY KEY (run_id, first_sample)) WITHOUT ROWID",
};

// Columns added to the table run after its first version: a store made
// before gets them, empty for its runs, when it is opened.
const char *const AddedRunColumns[][2] = {
    {"simulated_board", "INTEGER"},
};

const QString RunColumns = QStringLiteral(
    "id, started_utc, ended_utc, last_block_utc, ended_how, device, board, dut, sensor_type, part_number,"
    " sampling_frequency, external_settings, registers, display_modes, display_mode,"
    " reference_v, zero_reference_v, zero_level_v, gain_ohm, sensitivity, offset, current_factor, op_mode,"
    " oxygen, digital_filter, samples, bytes, simulated_board");

QString timeText(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime timeFrom(const QVariant &value)
{
    QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    return time.isValid() ? time.toUTC() : QDateTime();
}

QString hex(int value)
{
    return QStringLiteral("0x%1").arg(value, 2, 16, QLatin1Char('0'));
}

QString registersText(const QMap<int, int> &registers)
{
    QJsonObject object;
    for (auto it = registers.constBegin(); it != registers.constEnd(); ++it)
        object.insert(hex(it.key()), hex(it.value()));
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QMap<int, int> registersFrom(const QString &text)
{
    QMap<int, int> registers;
    const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        bool addressOk = false;
        bool valueOk = false;
        const int address = it.key().toInt(&addressOk, 16);
        const int value = it.value().toString().toInt(&valueOk, 16);
        if (addressOk && valueOk)
            registers.insert(address, value);
    }
    return registers;
}

QString settingsText(const QMap<QString, QString> &settings)
{
    QJsonObject object;
    for (auto it = settings.constBegin(); it != settings.constEnd(); ++it)
        object.insert(it.key(), it.value());
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QMap<QString, QString> settingsFrom(const QString &text)
{
    QMap<QString, QString> settings;
    const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        settings.insert(it.key(), it.value().toString());
    return settings;
}

QString listText(const QStringList &list)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact));
}

QStringList listFrom(const QString &text)
{
    QStringList list;
    const QJsonArray array = QJsonDocument::fromJson(text.toUtf8()).array();
    for (const QJsonValue &value : array)
        list.append(value.toString());
    return list;
}

// The row of a query over RunColumns.
Vexo_RunRecord recordFrom(const QSqlQuery &query)
{
    Vexo_RunRecord r;
    int i = 0;
    r.id = query.value(i++).toLongLong();
    r.started = timeFrom(query.value(i++));
    r.ended = timeFrom(query.value(i++));
    r.lastBlock = timeFrom(query.value(i++));
    r.how = query.value(i++).toString();
    r.device = query.value(i++).toString();
    r.board = query.value(i++).toString();
    r.dut = query.value(i++).toString();
    r.sensorType = query.value(i++).toString();
    r.partNumber = query.value(i++).toString();
    r.conversion.fs = query.value(i++).toDouble();
    r.externalSettings = settingsFrom(query.value(i++).toString());
    r.registers = registersFrom(query.value(i++).toString());
    r.displayModes = listFrom(query.value(i++).toString());
    r.displayMode = query.value(i++).toInt();
    ZR2200Calc::Conversion &c = r.conversion;
    c.va = query.value(i++).toDouble();
    c.vs = query.value(i++).toDouble();
    c.vz = query.value(i++).toDouble();
    c.g = query.value(i++).toDouble();
    c.s = query.value(i++).toDouble();
    c.o = query.value(i++).toDouble();
    c.k = query.value(i++).toDouble();
    c.mode = query.value(i++).toInt();
    c.oxygen = query.value(i++).toInt() != 0;
    c.filter = query.value(i++).toInt() != 0;
    r.samples = query.value(i++).toLongLong();
    r.bytes = query.value(i++).toLongLong();
    r.simulatedBoard = query.value(i++).toInt() != 0;
    return r;
}

// The database's own words for what went wrong (the driver's add nothing).
QString errorText(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text() : text;
}

// Whether the query ran; when it did not, its error where one is asked for.
bool ran(bool executed, const QSqlQuery &query, QString *error)
{
    if (!executed && error)
        *error = errorText(query.lastError());
    return executed;
}

// Another program that records into the store is still running.
bool processAlive(qint64 pid)
{
#ifdef Q_OS_UNIX
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
#else
    Q_UNUSED(pid);
    return false;
#endif
}

} // namespace

double Vexo_RunRecord::durationSeconds() const
{
    const QDateTime end = ended.isValid() ? ended : lastBlock;
    if (!started.isValid() || !end.isValid())
        return 0.0;
    return qMax<qint64>(0, started.msecsTo(end)) / 1000.0;
}

// ---------------------------------------------------------------------------
// The store's thread: owns the database connection, takes work from a queue.

class Vexo_RunStore::Worker : public QThread
{
public:
    struct Task {
        qint64 first = -1; // a block of packed codes when there is no job
        QByteArray codes;
        std::function<void()> job;
    };

    Worker(Vexo_RunStore *store, const QString &path)
        : owner(store), databasePath(path),
          connectionName(QStringLiteral("vexo_runstore_%1").arg(quintptr(this), 0, 16))
    {
    }

    // Queues a block; the words are already packed.
    void postBlock(qint64 first, QByteArray codes)
    {
        Task task;
        task.first = first;
        task.codes = std::move(codes);
        post(std::move(task));
    }
    void postJob(std::function<void()> job)
    {
        Task task;
        task.job = std::move(job);
        post(std::move(task));
    }
    // Runs the job on the worker and waits for it.
    void call(const std::function<void()> &job)
    {
        QSemaphore done;
        postJob([&]() {
            job();
            done.release();
        });
        done.acquire();
    }
    // The same for work on the database: the job runs once the database is
    // open; one that cannot be opened gives its error and runs nothing.
    void callOpen(QString *error, const std::function<void()> &job)
    {
        call([&]() {
            if (ensureOpen(error))
                job();
        });
    }
    void finish()
    {
        {
            QMutexLocker locker(&mutex);
            quitting = true;
        }
        posted.release();
        wait();
    }

    // --- Work, on the worker thread only.

    bool ensureOpen(QString *error)
    {
        if (opened) {
            finishRun();
            return true;
        }
        const QFileInfo info(databasePath);
        if (!QDir().mkpath(info.absolutePath())) {
            if (error)
                *error = Vexo_RunStore::tr("The folder %1 cannot be created.").arg(info.absolutePath());
            return false;
        }
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
            db.setDatabaseName(databasePath);
            // Another program holding the database (a reader's checkpoint, a
            // tool the user runs) is waited for a little, on this thread only.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
            QString reason;
            if (!db.open())
                reason = errorText(db.lastError());
            else if (!prepareSchema(db, reason))
                db.close();
            if (!reason.isEmpty()) {
                if (error)
                    *error = reason;
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(connectionName);
                return false;
            }
        }
        opened = true;
        markInterruptedRuns();
        return true;
    }

    void close()
    {
        if (!opened)
            return;
        {
            QSqlDatabase db = database();
            db.close();
        }
        QSqlDatabase::removeDatabase(connectionName);
        opened = false;
    }

    QSqlDatabase database() const { return QSqlDatabase::database(connectionName, false); }

    void begin(const Vexo_RunRecord &r)
    {
        current = 0;
        currentSamples = 0;
        failed = false;
        blocksSinceCheck = 0;
        QString error;
        if (!ensureOpen(&error)) {
            fail(error);
            return;
        }
        enforceLimit();
        QSqlQuery query(database());
        query.prepare(QStringLiteral(
            "INSERT INTO run (started_utc, recorder_pid, device, board, dut, sensor_type, part_number,"
            " sampling_frequency, external_settings, registers, display_modes, display_mode,"
            " reference_v, zero_reference_v, zero_level_v, gain_ohm, sensitivity, offset, current_factor,"
            " op_mode, oxygen, digital_filter, simulated_board)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        const ZR2200Calc::Conversion &c = r.conversion;
        for (const QVariant &value :
             {QVariant(timeText(r.started)), QVariant(QCoreApplication::applicationPid()), QVariant(r.device),
              QVariant(r.board), QVariant(r.dut), QVariant(r.sensorType), QVariant(r.partNumber), QVariant(c.fs),
              QVariant(settingsText(r.externalSettings)), QVariant(registersText(r.registers)),
              QVariant(listText(r.displayModes)), QVariant(r.displayMode), QVariant(c.va), QVariant(c.vs),
              QVariant(c.vz), QVariant(c.g), QVariant(c.s), QVariant(c.o), QVariant(c.k), QVariant(c.mode),
              QVariant(c.oxygen ? 1 : 0), QVariant(c.filter ? 1 : 0), QVariant(r.simulatedBoard ? 1 : 0)})
            query.addBindValue(value);
        if (!query.exec()) {
            fail(errorText(query.lastError()));
            return;
        }
        current = query.lastInsertId().toLongLong();
    }

    // Writes tasks[from .. to - 1], all blocks, in one transaction.
    void writeBlocks(const QVector<Task> &tasks, int from, int to);

    void end(Vexo_RunStore::End how)
    {
        const qint64 id = current;
        current = 0;
        if (id == 0)
            return;
        unfinished.id = id;
        unfinished.drop = currentSamples == 0;
        unfinished.how = Vexo_RunStore::endText(how);
        unfinished.time = timeText(QDateTime::currentDateTimeUtc());
        QString error;
        if (!finishRun(&error) && !failed)
            fail(error);
    }

    // Writes the end of the run that ended last, if that has not been done
    // yet (the store could not be written at the time); tried again before
    // the store is used next.
    bool finishRun(QString *error = nullptr)
    {
        if (unfinished.id == 0)
            return true;
        QSqlQuery query(database());
        if (unfinished.drop) {
            // Nothing was measured: there is nothing to keep.
            query.prepare(QStringLiteral("DELETE FROM run WHERE id = ?"));
        } else {
            query.prepare(QStringLiteral("UPDATE run SET ended_utc = ?, ended_how = ?, recorder_pid = NULL WHERE id = ?"));
            query.addBindValue(unfinished.time);
            query.addBindValue(unfinished.how);
        }
        query.addBindValue(unfinished.id);
        if (!ran(query.exec(), query, error))
            return false;
        unfinished.id = 0;
        return true;
    }

    // Runs left open by a program that is gone: they end as interrupted at
    // their last block (those without samples are dropped).
    void markInterruptedRuns()
    {
        QSqlDatabase db = database();
        QSqlQuery open(db);
        open.setForwardOnly(true);
        if (!open.exec(QStringLiteral("SELECT id, recorder_pid, samples FROM run WHERE ended_how IS NULL"))) {
            qWarning("Run store: %s", qUtf8Printable(errorText(open.lastError())));
            return;
        }
        QList<qint64> interrupted, empty;
        while (open.next()) {
            if (processAlive(open.value(1).toLongLong()))
                continue;
            (open.value(2).toLongLong() > 0 ? interrupted : empty).append(open.value(0).toLongLong());
        }
        open.finish();
        for (qint64 id : interrupted) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral("UPDATE run SET ended_how = ?, ended_utc = COALESCE(last_block_utc, started_utc),"
                                         " recorder_pid = NULL WHERE id = ?"));
            query.addBindValue(Vexo_RunStore::endText(Vexo_RunStore::End::Interrupted));
            query.addBindValue(id);
            if (!query.exec())
                qWarning("Run store: %s", qUtf8Printable(errorText(query.lastError())));
        }
        for (qint64 id : empty)
            deleteRun(id);
    }

    bool deleteRun(qint64 id)
    {
        QSqlQuery query(database());
        query.prepare(QStringLiteral("DELETE FROM run WHERE id = ?"));
        query.addBindValue(id);
        if (!query.exec()) {
            lastError = errorText(query.lastError());
            return false;
        }
        return true;
    }

    // Gives the pages of deleted runs back to the file system. Each step of
    // the pragma frees one page, and the driver steps a statement without
    // columns only once, so it is run once per free page, in one transaction.
    void releaseFreePages()
    {
        QSqlDatabase db = database();
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("PRAGMA freelist_count")) || !query.next())
            return;
        const qint64 pages = query.value(0).toLongLong();
        query.finish();
        if (pages <= 0 || !db.transaction())
            return;
        query.prepare(QStringLiteral("PRAGMA incremental_vacuum(1)"));
        for (qint64 i = 0; i < pages && query.exec(); ++i)
            query.finish();
        db.commit();
    }

    qint64 usedBytes()
    {
        QSqlQuery query(database());
        auto pragma = [&](const char *name) -> qint64 {
            if (!query.exec(QStringLiteral("PRAGMA %1").arg(QLatin1String(name))) || !query.next())
                return -1;
            return query.value(0).toLongLong();
        };
        const qint64 pages = pragma("page_count");
        const qint64 free = pragma("freelist_count");
        const qint64 pageSize = pragma("page_size");
        if (pages < 0 || free < 0 || pageSize < 0) {
            lastError = errorText(query.lastError());
            return -1;
        }
        return (pages - free) * pageSize;
    }

    // Deletes the oldest runs (never the one being recorded) until the
    // database fits the size limit.
    void enforceLimit()
    {
        const qint64 limit = owner->sizeLimit();
        bool deleted = false;
        for (;;) {
            const qint64 used = usedBytes();
            if (used < 0 || used <= limit)
                break;
            QSqlQuery oldest(database());
            oldest.prepare(QStringLiteral("SELECT id FROM run WHERE id <> ? ORDER BY started_utc, id LIMIT 1"));
            oldest.addBindValue(current);
            if (!oldest.exec() || !oldest.next())
                break;
            const qint64 id = oldest.value(0).toLongLong();
            oldest.finish();
            qDebug("Run store: over its limit of %lld bytes, dropping the oldest run %lld", limit, id);
            if (!deleteRun(id))
                break;
            deleted = true;
        }
        if (deleted)
            releaseFreePages();
    }

    void fail(const QString &reason)
    {
        if (failed)
            return;
        failed = true;
        qWarning("Run store: recording stopped: %s", qUtf8Printable(reason));
        {
            QMutexLocker locker(&owner->failureLock);
            owner->lastFailure = reason;
        }
        emit owner->recordingFailed();
    }

    Vexo_RunStore *owner;
    const QString databasePath;
    const QString connectionName;
    bool opened = false;
    struct {
        qint64 id = 0;
        bool drop = false;
        QString how;
        QString time;
    } unfinished;              // the end of a run still to be written
    qint64 current = 0;        // the run being recorded
    qint64 currentSamples = 0; // samples written for it
    bool failed = false;       // its recording has stopped
    int blocksSinceCheck = 0;
    QString lastError;

protected:
    void run() override
    {
        for (;;) {
            // One count per task and one for the end, each released after
            // what it counts was queued.
            posted.acquire();
            QVector<Task> tasks;
            bool quit = false;
            {
                QMutexLocker locker(&mutex);
                tasks.reserve(queue.size());
                while (!queue.isEmpty())
                    tasks.append(queue.dequeue());
                quit = quitting;
            }
            if (tasks.size() + (quit ? 1 : 0) > 1)
                posted.acquire(tasks.size() + (quit ? 1 : 0) - 1);
            for (int i = 0; i < tasks.size();) {
                if (tasks.at(i).job) {
                    tasks.at(i).job();
                    ++i;
                    continue;
                }
                int j = i;
                while (j < tasks.size() && !tasks.at(j).job && j - i < MaxBlocksPerCommit)
                    ++j;
                writeBlocks(tasks, i, j);
                i = j;
            }
            if (quit)
                break;
        }
        close();
    }

private:
    bool prepareSchema(QSqlDatabase &db, QString &reason)
    {
        QSqlQuery query(db);
        // Incremental vacuum must be chosen before the first table exists;
        // it lets deleted runs give their space back. The write-ahead log
        // keeps every committed block through a crash, synchronous FULL
        // through a power cut as well.
        for (const char *pragma : {"PRAGMA auto_vacuum = INCREMENTAL", "PRAGMA journal_mode = WAL",
                                   "PRAGMA synchronous = FULL", "PRAGMA foreign_keys = ON"}) {
            if (!query.exec(QLatin1String(pragma))) {
                reason = errorText(query.lastError());
                return false;
            }
            while (query.next()) {
            }
        }
        for (const char *statement : Schema) {
            if (!query.exec(QLatin1String(statement))) {
                reason = errorText(query.lastError());
                return false;
            }
        }
        if (!query.exec(QStringLiteral("PRAGMA table_info(run)"))) {
            reason = errorText(query.lastError());
            return false;
        }
        QStringList columns;
        while (query.next())
            columns << query.value(1).toString();
        for (const auto &added : AddedRunColumns) {
            if (columns.contains(QLatin1String(added[0])))
                continue;
            if (!query.exec(QStringLiteral("ALTER TABLE run ADD COLUMN %1 %2")
                                .arg(QLatin1String(added[0]), QLatin1String(added[1])))) {
                reason = errorText(query.lastError());
                return false;
            }
        }
        if (!query.exec(QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion))) {
            reason = errorText(query.lastError());
            return false;
        }
        return true;
    }

    void post(Task task)
    {
        {
            QMutexLocker locker(&mutex);
            queue.enqueue(std::move(task));
        }
        posted.release();
    }

    QMutex mutex;
    QSemaphore posted;
    QQueue<Task> queue;
    bool quitting = false;
};

void Vexo_RunStore::Worker::writeBlocks(const QVector<Task> &tasks, int from, int to)
{
    if (current == 0 || failed)
        return;
    QSqlDatabase db = database();
    if (!db.transaction()) {
        fail(errorText(db.lastError()));
        return;
    }
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO block (run_id, first_sample, codes) VALUES (?, ?, ?)"));
    qint64 samples = 0;
    qint64 bytes = 0;
    QString error;
    for (int i = from; i < to && error.isEmpty(); ++i) {
        const Task &task = tasks.at(i);
        insert.bindValue(0, current);
        insert.bindValue(1, task.first);
        insert.bindValue(2, task.codes);
        if (!insert.exec())
            error = errorText(insert.lastError());
        samples += task.codes.size() / 2;
        bytes += task.codes.size();
    }
    if (error.isEmpty()) {
        QSqlQuery update(db);
        update.prepare(QStringLiteral(
            "UPDATE run SET samples = samples + ?, bytes = bytes + ?, last_block_utc = ? WHERE id = ?"));
        update.addBindValue(samples);
        update.addBindValue(bytes);
        update.addBindValue(timeText(QDateTime::currentDateTimeUtc()));
        update.addBindValue(current);
        if (!update.exec())
            error = errorText(update.lastError());
    }
    if (error.isEmpty() && !db.commit())
        error = errorText(db.lastError());
    if (!error.isEmpty()) {
        db.rollback();
        fail(error);
        return;
    }
    currentSamples += samples;
    blocksSinceCheck += to - from;
    if (blocksSinceCheck >= BlocksPerLimitCheck) {
        blocksSinceCheck = 0;
        enforceLimit();
    }
}

// ---------------------------------------------------------------------------

QString Vexo_RunStore::endText(End how)
{
    switch (how) {
    case End::Completed:
        return QStringLiteral("completed");
    case End::Stopped:
        return QStringLiteral("stopped");
    case End::TimeOut:
        return QStringLiteral("time-out");
    case End::Fault:
        return QStringLiteral("fault");
    case End::Interrupted:
        break;
    }
    return QStringLiteral("interrupted");
}

QString Vexo_RunStore::defaultPath()
{
    return Vexo_UserFolder::filePath(QStringLiteral("runs.sqlite"));
}

Vexo_RunStore::Vexo_RunStore(const QString &path, QObject *parent)
    : QObject(parent), databasePath(path), worker(new Worker(this, path))
{
    worker->start();
}

Vexo_RunStore::~Vexo_RunStore()
{
    if (recording)
        endRun(End::Interrupted);
    worker->finish();
}

void Vexo_RunStore::beginRun(const Vexo_RunRecord &record)
{
    if (recording)
        endRun(End::Interrupted);
    recording = true;
    Worker *w = worker.get();
    worker->postJob([w, record]() { w->begin(record); });
}

void Vexo_RunStore::appendBlock(qint64 firstSample, const int *rawWords, int count)
{
    if (!recording || count <= 0)
        return;
    worker->postBlock(firstSample, packCodes(rawWords, count));
}

void Vexo_RunStore::endRun(End how)
{
    if (!recording)
        return;
    recording = false;
    Worker *w = worker.get();
    worker->postJob([w, how]() { w->end(how); });
}

bool Vexo_RunStore::runs(QList<Vexo_RunRecord> &list, QString *error)
{
    list.clear();
    bool ok = false;
    worker->callOpen(error, [&]() {
        QSqlQuery query(worker->database());
        query.setForwardOnly(true);
        if (!ran(query.exec(QStringLiteral("SELECT %1 FROM run ORDER BY started_utc DESC, id DESC").arg(RunColumns)),
                 query, error))
            return;
        while (query.next())
            list.append(recordFrom(query));
        ok = true;
    });
    return ok;
}

bool Vexo_RunStore::load(qint64 id, Vexo_RunRecord &record, QVector<int> &rawWords, QString *error)
{
    rawWords.clear();
    bool ok = false;
    worker->callOpen(error, [&]() {
        QSqlQuery query(worker->database());
        query.setForwardOnly(true);
        query.prepare(QStringLiteral("SELECT %1 FROM run WHERE id = ?").arg(RunColumns));
        query.addBindValue(id);
        if (!query.exec() || !query.next()) {
            if (error)
                *error = query.lastError().isValid() ? errorText(query.lastError()) : tr("There is no run %1.").arg(id);
            return;
        }
        record = recordFrom(query);
        query.finish();

        QSqlQuery blocks(worker->database());
        blocks.setForwardOnly(true);
        blocks.prepare(QStringLiteral("SELECT first_sample, codes FROM block WHERE run_id = ? ORDER BY first_sample"));
        blocks.addBindValue(id);
        if (!ran(blocks.exec(), blocks, error))
            return;
        rawWords.reserve(int(record.samples));
        while (blocks.next()) {
            // Blocks follow each other without gaps; should one be missing,
            // the run is what comes before it.
            if (blocks.value(0).toLongLong() != rawWords.size())
                break;
            unpackCodes(blocks.value(1).toByteArray(), rawWords);
        }
        ok = true;
    });
    return ok;
}

int Vexo_RunStore::remove(const QList<qint64> &ids, QString *error)
{
    int removed = 0;
    worker->callOpen(error, [&]() {
        for (qint64 id : ids) {
            if (id == worker->current)
                continue;
            if (!worker->deleteRun(id)) {
                if (error)
                    *error = worker->lastError;
                break;
            }
            ++removed;
        }
        if (removed > 0)
            worker->releaseFreePages();
    });
    return removed;
}

qint64 Vexo_RunStore::recordingId()
{
    qint64 id = 0;
    worker->call([&]() { id = worker->current; });
    return id;
}

qint64 Vexo_RunStore::size(QString *error)
{
    qint64 bytes = -1;
    worker->callOpen(error, [&]() {
        bytes = worker->usedBytes();
        if (bytes < 0 && error)
            *error = worker->lastError;
    });
    return bytes;
}

QString Vexo_RunStore::failure() const
{
    QMutexLocker locker(&failureLock);
    return lastFailure;
}

void Vexo_RunStore::flush()
{
    worker->call([]() {});
}

void Vexo_RunStore::setSizeLimit(qint64 bytes)
{
    limit = qMax<qint64>(0, bytes);
    Worker *w = worker.get();
    worker->postJob([w]() {
        if (w->opened)
            w->enforceLimit();
    });
}

QByteArray Vexo_RunStore::packCodes(const int *rawWords, int count)
{
    QByteArray packed(count * 2, Qt::Uninitialized);
    uchar *out = reinterpret_cast<uchar *>(packed.data());
    for (int i = 0; i < count; ++i)
        qToLittleEndian<quint16>(quint16(rawWords[i] & 0xFFFF), out + 2 * i);
    return packed;
}

void Vexo_RunStore::unpackCodes(const QByteArray &packed, QVector<int> &rawWords)
{
    const uchar *in = reinterpret_cast<const uchar *>(packed.constData());
    const int count = packed.size() / 2;
    for (int i = 0; i < count; ++i)
        rawWords.append(qFromLittleEndian<quint16>(in + 2 * i));
}
