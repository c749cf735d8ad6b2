/*
 * Makes folders in which writing fails for real, using a small tmpfs for root and process limits
 * or permissions otherwise. Both classes go through the same stages: the constructor accepts only
 * an empty folder, put() adds files while writing still works, then fill() or makeReadOnly()
 * brings on the failure. The flags record which steps took effect, and the destructors undo just
 * those. The file size limit and the signal handling belong to the whole process, so while they
 * are changed every file the test writes is affected.
 */
#include "fullfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace Vexo_Test {

namespace {

const char *const fillerName = ".filler";

// Writes as much as the file system takes; errno then tells why it stopped.
void writeUntilFull(int fd)
{
    const QByteArray block(4096, 'x');
    // A short write still counts as progress; the next call then returns the error itself, so
    // errno is set when the loop ends.
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
}

} // namespace

// Defined here to keep the system headers out of the class's header. The destructor must stay in
// this file too, as unique_ptr needs the complete type to delete it.
struct FullFolder::Saved {
    rlimit limit{};
    struct sigaction xfsz {};
};

FullFolder::FullFolder(const QString &path)
    : folder(QDir::cleanPath(QFileInfo(path).absoluteFilePath())), saved(new Saved)
{
    if (!QDir().mkpath(folder)) {
        fail(QStringLiteral("cannot make %1").arg(folder));
        return;
    }
    // Hidden and system entries count as well, because the destructor removes the folder with all
    // it holds.
    if (!QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        fail(QStringLiteral("%1 is not empty").arg(folder));
        return;
    }
    if (geteuid() == 0) {
        const QByteArray target = QFile::encodeName(folder);
        // A refused mount is no error: mounted stays false and fill() uses the file size limit
        // instead.
        mounted = ::mount("tmpfs", target.constData(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                          "size=64k,mode=0755") == 0;
    }
    valid = true;
}

FullFolder::~FullFolder()
{
    release();
    // Unmounting comes before the removal, since a mount point cannot be removed. MNT_DETACH lets
    // it go through even when a file in it is still open.
    if (mounted)
        ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
    if (valid) // made empty here: nothing of anybody else's is in it
        QDir(folder).removeRecursively();
}

bool FullFolder::fail(const QString &why)
{
    problem = why;
    return false;
}

QString FullFolder::filePath(const QString &name) const
{
    return QDir(folder).filePath(name);
}

bool FullFolder::put(const QString &name, const QByteArray &content)
{
    QFile file(filePath(name));
    // The flush matters: QFile buffers, so a failed write may only show when the data goes to the
    // system.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size() || !file.flush())
        return fail(QStringLiteral("cannot put %1: %2").arg(name, file.errorString()));
    return true;
}

bool FullFolder::fill()
{
    if (!valid)
        return false;
    if (mounted) {
        const int fd = ::open(QFile::encodeName(filePath(QLatin1String(fillerName))).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return fail(QStringLiteral("cannot make the filler: %1").arg(qt_error_string(errno)));
        writeUntilFull(fd);
        // Kept before close(), which may overwrite errno.
        const int stopped = errno;
        ::close(fd);
        if (stopped != ENOSPC)
            return fail(QStringLiteral("the filler stopped with: %1").arg(qt_error_string(stopped)));
    } else if (!limited) {
        if (getrlimit(RLIMIT_FSIZE, &saved->limit) != 0)
            return fail(QStringLiteral("no file size limit: %1").arg(qt_error_string(errno)));
        // The signal has to be ignored before the limit drops; by default SIGXFSZ ends the process
        // at the first write beyond it.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        if (sigaction(SIGXFSZ, &ignore, &saved->xfsz) != 0)
            return fail(QStringLiteral("SIGXFSZ cannot be ignored: %1").arg(qt_error_string(errno)));
        rlimit none = saved->limit;
        // Only the soft limit is lowered. The hard one stays, so release() may raise the soft
        // limit again without special rights.
        none.rlim_cur = 0;
        if (setrlimit(RLIMIT_FSIZE, &none) != 0) {
            // Puts the signal back, because limited is still false and release() would skip it.
            sigaction(SIGXFSZ, &saved->xfsz, nullptr);
            return fail(QStringLiteral("the file size limit cannot be set: %1").arg(qt_error_string(errno)));
        }
        limited = true;
    }

    // A new file must not get a single byte now.
    const QByteArray probe = QFile::encodeName(filePath(QStringLiteral(".probe")));
    // Making an empty file can still succeed in a full folder or under a limit of 0; it is the
    // byte written next that must fail.
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return fail(QStringLiteral("cannot make the probe: %1").arg(qt_error_string(errno)));
    const bool wrote = ::write(fd, "x", 1) == 1;
    ::close(fd);
    ::unlink(probe.constData());
    if (wrote)
        return fail(QStringLiteral("the folder still takes a byte"));
    return true;
}

void FullFolder::release()
{
    // May be called repeatedly: limited is cleared after the first time, and fill() can then set
    // the limit anew.
    if (limited) {
        setrlimit(RLIMIT_FSIZE, &saved->limit);
        sigaction(SIGXFSZ, &saved->xfsz, nullptr);
        limited = false;
    }
    if (mounted)
        QFile::remove(filePath(QLatin1String(fillerName)));
}

QString FullFolder::reason() const
{
    // Matches the errno a failed write sets in each case: ENOSPC on the full tmpfs, EFBIG under
    // the file size limit.
    return qt_error_string(mounted ? ENOSPC : EFBIG);
}

ReadOnlyFolder::ReadOnlyFolder(const QString &path) : folder(QDir::cleanPath(QFileInfo(path).absoluteFilePath()))
{
    if (!QDir().mkpath(folder) || !QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        problem = QStringLiteral("%1 cannot be made or is not empty").arg(folder);
        return;
    }
    valid = true;
    // Permissions do not hold the super-user back; a read-only mount does.
    if (geteuid() == 0) {
        mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                          "size=64k,mode=0755") == 0;
        // Unlike FullFolder there is no second way for root, so a refused mount makes the folder
        // invalid.
        if (!mounted) {
            problem = QStringLiteral("no read-only folder for the super-user: %1").arg(qt_error_string(errno));
            valid = false;
        }
    }
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (mounted)
        ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
    else if (readOnly)
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // In the case without a mount, write permission had to be given back first, as entries cannot
    // be deleted from a folder that lacks it.
    if (valid || mounted)
        QDir(folder).removeRecursively();
}

QString ReadOnlyFolder::filePath(const QString &name) const
{
    return QDir(folder).filePath(name);
}

bool ReadOnlyFolder::put(const QString &name, const QByteArray &content)
{
    QFile file(filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size() || !file.flush()) {
        problem = QStringLiteral("cannot put %1: %2").arg(name, file.errorString());
        return false;
    }
    return true;
}

bool ReadOnlyFolder::makeReadOnly()
{
    if (!valid)
        return false;
    if (mounted) {
        // A remount changes only the flags of the existing mount, so files put there earlier stay
        // readable.
        readOnly = ::mount(nullptr, QFile::encodeName(folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    } else {
        // The execute bits stay set, since without them the files inside could not be opened.
        readOnly = QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                     | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    }
    if (!readOnly)
        problem = QStringLiteral("%1 cannot be made read-only: %2").arg(folder, qt_error_string(errno));
    return readOnly;
}

QString ReadOnlyFolder::reason() const
{
    return qt_error_string(mounted ? EROFS : EACCES);
}

} // namespace Vexo_Test
