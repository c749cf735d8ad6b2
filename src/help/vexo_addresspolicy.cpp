#include "help/vexo_addresspolicy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Vexo_AddressPolicy {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("Vexo_AddressPolicy", text);
}

// path lies strictly inside folder (both canonical).
bool inside(const QString &path, const QString &folder)
{
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.size() > prefix.size() && path.startsWith(prefix);
}

} // namespace

QString resolvedPath(const QString &path)
{
    if (!QDir::isAbsolutePath(path) || path.contains(QChar(0)))
        return QString();
    // Component by component, as the system looks a path up: a link is
    // followed where it stands, so "link/.." is the link target's parent, not
    // the folder the link lies in (which QDir::cleanPath would give).
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = QStringLiteral("/");
    bool existing = true;
    for (const QString &part : parts) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!existing)
                return QString(); // the system would not get past the missing component
            current = QFileInfo(current).path();
            continue;
        }
        const QString next = current == QLatin1String("/") ? current + part : current + QLatin1Char('/') + part;
        if (existing) {
            const QFileInfo info(next);
            if (info.isSymLink() || info.exists()) {
                const QString canonical = info.canonicalFilePath();
                if (canonical.isEmpty())
                    return QString(); // a link to nothing
                current = canonical;
                continue;
            }
            existing = false;
        }
        current = next;
    }
    return current;
}

QString refusal(const QUrl &url, const QString &documentsFolder)
{
    if (!url.isValid())
        return tr("The address is not valid.");
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (url.host().isEmpty())
            return tr("The web address names no host.");
        return QString();
    }
    if (scheme != QLatin1String("file"))
        return tr("Only web pages (http, https) and files in the documents folder %1 are opened.")
            .arg(QDir::toNativeSeparators(documentsFolder));
    if (!url.host().isEmpty())
        return tr("Files on other computers are not opened.");
    const QString folder = resolvedPath(QDir::cleanPath(QFileInfo(documentsFolder).absoluteFilePath()));
    const QString file = resolvedPath(url.toLocalFile());
    if (folder.isEmpty() || file.isEmpty() || !inside(file, folder))
        return tr("Only files in the documents folder %1 are opened.").arg(QDir::toNativeSeparators(documentsFolder));
    return QString();
}

} // namespace Vexo_AddressPolicy
