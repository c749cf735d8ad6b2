#ifndef VEXO_QUITSIGNALS_H
#define VEXO_QUITSIGNALS_H

// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a closed terminal) close the
// main window as the user's Quit does: the run is stopped, the files are
// written and the board is closed before the program ends. The signals reach
// the GUI thread through a Vexo_SignalWatch, which does the closing; a
// second signal while the window closes ends the program at once.

#include <QObject>
#include <QPointer>

#include "base/vexo_signalwatch.h"

class QWidget;

class Vexo_QuitSignals : public QObject
{
    Q_OBJECT
public:
    // Installs the handlers; needs the application object. Only one may
    // exist at a time.
    explicit Vexo_QuitSignals(QObject *parent = nullptr);
    // Gives the signals back their default handling.
    ~Vexo_QuitSignals() override;

    // Whether the handlers are in place.
    bool isActive() const { return watch.isActive(); }
    // The window that a signal closes.
    void setWindow(QWidget *mainWindow) { window = mainWindow; }
    // The signal that asked for the close, 0 while none came.
    int receivedSignal() const { return watch.receivedSignal(); }

signals:
    // A signal asks for the close, which follows: nothing may wait for a
    // person from now on.
    void closeRequested(int signalNumber);

private:
    void signalReceived(int number);
    void closeWindow();

    Vexo_SignalWatch watch;
    QPointer<QWidget> window;
};

#endif
