/*
 * Sends message boxes, file dialogs, URL opening and modal dialogs through one set of functions,
 * so that an installed Responder can answer them instead of Qt's own dialogs. The functions that
 * ask or open something reach a check of currentResponder: when it is set, its answer is returned
 * and nothing is opened here. The message helpers all end in message(), and both file name
 * functions in fileName(). The pointer is shared by the whole program without a lock and read at
 * each call, so a change counts from the next call on.
 */
#include "window/vexo_ui.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>

namespace Vexo_Ui {

namespace {
// Not owned here: whoever installs a responder keeps it alive until another one, or null, is set.
Responder *currentResponder = nullptr;
}

void setResponder(Responder *responder)
{
    currentResponder = responder;
}

Responder *responder()
{
    return currentResponder;
}

// An explicit default wins; otherwise the lowest button bit that is set. Yes | No gives Yes, as
// 0x4000 is reached before 0x10000, and a message without buttons gives Ok.
QMessageBox::StandardButton defaultAnswer(const Message &message)
{
    if (message.defaultButton != QMessageBox::NoButton)
        return message.defaultButton;
    for (uint button = QMessageBox::FirstButton; button <= QMessageBox::LastButton; button <<= 1) {
        if (message.buttons.testFlag(QMessageBox::StandardButton(button)))
            return QMessageBox::StandardButton(button);
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton message(const Message &message)
{
    // Asked before the about and modeless branches, so the responder gets those messages too, with
    // their flags set.
    if (currentResponder)
        return currentResponder->message(message);
    if (message.about) {
        QMessageBox::about(message.parent, message.title, message.text);
        return QMessageBox::Ok;
    }
    if (message.modeless) {
        auto *box = new QMessageBox(message.icon, message.title, message.text, QMessageBox::Ok, message.parent);
        // Nothing holds on to this box after the return, so it has to delete itself when closed. A
        // box on the stack would vanish at once, since show() does not wait.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->show();
        // Returned while the box is still open, so it says nothing about what the user did.
        return QMessageBox::Ok;
    }
    QMessageBox box(message.icon, message.title, message.text, message.buttons, message.parent);
    // Left unset, the choice of default button stays with QMessageBox.
    if (message.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(message.defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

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
    // The members not listed keep their defaults; the flag set next picks the branch in message().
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

static QString fileName(bool save, QWidget *parent, const QString &caption, const QString &directory,
                        const QString &filter, QString *selectedFilter)
{
    if (currentResponder) {
        FileRequest request;
        request.save = save;
        request.parent = parent;
        request.caption = caption;
        request.directory = directory;
        request.filter = filter;
        // The caller may pass null for selectedFilter; the request then keeps its own initial
        // value.
        if (selectedFilter)
            request.selectedFilter = *selectedFilter;
        return currentResponder->fileName(request, selectedFilter);
    }
    // Qt returns an empty string when the user cancels, and writes the chosen filter back through
    // selectedFilter if it is not null.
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
    // The dialog stays the caller's in both cases; without a responder the call blocks until it is
    // closed.
    if (currentResponder)
        return currentResponder->exec(dialog);
    return dialog->exec();
}

} // namespace Vexo_Ui
