#pragma once

#include <QSocketNotifier>

#include <functional>
#include <memory>

// SIGINT and SIGTERM reach the event loop through a pipe while a watcher
// lives: the handler only writes the signal's number, and `caught` runs in
// the event loop. The handlers that were there before come back when it goes.
class SignalWatcher
{
public:
    explicit SignalWatcher(std::function<void(int signal)> caught);
    ~SignalWatcher();
    SignalWatcher(const SignalWatcher &) = delete;
    SignalWatcher &operator=(const SignalWatcher &) = delete;

    // False when the pipe could not be made: signals end the program as usual.
    bool isWatching() const { return m_notifier != nullptr; }

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
};
