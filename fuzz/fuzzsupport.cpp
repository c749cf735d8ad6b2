/*
 * Gives the fuzz targets a throwaway home and working folder, an application that needs no screen,
 * and ready answers to the program's messages and dialogs. initialise() sets these up in a fixed
 * order: absolute arguments, folders and environment, device data, database, then application,
 * responder and window. The temporary root, the responder and the application are shared by the
 * whole process. homeDir(), workDir() and restoreDatabase() need the root that privateFolder()
 * makes, and responder() needs initialise() to have run.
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
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <sanitizer/lsan_interface.h>

#include "registers/vexo_registermap.h"

namespace Fuzz {

namespace {

// Made by the first privateFolder() call and reset at exit, which removes the folder with what the
// inputs left in it.
std::unique_ptr<QTemporaryDir> root;
Responder *theResponder = nullptr;
QApplication *application = nullptr;

// Warnings are dropped, as inputs may cause them in great number. A fatal message is printed here
// because an installed handler replaces Qt's own output.
void quietHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "fatal: %s\n", qUtf8Printable(message));
        std::abort();
    }
}

bool copyFile(const QString &from, const QString &to)
{
    // QFile::copy() refuses to overwrite, so an existing target has to go first. The result is
    // ignored, since there may be nothing to remove.
    QFile::remove(to);
    return QFile::copy(from, to);
}

bool copyTree(const QString &from, const QString &to)
{
    // A source folder that does not exist counts as copied.
    QDir source(from);
    if (!source.exists())
        return true;
    QDir().mkpath(to);
    bool ok = true;
    const QFileInfoList entries = source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        // The copy stands before "&& ok" so that one failure does not keep the remaining entries
        // from being tried.
        ok = (entry.isDir() ? copyTree(entry.filePath(), target) : copyFile(entry.filePath(), target)) && ok;
    }
    return ok;
}

} // namespace

QMessageBox::StandardButton Responder::message(const Vexo_Ui::Message &m)
{
    // Title and text are joined as "title|text", so a target can tell the kind of message by its
    // start, as the settings target does with "Error|".
    ++messages;
    texts.append(m.title + QLatin1Char('|') + m.text);
    return Vexo_Ui::defaultAnswer(m);
}

QString Responder::fileName(const Vexo_Ui::FileRequest &, QString *)
{
    // Names are handed out in the order they were queued; an empty queue answers as a cancelled
    // file dialog does.
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

bool Responder::openUrl(const QUrl &)
{
    return true;
}

int Responder::exec(QDialog *)
{
    // The dialog is not run, so no input waits for a user.
    return QDialog::Rejected;
}

void Responder::clear()
{
    messages = 0;
    texts.clear();
    // Queued names go too, so a target has to queue them after clear().
    fileNames.clear();
}

void makeApplication()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application lives as long as the process; the arguments must too.
    static int appArgc = 1;
    static char appName[] = "quorlin-fuzz";
    static char *appArgv[] = {appName, nullptr};
    application = new QApplication(appArgc, appArgv);
}

// Must run before the working folder changes, or relative paths would resolve against the private
// one. The new strings and pointers are static because argv points into them after the return.
void absoluteArguments(int *argc, char ***argv)
{
    // The flags of libFuzzer whose value is a file or folder (a list of
    // them for -seed_inputs, unless it names a file with "@").
    static const char *const pathFlags[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict=",
                                            "-features_dir=", "-merge_control_file=", "-seed_inputs=",
                                            "-data_flow_trace=", "-focus_function_file=", "-dump_coverage_dir="};
    static std::vector<std::string> arguments;
    static std::vector<char *> pointers;
    const QDir here = QDir::current();
    const auto absolute = [&here](const std::string &path) {
        if (path.empty())
            return path;
        const QString name = QFile::decodeName(path.c_str());
        QString made = here.absoluteFilePath(name);
        if (name.endsWith(QLatin1Char('/')) && !made.endsWith(QLatin1Char('/')))
            made += QLatin1Char('/');
        return std::string(QFile::encodeName(made).constData());
    };
    arguments.assign(*argv, *argv + *argc);
    for (size_t i = 1; i < arguments.size(); ++i) {
        std::string &argument = arguments[i];
        if (argument.empty())
            continue;
        if (argument[0] != '-') {
            argument = absolute(argument);
            continue;
        }
        for (const char *flag : pathFlags) {
            const size_t length = std::strlen(flag);
            if (argument.compare(0, length, flag) != 0)
                continue;
            std::string value = argument.substr(length);
            if (std::strcmp(flag, "-seed_inputs=") == 0 && !value.empty() && value[0] != '@') {
                std::string list;
                size_t start = 0;
                while (start <= value.size()) {
                    // Without a further comma this gives the size, which ends the loop: for "a,b"
                    // the items start at 0 and 2, then start becomes 4, past the size of 3.
                    const size_t comma = std::min(value.find(',', start), value.size());
                    list += (list.empty() ? "" : ",") + absolute(value.substr(start, comma - start));
                    start = comma + 1;
                }
                value = list;
            } else if (!value.empty() && value[0] == '@') {
                // The "@" stays in front and only the file name after it is made absolute.
                value = '@' + absolute(value.substr(1));
            } else {
                value = absolute(value);
            }
            argument = flag + value;
            break;
        }
    }
    // Pointers are taken only once every string is final, as changing a string can move its
    // characters. The closing null matches what main() receives.
    pointers.clear();
    for (std::string &argument : arguments)
        pointers.push_back(&argument[0]);
    pointers.push_back(nullptr);
    *argv = pointers.data();
}

QString privateFolder()
{
    if (!root) {
        // In memory where there is such a file system: the program syncs
        // every file it saves, and the targets save some with every input.
        const QFileInfo shm(QStringLiteral("/dev/shm"));
        const QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
        root = std::make_unique<QTemporaryDir>(base + QStringLiteral("/quorlin-fuzz-XXXXXX"));
        if (!root->isValid()) {
            std::fprintf(stderr, "cannot make a temporary folder\n");
            std::abort();
        }
        std::atexit([] { root.reset(); });
    }
    return root->path();
}

Window *initialise(int *argc, char ***argv, bool keepWindow)
{
    // Whatever is allocated until __lsan_enable() is left out of leak reports, since the
    // application and the responder stay until exit.
    __lsan_disable();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    absoluteArguments(argc, argv);
    // This first call creates the root that homeDir() and workDir() dereference below.
    QDir(privateFolder()).mkpath(QStringLiteral("home/.Quorlin"));
    QDir(root->path()).mkpath(QStringLiteral("work"));
    qputenv("HOME", QFile::encodeName(homeDir()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(homeDir()));
    qputenv("QUORLIN_EBDLL", QUORLIN_FUZZ_EBDLL);
    // The relative targets of the copies below land in the working folder only after this.
    if (!QDir::setCurrent(workDir())) {
        std::fprintf(stderr, "cannot enter the working folder\n");
        std::abort();
    }
    const QString data = QStringLiteral(QUORLIN_FUZZ_WORKDIR);
    // Kept under another name as the pristine copy from which restoreDatabase() makes the working
    // database.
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
    makeApplication();
    theResponder = new Responder;
    Vexo_Ui::setResponder(theResponder);
    std::atexit([] { Vexo_Ui::setResponder(nullptr); });
    Window *window = new Window;
    if (!keepWindow) {
        delete window;
        window = nullptr;
    }
    // Messages shown while the window was built must not count towards the first input.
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
    // The copy takes over the permissions of its source, which may be read-only.
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
}

void deliverPostedEvents()
{
    QCoreApplication::sendPostedEvents();
    // Objects given to deleteLater() would pile up with no event loop running; the plain call
    // above may leave their deletion events, so they are asked for by type.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Window::Window()
{
    // Kept so that reset() can put the registers back after each input.
    if (Vexo_RegisterMap *map = getRegisterMap())
        map->getRegisterValues(initialValues);
}

// Drops pending model edits, the sensor selection and register changes; rows already submitted to
// the database are not undone here.
void Window::reset()
{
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
            // "Yes" and "y" count as custom, "No" and an empty field do not.
            if (model->record(row).value(QStringLiteral("Custom")).toString().startsWith(QLatin1Char('y'), Qt::CaseInsensitive))
                ++count;
        }
    }
    return count;
}

} // namespace Fuzz
