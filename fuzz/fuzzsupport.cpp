/*
 * Gives the fuzz targets one process-wide environment and puts its state back between inputs.
 * Targets with a device window call initialise, which makes the temporary folder, fills it with
 * the device data, and only then creates the application, the responder and the window. Targets
 * without one need just makeApplication. The folder and the responder are file-level state that
 * homeDir, workDir and responder dereference unchecked, so initialise has to run before them.
 * Between inputs, Window::reset handles what the window holds in memory, while restoreDatabase
 * replaces the database file.
 */
#include "fuzzsupport.h"

#include <QApplication>
#include <QDialog>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sanitizer/lsan_interface.h>

#include "registers/vexo_registermap.h"

namespace Fuzz {

namespace {

std::unique_ptr<QTemporaryDir> root;
Responder *theResponder = nullptr;
QApplication *application = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Once installed, this handler replaces Qt's own output, so the text of a fatal message has to
    // be printed here before aborting.
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "fatal: %s\n", qUtf8Printable(message));
        std::abort();
    }
}

bool copyFile(const QString &from, const QString &to)
{
    // QFile::copy refuses to overwrite an existing file. The result of the removal is ignored
    // because the target may not exist yet.
    QFile::remove(to);
    return QFile::copy(from, to);
}

bool copyTree(const QString &from, const QString &to)
{
    QDir source(from);
    // A missing source folder counts as success, so device data without "images" or "docs" does
    // not stop the set-up.
    if (!source.exists())
        return true;
    QDir().mkpath(to);
    bool ok = true;
    const QFileInfoList entries = source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        // The copy stands left of the && so that the remaining entries are still copied after one
        // has failed.
        ok = (entry.isDir() ? copyTree(entry.filePath(), target) : copyFile(entry.filePath(), target)) && ok;
    }
    return ok;
}

} // namespace

QMessageBox::StandardButton Responder::message(const Vexo_Ui::Message &m)
{
    ++messages;
    texts.append(m.title + QLatin1Char('|') + m.text);
    return Vexo_Ui::defaultAnswer(m);
}

QString Responder::fileName(const Vexo_Ui::FileRequest &, QString *)
{
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

bool Responder::openUrl(const QUrl &)
{
    return true;
}

int Responder::exec(QDialog *)
{
    return QDialog::Rejected;
}

void Responder::clear()
{
    messages = 0;
    texts.clear();
    fileNames.clear();
}

void makeApplication()
{
    // Qt reads the platform name while QApplication is constructed, so it must be set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application lives as long as the process; the arguments must too.
    static int appArgc = 1;
    static char appName[] = "quorlin-fuzz";
    static char *appArgv[] = {appName, nullptr};
    application = new QApplication(appArgc, appArgv);
}

Window *initialise(int *argc, char ***argv, bool keepWindow)
{
    __lsan_disable();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // In memory where there is such a file system: the program syncs every
    // file it saves, and the targets save some with every input.
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    const QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    // QTemporaryDir replaces the XXXXXX with unique characters, which keeps fuzzing processes
    // running side by side out of each other's files.
    root = std::make_unique<QTemporaryDir>(base + QStringLiteral("/quorlin-fuzz-XXXXXX"));
    if (!root->isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        std::abort();
    }
    QDir(root->path()).mkpath(QStringLiteral("home/.Quorlin"));
    QDir(root->path()).mkpath(QStringLiteral("work"));
    qputenv("HOME", QFile::encodeName(homeDir()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(homeDir()));
    qputenv("QUORLIN_EBDLL", QUORLIN_FUZZ_EBDLL);
    // The copies below use relative target names, so the working folder must be current first.
    if (!QDir::setCurrent(workDir())) {
        std::fprintf(stderr, "cannot enter the working folder\n");
        std::abort();
    }
    const QString data = QStringLiteral(QUORLIN_FUZZ_WORKDIR);
    // Stored under another name as the untouched master; restoreDatabase makes the working
    // db_zr2200.sqlite from it.
    bool ok = copyFile(data + QStringLiteral("/db_zr2200.sqlite"), QStringLiteral("base_zr2200.sqlite"));
    ok = copyFile(data + QStringLiteral("/db_zr2202.sqlite"), QStringLiteral("db_zr2202.sqlite")) && ok;
    for (const char *folder : {"images", "docs"})
        ok = copyTree(data + QLatin1Char('/') + QLatin1String(folder), QLatin1String(folder)) && ok;
    if (!ok) {
        std::fprintf(stderr, "cannot copy the device data from %s\n", qUtf8Printable(data));
        std::abort();
    }
    restoreDatabase();

    qInstallMessageHandler(quietHandler);
    (void)argc;
    (void)argv;
    makeApplication();
    theResponder = new Responder;
    Vexo_Ui::setResponder(theResponder);
    // Registered after root was constructed, so it runs before root's own destructor. The
    // responder is detached first, then the folder is deleted.
    std::atexit([] {
        Vexo_Ui::setResponder(nullptr);
        root.reset();
    });
    Window *window = new Window;
    if (!keepWindow) {
        delete window;
        window = nullptr;
    }
    // Drops the messages shown while the window was built, so the first input starts with empty
    // records.
    theResponder->clear();
    __lsan_enable();
    return window;
}

Responder &responder()
{
    return *theResponder;
}

QString homeDir()
{
    return root->path() + QStringLiteral("/home");
}

QString workDir()
{
    return root->path() + QStringLiteral("/work");
}

void writeFile(const QString &path, const QByteArray &data)
{
    // A short write counts as a failure, just like a file that cannot be opened.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size()) {
        std::fprintf(stderr, "cannot write %s\n", qUtf8Printable(path));
        std::abort();
    }
}

void restoreDatabase()
{
    const QString db = workDir() + QStringLiteral("/db_zr2200.sqlite");
    if (!copyFile(workDir() + QStringLiteral("/base_zr2200.sqlite"), db)) {
        std::fprintf(stderr, "cannot restore the device database\n");
        std::abort();
    }
    // QFile::copy carries over the permissions of the source, so a read-only master would
    // otherwise give a database that cannot be written.
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
}

void deliverPostedEvents()
{
    QCoreApplication::sendPostedEvents();
    // Deferred deletions must be requested by type, as the plain call leaves them queued outside
    // an event loop. Coming second, this also deletes objects handed over during the first call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Window::Window()
{
    if (Vexo_RegisterMap *map = getRegisterMap())
        map->getRegisterValues(initialValues);
}

void Window::reset()
{
    // revertAll drops only changes not yet submitted; rows already written to the file need
    // restoreDatabase. qAsConst keeps the loop from detaching the container.
    for (QSqlTableModel *model : qAsConst(sensorModels)) {
        if (model)
            model->revertAll();
    }
    currentSensorType.clear();
    currentPartNumber.clear();
    if (Vexo_RegisterMap *map = getRegisterMap())
        map->setRegisterValues(initialValues);
}

void Window::reloadGuidance()
{
    tutorialPlayer.loadTutorials();
    setupHelpBar();
}

int Window::customSensorCount() const
{
    int count = 0;
    for (const QSqlTableModel *model : sensorModels) {
        if (!model)
            continue;
        for (int row = 0; row < model->rowCount(); ++row) {
            // Only the first letter counts, in either case: "Yes" and "y" match, "no" and an empty
            // cell do not.
            if (model->record(row).value(QStringLiteral("Custom")).toString().startsWith(QLatin1Char('y'), Qt::CaseInsensitive))
                ++count;
        }
    }
    return count;
}

} // namespace Fuzz
