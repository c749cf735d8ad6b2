// Board events: the board library's callback posts a Vexo_EbDllCallbackEvent
// to the window; the window answers it by running the initialisation dialog
// again and applying its result.

#include "board/vexo_ebdllcallbackevent.h"
#include "window/quorlin.h"
#include "base/vexo_ui.h"

void Quorlin::customEvent(QEvent *event)
{
    if (event->type() != Vexo_EbDllCallbackEvent::EventType) {
        QMainWindow::customEvent(event);
        return;
    }
    // A closing window has shut the board down, or is about to.
    if (closing)
        return;
    boardEventPending = true;
    if (initDialog.isVisible() && !boardEventRunning) {
        // Another run of the dialog (the one at start-up) is still going on:
        // handle the event once it has finished and its result is applied.
        connect(&initDialog, &QDialog::finished, this, &Quorlin::handlePendingBoardEvent,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        return;
    }
    handlePendingBoardEvent();
}

void Quorlin::handlePendingBoardEvent()
{
    // A measurement holds the event until it has ended (the board library is
    // not safe for two threads); a run in progress picks it up when it ends.
    if (runState() != RunState::Idle || closing || boardEventRunning || boardEventsHeld || initDialog.isVisible())
        return;
    disconnect(&initDialog, &QDialog::finished, this, &Quorlin::handlePendingBoardEvent);
    boardEventRunning = true;
    // Events that arrive during a run lead to one more run afterwards.
    while (boardEventPending && runState() == RunState::Idle && !closing) {
        boardEventPending = false;
        setHardwareState(Vexo_Ui::exec(&initDialog) == QDialog::Accepted);
    }
    boardEventRunning = false;
}
