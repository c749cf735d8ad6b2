/*
 * Lets a test program drive the running user interface through a local socket and answers the
 * boxes the program would otherwise show to a person. Bytes from a connection become lines in
 * readCommands(), and execute() turns each line into one answer, first trying the commands that
 * need no object and then looking the named object up. The same object is registered as the
 * Vexo_Ui responder, so message boxes, file dialogs and links arrive here too. The two sides meet
 * in shared queues: commands fill the answers and files beforehand, the responder methods consume
 * them and record what was asked in a list that "messages" empties. An answer must therefore be
 * queued before the action that needs it.
 */
#include "app/vexo_automation.h"

#include "registers/vexo_registerentry.h"
#include "registers/vexo_registerspinbox.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMainWindow>
#include <QMetaEnum>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The file a server name stands for, as the local server places it (a name
// without a folder lies in the temporary folder).
QString socketFile(const QString &name)
{
    // With /tmp as the temporary folder, "quorlin" becomes "/tmp/quorlin" and "/run/q" stays as it
    // is. The check made before listening has to look at the same file that the server will later
    // create.
    return name.startsWith(QLatin1Char('/')) ? name : QDir::cleanPath(QDir::tempPath()) + QLatin1Char('/') + name;
}

// Whether a program listens on the socket at the path: a connection to it
// is taken (a socket left by a program that is gone refuses it).
bool listenedOn(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The name must leave room for the terminating zero, which the zero-initialised address
    // supplies. A name that does not fit cannot be connected to, so it counts as not listened on.
    if (size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    memcpy(address.sun_path, name.constData(), size_t(name.size()));
    // The close-on-exec flag keeps this short-lived descriptor out of a child process started at
    // the same moment.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const int result = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address));
    // A listener whose queue is full is still there.
    const bool listening = result == 0 || errno == EAGAIN;
    ::close(fd);
    return listening;
}

// Empty when nothing is at the path or a socket left by an earlier run,
// which may be removed; otherwise why the path must not be touched. Not
// QFileInfo: a symbolic link is itself what stands there.
QString occupied(const QString &path)
{
    struct stat status;
    // A failed lstat gives the empty reason, as for a free path. If the path is unusable for
    // another cause, listen() fails later and that is logged.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QString();
    if (S_ISSOCK(status.st_mode))
        return listenedOn(path) ? QStringLiteral("another program listens there") : QString();
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("a symbolic link stands there");
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("a folder stands there");
    return QStringLiteral("a file that is not a socket stands there");
}

} // namespace

// Returns an object that the caller owns, or null. The order matters: the path is examined first,
// because removeServer() deletes what stands there, and only then is the old socket removed and
// the new one opened.
Vexo_Automation *Vexo_Automation::startIfRequested()
{
    const QString path = QString::fromLocal8Bit(qgetenv("QUORLIN_AUTOMATION"));
    if (path.isEmpty())
        return nullptr;
    // Only a stale socket is removed: the variable may name any path, and
    // whatever else is there (a live socket too) is left as it is.
    const QString reason = occupied(socketFile(path));
    if (!reason.isEmpty()) {
        qWarning("Automation: not listening on %s: %s", qUtf8Printable(path), qUtf8Printable(reason));
        return nullptr;
    }
    auto *server = new QLocalServer;
    // Must be set before listen(), since the access rights are applied when the socket is created.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left behind would make listen() fail with an address already in use.
    QLocalServer::removeServer(path);
    if (!server->listen(path)) {
        qWarning("Automation: cannot listen on %s: %s", qUtf8Printable(path), qUtf8Printable(server->errorString()));
        // The server gets its parent only in the constructor below, so on this path it has to be
        // deleted by hand.
        delete server;
        return nullptr;
    }
    qDebug("Automation: listening on %s", qUtf8Printable(path));
    return new Vexo_Automation(server);
}

Vexo_Automation::Vexo_Automation(QLocalServer *localServer)
    : server(localServer)
{
    // Takes ownership: the server ends with this object, and so do the connections, which are the
    // server's children.
    server->setParent(this);
    Vexo_Ui::setResponder(this);
    connect(server, &QLocalServer::newConnection, this, [this]() {
        // One signal can stand for several waiting connections, so they are taken until none is
        // left.
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            // Each connection holds descriptors of the process: past a few
            // they would be taken from what the program itself needs.
            if (clients >= MaxClients) {
                qWarning("Automation: already %d connections; another one is closed", MaxClients);
                socket->abort();
                delete socket;
                continue;
            }
            ++clients;
            // A longer line is not a command; the buffer holds one line at most.
            socket->setReadBufferSize(MaxLineLength + 1);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket]() { readCommands(socket); });
            // Deletion is deferred because the signal may come from within the socket's own code,
            // for example from abort() in readCommands().
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // Counted down on destruction and not on disconnection, so a socket still waiting for
            // its deferred deletion keeps its place. With 8 places taken, a ninth connection is
            // closed until one of them is destroyed.
            connect(socket, &QObject::destroyed, this, [this]() { --clients; });
        }
    });
}

Vexo_Automation::~Vexo_Automation()
{
    // Leaves no dangling responder behind, but does not unregister another one that has been set
    // since.
    if (Vexo_Ui::responder() == this)
        Vexo_Ui::setResponder(nullptr);
}

// Answers every complete line in the order received. An unfinished line stays in the socket's
// buffer until more bytes arrive and this is called again.
void Vexo_Automation::readCommands(QLocalSocket *socket)
{
    while (socket->canReadLine()) {
        const QString line = QString::fromUtf8(socket->readLine()).trimmed();
        QString answer = execute(line);
        // An answer must stay on one line, so a line break within a text is sent as a backslash
        // followed by "n".
        answer.replace(QLatin1Char('\n'), QLatin1String("\\n"));
        socket->write(answer.toUtf8() + '\n');
        socket->flush();
    }
    // Here no line end is in the buffer. The limit is 65536 bytes and the buffer holds 65537, so
    // the condition becomes true just when the buffer is full; without the extra byte it could not
    // be reached and the connection would stall.
    if (socket->bytesAvailable() > MaxLineLength) {
        qWarning("Automation: a line longer than %d bytes; the connection is dropped", MaxLineLength);
        socket->abort();
        socket->deleteLater();
    }
}

QObject *Vexo_Automation::find(const QString &path) const
{
    // "parent/child" finds a child inside a named parent (names repeat, for
    // example the plot form's zoom actions and the main window's).
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // Splitting at the last slash lets paths nest: "a/b/c" first resolves "a/b", which resolves
    // "a", and then looks for "c" inside the result. A parent that is not found makes the whole
    // path fail, with no search elsewhere.
    if (slash > 0) {
        QObject *parent = find(path.left(slash));
        return parent ? parent->findChild<QObject *>(path.mid(slash + 1)) : nullptr;
    }
    const QString &name = path;
    // The main window is searched before the other top-level widgets, so its object wins when a
    // name occurs in both. Until setWindow() is called, or once the window is gone, only the
    // top-level widgets are searched.
    if (window) {
        if (window->objectName() == name)
            return window;
        if (QObject *object = window->findChild<QObject *>(name))
            return object;
    }
    // Dialogs without a parent are top-level widgets of their own.
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *top : tops) {
        if (top->objectName() == name)
            return top;
        if (QObject *object = top->findChild<QObject *>(name))
            return object;
    }
    return nullptr;
}

// Takes the first type that matches. The plain widget must stay last, since it would also match
// every specific widget above it and give the window title instead of the content.
static QString widgetText(QObject *object)
{
    if (auto *combo = qobject_cast<QComboBox *>(object))
        return combo->currentText();
    // Up to 12 significant digits without trailing zeros, so 2.50 reads as "2.5" whatever prefix,
    // suffix or number of decimals the box displays.
    if (auto *spin = qobject_cast<QDoubleSpinBox *>(object))
        return QString::number(spin->value(), 'g', 12);
    if (auto *spin = qobject_cast<QSpinBox *>(object))
        return QString::number(spin->value());
    if (auto *edit = qobject_cast<QLineEdit *>(object))
        return edit->text();
    if (auto *browser = qobject_cast<QTextBrowser *>(object))
        return browser->toPlainText();
    if (auto *label = qobject_cast<QLabel *>(object))
        return label->text();
    if (auto *bar = qobject_cast<QStatusBar *>(object))
        return bar->currentMessage();
    // A checkable button adds its state: a checked box labelled "Log" gives "Log|1", an unchecked
    // one "Log|0".
    if (auto *button = qobject_cast<QAbstractButton *>(object))
        return button->isCheckable() ? QStringLiteral("%1|%2").arg(button->text()).arg(button->isChecked() ? 1 : 0)
                                     : button->text();
    if (auto *action = qobject_cast<QAction *>(object))
        return action->text();
    if (auto *widget = qobject_cast<QWidget *>(object))
        return widget->windowTitle();
    return QString();
}

QString Vexo_Automation::execute(const QString &line)
{
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("error: empty command");
    const QString command = words.first();
    const QString name = words.value(1);
    // Taken from the line and not from the words, so that spaces inside a value survive: "set edit
    // a  b" gives "a  b". Each single space counts as a separator here, so exactly one must follow
    // the command and one the name.
    const QString rest = line.section(QLatin1Char(' '), 2);

    QString answer;
    if (executeGeneral(command, name, rest, answer))
        return answer;
    QObject *object = find(name);
    // Answered before the check for a missing object, because here a missing object is a result
    // and not an error.
    if (command == QLatin1String("exists"))
        return object ? QStringLiteral("1") : QStringLiteral("0");
    if (!object)
        return QStringLiteral("error: no object %1").arg(name);
    return executeOn(object, words, rest);
}

// The commands that name no object (or not one of the window's).
bool Vexo_Automation::executeGeneral(const QString &command, const QString &name, const QString &rest, QString &answer)
{
    const QString ok = QStringLiteral("ok");
    if (command == QLatin1String("title")) {
        answer = window ? window->windowTitle() : QString();
    } else if (command == QLatin1String("messages")) {
        answer = shown.join(QChar(0x1f));
        // Emptied on reading, so that the next call returns only what was shown after this one.
        shown.clear();
    } else if (command == QLatin1String("answer")) {
        // Buttons are named by their Qt enumerator, such as "Yes" or "Cancel". An unknown name
        // queues nothing, so it cannot shift the answers of later boxes.
        const QMetaEnum buttons = QMetaEnum::fromType<QMessageBox::StandardButtons>();
        bool known = false;
        const int value = buttons.keyToValue(name.toLatin1().constData(), &known);
        if (known)
            answers.enqueue(static_cast<QMessageBox::StandardButton>(value));
        answer = known ? ok : QStringLiteral("error: unknown button %1").arg(name);
    } else if (command == QLatin1String("hold")) {
        if (name == QLatin1String("all"))
            holdAll = true;
        else
            holdNext = true;
        answer = ok;
    } else if (command == QLatin1String("file")) {
        // The path is a single word, while the filter is the rest of the line and may contain
        // spaces.
        files.enqueue(QStringList{name, rest});
        answer = ok;
    } else if (command == QLatin1String("modal")) {
        QWidget *modal = QApplication::activeModalWidget();
        answer = modal ? modal->windowTitle() : QString();
    } else if (command == QLatin1String("done")) {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // "done 1" accepts the dialog and "done 0" rejects it; a code that is not a number is
        // taken as 0.
        if (dialog)
            dialog->done(name.toInt());
        answer = dialog ? ok : QStringLiteral("error: no modal dialog");
    } else if (command == QLatin1String("close")) {
        // Queued, so that the answer is sent even if closing the window opens a box that waits.
        if (window)
            QMetaObject::invokeMethod(window, "close", Qt::QueuedConnection);
        answer = window ? ok : QStringLiteral("error: no window");
    } else {
        // Leaves the answer untouched; execute() then treats the name as that of an object.
        return false;
    }
    return true;
}

// The commands on a named object.
QString Vexo_Automation::executeOn(QObject *object, const QStringList &words, const QString &rest)
{
    const QString command = words.first();
    const QString name = words.value(1);
    auto *widget = qobject_cast<QWidget *>(object);
    auto *action = qobject_cast<QAction *>(object);

    // An object that is neither a widget nor an action gives "0", here and for "enabled".
    if (command == QLatin1String("visible"))
        return (widget ? widget->isVisible() : action && action->isVisible()) ? QStringLiteral("1") : QStringLiteral("0");
    if (command == QLatin1String("enabled"))
        return (widget ? widget->isEnabled() : action && action->isEnabled()) ? QStringLiteral("1") : QStringLiteral("0");
    if (command == QLatin1String("text"))
        return widgetText(object);
    if (command == QLatin1String("click"))
        return click(object, name);
    if (command == QLatin1String("show") || command == QLatin1String("hide")) {
        if (!widget)
            return QStringLiteral("error: %1 is not a widget").arg(name);
        if (command == QLatin1String("hide")) {
            widget->hide();
        } else {
            widget->show();
            widget->raise();
        }
        return QStringLiteral("ok");
    }
    if (command == QLatin1String("set"))
        return setValue(object, name, rest);
    // An object that is not an item view is passed on as null, which executeOnView() reports as an
    // error.
    if (command == QLatin1String("row") || command == QLatin1String("cell") || command == QLatin1String("column"))
        return executeOnView(qobject_cast<QAbstractItemView *>(object), words);
    return QStringLiteral("error: unknown command %1").arg(command);
}

// "ok" means that the click has been queued, not that it has taken effect. Commands received
// together run in one loop of readCommands(), so the ones after a click are executed before it.
QString Vexo_Automation::click(QObject *object, const QString &name)
{
    if (auto *button = qobject_cast<QAbstractButton *>(object)) {
        if (!button->isEnabled())
            return QStringLiteral("error: %1 is disabled").arg(name);
        // Queued, so that a modal dialog opened by the click does not hold
        // the answer back.
        QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
        return QStringLiteral("ok");
    }
    if (auto *action = qobject_cast<QAction *>(object)) {
        if (!action->isEnabled())
            return QStringLiteral("error: %1 is disabled").arg(name);
        QMetaObject::invokeMethod(action, "trigger", Qt::QueuedConnection);
        return QStringLiteral("ok");
    }
    return QStringLiteral("error: %1 cannot be clicked").arg(name);
}

QString Vexo_Automation::setValue(QObject *object, const QString &name, const QString &rest)
{
    // A spin box takes a number only as typed into it would be taken: in its
    // range and, for a register field, in the field's own base; nothing is
    // clamped into range.
    const auto refused = [&name, &rest] { return QStringLiteral("error: %1 does not take %2").arg(name, rest); };
    if (auto *spin = qobject_cast<QDoubleSpinBox *>(object)) {
        bool ok = false;
        const double value = rest.toDouble(&ok);
        // Written as a negated range test so that "nan", which converts without an error, is
        // refused: each comparison with it is false.
        if (!ok || !(value >= spin->minimum() && value <= spin->maximum()))
            return refused();
        spin->setValue(value);
    } else if (auto *field = qobject_cast<Vexo_RegisterSpinBox *>(object)) {
        const Vexo_RegisterEntry entry = Vexo_RegisterEntry::read(rest, field->base(), field->maximum());
        if (entry.verdict() != Vexo_RegisterEntry::Complete)
            return refused();
        field->setValue(entry.value());
    } else if (auto *spin = qobject_cast<QSpinBox *>(object)) {
        bool ok = false;
        const int value = rest.toInt(&ok);
        if (!ok || value < spin->minimum() || value > spin->maximum())
            return refused();
        spin->setValue(value);
    } else if (auto *combo = qobject_cast<QComboBox *>(object)) {
        // An item by its text, or by the text it stands for where it shows
        // a translation (a register field's option line).
        int index = rest.startsWith(QLatin1Char('#')) ? rest.mid(1).toInt() : combo->findText(rest);
        // A leading "#" selects by index alone, so an item whose own text starts with "#" can be
        // reached only by its index.
        if (index < 0 && !rest.startsWith(QLatin1Char('#')))
            index = combo->findData(rest);
        if (index < 0 || index >= combo->count())
            return QStringLiteral("error: %1 has no item %2").arg(name, rest);
        // Emits the change of index but not activated(), which Qt reserves for a user's choice.
        combo->setCurrentIndex(index);
    } else if (auto *tabs = qobject_cast<QTabWidget *>(object)) {
        int index = rest.startsWith(QLatin1Char('#')) ? rest.mid(1).toInt() : -1;
        // Skipped when an index was given; otherwise the first tab with the text wins.
        for (int i = 0; index < 0 && i < tabs->count(); ++i) {
            if (tabs->tabText(i) == rest)
                index = i;
        }
        if (index < 0 || index >= tabs->count())
            return QStringLiteral("error: %1 has no tab %2").arg(name, rest);
        tabs->setCurrentIndex(index);
    } else if (auto *button = qobject_cast<QAbstractButton *>(object)) {
        // Changes the state without emitting clicked(); code that waits for that signal needs the
        // "click" command.
        button->setChecked(rest.toInt() != 0);
    } else if (auto *edit = qobject_cast<QLineEdit *>(object)) {
        // Emits textChanged() but not textEdited(), which stands for typing.
        edit->setText(rest);
    } else {
        return QStringLiteral("error: %1 cannot be set").arg(name);
    }
    return QStringLiteral("ok");
}

// row, cell and column of a table (or any item view).
QString Vexo_Automation::executeOnView(QAbstractItemView *view, const QStringList &words)
{
    const QString command = words.first();
    const QString name = words.value(1);
    if (!view || !view->model())
        return QStringLiteral("error: %1 is not a table with data").arg(name);
    if (command == QLatin1String("row")) {
        const QModelIndex index = view->model()->index(words.value(2).toInt(), 0);
        if (!index.isValid())
            return QStringLiteral("error: %1 has no row %2").arg(name, words.value(2));
        view->setCurrentIndex(index);
        // Making a row current does not emit clicked(), so the signal is sent here for the slots
        // connected to it.
        emit view->clicked(index);
        return QStringLiteral("ok");
    }
    // A cell outside the table has an invalid index, whose data is an empty text and not an error.
    if (command == QLatin1String("cell"))
        return view->model()->index(words.value(2).toInt(), words.value(3).toInt()).data().toString();
    QStringList texts;
    const int column = words.value(2).toInt();
    // Each row adds an entry, empty or not, so the position in the answer is the row number.
    for (int row = 0; row < view->model()->rowCount(); ++row)
        texts << view->model()->index(row, column).data().toString();
    return texts.join(QChar(0x1f));
}

QMessageBox::StandardButton Vexo_Automation::message(const Vexo_Ui::Message &m)
{
    static const char *const iconNames[] = {"NoIcon", "Information", "Warning", "Critical", "Question"};
    const int icon = int(m.icon);
    // The three texts are inserted in one call, so a "%1" inside a title or text is left as it is.
    shown << QStringLiteral("%1|%2|%3")
                 .arg(QLatin1String(icon >= 0 && icon <= 4 ? iconNames[icon] : "NoIcon"), m.title, m.text);
    qDebug("Automation: box \"%s\": %s", qUtf8Printable(m.title), qUtf8Printable(m.text));
    if (holdNext || holdAll) {
        // Shown as the program shows it without automation.
        holdNext = false;
        return Vexo_Ui::show(m);
    }
    // Answers are used in the order queued; with none left, the box gets its default answer, so an
    // unexpected box does not stop the run.
    return answers.isEmpty() ? Vexo_Ui::defaultAnswer(m) : answers.dequeue();
}

QString Vexo_Automation::fileName(const Vexo_Ui::FileRequest &request, QString *selectedFilter)
{
    shown << QStringLiteral("FileDialog|%1|%2").arg(request.caption, request.filter);
    // With nothing queued the name is empty, as after a cancelled file dialog.
    if (files.isEmpty())
        return QString();
    const QStringList answer = files.dequeue();
    // The filter is optional for both sides: the caller may pass null, and without a queued filter
    // the caller's value stays unchanged.
    if (selectedFilter && !answer.value(1).isEmpty())
        *selectedFilter = answer.value(1);
    return answer.value(0);
}

bool Vexo_Automation::openUrl(const QUrl &url)
{
    // Only recorded and reported as opened, so no browser starts. The empty last field keeps the
    // three-part form of the other entries.
    shown << QStringLiteral("OpenUrl|%1|").arg(url.toString());
    return true;
}

int Vexo_Automation::exec(QDialog *dialog)
{
    // The dialog really runs. Its event loop also serves the socket, so "modal", "click" and
    // "done" can reach the dialog while this call waits.
    return dialog->exec();
}
