/*
 * Turns termination signals into a Qt signal by way of a non-blocking pipe. The handler reaches
 * the pipe through the file-level signalPipe, since it gets no object pointer, and readSignals()
 * takes the bytes out in the event loop. Construction publishes the write end before the handlers
 * go in.
 */
#include "platform/termination_signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace keyrova::platform {
namespace {

constexpr int HandledSignals[] = { SIGTERM, SIGHUP, SIGINT };

// The pipe's write end, for the handler. Only async-signal-safe calls happen there.
volatile sig_atomic_t signalPipe = -1;

void onSignal(int signalNumber)
{
    // The interrupted code may be about to read errno, which write() can change.
    const int savedErrno = errno;
    const int fd = signalPipe;
    if (fd >= 0) {
        const unsigned char number = static_cast<unsigned char>(signalNumber);
        [[maybe_unused]] const ssize_t written = ::write(fd, &number, 1);
    }
    errno = savedErrno;
}

void setHandler(int signalNumber, void (*handler)(int))
{
    struct sigaction action { };
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signalNumber, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
{
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // without a pipe the signals keep their default action
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationSignals::readSignals);
    signalPipe = pipe_[1];
    for (int signalNumber : HandledSignals)
        setHandler(signalNumber, onSignal);
}

TerminationSignals::~TerminationSignals()
{
    if (pipe_[0] < 0)
        return;
    // The default actions come back first, so that a later signal finds no handler that would
    // write to a closed or reused descriptor.
    for (int signalNumber : HandledSignals)
        setHandler(signalNumber, SIG_DFL);
    signalPipe = -1;
    notifier_.reset();
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void TerminationSignals::readSignals()
{
    unsigned char number = 0;
    // Several signals may share one wake-up, so the pipe is emptied; O_NONBLOCK makes the last
    // read() fail instead of waiting.
    while (::read(pipe_[0], &number, 1) == 1) {
        lastSignal_ = number;
        emit closeRequested(number);
    }
}

} // namespace keyrova::platform
