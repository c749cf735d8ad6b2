#ifndef FULLFOLDER_H
#define FULLFOLDER_H

// Folders the saves fail in: a full one and a read-only one.
//
// FullFolder: a folder where the next file written runs out of room, as on
// a full disk.
//
// Run as root, a small tmpfs (64 KiB) is mounted on the folder and, by
// fill(), filled up: a write there then fails with "No space left on device".
// Otherwise, or when the mount is refused, the process's file size limit
// stands in: fill() lowers RLIMIT_FSIZE to nothing, with SIGXFSZ ignored, so
// that a write to any file fails with "File too large".
//
// Everything is undone when the object goes, also when a test fails on the
// way: the tmpfs is unmounted (it is visible to the whole system while it is
// there), the limit and the signal's handling are restored, the folder is
// removed.

#include <QByteArray>
#include <QString>
#include <memory>

namespace Vexo_Test {

class FullFolder
{
public:
    // Makes the folder (its parents too); it must not hold anything yet.
    explicit FullFolder(const QString &path);
    ~FullFolder();

    FullFolder(const FullFolder &) = delete;
    FullFolder &operator=(const FullFolder &) = delete;

    // Whether the folder could be made (and mounted on, as root); error()
    // says why not.
    bool isValid() const { return valid; }
    QString error() const { return problem; }
    bool onTmpfs() const { return mounted; }

    QString path() const { return folder; }
    QString filePath(const QString &name) const;

    // Puts a file there while there is still room (before fill()).
    bool put(const QString &name, const QByteArray &content);

    // Takes up the rest of the room and checks that a new file cannot get
    // a single byte; false (with error()) when that could not be done.
    bool fill();
    // Gives the room back (the limit restored, the filler removed), so that
    // a test can go on writing; the destructor does it too.
    void release();

    // The system's words for the failure the saves then meet.
    QString reason() const;

private:
    bool fail(const QString &why);

    QString folder;
    QString problem;
    bool valid = false;
    bool mounted = false;
    bool limited = false;
    struct Saved;
    std::unique_ptr<Saved> saved;
};

// A folder that cannot be written in, holding the files put there before
// it was made read-only: as root a tmpfs remounted read-only ("Read-only
// file system"), otherwise a folder without write permission ("Permission
// denied"). Undone when the object goes.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &path);
    ~ReadOnlyFolder();

    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool isValid() const { return valid; }
    QString error() const { return problem; }
    QString path() const { return folder; }
    QString filePath(const QString &name) const;

    bool put(const QString &name, const QByteArray &content);
    // From now on nothing can be made in the folder.
    bool makeReadOnly();
    QString reason() const;

private:
    QString folder;
    QString problem;
    bool valid = false;
    bool mounted = false;
    bool readOnly = false;
};

} // namespace Vexo_Test

#endif
