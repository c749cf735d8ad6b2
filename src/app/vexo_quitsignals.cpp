#include "app/vexo_quitsignals.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include "base/vexo_ui.h"

Vexo_QuitSignals::Vexo_QuitSignals(QObject *parent)
    : QObject(parent)
{
    connect(&watch, &Vexo_SignalWatch::signalReceived, this, &Vexo_QuitSignals::signalReceived);
}

Vexo_QuitSignals::~Vexo_QuitSignals() = default;

void Vexo_QuitSignals::signalReceived(int number)
{
    qDebug("Signal %d: the program closes as on Quit", number);
    // Nobody may be there to answer (a logout, a shut-down): the close must
    // not wait for a person.
    Vexo_Ui::setUnattended(true);
    emit closeRequested(number);
    closeWindow();
}

void Vexo_QuitSignals::closeWindow()
{
    // Dialogs that wait for the user are cancelled first, and the window is
    // closed once none is open any more, from the event loop: so the close
    // never runs inside a dialog's work (such as a bring-up step) that
    // still has to finish.
    for (int i = 0; i < 20; ++i) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal)
            break; // it refused; it is asked again below
    }
    QTimer::singleShot(QApplication::activeModalWidget() ? 50 : 0, this, [this]() {
        if (QApplication::activeModalWidget()) {
            closeWindow();
            return;
        }
        if (window && window->isVisible())
            window->close();
    });
}
