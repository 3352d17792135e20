/*
 * Carries SIGINT and SIGTERM out of the signal handler into the event loop through a pipe. The
 * constructor makes the pipe, ties its read end to the callback and only then installs the
 * handlers; the destructor puts the old handlers back before it closes the pipe. The pipe and the
 * saved handlers belong to the whole file, so only one watcher may live at a time.
 */
#include "cli/SignalWatcher.h"

#include <csignal>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};
struct sigaction oldInt
{
}, oldTerm{};

void onSignal(int number)
{
    // The number fits one byte (SIGINT is 2, SIGTERM 15), and write() is one of the few calls
    // allowed in a signal handler.
    const char byte = char(number);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

SignalWatcher::SignalWatcher(std::function<void(int signal)> caught)
{
    if (::pipe(signalPipe) != 0) {
        signalPipe[0] = signalPipe[1] = -1;
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [caught = std::move(caught)] {
        char number = 0;
        if (::read(signalPipe[0], &number, 1) == 1)
            caught(number);
    });
    struct sigaction action
    {
    };
    action.sa_handler = onSignal;
    sigaction(SIGINT, &action, &oldInt);
    sigaction(SIGTERM, &action, &oldTerm);
}

SignalWatcher::~SignalWatcher()
{
    if (!m_notifier)
        return;
    // The old handlers return first, so that no signal can write to a descriptor that is already
    // closed.
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);
    m_notifier.reset();
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}
