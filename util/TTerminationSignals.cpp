/*
 * Turns SIGTERM, SIGHUP and SIGINT into a Qt signal on the event loop through a self-pipe. The
 * handler only writes one byte to a non-blocking pipe; a socket notifier on the read end then
 * calls takeSignal, which drains the pipe and emits Received.
 */
#include "util/TTerminationSignals.h"

#include "util/Exceptions.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int Handled[] = { SIGTERM, SIGHUP, SIGINT };

// Written by the signal handler, which may do nothing but write a byte.
std::atomic<int> WakeUpWriteEnd { -1 };

void OnSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    // write is async-signal-safe, and because the pipe is non-blocking a full pipe drops the byte
    // instead of stalling the handler, while the bytes already waiting still wake the notifier.
    [[maybe_unused]] const ssize_t written = ::write(WakeUpWriteEnd.load(), &byte, 1);
    errno = savedErrno;
}

void SetHandler(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls interrupted by the signal resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : Handled)
        ::sigaction(signalNumber, &action, nullptr);
}

} // namespace

TTerminationSignals::TTerminationSignals(QObject* parent)
    : QObject(parent)
{
    if (::pipe2(wakeUp, O_CLOEXEC | O_NONBLOCK) != 0)
        throw Exception(QStringLiteral("The program cannot watch for the end of the session."));
    WakeUpWriteEnd = wakeUp[1];
    notifier = new QSocketNotifier(wakeUp[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TTerminationSignals::takeSignal);
    SetHandler(OnSignal);
}

TTerminationSignals::~TTerminationSignals()
{
    SetHandler(SIG_DFL);
    WakeUpWriteEnd = -1;
    delete notifier;
    ::close(wakeUp[0]);
    ::close(wakeUp[1]);
}

void TTerminationSignals::takeSignal()
{
    char bytes[16];
    // The pipe is non-blocking, so read fails as soon as it is empty; bytes from several signals
    // pending at that moment lead to a single Received.
    while (::read(wakeUp[0], bytes, sizeof bytes) > 0) {
    }
    emit Received();
}
