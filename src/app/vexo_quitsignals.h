#ifndef VEXO_QUITSIGNALS_H
#define VEXO_QUITSIGNALS_H

// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a closed terminal) close the
// main window as the user's Quit does: the run is stopped, the files are
// written and the board is closed before the program ends. The signal
// handler only writes the signal's number into a socket pair; a socket
// notifier reads it on the GUI thread, which does the closing.

#include <QObject>
#include <QPointer>

class QSocketNotifier;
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
    bool isActive() const { return notifier != nullptr; }
    // The window that a signal closes.
    void setWindow(QWidget *mainWindow) { window = mainWindow; }
    // The signal that asked for the close, 0 while none came.
    int receivedSignal() const { return received; }

signals:
    // A signal asks for the close, which follows: nothing may wait for a
    // person from now on.
    void closeRequested(int signalNumber);

private:
    void readSignal();
    void closeWindow();

    QPointer<QWidget> window;
    QSocketNotifier *notifier = nullptr;
    int received = 0;
};

#endif
