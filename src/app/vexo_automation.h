#ifndef VEXO_AUTOMATION_H
#define VEXO_AUTOMATION_H

// Remote control for end-to-end tests of the real program. When the
// environment variable QUORLIN_AUTOMATION names a local socket path, the
// program listens there (owner-only access) for one line per command and
// answers one line each. Commands address widgets and actions by object name
// (or "parent/child" where a name occurs more than once):
//
//   title                         window title of the main window
//   exists NAME / visible NAME / enabled NAME     "1" or "0"
//   text NAME                     text, value or current item of a widget (of
//                                 a status bar: its message)
//   click NAME                    clicks a button or triggers an action
//   show NAME / hide NAME         shows (and raises) or hides a widget, for
//                                 example a dock widget or a window
//   set NAME VALUE                sets a spin box (a number it would take when
//                                 typed: in range, a register field in its base),
//                                 combo box or tab widget (item or tab text, or
//                                 #index), check box / radio button (1/0) or
//                                 line edit
//   row NAME ROW                  makes row ROW current in a table view and
//                                 clicks it, as a user's click would
//   cell NAME ROW COLUMN          text of a table cell
//   column NAME COLUMN            texts of a table column, joined by "\x1f"
//                                 (read at one moment, unlike cell by cell)
//   answer BUTTON                 queues the answer for the next message box
//   hold [all]                    the next message box (with all: every one
//                                 from now on) is shown for real and waits
//                                 for a person, as without automation
//   file PATH [FILTER]            queues the answer for the next file dialog
//   messages                      every box shown since the last call, as
//                                 "icon|title|text" joined by "\x1f"
//   modal                         title of the active modal dialog, or empty
//   done CODE                     closes the active modal dialog with CODE
//   close                         closes the main window
//
// Without the variable nothing is listened to and nothing changes. Only a
// socket left at the path by a program that is gone is replaced; when
// anything else stands there, or another program listens there, the program
// does not listen. At most MaxClients connections are served at once (a
// further one is closed at once), and a line longer than MaxLineLength bytes
// drops the connection.

#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QStringList>

#include "base/vexo_ui.h"

#include <QMainWindow>

class QAbstractItemView;
class QLocalServer;
class QLocalSocket;

class Vexo_Automation : public QObject, public Vexo_Ui::Responder
{
    Q_OBJECT
public:
    static constexpr int MaxLineLength = 64 * 1024;
    static constexpr int MaxClients = 8;

    // Starts listening when QUORLIN_AUTOMATION is set; returns null otherwise
    // and when it cannot listen there.
    static Vexo_Automation *startIfRequested();
    // The main window that "title" and "close" refer to.
    void setWindow(QMainWindow *mainWindow) { window = mainWindow; }
    ~Vexo_Automation() override;

    QMessageBox::StandardButton message(const Vexo_Ui::Message &message) override;
    QString fileName(const Vexo_Ui::FileRequest &request, QString *selectedFilter) override;
    bool openUrl(const QUrl &url) override;
    int exec(QDialog *dialog) override;

    // Executes one command line and returns the answer line.
    QString execute(const QString &line);

private:
    explicit Vexo_Automation(QLocalServer *server);
    void readCommands(QLocalSocket *socket);
    QObject *find(const QString &name) const;
    // Parts of execute(): true with the answer when the command names no object.
    bool executeGeneral(const QString &command, const QString &name, const QString &rest, QString &answer);
    QString executeOn(QObject *object, const QStringList &words, const QString &rest);
    QString click(QObject *object, const QString &name);
    QString setValue(QObject *object, const QString &name, const QString &rest);
    QString executeOnView(QAbstractItemView *view, const QStringList &words);

    QPointer<QMainWindow> window;
    QLocalServer *server;
    QQueue<QMessageBox::StandardButton> answers;
    bool holdNext = false;
    bool holdAll = false;
    QQueue<QStringList> files;
    QStringList shown;
    int clients = 0;
};

#endif
