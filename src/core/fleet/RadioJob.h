#pragma once

#include "core/image/RadioData.h"

#include <QString>

#include <atomic>
#include <functional>

// One radio programmed without anyone at the keyboard: the plan is written
// into the radio on one port and, when asked, read back and compared block
// by block. Questions are answered as nobody is there to: a failure is not
// retried, another model of the same size is written only when forced. A
// session that does not complete leaves the radio with the end byte.
// run() blocks its thread (it runs its own event loop), so several ports
// run on several threads at the pace of one.
class RadioJob
{
public:
    enum class Stage
    {
        Writing,
        Verifying,
    };
    // How a radio ended; the log and the command line name them with resultKey().
    enum class Result
    {
        Completed,
        NoAnswer,
        BrokenAnswer,
        LineError,
        UnknownModel,
        ModelRefused,
        OtherModel,
        PortUnavailable,
        PortVanished,
        VerifyFailed,
        Stopped,
    };
    struct Outcome
    {
        Result result = Result::NoAnswer;
        bool verified = false;
        bool partlyWritten = false;
        QString modelCode; // as the radio identified itself; empty when it did not
        QString reason;    // a sentence in English for a failure
        qint64 milliseconds = 0;
    };
    struct Options
    {
        bool verify = false;
        bool force = false;
        double waitScale = 1.0;  // the session's waits: 1 the radio's pace
        int timeoutSeconds = 10; // without progress, the radio is given up
    };
    using ProgressFunction = std::function<void(Stage stage, int percent)>;

    RadioJob(const QString &portName, const RadioData &plan, const Options &options);

    // Runs to the end; `stop` may be set from any thread to end it early.
    Outcome run(const std::atomic<bool> &stop, const ProgressFunction &progress = {});

    // "completed", "no answer", "verify failed" ...
    static QString resultKey(Result result);

private:
    QString m_portName;
    RadioData m_plan;
    Options m_options;
};
