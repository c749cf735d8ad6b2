#include "base/vexo_userfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#include <QTextCodec>
#endif

#include <cerrno>
#include <sys/stat.h>
#include <sys/types.h>

#include "base/vexo_ui.h"

namespace {

const QString FolderName = QStringLiteral(".Quorlin");

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)

// UTF-8 in which every byte that is not part of a well-formed sequence
// becomes the code point U+DC00 + byte (a lone low surrogate, which
// well-formed UTF-8 never yields) and such a code point becomes that byte
// again: decoding and encoding give back any byte string as it was.
class ByteKeepingUtf8Codec : public QTextCodec
{
public:
    QByteArray name() const override { return QByteArrayLiteral("x-quorlin-utf-8-bytes"); }
    // Not a registered MIB number, so that no look-up by number finds it in
    // place of the toolkit's own UTF-8.
    int mibEnum() const override { return -106106; }

protected:
    QString convertToUnicode(const char *in, int length, ConverterState *state) const override;
    QByteArray convertFromUnicode(const QChar *in, int length, ConverterState *state) const override;
};

// The length of the well-formed sequence that starts at s (end: one past
// the last byte available), 0 when the first byte starts none, or minus the
// number of bytes available when they are a proper beginning of one.
int sequenceLength(const uchar *s, const uchar *end)
{
    const uchar lead = s[0];
    if (lead < 0x80)
        return 1;
    int length = 0;
    uchar low = 0x80;
    uchar high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F; // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if (s + i >= end)
            return -i;
        const uchar c = s[i];
        if (i == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xBF))
            return 0;
    }
    return length;
}

uint decodeSequence(const uchar *s, int length)
{
    static const uchar leadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    uint code = s[0] & leadMask[length];
    for (int i = 1; i < length; ++i)
        code = (code << 6) | (s[i] & 0x3F);
    return code;
}

QString ByteKeepingUtf8Codec::convertToUnicode(const char *in, int length, ConverterState *state) const
{
    // A stream's state carries a sequence cut off at the end of the last
    // piece (up to three bytes in state_data[0], their number in
    // remainingChars) and whether its byte order mark is behind it.
    QByteArray pending;
    bool headerDone = !state || (state->flags & IgnoreHeader);
    if (state && state->remainingChars > 0) {
        for (int i = 0; i < state->remainingChars && i < 3; ++i)
            pending.append(char((state->state_data[0] >> (8 * i)) & 0xFF));
        state->remainingChars = 0;
        state->state_data[0] = 0;
    }
    pending.append(in, length);
    const uchar *s = reinterpret_cast<const uchar *>(pending.constData());
    const uchar *end = s + pending.size();

    if (!headerDone) {
        const QByteArray mark("\xEF\xBB\xBF", 3);
        if (pending.size() < mark.size() && mark.startsWith(pending)) {
            // Perhaps the beginning of the mark: decided with the next piece.
            for (int i = 0; i < pending.size(); ++i)
                state->state_data[0] |= uint(uchar(pending.at(i))) << (8 * i);
            state->remainingChars = pending.size();
            return QString();
        }
        if (pending.startsWith(mark))
            s += mark.size();
        state->flags |= IgnoreHeader;
    }

    QString result;
    result.reserve(int(end - s));
    while (s < end) {
        const int n = sequenceLength(s, end);
        if (n > 0) {
            const uint code = decodeSequence(s, n);
            if (QChar::requiresSurrogates(code)) {
                result.append(QChar(QChar::highSurrogate(code)));
                result.append(QChar(QChar::lowSurrogate(code)));
            } else {
                result.append(QChar(ushort(code)));
            }
            s += n;
        } else if (n < 0 && state) {
            // Completed by the next piece.
            for (int i = 0; i < -n; ++i)
                state->state_data[0] |= uint(s[i]) << (8 * i);
            state->remainingChars = -n;
            break;
        } else {
            result.append(QChar(ushort(0xDC00 + s[0])));
            ++s;
        }
    }
    return result;
}

void appendUtf8(QByteArray &out, uint code)
{
    if (code < 0x80) {
        out.append(char(code));
    } else if (code < 0x800) {
        out.append(char(0xC0 | (code >> 6)));
        out.append(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.append(char(0xE0 | (code >> 12)));
        out.append(char(0x80 | ((code >> 6) & 0x3F)));
        out.append(char(0x80 | (code & 0x3F)));
    } else {
        out.append(char(0xF0 | (code >> 18)));
        out.append(char(0x80 | ((code >> 12) & 0x3F)));
        out.append(char(0x80 | ((code >> 6) & 0x3F)));
        out.append(char(0x80 | (code & 0x3F)));
    }
}

QByteArray ByteKeepingUtf8Codec::convertFromUnicode(const QChar *in, int length, ConverterState *state) const
{
    QByteArray out;
    out.reserve(length * 3 + 3);
    if (state && !(state->flags & IgnoreHeader)) {
        out.append("\xEF\xBB\xBF", 3);
        state->flags |= IgnoreHeader;
    }
    const char replacement = state && (state->flags & ConvertInvalidToNull) ? '\0' : '?';
    // A high surrogate at the end of the last piece waits in the state.
    ushort high = 0;
    if (state && state->remainingChars > 0) {
        high = ushort(state->state_data[0]);
        state->remainingChars = 0;
        state->state_data[0] = 0;
    }
    for (int i = 0; i < length; ++i) {
        const ushort c = in[i].unicode();
        if (high) {
            if (QChar::isLowSurrogate(c)) {
                appendUtf8(out, QChar::surrogateToUcs4(high, c));
                high = 0;
                continue;
            }
            out.append(replacement);
            if (state)
                ++state->invalidChars;
            high = 0;
        }
        if (QChar::isHighSurrogate(c)) {
            high = c;
        } else if (c >= 0xDC80 && c <= 0xDCFF) {
            out.append(char(c - 0xDC00)); // a byte kept by the decoder
        } else if (QChar::isLowSurrogate(c)) {
            out.append(replacement);
            if (state)
                ++state->invalidChars;
        } else {
            appendUtf8(out, c);
        }
    }
    if (high) {
        if (state) {
            state->state_data[0] = high;
            state->remainingChars = 1;
        } else {
            out.append(replacement);
        }
    }
    return out;
}

#endif

// Folders the user was told about in this process.
QSet<QString> &warnedFolders()
{
    static QSet<QString> folders;
    return folders;
}

void warnOnce(QWidget *parent, const QString &folder, const QString &reason)
{
    if (warnedFolders().contains(folder))
        return;
    warnedFolders().insert(folder);
    qWarning("The folder %s cannot be used: %s", qUtf8Printable(folder), qUtf8Printable(reason));
    Vexo_Ui::warning(parent, QCoreApplication::translate("Vexo_UserFolder", "Warning"),
                     QCoreApplication::translate("Vexo_UserFolder",
                                                 "The folder %1 cannot be created: %2\nThe settings, the custom "
                                                 "sensors and the log of this session are not kept.")
                         .arg(folder, reason));
}

} // namespace

namespace Vexo_UserFolder {

void keepFileNameBytes()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    static QTextCodec *installed = nullptr;
    if (installed)
        return;
    // UTF-8 (and plain ASCII, which the system means as UTF-8 nowadays) loses
    // bytes; the single-byte encodings map each of them already.
    const QTextCodec *current = QTextCodec::codecForLocale();
    if (current && current->mibEnum() != 106 && current->mibEnum() != 3)
        return;
    installed = new ByteKeepingUtf8Codec; // registered with the toolkit, which owns it
    QTextCodec::setCodecForLocale(installed);
#endif
}

QString path()
{
    const QByteArray home = qgetenv("HOME");
    if (QFile::encodeName(QFile::decodeName(home)) != home)
        return QString();
    return QDir(QDir::homePath()).filePath(FolderName);
}

QString filePath(const QString &name)
{
    const QString folder = path();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
}

QByteArray nativeFilePath(const QString &name)
{
    const QString file = filePath(name);
    return file.isEmpty() ? QByteArray() : QFile::encodeName(file);
}

bool make()
{
    const QString folder = path();
    if (folder.isEmpty())
        return false;
    return QFileInfo(folder).isDir() || (QDir().mkpath(folder) && QFileInfo(folder).isDir());
}

bool ensure(QWidget *parent)
{
    const QString folder = path();
    if (folder.isEmpty()) {
        warnOnce(parent, QString::fromLocal8Bit(qgetenv("HOME")) + QLatin1Char('/') + FolderName,
                 QCoreApplication::translate("Vexo_UserFolder",
                                             "the home folder's name is not valid in the system's encoding"));
        return false;
    }
    if (QFileInfo(folder).isDir())
        return true;
    if (QDir().mkpath(folder) && QFileInfo(folder).isDir())
        return true;
    // The toolkit does not say why; the system does, when asked again.
    errno = 0;
    const int made = ::mkdir(QFile::encodeName(folder).constData(), 0777);
    if (made == 0 && QFileInfo(folder).isDir())
        return true;
    const int reason = made == 0 || errno == 0 ? EIO : errno == EEXIST ? ENOTDIR : errno; // EEXIST: a file is in the way
    warnOnce(parent, folder, qt_error_string(reason));
    return false;
}

} // namespace Vexo_UserFolder
