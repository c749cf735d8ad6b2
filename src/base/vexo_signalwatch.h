#ifndef VEXO_SIGNALWATCH_H
#define VEXO_SIGNALWATCH_H

// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a closed terminal) reach the
// event loop: the handler only writes the signal's number into a socket
// pair, a socket notifier reads it on the thread of the watch, which tells
// of the first signal. Whoever sends a signal again before the program has
// ended wants it gone: the program ends at once then (exit status 128 plus
// the signal's number).

#include <QObject>

class QSocketNotifier;

class Vexo_SignalWatch : public QObject
{
    Q_OBJECT
public:
    // Installs the handlers; needs the application object. Only one may
    // exist at a time. A signal the program was started to ignore (nohup)
    // stays ignored.
    explicit Vexo_SignalWatch(QObject *parent = nullptr);
    // Gives the signals back their default handling.
    ~Vexo_SignalWatch() override;

    // Whether the handlers are in place.
    bool isActive() const { return notifier != nullptr; }
    // The first signal that came, 0 while none did.
    int receivedSignal() const { return received; }

signals:
    void signalReceived(int signalNumber);

private:
    void readSignal();

    QSocketNotifier *notifier = nullptr;
    int received = 0;
};

#endif
