/*
 * Decides who answers a message box, file dialog or modal dialog: nobody, when the program runs
 * unattended, else the installed responder, else the real Qt dialog. The convenience functions for
 * boxes build a Message and pass it to message(), which makes that choice; show() is the last step
 * and puts the box on screen. File dialogs and exec() make the same choice themselves. The
 * responder and the unattended flag are shared by the whole process and kept without locking.
 */
#include "base/vexo_ui.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QList>
#include <QPointer>

namespace Vexo_Ui {

namespace {
// Must stay valid while it is installed, because calls go straight through this pointer; reset it
// with setResponder(nullptr) before the responder is destroyed.
Responder *currentResponder = nullptr;
bool nobodyThere = false;

// The notices on screen: the same notice again is not a second box.
QList<QPointer<QMessageBox>> &shownNotices()
{
    // QPointer turns null when its box is deleted, so the list never holds a dangling pointer to a
    // closed notice.
    static QList<QPointer<QMessageBox>> notices;
    return notices;
}
} // namespace

void setResponder(Responder *responder)
{
    currentResponder = responder;
}

Responder *responder()
{
    return currentResponder;
}

void setUnattended(bool unattended)
{
    nobodyThere = unattended;
}

bool isUnattended()
{
    return nobodyThere;
}

QMessageBox::StandardButton defaultAnswer(const Message &message)
{
    if (message.defaultButton != QMessageBox::NoButton)
        return message.defaultButton;
    // Each standard button is one bit, so the shift visits them in ascending value. For Yes | No
    // without a default, the walk meets Yes (0x4000) before No (0x10000) and returns Yes.
    for (uint button = QMessageBox::FirstButton; button <= QMessageBox::LastButton; button <<= 1) {
        if (message.buttons.testFlag(QMessageBox::StandardButton(button)))
            return QMessageBox::StandardButton(button);
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton message(const Message &message)
{
    // Tested before the responder, so that an unattended program gets its answer here even with a
    // responder installed.
    if (nobodyThere) {
        // Line breaks become spaces so that the text stays on one line in the log.
        const QString text = QString(message.text).replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (message.icon == QMessageBox::Critical)
            qCritical("%s: %s", qUtf8Printable(message.title), qUtf8Printable(text));
        else
            qWarning("%s: %s", qUtf8Printable(message.title), qUtf8Printable(text));
        return defaultAnswer(message);
    }
    if (currentResponder)
        return currentResponder->message(message);
    return show(message);
}

QMessageBox::StandardButton show(const Message &message)
{
    if (message.about) {
        QMessageBox::about(message.parent, message.title, message.text);
        return QMessageBox::Ok;
    }
    if (message.modeless) {
        QList<QPointer<QMessageBox>> &notices = shownNotices();
        // Drops the boxes deleted since the last notice; the loop below dereferences each entry
        // without a null test.
        notices.removeAll(nullptr);
        for (const QPointer<QMessageBox> &shown : qAsConst(notices)) {
            // A closed box can live on until its deferred deletion runs, hence the visibility
            // test. Title and text decide what counts as the same notice; icon and parent are not
            // compared.
            if (shown->isVisible() && shown->windowTitle() == message.title && shown->text() == message.text) {
                shown->raise();
                return QMessageBox::Ok;
            }
        }
        // On the heap because show() returns at once and the box must outlive this call;
        // WA_DeleteOnClose frees it later. The message's own buttons are not used here, only Ok.
        auto *box = new QMessageBox(message.icon, message.title, message.text, QMessageBox::Ok, message.parent);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->show();
        notices.append(box);
        return QMessageBox::Ok;
    }
    QMessageBox box(message.icon, message.title, message.text, message.buttons, message.parent);
    if (message.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(message.defaultButton);
    // exec() runs its own event loop until the user answers, so other events of the program are
    // still handled meanwhile.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// Unlike the public show(), this overload goes through message(), so the unattended flag and the
// responder apply. The about and modeless members are left at false.
static QMessageBox::StandardButton show(QMessageBox::Icon icon, QWidget *parent, const QString &title,
                                        const QString &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    return message(Message{icon, parent, title, text, buttons, defaultButton});
}


QMessageBox::StandardButton critical(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons)
{
    return show(QMessageBox::Critical, parent, title, text, buttons);
}

QMessageBox::StandardButton warning(QWidget *parent, const QString &title, const QString &text,
                                    QMessageBox::StandardButtons buttons)
{
    return show(QMessageBox::Warning, parent, title, text, buttons);
}

QMessageBox::StandardButton information(QWidget *parent, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons)
{
    return show(QMessageBox::Information, parent, title, text, buttons);
}

QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton)
{
    return show(QMessageBox::Question, parent, title, text, buttons, defaultButton);
}

void about(QWidget *parent, const QString &title, const QString &text)
{
    Message m{QMessageBox::Information, parent, title, text};
    m.about = true;
    message(m);
}

void notice(QWidget *parent, const QString &title, const QString &text)
{
    Message m{QMessageBox::Warning, parent, title, text};
    m.modeless = true;
    message(m);
}

// An empty name means cancelled, which is also the answer when unattended; selectedFilter is then
// left as it was.
static QString fileName(bool save, QWidget *parent, const QString &caption, const QString &directory,
                        const QString &filter, QString *selectedFilter)
{
    if (nobodyThere)
        return QString();
    if (currentResponder) {
        FileRequest request;
        request.save = save;
        request.parent = parent;
        request.caption = caption;
        request.directory = directory;
        request.filter = filter;
        // The caller may pass no filter pointer. The request carries the filter's value at the
        // start, while the pointer itself goes along so that the responder can report a new
        // choice.
        if (selectedFilter)
            request.selectedFilter = *selectedFilter;
        return currentResponder->fileName(request, selectedFilter);
    }
    return save ? QFileDialog::getSaveFileName(parent, caption, directory, filter, selectedFilter)
                : QFileDialog::getOpenFileName(parent, caption, directory, filter, selectedFilter);
}

QString getSaveFileName(QWidget *parent, const QString &caption, const QString &directory,
                        const QString &filter, QString *selectedFilter)
{
    return fileName(true, parent, caption, directory, filter, selectedFilter);
}

QString getOpenFileName(QWidget *parent, const QString &caption, const QString &directory,
                        const QString &filter, QString *selectedFilter)
{
    return fileName(false, parent, caption, directory, filter, selectedFilter);
}

bool openUrl(const QUrl &url)
{
    if (currentResponder)
        return currentResponder->openUrl(url);
    return QDesktopServices::openUrl(url);
}

int exec(QDialog *dialog)
{
    // The dialog is never shown in this case, and the caller takes the same path as if the user
    // had cancelled it.
    if (nobodyThere)
        return QDialog::Rejected;
    if (currentResponder)
        return currentResponder->exec(dialog);
    return dialog->exec();
}

} // namespace Vexo_Ui
