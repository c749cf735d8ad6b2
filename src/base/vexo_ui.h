#ifndef VEXO_UI_H
#define VEXO_UI_H

// The one place through which the program shows message boxes, file dialogs,
// modal dialogs and opens addresses in the desktop. Tests install a responder
// that answers instead of the user and records what was shown.

#include <QMessageBox>
#include <QString>
#include <QUrl>

class QDialog;
class QWidget;

namespace Vexo_Ui {

struct Message {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget *parent = nullptr;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    bool about = false; // shown as the toolkit's about box
    // Shown without waiting for the user (a notice during a measurement,
    // whose loop must go on); the answer is always Ok.
    bool modeless = false;
};

struct FileRequest {
    bool save = false;
    QWidget *parent = nullptr;
    QString caption;
    QString directory;
    QString filter;
    QString selectedFilter; // the filter the dialog opens with
};

class Responder {
public:
    virtual ~Responder() = default;
    virtual QMessageBox::StandardButton message(const Message &message) = 0;
    // Returns the chosen file name (empty for cancel) and may set the filter.
    virtual QString fileName(const FileRequest &request, QString *selectedFilter) = 0;
    virtual bool openUrl(const QUrl &url) = 0;
    // Runs a modal dialog in place of QDialog::exec() and returns its result.
    virtual int exec(QDialog *dialog) = 0;
};

// Installs a responder (nullptr restores the real dialogs). Not owned.
void setResponder(Responder *responder);
Responder *responder();

// Nobody is there to answer (the program closes on a signal: a logout, a
// shut-down): from then on no box or dialog waits for a person. A box's
// text goes to the log and standard error and it is answered with its
// default (defaultAnswer()); a modal dialog is rejected, a file dialog
// cancelled. Takes precedence over the responder.
void setUnattended(bool unattended);
bool isUnattended();

// The answer to a box that nobody is there to answer (every responder that
// stands in for the user gives it when it has no scripted answer): the box's
// default button, otherwise the first of its buttons in the toolkit's order
// (Ok comes first, Yes before No), otherwise Ok.
QMessageBox::StandardButton defaultAnswer(const Message &message);

QMessageBox::StandardButton message(const Message &message);
// The box itself, on screen, whatever the responder (a responder that lets
// a person answer a box uses it).
QMessageBox::StandardButton show(const Message &message);
QMessageBox::StandardButton critical(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons = QMessageBox::Ok);
QMessageBox::StandardButton warning(QWidget *parent, const QString &title, const QString &text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok);
QMessageBox::StandardButton information(QWidget *parent, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);
QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
void about(QWidget *parent, const QString &title, const QString &text);
// A warning that does not wait for the user.
void notice(QWidget *parent, const QString &title, const QString &text);

QString getSaveFileName(QWidget *parent, const QString &caption, const QString &directory,
                        const QString &filter, QString *selectedFilter = nullptr);
QString getOpenFileName(QWidget *parent, const QString &caption, const QString &directory,
                        const QString &filter, QString *selectedFilter = nullptr);

bool openUrl(const QUrl &url);

int exec(QDialog *dialog);

} // namespace Vexo_Ui

#endif
