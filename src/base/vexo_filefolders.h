#ifndef VEXO_FILEFOLDERS_H
#define VEXO_FILEFOLDERS_H

// Where the file dialogs start and which name a save dialog suggests.
//
// Each kind of file (configurations, register exports, measurement exports)
// remembers the folder it was last saved to or loaded from; the window keeps
// these folders in its settings file, so they survive a restart. A
// remembered folder that is gone, that cannot be written to (when saving), or
// that lies inside the program's own folders (an installed working folder is
// read-only for every user) is passed over; the dialog then starts in the
// user's home, or in the first writable place after it.

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

class Vexo_FileFolders
{
public:
    enum Kind { Configuration, Registers, Data };

    // The working folder and the program's own folder count as the
    // program's folders.
    Vexo_FileFolders();

    // The folder a dialog for this kind of file starts in.
    QString startFolder(Kind kind, bool saving) const;
    // The start folder of a save dialog with the suggested name in it.
    QString suggestedPath(Kind kind, const QString &fileName) const;
    // Remembers the folder of a file the user chose.
    void remember(Kind kind, const QString &fileName);
    QString remembered(Kind kind) const { return folders.value(kind); }

    // "<prefix>_<yyyy-MM-dd_HHmm>.<extension>", the prefix from the
    // provider (device and sensor type), "_<what>" after it when given.
    QString suggestedName(const QString &extension, const QDateTime &when = QDateTime(),
                          const QString &what = QString()) const;
    void setNamePrefix(const std::function<QString()> &provider) { namePrefix = provider; }
    // Called whenever a remembered folder changes (to keep it at once).
    void setChangeHandler(const std::function<void()> &handler) { changed = handler; }
    // The same name for a device and sensor type of the caller's (a stored
    // run's), instead of the provider's.
    static QString nameFor(const QString &device, const QString &sensorType, const QString &extension,
                           const QDateTime &when = QDateTime(), const QString &what = QString());

    // The format (a file name suffix such as "csv") last saved in, which a
    // save dialog of that kind of file opens with; empty when none yet.
    QString format(Kind kind) const { return formats.value(kind); }
    void rememberFormat(Kind kind, const QString &suffix)
    {
        if (formats.value(kind) == suffix)
            return;
        formats.insert(kind, suffix);
        if (changed)
            changed();
    }

    // The folders and formats as settings attributes, and back.
    void restore(const QMap<QString, QString> &settings);
    void store(QMap<QString, QString> &settings) const;
    static QString settingKey(Kind kind);
    static QString formatKey(Kind kind);

    void setProgramFolders(const QStringList &paths) { programFolders = paths; }
    bool isProgramFolder(const QString &path) const;
    // True when a file can be created in the folder (tried, not guessed from
    // permission bits, which say nothing on a read-only mount).
    static bool isWritableFolder(const QString &path);

    // A file name part: blanks and characters that file systems or shells
    // treat specially become "_".
    static QString namePart(const QString &text);

private:
    bool usable(const QString &path, bool saving) const;

    QMap<Kind, QString> folders;
    QMap<Kind, QString> formats;
    QStringList programFolders;
    std::function<QString()> namePrefix;
    std::function<void()> changed;
};

#endif
