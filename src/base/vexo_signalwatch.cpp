#include "base/vexo_signalwatch.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdlib>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// [0] is written by the handler, [1] read by the notifier.
int signalSockets[2] = {-1, -1};
const int quitSignals[] = {SIGTERM, SIGINT, SIGHUP};
// The signals whose handling was replaced, by index into quitSignals.
bool replaced[3] = {false, false, false};

extern "C" void onQuitSignal(int signal)
{
    // Only what a signal handler may do: one write that never blocks.
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    const ssize_t written = ::write(signalSockets[0], &number, 1);
    (void)written; // a full socket already holds a close request
    errno = savedErrno;
}

bool prepareSocket(int fd)
{
    const int fdFlags = ::fcntl(fd, F_GETFD);
    const int statusFlags = ::fcntl(fd, F_GETFL);
    return fdFlags >= 0 && statusFlags >= 0 && ::fcntl(fd, F_SETFD, fdFlags | FD_CLOEXEC) == 0
           && ::fcntl(fd, F_SETFL, statusFlags | O_NONBLOCK) == 0;
}

} // namespace

Vexo_SignalWatch::Vexo_SignalWatch(QObject *parent)
    : QObject(parent)
{
    if (signalSockets[0] >= 0) {
        qWarning("The quit signals are handled already");
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalSockets) != 0) {
        qWarning("No socket pair for the quit signals: %s", qUtf8Printable(qt_error_string(errno)));
        signalSockets[0] = signalSockets[1] = -1;
        return;
    }
    if (!prepareSocket(signalSockets[0]) || !prepareSocket(signalSockets[1]))
        qWarning("The quit signal sockets are not set up fully: %s", qUtf8Printable(qt_error_string(errno)));
    notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &Vexo_SignalWatch::readSignal);

    for (int i = 0; i < 3; ++i) {
        struct sigaction previous = {};
        if (::sigaction(quitSignals[i], nullptr, &previous) != 0)
            continue;
        // A signal the program was started to ignore (nohup) stays ignored.
        if (previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action = {};
        action.sa_handler = onQuitSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        replaced[i] = ::sigaction(quitSignals[i], &action, nullptr) == 0;
        if (!replaced[i])
            qWarning("Signal %d keeps its default handling: %s", quitSignals[i], qUtf8Printable(qt_error_string(errno)));
    }
}

Vexo_SignalWatch::~Vexo_SignalWatch()
{
    if (!notifier)
        return;
    for (int i = 0; i < 3; ++i) {
        if (!replaced[i])
            continue;
        struct sigaction action = {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        ::sigaction(quitSignals[i], &action, nullptr);
        replaced[i] = false;
    }
    delete notifier;
    notifier = nullptr;
    ::close(signalSockets[0]);
    ::close(signalSockets[1]);
    signalSockets[0] = signalSockets[1] = -1;
}

void Vexo_SignalWatch::readSignal()
{
    unsigned char numbers[16];
    ssize_t count = 0;
    int first = 0;
    while ((count = ::read(signalSockets[1], numbers, sizeof numbers)) > 0) {
        if (!first)
            first = numbers[0];
    }
    if (!first)
        return;
    if (received) {
        // The program is ending already and has not managed to: whoever
        // sends the signal again wants it gone.
        qWarning("Signal %d while ending for signal %d: the program ends now", first, received);
        std::_Exit(128 + first);
    }
    received = first;
    emit signalReceived(received);
}
