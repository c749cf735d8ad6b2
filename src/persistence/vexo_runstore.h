#ifndef VEXO_RUNSTORE_H
#define VEXO_RUNSTORE_H

// The run store: every measurement run kept on disk as it happens, in one
// SQLite database (write-ahead log) in the user's folder. A run is a row with
// its set-up (sensor, board, external settings, registers and everything the
// conversion needs); its samples are the raw 16-bit codes, one row per block,
// each block committed as it arrives. After a crash the samples up to the
// last committed block are there, and the next start marks the run
// interrupted.
//
// The database is used only by the store's own thread. Recording (beginRun,
// appendBlock, endRun) only queues work and never waits for the disk, so the
// run loop is never held up; the queries (runs, load, remove, ...) wait for
// the thread's answer. When the store cannot be written (disk full, folder
// not writable, database locked by another program), recording of that run
// stops, the run goes on in memory, and recordingFailed() is emitted once.
// What was committed before stays as it was.
//
// Several programs may use one store at once. A program that records holds
// a lock file beside the database (flock, which the system drops when the
// process dies, in whatever PID namespace it ran); a run counts as being
// recorded only while its recorder's lock is held. Every write of a run is
// keyed by its id and its recorder, run ids are never reused, and neither
// the size limit nor Delete removes a run that is being recorded.
//
// A store that cannot be written is opened read-only (its runs can be
// viewed, nothing is recorded); so is one of a newer schema, which is never
// rewritten. A file that is not a database, or whose schema is damaged, is
// moved aside and a new store started. opened() tells what was found.

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtNumeric>
#include <atomic>
#include <memory>

#include "device/zr2200calc.h"
#include "measurement/vexo_measurement.h"

// One stored run: its row without the samples.
struct Vexo_RunRecord {
    qint64 id = 0;
    QDateTime started;   // UTC
    QDateTime ended;     // UTC; the last block's time for an interrupted run, invalid while recording
    QDateTime lastBlock; // UTC; when the last block was written (invalid before the first)
    QString how;         // "completed", "stopped", "time-out", "fault", "interrupted"; empty while recording
    QString device;
    QString board;       // the controller board's name
    QString dut;         // the evaluation board's name
    QString sensorType;
    QString partNumber;
    QMap<QString, QString> externalSettings; // the device's external settings, as in a configuration file
    QMap<int, int> registers;                // address to value
    QStringList displayModes;                // the display quantities, in display-mode order
    int displayMode = 0;                     // the one shown during the run
    ZR2200Calc::Conversion conversion;       // also gives the sampling frequency
    qint64 samples = 0;                      // samples stored
    qint64 bytes = 0;                        // bytes of their codes
    bool simulatedBoard = false;             // recorded on the simulated board library
    double biasVolts = qQNaN();              // the bias, WE - RE, in V; NaN when not known
    QString note;                            // the user's name or note for the run

    // Seconds from the start to the end (to the last block while recording).
    double durationSeconds() const;
};

class Vexo_RunStore : public QObject, public Vexo_RunRecorder
{
    Q_OBJECT

public:
    // How a run ended; stored as the texts of endText().
    enum class End { Completed, Stopped, TimeOut, Fault, Interrupted };
    static QString endText(End how);

    // The user's store, "~/.Quorlin/runs.sqlite".
    static QString defaultPath();
    // The size limit when the user has not chosen one, and the largest the
    // store takes.
    static constexpr qint64 DefaultSizeLimit = qint64(4) * 1024 * 1024 * 1024;
    static constexpr qint64 MaximumSizeLimit = qint64(100000) * 1024 * 1024 * 1024;
    // The version of the schema this program writes (the database's
    // user_version); older stores are upgraded when opened.
    static constexpr int SchemaVersion = 3;

    // The database is opened (and created, with its folder) on first use, or
    // by open(). Opening marks the runs that were being recorded by a
    // program that no longer runs as interrupted.
    explicit Vexo_RunStore(const QString &path = defaultPath(), QObject *parent = nullptr);
    // Writes what is queued; a run still being recorded ends as interrupted.
    ~Vexo_RunStore() override;

    QString path() const { return databasePath; }

    // Opens the database on the store's thread without waiting for it;
    // opened() follows.
    void open();
    // What the opening found, for the user: the runs it marked interrupted,
    // why the store is read-only (empty when it can be written), and the
    // name a damaged store was moved aside to, with the reason.
    struct Opening {
        QList<Vexo_RunRecord> interrupted;
        QString readOnly;
        QString movedAside;
        QString damage;
    };
    Opening opening() const;
    // The store was opened read-only: runs are viewed, not recorded, deleted
    // or changed.
    bool isReadOnly() const { return readOnly.load(); }

    // Recording, from the GUI thread: queues the work and returns at once.
    // A run whose recording failed ignores its further blocks. A run that
    // ends without samples is not kept.
    void beginRun(const Vexo_RunRecord &record);
    // Samples firstSample .. firstSample + count - 1 of the run; the words
    // are packed before the call returns.
    void appendBlock(qint64 firstSample, const int *rawWords, int count) override;
    void endRun(End how);
    bool isRecording() const override { return recording; }
    // The end of a run as the run tells it.
    void endRecording(Vexo_Measurement::End how) override;

    // Queries: wait for the store's thread. False (with the reason in
    // *error) when the database cannot be opened or read.
    bool runs(QList<Vexo_RunRecord> &list, QString *error = nullptr);
    // The run's row and its raw words, sample i at index i. A run whose
    // stored blocks do not agree with its row (a gap, a block of the wrong
    // size, fewer or more samples than it names) is read as far as it is
    // sound; *damage then says what is wrong with it.
    bool load(qint64 id, Vexo_RunRecord &record, QVector<int> &rawWords, QString *error = nullptr,
              QString *damage = nullptr);
    // Deletes the runs; those being recorded (here or by another program)
    // are kept. Returns how many went.
    int remove(const QList<qint64> &ids, QString *error = nullptr);
    // Sets the run's name or note.
    bool setNote(qint64 id, const QString &note, QString *error = nullptr);
    // The id of the run being recorded (0 when none, or not yet written).
    qint64 recordingId();
    // Bytes the database takes on disk (without the free pages).
    qint64 size(QString *error = nullptr);
    // Waits until everything queued so far is written.
    void flush();

    // The store's size limit in bytes: when the database grows beyond it,
    // the oldest runs are deleted until it fits again, never one that is
    // being recorded. Checked when a run starts, while it records and, when
    // the database is open, after the limit is set (queued like a block). A
    // limit outside 1 .. MaximumSizeLimit is refused (false) and the limit
    // stays.
    bool setSizeLimit(qint64 bytes);
    static bool acceptableSizeLimit(qint64 bytes);
    qint64 sizeLimit() const { return limit.load(); }

    // Packing of the raw words: the lower 16 bits of each, little-endian.
    static QByteArray packCodes(const int *rawWords, int count);
    static void unpackCodes(const QByteArray &packed, QVector<int> &rawWords);

    // Why recording stopped last: the database's own error text.
    QString failure() const;

signals:
    // Emitted (from the store's thread) once per run when its recording
    // stops because the store cannot be written; failure() says why. The
    // reason is not carried by the signal, so that nothing made on the
    // store's thread is freed on the receiver's.
    void recordingFailed();
    // Emitted (from the store's thread) when the database was opened;
    // opening() says what was found.
    void opened();

private:
    class Worker;
    mutable QMutex failureLock;
    QString lastFailure;
    Opening lastOpening; // guarded by failureLock
    QString databasePath;
    std::unique_ptr<Worker> worker;
    std::atomic<qint64> limit{DefaultSizeLimit};
    std::atomic<bool> readOnly{false};
    bool recording = false;
};

#endif
