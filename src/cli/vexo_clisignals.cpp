/*
 * Carries SIGINT, SIGTERM and SIGHUP from the signal handler to Qt's event loop. The handler
 * writes the number to one end of a socket pair, and the notifier on the other end calls
 * readSignal(), which emits the first one. The socket pair is shared by the whole process, so one
 * object may exist at a time.
 */
#include "cli/vexo_clisignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int sockets[2] = {-1, -1};
const int handled[] = {SIGINT, SIGTERM, SIGHUP};

void onSignal(int number)
{
    // The handler can interrupt code that is about to read errno, so the value is put back.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    const ssize_t written = ::write(sockets[0], &byte, 1);
    (void)written;
    errno = saved;
}

} // namespace

Vexo_CliSignals::Vexo_CliSignals()
{
    // Non-blocking at both ends: a full socket cannot hold up the handler, and the reading loop
    // ends once the socket is empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, sockets) != 0) {
        sockets[0] = sockets[1] = -1;
        return;
    }
    notifier = new QSocketNotifier(sockets[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &Vexo_CliSignals::readSignal);
    for (int number : handled) {
        struct sigaction previous = {};
        // A signal the program was started to ignore (nohup) stays ignored.
        if (::sigaction(number, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(number, &action, nullptr);
    }
}

Vexo_CliSignals::~Vexo_CliSignals()
{
    if (!notifier)
        return;
    // The handlers are removed before the sockets are closed, and only where they are still this
    // one.
    for (int number : handled) {
        struct sigaction current = {};
        if (::sigaction(number, nullptr, &current) == 0 && current.sa_handler == onSignal)
            ::signal(number, SIG_DFL);
    }
    delete notifier;
    ::close(sockets[0]);
    ::close(sockets[1]);
    sockets[0] = sockets[1] = -1;
}

void Vexo_CliSignals::readSignal()
{
    unsigned char numbers[16];
    ssize_t count = 0;
    int now = 0;
    // Empties the socket but keeps the first number, so signals read together count as one.
    while ((count = ::read(sockets[1], numbers, sizeof numbers)) > 0) {
        if (!now)
            now = numbers[0];
    }
    if (!now)
        return;
    if (first) {
        // Asked again while the run was ending: whoever sends it wants the
        // program gone.
        std::_Exit(128 + now);
    }
    // Remembered for the next call: if SIGINT, number 2, comes again, the exit code is 130.
    first = now;
    emit interrupted(now);
}
