#ifndef VEXO_CLISIGNALS_H
#define VEXO_CLISIGNALS_H

// Ctrl+C, SIGTERM and SIGHUP during a command: the handler only writes the
// signal's number into a socket pair, and a notifier reports it on the main
// thread, where the run ends as a stopped one and what it measured is kept.
// A second signal ends the program at once.

#include <QObject>

class QSocketNotifier;

class Vexo_CliSignals : public QObject
{
    Q_OBJECT
public:
    Vexo_CliSignals();
    ~Vexo_CliSignals() override;

    // The first signal that came, 0 while none did.
    int received() const { return first; }

signals:
    void interrupted(int signalNumber);

private:
    void readSignal();
    QSocketNotifier *notifier = nullptr;
    int first = 0;
};

#endif
