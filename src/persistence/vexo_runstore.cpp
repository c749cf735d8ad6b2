#include "persistence/vexo_runstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QQueue>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QUuid>
#include <QVariant>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include "base/vexo_userfolder.h"

namespace {

// A worker that fell behind writes the blocks it has waiting in one
// transaction, but never more than this many.
const int MaxBlocksPerCommit = 256;
// The size limit is checked after this many blocks.
const int BlocksPerLimitCheck = 64;
// The most samples a run is read with (a gigabyte of words; 97 days at 32
// samples per second).
constexpr qint64 MaxLoadedSamples = qint64(1) << 28;

// The run table of the current schema, under the given name (the upgrade
// builds it beside the old one).
QString runTableSql(const QString &name)
{
    return QStringLiteral(
               "CREATE TABLE IF NOT EXISTS %1 ("
               " id INTEGER PRIMARY KEY AUTOINCREMENT,"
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
               " bytes INTEGER NOT NULL DEFAULT 0,"
               " simulated_board INTEGER,"
               " bias_v REAL,"
               " note TEXT,"
               " recorder TEXT)")
        .arg(name);
}

const char *const BlockTableSql = "CREATE TABLE IF NOT EXISTS block ("
                                  " run_id INTEGER NOT NULL REFERENCES run(id) ON DELETE CASCADE,"
                                  " first_sample INTEGER NOT NULL,"
                                  " codes BLOB NOT NULL,"
                                  " PRIMARY KEY (run_id, first_sample)) WITHOUT ROWID";

// The columns the first schema did not have, as ALTER TABLE adds them.
const char *const AddedColumns[] = {"simulated_board INTEGER", "bias_v REAL", "note TEXT", "recorder TEXT"};

const QString RunColumns = QStringLiteral(
    "id, started_utc, ended_utc, last_block_utc, ended_how, device, board, dut, sensor_type, part_number,"
    " sampling_frequency, external_settings, registers, display_modes, display_mode,"
    " reference_v, zero_reference_v, zero_level_v, gain_ohm, sensitivity, offset, current_factor, op_mode,"
    " oxygen, digital_filter, samples, bytes, simulated_board, bias_v, note");

// SQLite's primary result codes that the store tells apart.
enum SqliteCode { Busy = 5, Locked = 6, Corrupt = 11, NotADatabase = 26 };

// UTC with milliseconds gives texts of one length whose alphabetical order is the order in time,
// which ORDER BY started_utc relies on.
QString timeText(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// A NULL column arrives as an empty text and gives an invalid time, which durationSeconds() tests
// for.
QDateTime timeFrom(const QVariant &value)
{
    QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    return time.isValid() ? time.toUTC() : QDateTime();
}

QString hex(int value)
{
    return QStringLiteral("0x%1").arg(value, 2, 16, QLatin1Char('0'));
}

// JSON keys are texts, so addresses are written in hexadecimal like the values: address 16 holding
// 255 becomes {"0x10":"0xff"}.
QString registersText(const QMap<int, int> &registers)
{
    QJsonObject object;
    for (auto it = registers.constBegin(); it != registers.constEnd(); ++it)
        object.insert(hex(it.key()), hex(it.value()));
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// toInt() with base 16 accepts the 0x prefix. A pair in which either half does not parse is left
// out, and text that is not JSON gives an empty map.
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

// An entry that is not a string becomes empty but keeps its place, since a display mode is
// addressed by its index in this list.
QStringList listFrom(const QString &text)
{
    QStringList list;
    const QJsonArray array = QJsonDocument::fromJson(text.toUtf8()).array();
    for (const QJsonValue &value : array)
        list.append(value.toString());
    return list;
}

// A number of the row, or NaN when the cell is empty.
double numberOrNaN(const QVariant &value)
{
    return value.isNull() ? qQNaN() : value.toDouble();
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
    r.samples = qMax<qint64>(0, query.value(i++).toLongLong());
    r.bytes = qMax<qint64>(0, query.value(i++).toLongLong());
    r.simulatedBoard = query.value(i++).toInt() != 0;
    r.biasVolts = numberOrNaN(query.value(i++));
    r.note = query.value(i++).toString();
    return r;
}

// The database's own words for what went wrong (the driver's add nothing).
QString errorText(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text() : text;
}

// SQLite's primary result code of the error (0 when there is none).
int errorCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xFF : 0;
}

// Whether the query ran; when it did not, its error where one is asked for.
bool ran(bool executed, const QSqlQuery &query, QString *error)
{
    if (!executed && error)
        *error = errorText(query.lastError());
    return executed;
}

QSqlQuery prepared(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery query(db);
    query.prepare(sql);
    for (const QVariant &bind : binds)
        query.addBindValue(bind);
    return query;
}

// Another program that records into the store is still running (the way
// of runs recorded by a program that took no lock).
bool processAlive(qint64 pid)
{
#ifdef Q_OS_UNIX
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
#else
    Q_UNUSED(pid);
    return false;
#endif
}

// A recorder's name: 32 hexadecimal digits, nothing that could lead out of
// the lock folder.
bool validRecorder(const QString &name)
{
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{32}$"));
    return form.match(name).hasMatch();
}

// The lock file of a recording program: while the program lives it holds
// an exclusive flock on it, which the system drops when the process ends,
// however it ends and in whichever PID namespace it ran.
class RecorderLock
{
public:
    ~RecorderLock() { release(); }

    // Makes and locks the file <folder>/<name>. False when it cannot: the
    // program then records as older versions did, known by its PID only.
    bool take(const QString &folder)
    {
        if (held())
            return true;
#ifdef Q_OS_UNIX
        if (!QDir().mkpath(folder))
            return false;
        const QString candidate = QUuid::createUuid().toString(QUuid::Id128);
        const QString file = folder + QLatin1Char('/') + candidate;
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                              0600);
        if (fd < 0)
            return false;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            qWarning("Run store: the lock %s cannot be taken: %s", qUtf8Printable(file), std::strerror(errno));
            ::close(fd);
            ::unlink(QFile::encodeName(file).constData());
            return false;
        }
        descriptor = fd;
        name = candidate;
        path = file;
        return true;
#else
        Q_UNUSED(folder);
        return false;
#endif
    }

    void release()
    {
#ifdef Q_OS_UNIX
        if (descriptor >= 0) {
            ::unlink(QFile::encodeName(path).constData());
            ::close(descriptor);
        }
#endif
        descriptor = -1;
        name.clear();
        path.clear();
    }

    bool held() const { return descriptor >= 0; }
    // The recorder's name kept with its runs; empty without a lock.
    QString recorder() const { return name; }

private:
    int descriptor = -1;
    QString name;
    QString path;
};

// Whether the program that records a run still does: its lock is held (a
// run of a program without a lock: its process runs).
bool recorderAlive(const QString &folder, const QString &recorder, qint64 pid)
{
    if (recorder.isEmpty())
        return processAlive(pid);
    if (!validRecorder(recorder))
        return false;
#ifdef Q_OS_UNIX
    const QByteArray file = QFile::encodeName(folder + QLatin1Char('/') + recorder);
    const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno == ENOENT ? false : processAlive(pid);
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        // Nobody holds it: the recorder is gone, and so is its file.
        ::unlink(file.constData());
        ::close(fd);
        return false;
    }
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    // A file system without locks: the process is all there is to go by.
    return held || processAlive(pid);
#else
    Q_UNUSED(folder);
    return processAlive(pid);
#endif
}

// The name a damaged store is moved to: beside it, with the time.
QString asideName(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = QStringLiteral("%1.damaged-%2").arg(path, stamp);
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = QStringLiteral("%1.damaged-%2-%3").arg(path, stamp).arg(n);
    return name;
}

} // namespace

double Vexo_RunRecord::durationSeconds() const
{
    // An open run is measured up to its last block. With neither time the duration is 0, and so it
    // is when the clock was set back and the span comes out negative.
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
    // One queue holds both kinds, so blocks and jobs keep the order they were posted in; the end
    // of a run cannot overtake its blocks.
    struct Task {
        qint64 first = -1; // a block of packed codes when there is no job
        QByteArray codes;
        std::function<void()> job;
    };

    Worker(Vexo_RunStore *store, const QString &path)
        : owner(store), databasePath(path), lockFolder(path + QStringLiteral("-recorders")),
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
        // The job may refer to the caller's locals, because the caller is held until it has run.
        // Called on the worker itself this would wait for ever: the job could not start before the
        // current task ends.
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
    // Tasks queued before this are still carried out, since run() works through what it took from
    // the queue before it acts on quitting. A task posted later may not be run.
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
        Vexo_RunStore::Opening found;
        QString reason;
        int code = 0;
        bool newer = false;
        bool open = openWritable(reason, code, newer);
        if (!open && (code == Corrupt || code == NotADatabase)) {
            // Not a database, or its schema is damaged: nothing of it can
            // be used. It is kept for the user, and a new store is started.
            const QString aside = moveAside();
            if (!aside.isEmpty()) {
                qWarning("Run store: %s could not be read (%s) and was moved aside as %s",
                         qUtf8Printable(databasePath), qUtf8Printable(reason), qUtf8Printable(aside));
                found.movedAside = aside;
                found.damage = reason;
                open = openWritable(reason, code, newer);
            }
        }
        if (!open && code != Busy && code != Locked && found.movedAside.isEmpty()) {
            // It cannot be written (or is of a newer schema): perhaps read.
            QString readReason;
            if (openReadOnly(readReason)) {
                open = true;
                found.readOnly = newer ? Vexo_RunStore::tr("it was written by a newer version of the program (schema %1; this "
                                            "program knows schema %2 and older)")
                                             .arg(reason)
                                             .arg(Vexo_RunStore::SchemaVersion)
                                       : reason;
                qWarning("Run store: %s is opened read-only: %s", qUtf8Printable(databasePath),
                         qUtf8Printable(found.readOnly));
            }
        }
        if (!open) {
            if (error)
                *error = reason;
            return false;
        }
        opened = true;
        owner->readOnly = readOnlyMode;
        if (!readOnlyMode)
            markInterruptedRuns(&found.interrupted);
        {
            QMutexLocker locker(&owner->failureLock);
            owner->lastOpening = found;
        }
        emit owner->opened();
        return true;
    }

    void close()
    {
        lock.release();
        if (!opened)
            return;
        closeDatabase();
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
        if (readOnlyMode) {
            // Said once, when the store was opened.
            failed = true;
            return;
        }
        lock.take(lockFolder);
        markInterruptedRuns(nullptr);
        enforceLimit();
        QSqlQuery query(database());
        query.prepare(QStringLiteral(
            "INSERT INTO run (started_utc, recorder_pid, recorder, device, board, dut, sensor_type, part_number,"
            " sampling_frequency, external_settings, registers, display_modes, display_mode,"
            " reference_v, zero_reference_v, zero_level_v, gain_ohm, sensitivity, offset, current_factor,"
            " op_mode, oxygen, digital_filter, simulated_board, bias_v, note)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        const ZR2200Calc::Conversion &c = r.conversion;
        for (const QVariant &value :
             {QVariant(timeText(r.started)), QVariant(QCoreApplication::applicationPid()), recorderValue(),
              QVariant(r.device), QVariant(r.board), QVariant(r.dut), QVariant(r.sensorType), QVariant(r.partNumber),
              QVariant(c.fs), QVariant(settingsText(r.externalSettings)), QVariant(registersText(r.registers)),
              QVariant(listText(r.displayModes)), QVariant(r.displayMode), QVariant(c.va), QVariant(c.vs),
              QVariant(c.vz), QVariant(c.g), QVariant(c.s), QVariant(c.o), QVariant(c.k), QVariant(c.mode),
              QVariant(c.oxygen ? 1 : 0), QVariant(c.filter ? 1 : 0), QVariant(r.simulatedBoard ? 1 : 0),
              std::isfinite(r.biasVolts) ? QVariant(r.biasVolts) : QVariant(QVariant::Double),
              r.note.isEmpty() ? QVariant(QVariant::String) : QVariant(r.note)})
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
        // Cleared first: from here on the run is an ordinary one that enforceLimit() and remove()
        // may delete.
        const qint64 id = current;
        current = 0;
        if (id == 0)
            return;
        unfinished.id = id;
        // A run whose recording failed is ended too. What was committed before the error stays;
        // the row goes only when no sample was committed.
        unfinished.drop = currentSamples == 0;
        unfinished.how = Vexo_RunStore::endText(how);
        // Taken now, so that a later retry still writes the moment the run ended.
        unfinished.time = timeText(QDateTime::currentDateTimeUtc());
        QString error;
        if (!finishRun(&error) && !failed)
            fail(error);
    }

    // This program's name in the runs it records (NULL without a lock).
    QVariant recorderValue() const
    {
        return lock.held() ? QVariant(lock.recorder()) : QVariant(QVariant::String);
    }
    // The condition that picks a run of this program's, by its id and its
    // recorder, with the binds that go with it (after the id's).
    static QString ownRun() { return QStringLiteral("id = ? AND recorder IS ? AND recorder_pid IS ?"); }
    QVariantList ownRunBinds(qint64 id) const
    {
        return {id, recorderValue(), QVariant(QCoreApplication::applicationPid())};
    }

    // Writes the end of the run that ended last, if that has not been done
    // yet (the store could not be written at the time); tried again before
    // the store is used next.
    bool finishRun(QString *error = nullptr)
    {
        if (unfinished.id == 0)
            return true;
        QSqlQuery query = unfinished.drop
                              // Nothing was measured: there is nothing to keep.
                              ? prepared(database(), QStringLiteral("DELETE FROM run WHERE %1").arg(ownRun()),
                                         ownRunBinds(unfinished.id))
                              : prepared(database(),
                                         QStringLiteral("UPDATE run SET ended_utc = ?, ended_how = ?, recorder_pid = NULL,"
                                                        " recorder = NULL WHERE %1")
                                             .arg(ownRun()),
                                         QVariantList{unfinished.time, unfinished.how} + ownRunBinds(unfinished.id));
        if (!ran(query.exec(), query, error))
            return false;
        unfinished.id = 0;
        return true;
    }

    // Runs left open by a program that is gone: they end as interrupted at
    // their last block (those without samples are dropped). The runs marked
    // go to found when it is given.
    void markInterruptedRuns(QList<Vexo_RunRecord> *found)
    {
        QSqlDatabase db = database();
        QSqlQuery open(db);
        open.setForwardOnly(true);
        if (!open.exec(QStringLiteral(
                "SELECT id, recorder, recorder_pid, samples, started_utc FROM run WHERE ended_how IS NULL"))) {
            qWarning("Run store: %s", qUtf8Printable(errorText(open.lastError())));
            return;
        }
        struct Gone {
            Vexo_RunRecord run;
            QVariant recorder;
        };
        QList<Gone> gone;
        while (open.next()) {
            const QVariant recorder = open.value(1);
            if (recorderAlive(lockFolder, recorder.toString(), open.value(2).toLongLong()))
                continue;
            Gone g;
            g.run.id = open.value(0).toLongLong();
            g.run.samples = qMax<qint64>(0, open.value(3).toLongLong());
            g.run.started = timeFrom(open.value(4));
            g.run.how = Vexo_RunStore::endText(Vexo_RunStore::End::Interrupted);
            g.recorder = recorder.isNull() ? QVariant(QVariant::String) : QVariant(recorder.toString());
            gone.append(g);
        }
        open.finish();
        for (const Gone &g : std::as_const(gone)) {
            // Still open and still the same recorder's: another program may
            // have marked it meanwhile.
            QSqlQuery query =
                g.run.samples > 0
                    ? prepared(db,
                               QStringLiteral("UPDATE run SET ended_how = ?, ended_utc = COALESCE(last_block_utc, "
                                              "started_utc), recorder_pid = NULL, recorder = NULL"
                                              " WHERE id = ? AND ended_how IS NULL AND recorder IS ?"),
                               {g.run.how, g.run.id, g.recorder})
                    : prepared(db,
                               QStringLiteral("DELETE FROM run WHERE id = ? AND ended_how IS NULL AND recorder IS ?"
                                              " AND samples <= 0"),
                               {g.run.id, g.recorder});
            if (!query.exec())
                qWarning("Run store: %s", qUtf8Printable(errorText(query.lastError())));
            else if (found && g.run.samples > 0 && query.numRowsAffected() > 0)
                found->append(g.run);
        }
    }

    // Deletes a run that is not being recorded; false on an error.
    bool deleteRun(qint64 id, int *deleted = nullptr)
    {
        QSqlQuery query =
            prepared(database(), QStringLiteral("DELETE FROM run WHERE id = ? AND ended_how IS NOT NULL"), {id});
        if (!query.exec()) {
            lastError = errorText(query.lastError());
            return false;
        }
        if (deleted)
            *deleted += qMax(0, query.numRowsAffected());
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
        // A failing step ends the loop early, and what was freed until then is still committed.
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
        // Free pages are left out, so a deletion counts before the file shrinks; otherwise
        // enforceLimit() would go on deleting until no other run was left. With 1000 pages of 4096
        // bytes, 200 of them free, the result is 800 * 4096 = 3276800.
        return (pages - free) * pageSize;
    }

    // Deletes the oldest runs (never one that is being recorded, here or by
    // another program) until the database fits the size limit.
    void enforceLimit()
    {
        if (readOnlyMode)
            return;
        const qint64 limit = owner->sizeLimit();
        bool deleted = false;
        bool marked = false;
        for (;;) {
            const qint64 used = usedBytes();
            if (used < 0 || used <= limit)
                break;
            if (!marked) {
                // Runs of programs that died meanwhile may go too.
                markInterruptedRuns(nullptr);
                marked = true;
            }
            QSqlQuery oldest(database());
            oldest.prepare(QStringLiteral("SELECT id FROM run WHERE ended_how IS NOT NULL AND id <> ?"
                                          " ORDER BY started_utc, id LIMIT 1"));
            oldest.addBindValue(current);
            if (!oldest.exec() || !oldest.next())
                break;
            const qint64 id = oldest.value(0).toLongLong();
            oldest.finish();
            qDebug("Run store: over its limit of %lld bytes, dropping the oldest run %lld", limit, id);
            int gone = 0;
            if (!deleteRun(id, &gone) || gone == 0)
                break;
            deleted = true;
        }
        if (deleted)
            releaseFreePages();
    }

    // Reports once per run: failed stays set until the next begin(), and meanwhile writeBlocks()
    // drops the run's remaining blocks.
    void fail(const QString &reason)
    {
        if (failed)
            return;
        failed = true;
        qWarning("Run store: recording stopped: %s", qUtf8Printable(reason));
        {
            // failure() reads the text from other threads, hence the lock. It is released before
            // the signal goes out, so a slot called directly can call failure() without blocking
            // itself.
            QMutexLocker locker(&owner->failureLock);
            owner->lastFailure = reason;
        }
        emit owner->recordingFailed();
    }

    Vexo_RunStore *owner;
    const QString databasePath;
    const QString lockFolder;
    const QString connectionName;
    bool opened = false;
    bool readOnlyMode = false;
    RecorderLock lock;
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
            // Emptying the queue can take more tasks than the one count acquired above. The other
            // counts are taken here, or the loop would later wake for an empty queue: three tasks
            // need two more, and three more when quitting is set as well. A release still on its
            // way is waited for.
            if (tasks.size() + (quit ? 1 : 0) > 1)
                posted.acquire(tasks.size() + (quit ? 1 : 0) - 1);
            for (int i = 0; i < tasks.size();) {
                if (tasks.at(i).job) {
                    tasks.at(i).job();
                    ++i;
                    continue;
                }
                // Collects neighbouring blocks up to the next job or the maximum: 300 in a row are
                // written as 256 and 44. Beginning and ending a run are jobs, so stopping there
                // keeps the blocks of two runs out of one batch.
                int j = i;
                while (j < tasks.size() && !tasks.at(j).job && j - i < MaxBlocksPerCommit)
                    ++j;
                writeBlocks(tasks, i, j);
                i = j;
            }
            if (quit)
                break;
        }
        // Done here and not in finish(), because the connection belongs to this thread.
        close();
    }

private:
    // Opens the connection (read-only: with the driver's read-only flag,
    // immutable: as a file that nothing changes, which is how a database
    // in write-ahead-log mode is read in a folder that cannot be written).
    bool openConnection(bool readOnly, bool immutable, QString &reason, int &code)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000");
        if (immutable) {
            options += QStringLiteral(";QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY");
            db.setDatabaseName(QStringLiteral("file:%1?immutable=1")
                                   .arg(QString::fromLatin1(QFile::encodeName(databasePath).toPercentEncoding("/"))));
        } else {
            if (readOnly)
                options += QStringLiteral(";QSQLITE_OPEN_READONLY");
            db.setDatabaseName(databasePath);
        }
        // Another program holding the database (a reader's checkpoint, a
        // tool the user runs) is waited for a little, on this thread only.
        db.setConnectOptions(options);
        if (db.open())
            return true;
        reason = errorText(db.lastError());
        code = errorCode(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        return false;
    }

    void closeDatabase()
    {
        {
            QSqlDatabase db = database();
            db.close();
        }
        QSqlDatabase::removeDatabase(connectionName);
    }

    // Runs a statement; false with its error otherwise.
    static bool execute(QSqlQuery &query, const QString &statement, QString &reason, int &code)
    {
        if (query.exec(statement)) {
            while (query.next()) {
            }
            return true;
        }
        reason = errorText(query.lastError());
        code = errorCode(query.lastError());
        return false;
    }

    // Opens the database for recording, upgraded to the current schema.
    // False with the reason and SQLite's code; newer when it is of a schema
    // this program does not know (then reason is its version).
    bool openWritable(QString &reason, int &code, bool &newer)
    {
        code = 0;
        newer = false;
        if (!openConnection(false, false, reason, code))
            return false;
        {
            QSqlDatabase db = database();
            QSqlQuery query(db);
            // Read first, so that a store that is not ours is not written.
            if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
                reason = errorText(query.lastError());
                code = errorCode(query.lastError());
            } else {
                const int version = query.value(0).toInt();
                query.finish();
                if (version > Vexo_RunStore::SchemaVersion) {
                    newer = true;
                    reason = QString::number(version);
                } else if (prepareSchema(db, version, reason, code)) {
                    readOnlyMode = false;
                    return true;
                }
            }
        }
        closeDatabase();
        return false;
    }

    bool openReadOnly(QString &reason)
    {
        int code = 0;
        for (bool immutable : {false, true}) {
            if (!openConnection(true, immutable, reason, code))
                continue;
            {
                QSqlQuery query(database());
                if (query.exec(QStringLiteral("SELECT count(*) FROM run")) && query.next()) {
                    readOnlyMode = true;
                    return true;
                }
                reason = errorText(query.lastError());
            }
            closeDatabase();
        }
        return false;
    }

    // Moves the database and its companion files aside; the new name of the
    // database, empty when it could not be moved.
    QString moveAside()
    {
        const QString aside = asideName(databasePath);
        if (!QFile::rename(databasePath, aside))
            return QString();
        for (const char *suffix : {"-wal", "-shm"}) {
            const QString companion = databasePath + QLatin1String(suffix);
            if (QFileInfo::exists(companion) && !QFile::rename(companion, aside + QLatin1String(suffix)))
                QFile::remove(companion);
        }
        return aside;
    }

    bool prepareSchema(QSqlDatabase &db, int version, QString &reason, int &code)
    {
        QSqlQuery query(db);
        // Incremental vacuum must be chosen before the first table exists;
        // it lets deleted runs give their space back. The write-ahead log
        // keeps every committed block through a crash, synchronous FULL
        // through a power cut as well.
        for (const char *pragma : {"PRAGMA auto_vacuum = INCREMENTAL", "PRAGMA journal_mode = WAL",
                                   "PRAGMA synchronous = FULL"}) {
            if (!execute(query, QLatin1String(pragma), reason, code))
                return false;
        }
        // The journal mode is the one setting that may fail quietly.
        if (!query.exec(QStringLiteral("PRAGMA journal_mode")) || !query.next()
            || query.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
            reason = query.lastError().isValid() ? errorText(query.lastError())
                                                 : Vexo_RunStore::tr("the database cannot be put into write-ahead-log mode");
            code = errorCode(query.lastError());
            return false;
        }
        query.finish();
        if (version < Vexo_RunStore::SchemaVersion && !upgrade(db, reason, code))
            return false;
        return execute(query, QStringLiteral("PRAGMA foreign_keys = ON"), reason, code);
    }

    // Brings the tables to the current schema in one transaction: creates
    // them in a new store; in a store of an earlier schema rebuilds the run
    // table with ids that are never used again, and adds the columns it
    // lacks. The block table stays as it is. Each step looks at what the
    // tables hold, so that a store whose version an older program wrote back
    // is upgraded again without harm.
    bool upgrade(QSqlDatabase &db, QString &reason, int &code)
    {
        QSqlQuery query(db);
        // Foreign keys are off while the run table is replaced (a change
        // of this pragma inside a transaction is ignored).
        if (!execute(query, QStringLiteral("PRAGMA foreign_keys = OFF"), reason, code))
            return false;
        if (!db.transaction()) {
            reason = errorText(db.lastError());
            code = errorCode(db.lastError());
            return false;
        }
        const bool ok = upgradeTables(query, reason, code);
        if (ok && db.commit())
            return true;
        if (ok) {
            reason = errorText(db.lastError());
            code = errorCode(db.lastError());
        }
        query.finish();
        db.rollback();
        return false;
    }

    bool upgradeTables(QSqlQuery &query, QString &reason, int &code)
    {
        if (!query.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'run'"))) {
            reason = errorText(query.lastError());
            code = errorCode(query.lastError());
            return false;
        }
        const bool exists = query.next();
        const bool increasing = exists && query.value(0).toString().contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
        query.finish();
        if (!exists) {
            if (!execute(query, runTableSql(QStringLiteral("run")), reason, code))
                return false;
        } else {
            QStringList columns;
            if (!query.exec(QStringLiteral("PRAGMA table_info(run)"))) {
                reason = errorText(query.lastError());
                code = errorCode(query.lastError());
                return false;
            }
            while (query.next())
                columns.append(query.value(1).toString());
            query.finish();
            if (!increasing) {
                // The old table's rows, with their ids, into one of the
                // current schema that takes its place.
                if (!execute(query, QStringLiteral("DROP TABLE IF EXISTS run_upgrade"), reason, code)
                    || !execute(query, runTableSql(QStringLiteral("run_upgrade")), reason, code))
                    return false;
                QStringList kept;
                if (!query.exec(QStringLiteral("PRAGMA table_info(run_upgrade)"))) {
                    reason = errorText(query.lastError());
                    return false;
                }
                while (query.next()) {
                    const QString column = query.value(1).toString();
                    if (columns.contains(column))
                        kept.append(QLatin1Char('"') + column + QLatin1Char('"'));
                }
                query.finish();
                const QString list = kept.join(QLatin1Char(','));
                if (!execute(query, QStringLiteral("INSERT INTO run_upgrade (%1) SELECT %1 FROM run").arg(list), reason, code)
                    || !execute(query, QStringLiteral("DROP TABLE run"), reason, code)
                    || !execute(query, QStringLiteral("ALTER TABLE run_upgrade RENAME TO run"), reason, code))
                    return false;
            } else {
                for (const char *column : AddedColumns) {
                    const QString name = QString::fromLatin1(column).section(QLatin1Char(' '), 0, 0);
                    if (!columns.contains(name)
                        && !execute(query, QStringLiteral("ALTER TABLE run ADD COLUMN %1").arg(QLatin1String(column)),
                                    reason, code))
                        return false;
                }
            }
        }
        return execute(query, QLatin1String(BlockTableSql), reason, code)
               && execute(query, QStringLiteral("PRAGMA user_version = %1").arg(Vexo_RunStore::SchemaVersion), reason,
                          code);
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
        QSqlQuery update = prepared(
            db,
            QStringLiteral("UPDATE run SET samples = samples + ?, bytes = bytes + ?, last_block_utc = ? WHERE %1")
                .arg(ownRun()),
            QVariantList{samples, bytes, timeText(QDateTime::currentDateTimeUtc())} + ownRunBinds(current));
        if (!update.exec())
            error = errorText(update.lastError());
        else if (update.numRowsAffected() != 1)
            error = Vexo_RunStore::tr("the run is no longer in the store as this program recorded it (another program changed it)");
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
    // These words are stored in the database and compared by the dialog, so they are not
    // translated, and changing one would make rows already written unknown to it.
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
    // The thread only waits at first; the file is neither created nor opened until a task needs
    // it.
    worker->start();
}

Vexo_RunStore::~Vexo_RunStore()
{
    // Queued like any other end. finish() then waits for the queue, so blocks still waiting are
    // dealt with before the store goes.
    if (recording)
        endRun(End::Interrupted);
    worker->finish();
}

void Vexo_RunStore::open()
{
    Worker *w = worker.get();
    worker->postJob([w]() { w->ensureOpen(nullptr); });
}

Vexo_RunStore::Opening Vexo_RunStore::opening() const
{
    QMutexLocker locker(&failureLock);
    return lastOpening;
}

void Vexo_RunStore::beginRun(const Vexo_RunRecord &record)
{
    // A second begin without an end closes the earlier run as interrupted, so the worker has one
    // run open at a time.
    if (recording)
        endRun(End::Interrupted);
    recording = true;
    Worker *w = worker.get();
    // The job holds its own copy of the record, because the caller's may be gone by the time it
    // runs.
    worker->postJob([w, record]() { w->begin(record); });
}

void Vexo_RunStore::appendBlock(qint64 firstSample, const int *rawWords, int count)
{
    if (!recording || count <= 0)
        return;
    // Packing here copies the samples, so the caller may reuse its buffer at once, and the queue
    // holds two bytes per sample.
    worker->postBlock(firstSample, packCodes(rawWords, count));
}

void Vexo_RunStore::endRecording(Vexo_Measurement::End how)
{
    switch (how) {
    case Vexo_Measurement::End::Completed:
        endRun(End::Completed);
        return;
    case Vexo_Measurement::End::Stopped:
        endRun(End::Stopped);
        return;
    case Vexo_Measurement::End::TimedOut:
        endRun(End::TimeOut);
        return;
    case Vexo_Measurement::End::Fault:
        break;
    }
    endRun(End::Fault);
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
        // The id decides between runs with the same start time.
        if (!ran(query.exec(QStringLiteral("SELECT %1 FROM run ORDER BY started_utc DESC, id DESC").arg(RunColumns)),
                 query, error))
            return;
        while (query.next())
            list.append(recordFrom(query));
        ok = true;
    });
    return ok;
}

bool Vexo_RunStore::load(qint64 id, Vexo_RunRecord &record, QVector<int> &rawWords, QString *error, QString *damage)
{
    rawWords.clear();
    if (damage)
        damage->clear();
    bool ok = false;
    worker->callOpen(error, [&]() {
        const QSqlDatabase db = worker->database();
        QSqlQuery query = prepared(db, QStringLiteral("SELECT %1 FROM run WHERE id = ?").arg(RunColumns), {id});
        query.setForwardOnly(true);
        if (!query.exec() || !query.next()) {
            if (error)
                *error = query.lastError().isValid() ? errorText(query.lastError()) : tr("There is no run %1.").arg(id);
            return;
        }
        record = recordFrom(query);
        query.finish();

        // The blocks' places and sizes first, without their codes: the
        // samples that follow each other without a gap, in blocks of whole
        // samples and no more than the run names, are what can be shown.
        QSqlQuery layout = prepared(
            db, QStringLiteral("SELECT first_sample, length(codes), typeof(codes) FROM block WHERE run_id = ? ORDER BY first_sample"),
            {id});
        layout.setForwardOnly(true);
        if (!ran(layout.exec(), layout, error))
            return;
        qint64 sound = 0;
        QString problem;
        while (problem.isEmpty() && layout.next()) {
            const qint64 first = layout.value(0).toLongLong();
            const qint64 bytes = layout.value(1).toLongLong();
            if (first != sound)
                problem = tr("its samples from %1 on are missing").arg(sound);
            else if (layout.value(2).toString() != QLatin1String("blob") || bytes <= 0 || bytes % 2 != 0)
                problem = tr("the block of its samples from %1 on is damaged").arg(first);
            else if (bytes / 2 > record.samples - sound)
                problem = tr("the block of its samples from %1 on holds %2 samples, more than the run has")
                              .arg(first)
                              .arg(bytes / 2);
            else
                sound += bytes / 2;
        }
        layout.finish();
        if (problem.isEmpty() && sound < record.samples)
            problem = tr("its blocks hold %1 samples, not the %2 it names").arg(sound).arg(record.samples);
        if (sound > MaxLoadedSamples) {
            problem = tr("it holds %1 samples, more than can be shown; the first %2 are").arg(sound).arg(MaxLoadedSamples);
            sound = MaxLoadedSamples;
        }

        QSqlQuery blocks = prepared(
            db, QStringLiteral("SELECT codes FROM block WHERE run_id = ? AND first_sample < ? ORDER BY first_sample"),
            {id, sound});
        blocks.setForwardOnly(true);
        if (!ran(blocks.exec(), blocks, error))
            return;
        rawWords.reserve(int(sound));
        while (blocks.next() && rawWords.size() < sound) {
            const QByteArray codes = blocks.value(0).toByteArray();
            if (codes.size() / 2 > sound - rawWords.size())
                break;
            unpackCodes(codes, rawWords);
        }
        if (problem.isEmpty() && rawWords.size() != record.samples)
            problem = tr("its blocks changed while they were read");
        if (!problem.isEmpty()) {
            qWarning("Run store: run %lld is damaged: %s; %d of its %lld samples are read", id,
                     qUtf8Printable(problem), rawWords.size(), record.samples);
            if (damage)
                *damage = problem;
        }
        ok = true;
    });
    return ok;
}

int Vexo_RunStore::remove(const QList<qint64> &ids, QString *error)
{
    int removed = 0;
    worker->callOpen(error, [&]() {
        if (worker->readOnlyMode) {
            if (error)
                *error = opening().readOnly;
            return;
        }
        // Runs of programs that are gone are no longer being recorded.
        worker->markInterruptedRuns(nullptr);
        for (qint64 id : ids) {
            if (id == worker->current)
                continue;
            if (!worker->deleteRun(id, &removed)) {
                if (error)
                    *error = worker->lastError;
                break;
            }
        }
        if (removed > 0)
            worker->releaseFreePages();
    });
    return removed;
}

bool Vexo_RunStore::setNote(qint64 id, const QString &note, QString *error)
{
    bool ok = false;
    worker->callOpen(error, [&]() {
        if (worker->readOnlyMode) {
            if (error)
                *error = opening().readOnly;
            return;
        }
        QSqlQuery query = prepared(worker->database(), QStringLiteral("UPDATE run SET note = ? WHERE id = ?"),
                                   {note.isEmpty() ? QVariant(QVariant::String) : QVariant(note), id});
        ok = ran(query.exec(), query, error);
        if (ok && query.numRowsAffected() != 1) {
            ok = false;
            if (error)
                *error = tr("There is no run %1.").arg(id);
        }
    });
    return ok;
}

qint64 Vexo_RunStore::recordingId()
{
    qint64 id = 0;
    // call() and not callOpen(), so asking does not open the database. A beginRun() queued earlier
    // has been handled by then; 0 means that there is no run or that its row could not be written.
    worker->call([&]() { id = worker->current; });
    return id;
}

qint64 Vexo_RunStore::size(QString *error)
{
    // Stays -1 when the database cannot be opened, so callers have to expect it.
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
    // Tasks are worked through in order, so once this empty job has run, all that was posted
    // before it has been dealt with.
    worker->call([]() {});
}

bool Vexo_RunStore::acceptableSizeLimit(qint64 bytes)
{
    return bytes >= 1 && bytes <= MaximumSizeLimit;
}

bool Vexo_RunStore::setSizeLimit(qint64 bytes)
{
    if (!acceptableSizeLimit(bytes)) {
        qWarning("Run store: a size limit of %lld bytes is refused; the limit stays %lld bytes", bytes, limit.load());
        return false;
    }
    limit = bytes;
    Worker *w = worker.get();
    worker->postJob([w]() {
        if (w->opened)
            w->enforceLimit();
    });
    return true;
}

QByteArray Vexo_RunStore::packCodes(const int *rawWords, int count)
{
    // Little-endian whatever the machine, so the file can be read on another one: 0x1234 is stored
    // as the bytes 34 12. Only the low 16 bits of a word are kept.
    QByteArray packed(count * 2, Qt::Uninitialized);
    uchar *out = reinterpret_cast<uchar *>(packed.data());
    for (int i = 0; i < count; ++i)
        qToLittleEndian<quint16>(quint16(rawWords[i] & 0xFFFF), out + 2 * i);
    return packed;
}

void Vexo_RunStore::unpackCodes(const QByteArray &packed, QVector<int> &rawWords)
{
    // Appends, so load() can string the blocks together in one vector. Each pair of bytes comes
    // back as a value from 0 to 65535, and a single byte left at the end is ignored.
    const uchar *in = reinterpret_cast<const uchar *>(packed.constData());
    const int count = packed.size() / 2;
    for (int i = 0; i < count; ++i)
        rawWords.append(qFromLittleEndian<quint16>(in + 2 * i));
}
