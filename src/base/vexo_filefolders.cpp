/*
 * Picks the folder a file dialog starts in, builds time-stamped file names, and moves the
 * remembered folders and formats to and from a settings map. remember() and restore() fill the
 * folder map without testing the folders; startFolder() tests them with usable() each time it is
 * asked, so a folder that is missing now can serve again later. The change handler runs for new
 * choices, not for restore().
 */
#include "base/vexo_filefolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// Makes paths comparable as strings: absolute, without "." or ".." steps or doubled slashes.
QString cleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

Vexo_FileFolders::Vexo_FileFolders()
{
    programFolders << QDir::currentPath();
    // The program's folder is known only once the application object exists; an object made
    // earlier holds just the working folder. Both are read once, here.
    if (QCoreApplication::instance())
        programFolders << QCoreApplication::applicationDirPath();
}

QString Vexo_FileFolders::settingKey(Kind kind)
{
    // These names are the keys in stored settings; with a changed name, restore() no longer finds
    // the folder saved under the old one.
    switch (kind) {
    case Configuration:
        return QStringLiteral("configurationFolder");
    case Registers:
        return QStringLiteral("registerExportFolder");
    case Data:
        return QStringLiteral("dataExportFolder");
    }
    return QString();
}

// An empty key means that the format of this kind is not kept in the settings; restore() and
// store() both test for it.
QString Vexo_FileFolders::formatKey(Kind kind)
{
    return kind == Data ? QStringLiteral("dataExportFormat") : QString();
}

bool Vexo_FileFolders::isProgramFolder(const QString &path) const
{
    const QString folder = cleanAbsolute(path);
    for (const QString &program : programFolders) {
        const QString own = cleanAbsolute(program);
        // The added slash keeps the match to whole folder names: "/opt/app/data" lies inside
        // "/opt/app", "/opt/app2" does not.
        if (folder == own || folder.startsWith(own + QLatin1Char('/')))
            return true;
    }
    return false;
}

bool Vexo_FileFolders::isWritableFolder(const QString &path)
{
    if (!QFileInfo(path).isDir())
        return false;
    // The X's are replaced to give an unused name, so no existing file is touched, and the
    // destructor removes the probe.
    QTemporaryFile probe(QDir(path).filePath(QStringLiteral(".quorlin-write-test-XXXXXX")));
    return probe.open();
}

bool Vexo_FileFolders::usable(const QString &path, bool saving) const
{
    if (path.isEmpty() || !QFileInfo(path).isDir() || isProgramFolder(path))
        return false;
    // Last and only for saving, since this test creates a file; loading needs no write access.
    return !saving || isWritableFolder(path);
}

QString Vexo_FileFolders::startFolder(Kind kind, bool saving) const
{
    QStringList candidates;
    // In order of preference. A kind with nothing remembered gives an empty path, which usable()
    // rejects.
    candidates << folders.value(kind) << QDir::homePath()
               << QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) << QDir::tempPath();
    for (const QString &candidate : qAsConst(candidates)) {
        if (usable(candidate, saving))
            return cleanAbsolute(candidate);
    }
    // The dialog needs some folder, so home is returned here even though it failed the tests
    // above.
    return QDir::homePath();
}

QString Vexo_FileFolders::suggestedPath(Kind kind, const QString &fileName) const
{
    return QDir(startFolder(kind, true)).filePath(fileName);
}

void Vexo_FileFolders::remember(Kind kind, const QString &fileName)
{
    // An empty name is what a cancelled file dialog returns; it must not replace the remembered
    // folder.
    if (fileName.isEmpty())
        return;
    const QString folder = cleanAbsolute(QFileInfo(fileName).absolutePath());
    if (folders.value(kind) == folder)
        return;
    // Stored before the handler runs, so a handler that calls store() already gets the new folder.
    folders.insert(kind, folder);
    if (changed)
        changed();
}

QString Vexo_FileFolders::namePart(const QString &text)
{
    // A whole run of such characters becomes one "_": "ZR2200 / A" gives "ZR2200_A".
    static const QRegularExpression special(QStringLiteral("[\\s/\\\\:*?\"<>|%$&;'`]+"));
    QString part = text.trimmed();
    part.replace(special, QStringLiteral("_"));
    return part;
}

namespace {

// Empty parts are left out, so no stray "_" appears. The prefix is used as it comes, while what is
// cleaned here. An invalid time means now; names made within the same minute are equal.
QString nameWithPrefix(const QString &prefix, const QString &extension, const QDateTime &when, const QString &what)
{
    QStringList parts;
    if (!prefix.isEmpty())
        parts << prefix;
    if (!what.isEmpty())
        parts << Vexo_FileFolders::namePart(what);
    const QDateTime time = when.isValid() ? when.toLocalTime() : QDateTime::currentDateTime();
    parts << time.toString(QStringLiteral("yyyy-MM-dd_HHmm"));
    return parts.join(QLatin1Char('_')) + QLatin1Char('.') + extension;
}

} // namespace

QString Vexo_FileFolders::suggestedName(const QString &extension, const QDateTime &when, const QString &what) const
{
    // Calling an empty std::function throws, so without a provider the prefix is empty and the
    // name starts with what or the time.
    return nameWithPrefix(namePrefix ? namePrefix() : QString(), extension, when, what);
}

QString Vexo_FileFolders::nameFor(const QString &device, const QString &sensorType, const QString &extension,
                                  const QDateTime &when, const QString &what)
{
    QString prefix = namePart(device);
    // The "_" is added only after a device name, so a sensor type alone does not start with one.
    if (!sensorType.isEmpty())
        prefix += (prefix.isEmpty() ? QString() : QStringLiteral("_")) + namePart(sensorType);
    return nameWithPrefix(prefix, extension, when, what);
}

// The settings replace what is held: a missing or blank entry erases the remembered folder or
// format.
void Vexo_FileFolders::restore(const QMap<QString, QString> &settings)
{
    for (Kind kind : {Configuration, Registers, Data}) {
        const QString folder = settings.value(settingKey(kind)).trimmed();
        if (folder.isEmpty())
            folders.remove(kind);
        else
            folders.insert(kind, folder);
        const QString format = formatKey(kind).isEmpty() ? QString() : settings.value(formatKey(kind)).trimmed();
        if (format.isEmpty())
            formats.remove(kind);
        else
            formats.insert(kind, format);
    }
}

// Only adds or overwrites entries; a kind with nothing remembered leaves an existing key in the
// map as it is.
void Vexo_FileFolders::store(QMap<QString, QString> &settings) const
{
    for (Kind kind : {Configuration, Registers, Data}) {
        if (folders.contains(kind))
            settings.insert(settingKey(kind), folders.value(kind));
        if (formats.contains(kind) && !formatKey(kind).isEmpty())
            settings.insert(formatKey(kind), formats.value(kind));
    }
}
