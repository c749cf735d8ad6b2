#ifndef VEXO_SAVEFILE_H
#define VEXO_SAVEFILE_H

// The one way the program writes a file of its own (configurations, exports,
// settings, custom sensors): atomically. Everything goes to a temporary file
// beside the target, which takes the target's place only when all of it was
// written and flushed without error. On any failure the temporary file is
// dropped, the old file stays as it was byte for byte, and errorString()
// gives the system's reason ("No space left on device", "Permission
// denied") for the message the user sees.
//
// QSaveFile alone is not enough: its commit() writes the last buffered bytes
// itself and, when that write fails (a full disk), still puts the short file
// in place of the old one and returns true. So the file is flushed here, and
// its error state checked, before it may replace anything.
//
//     Vexo_SaveFile file(name);
//     if (file.open()) {
//         file.text() << ...;      // or write(bytes), or device() for a writer
//         file.lineDone();         // between the lines of a long file
//     }
//     if (!file.commit())
//         show(file.errorString());

#include <QIODevice>
#include <QSaveFile>
#include <QString>
#include <QTextStream>

class Vexo_SaveFile
{
public:
    explicit Vexo_SaveFile(const QString &fileName);
    // A save that was not committed is dropped: the old file stays.
    ~Vexo_SaveFile();

    Vexo_SaveFile(const Vexo_SaveFile &) = delete;
    Vexo_SaveFile &operator=(const Vexo_SaveFile &) = delete;

    // Opens the temporary file (mode: WriteOnly, with Text where the file is
    // text). False, with the reason, when it cannot be made.
    bool open(QIODevice::OpenMode mode = QIODevice::WriteOnly);

    // Appends bytes (after the text collected so far); false once anything
    // failed (later writes are then skipped and commit() gives the first
    // reason).
    bool write(const QByteArray &data);

    // Text for the file, written as UTF-8 whatever the locale. It is
    // collected in memory and handed to the file by lineDone() in chunks, and
    // at the latest by commit().
    QTextStream &text();
    // Called between the lines of a long text: once enough text is
    // collected it goes to the file, so a long run never needs the whole
    // file in memory.
    void lineDone();

    // The file itself, for a writer that takes a device (the image writer),
    // with the text collected so far already in it. Its write errors are
    // seen by commit().
    QIODevice *device();

    // Marks the save as failed for a reason of the caller's own (a picture
    // that could not be encoded); commit() then drops it with that reason,
    // unless the file had given a reason of its own before.
    void fail(const QString &reason);

    // Writes what is still collected, flushes, and replaces the target only
    // when nothing failed. Returns false otherwise, the temporary file
    // removed and the target untouched.
    bool commit();
    // The same, the reason put in error on failure.
    bool commit(QString &error);

    // Why the save failed, in the system's words where the system gave them.
    QString errorString() const { return reason; }
    QString fileName() const { return file.fileName(); }

    // The whole content at once: open, write, commit. False with the reason
    // in error (when given).
    static bool save(const QString &fileName, const QByteArray &data, QString *error = nullptr,
                     QIODevice::OpenMode mode = QIODevice::WriteOnly);

    // Keeps a copy of a file the program could not take over as a whole
    // beside it, as "<file>.bak" (or "<file>.bak.<n>" when an older, other
    // copy is already there: a copy is never overwritten), so that a fresh
    // file written in its place cannot lose what it held. Returns the copy's
    // name (an identical copy already there counts), empty when no copy
    // could be made.
    static QString keepCopy(const QString &fileName);
    // keepCopy() said for the message about the file: "It was kept as
    // <copy>." or, when no copy could be made (kept false: the file must
    // then not be replaced), "It could not be kept aside, so it is not
    // replaced."
    static QString keepCopyNote(const QString &fileName, bool &kept);

private:
    // Keeps the first reason; an empty one is taken from the file.
    bool failWith(const QString &why);
    bool writeBytes(const QByteArray &data);
    void writeCollectedText();

    QSaveFile file;
    QString collected;
    QTextStream stream;
    QString reason;
    bool failed = false;
    bool finished = false;
};

#endif
