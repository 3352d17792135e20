#include "core/fleet/RadioJob.h"

#include "core/link/SerialPortAdapter.h"
#include "core/link/SerialSession.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QMap>
#include <QTimer>

#include <mutex>

namespace {

using Kind = SerialSession::Kind;
using Result = RadioJob::Result;

struct SessionEnd
{
    Result result = Result::NoAnswer;
    bool partlyWritten = false;
    QString modelCode;
    QString reason;
    QMap<int, Block> blocks;
};

Result resultOf(const SessionNotice &notice)
{
    if (notice.portFailure == PortFailure::Vanished)
        return Result::PortVanished;
    if (isPortFailure(notice))
        return Result::PortUnavailable;
    switch (notice.outcome) {
    case SessionOutcome::Completed:
        return Result::Completed;
    case SessionOutcome::PortUnavailable:
        return Result::PortUnavailable;
    case SessionOutcome::BrokenAnswer:
        return Result::BrokenAnswer;
    case SessionOutcome::LineError:
        return Result::LineError;
    case SessionOutcome::UnknownModel:
        return Result::UnknownModel;
    case SessionOutcome::ModelRefused:
        return Result::ModelRefused;
    case SessionOutcome::ForceDeclined:
        return Result::OtherModel;
    case SessionOutcome::Running:
    case SessionOutcome::NoAnswer:
        break;
    }
    return Result::NoAnswer;
}

QString reasonOf(Result result, const SessionNotice &notice)
{
    switch (result) {
    case Result::Completed:
        return QString();
    case Result::NoAnswer:
        return QStringLiteral("no answer from the radio");
    case Result::BrokenAnswer:
        return QStringLiteral("the radio's answer was broken");
    case Result::LineError:
        return QStringLiteral("the transfer failed on the line");
    case Result::UnknownModel:
        return QStringLiteral("the radio's model is not one this program knows");
    case Result::ModelRefused:
        return QStringLiteral("the radio is a model with another number of channels");
    case Result::OtherModel:
        return QStringLiteral("the radio is another model; force writes it anyway");
    case Result::PortUnavailable:
    case Result::PortVanished:
        return portCause(notice, PortWords()).section(u'\n', 0, 0);
    case Result::VerifyFailed:
        return QStringLiteral("what was read back differs from what was written");
    case Result::Stopped:
        return QStringLiteral("stopped; the radio was told the session ended");
    }
    return QString();
}

// One read or write session, to its end.
SessionEnd runSession(Kind kind, const QString &portName, const RadioData &plan,
                      const RadioJob::Options &options, const std::atomic<bool> &stop,
                      const std::function<void(int)> &progress)
{
    SessionEnd end;
    SerialPortAdapter port;
    SerialSession session(kind, &port);
    session.setPortName(portName);
    session.timing().setWaitScale(options.waitScale);
    if (kind == Kind::Write)
        session.setDataToWrite(plan);
    std::mutex lock;
    session.setBlockObserver([&](bool, int address, const Block &block) {
        const std::lock_guard<std::mutex> guard(lock);
        end.blocks.insert(address, block);
    });

    QEventLoop loop;
    bool ended = false;
    auto finish = [&](Result result, const QString &reason) {
        if (ended)
            return;
        ended = true;
        end.result = result;
        end.reason = reason;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
    };
    session.setNoticeHandler([&](const SessionNotice &notice) {
        if (notice.type == SessionNotice::Type::OtherModel) {
            if (options.force)
                return BoxAnswer::Yes;
            finish(Result::OtherModel, reasonOf(Result::OtherModel, notice));
            return BoxAnswer::No;
        }
        end.partlyWritten = notice.partlyWritten;
        const Result result = resultOf(notice);
        finish(result, reasonOf(result, notice));
        return notice.boxKind() == BoxKind::RetryCancel ? BoxAnswer::Cancel : BoxAnswer::Ok;
    });

    QTimer watchdog;
    watchdog.setSingleShot(true);
    watchdog.setInterval(options.timeoutSeconds * 1000);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        session.abort();
        finish(Result::NoAnswer, QStringLiteral("no progress for %1 seconds; the radio stopped "
                                                "answering")
                                     .arg(options.timeoutSeconds));
    });
    int maximum = 0;
    QObject::connect(&session, &SerialSession::progressMaximumChanged,
                     [&maximum](int value) { maximum = value; });
    QObject::connect(&session, &SerialSession::progressChanged, [&](int value) {
        watchdog.start();
        if (progress && maximum > 0)
            progress(100 * value / maximum);
    });
    QTimer stopWatch;
    stopWatch.setInterval(20);
    QObject::connect(&stopWatch, &QTimer::timeout, [&] {
        if (stop.load()) {
            session.abort();
            finish(Result::Stopped, reasonOf(Result::Stopped, SessionNotice()));
        }
    });

    if (session.openPort()) {
        watchdog.start();
        stopWatch.start();
        QTimer::singleShot(0, &session, &SerialSession::start);
        if (!ended)
            loop.exec();
    }
    if (end.result != Result::Completed)
        session.abort();
    end.partlyWritten = end.partlyWritten || session.radioPartlyWritten();
    end.modelCode = session.radioCode();
    session.close();
    return end;
}

} // namespace

RadioJob::RadioJob(const QString &portName, const RadioData &plan, const Options &options)
    : m_portName(portName), m_plan(plan), m_options(options)
{}

RadioJob::Outcome RadioJob::run(const std::atomic<bool> &stop, const ProgressFunction &progress)
{
    QElapsedTimer clock;
    clock.start();
    Outcome outcome;
    const SessionEnd written =
        runSession(Kind::Write, m_portName, m_plan, m_options, stop, [&](int percent) {
            if (progress)
                progress(Stage::Writing, percent);
        });
    outcome.result = written.result;
    outcome.reason = written.reason;
    outcome.partlyWritten = written.partlyWritten && written.result != Result::Completed;
    outcome.modelCode = written.modelCode;
    if (written.result == Result::Completed && m_options.verify) {
        const SessionEnd read =
            runSession(Kind::Read, m_portName, m_plan, m_options, stop, [&](int percent) {
                if (progress)
                    progress(Stage::Verifying, percent);
            });
        if (read.result != Result::Completed) {
            outcome.result = read.result;
            outcome.reason = QStringLiteral("verify: ") + read.reason;
        } else {
            int differing = 0;
            // Block 0 is not read back as it was written.
            for (auto it = written.blocks.begin(); it != written.blocks.end(); ++it) {
                if (it.key() != 0x000 && read.blocks.value(it.key()) != it.value())
                    ++differing;
            }
            outcome.verified = differing == 0;
            if (differing > 0) {
                outcome.result = Result::VerifyFailed;
                outcome.reason =
                    QStringLiteral("%1 of the blocks written differ when read back").arg(differing);
            }
        }
    }
    outcome.milliseconds = clock.elapsed();
    return outcome;
}

QString RadioJob::resultKey(Result result)
{
    switch (result) {
    case Result::Completed:
        return QStringLiteral("completed");
    case Result::NoAnswer:
        return QStringLiteral("no answer");
    case Result::BrokenAnswer:
        return QStringLiteral("broken answer");
    case Result::LineError:
        return QStringLiteral("line error");
    case Result::UnknownModel:
        return QStringLiteral("unknown model");
    case Result::ModelRefused:
        return QStringLiteral("model refused");
    case Result::OtherModel:
        return QStringLiteral("other model");
    case Result::PortUnavailable:
        return QStringLiteral("port unavailable");
    case Result::PortVanished:
        return QStringLiteral("port vanished");
    case Result::VerifyFailed:
        return QStringLiteral("verify failed");
    case Result::Stopped:
        return QStringLiteral("stopped");
    }
    return QString();
}
