/*
 * Saves a file through QSaveFile, so that the target changes only in commit(), and can copy an
 * existing file aside first. Text streamed into text() gathers in a string; write(), device(),
 * lineDone() and commit() move it to the file in order. The first error sets a flag that makes
 * writeBytes() skip its data and commit() cancel the save.
 */
#include "base/vexo_savefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Collected text goes to the file once it holds this many characters.
const int textChunk = 65536;

// Files of different size are settled without reading. A file that cannot be opened counts as
// different, so keepCopy() then tries the next name.
bool sameContent(const QString &first, const QString &second)
{
    QFile a(first);
    QFile b(second);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
        return false;
    while (!a.atEnd()) {
        const QByteArray chunk = a.read(1 << 16);
        // An empty read before the end means a read error; taking it as a difference also keeps
        // the loop from spinning.
        if (chunk.isEmpty() || chunk != b.read(chunk.size()))
            return false;
    }
    return true;
}

} // namespace

QString Vexo_SaveFile::keepCopy(const QString &fileName)
{
    for (int n = 0; n < 100; ++n) {
        // The names run from .bak (n = 0) over .bak.1 to .bak.99; with all hundred taken by other
        // content the result is empty.
        const QString copy = n == 0 ? fileName + QStringLiteral(".bak") : fileName + QStringLiteral(".bak.%1").arg(n);
        // exists() follows links, so a link whose target is missing needs the second test to count
        // as a taken name.
        if (QFileInfo::exists(copy) || QFileInfo(copy).isSymLink()) {
            if (QFileInfo(copy).isFile() && sameContent(fileName, copy))
                return copy;
            continue;
        }
        if (!QFile::copy(fileName, copy))
            return QString();
        qDebug("%s was kept as %s", qUtf8Printable(fileName), qUtf8Printable(copy));
        return copy;
    }
    return QString();
}

QString Vexo_SaveFile::keepCopyNote(const QString &fileName, bool &kept)
{
    const QString copy = keepCopy(fileName);
    kept = !copy.isEmpty();
    return kept ? QCoreApplication::translate("Vexo_SaveFile", "It was kept as %1.").arg(QDir::toNativeSeparators(copy))
                : QCoreApplication::translate("Vexo_SaveFile", "It could not be kept aside, so it is not replaced.");
}

Vexo_SaveFile::Vexo_SaveFile(const QString &fileName)
    : file(fileName), stream(&collected)
{
}

// QSaveFile removes its temporary file when it is destroyed uncommitted.
Vexo_SaveFile::~Vexo_SaveFile() = default;

bool Vexo_SaveFile::open(QIODevice::OpenMode mode)
{
    if (file.open(mode | QIODevice::WriteOnly))
        return true;
    return failWith(file.errorString());
}

bool Vexo_SaveFile::failWith(const QString &why)
{
    if (!failed) {
        failed = true;
        reason = why.isEmpty() ? file.errorString() : why;
    }
    // The result is false in every case, so that callers can fail and return in one statement.
    return false;
}

bool Vexo_SaveFile::write(const QByteArray &data)
{
    // Text collected before goes first.
    writeCollectedText();
    return writeBytes(data);
}

bool Vexo_SaveFile::writeBytes(const QByteArray &data)
{
    if (failed)
        return false;
    if (!file.isOpen())
        return failWith(file.errorString());
    if (file.write(data) != data.size())
        return failWith(file.errorString());
    return true;
}

QTextStream &Vexo_SaveFile::text()
{
    return stream;
}

void Vexo_SaveFile::writeCollectedText()
{
    stream.flush();
    if (!collected.isEmpty())
        writeBytes(collected.toUtf8());
    // Also cleared when the write failed or was skipped, so a failed save does not pile up text in
    // memory.
    collected.clear();
}

QIODevice *Vexo_SaveFile::device()
{
    writeCollectedText();
    return &file;
}

void Vexo_SaveFile::lineDone()
{
    if (collected.size() > textChunk)
        writeCollectedText();
}

void Vexo_SaveFile::fail(const QString &reason)
{
    // A write error the file reported first is the better reason.
    failWith(file.error() != QFileDevice::NoError ? file.errorString() : reason);
}

bool Vexo_SaveFile::commit()
{
    // A second call only repeats the outcome of the first.
    if (finished)
        return !failed;
    finished = true;
    if (!file.isOpen())
        return failWith(file.errorString());
    writeCollectedText();
    // The last buffered bytes are written here, where their failure is
    // seen, and not inside QSaveFile::commit(), which would ignore it.
    if (!failed && !file.flush())
        failWith(file.errorString());
    // Catches errors of a writer that used device() and so bypassed writeBytes().
    if (!failed && file.error() != QFileDevice::NoError)
        failWith(file.errorString());
    if (failed) {
        // A cancelled save's commit only removes the temporary file.
        file.cancelWriting();
        file.commit();
        return false;
    }
    if (!file.commit())
        return failWith(file.errorString());
    return true;
}

bool Vexo_SaveFile::commit(QString &error)
{
    if (commit())
        return true;
    error = reason;
    return false;
}

bool Vexo_SaveFile::save(const QString &fileName, const QByteArray &data, QString *error, QIODevice::OpenMode mode)
{
    Vexo_SaveFile file(fileName);
    if (file.open(mode))
        file.write(data);
    // Called after a failed open() too: commit() then returns false and the reason open() recorded
    // is kept.
    const bool saved = file.commit();
    if (!saved && error)
        *error = file.errorString();
    return saved;
}
