#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

class RadioModel;
enum class PortFailure;
enum class SessionOutcome;

// How a radio at the bench ended: a result for the log's Result column and
// a reason that says why. The log and the command line use the English words
// here; the windows put the same values in the language file's words.
struct RadioOutcome
{
    enum class Result
    {
        Completed,
        AlreadyHoldsPlan, // the radio held the plan when it came; nothing was written
        Failed,           // nothing of the plan was written, or what was differs
        Stopped,          // stopped before anything was written
        PartlyProgrammed, // stopped or lost in the middle of the write: write it again
    };
    // Keep the order: the windows' language files list the reasons by it.
    enum class Reason
    {
        None,
        NoAnswer,         // the radio did not answer
        BrokenAnswer,     // an answer that is not the one asked for
        LineError,        // a line error or a refused acknowledge
        UnknownModel,     // a model this program does not know
        ModelRefused,     // a model with another number of channels
        OtherModel,       // another model, not forced
        OtherModelForced, // another model, written with Force: arguments code, plan's band
        PortUnavailable,  // the port could not be opened: arguments the system's words
        PortBusy,         // another program holds the port
        PortVanished,     // the port went away in the middle
        VerifyFailed,     // read back, blocks differ: argument their count (older logs)
        Stopped,          // the dealer stopped it
        Timeout,          // no progress for a time: argument the seconds
        CopyFailed,       // what the radio held could not be read first
        CopyNotKept,      // what the radio held could not be kept: argument why
        NotKept,          // read back, the radio did not hold what was written: argument the blocks
        NotVerified,      // written whole, but the radio stopped answering while read back
        OtherBand,        // built for another band, not forced: arguments its band, the plan's
        OtherBandForced,  // built for another band, written with Force: the same arguments
    };
    // Every reason, in the order the windows' language files list them.
    static constexpr Reason Reasons[] = {
        Reason::None,        Reason::NoAnswer,         Reason::BrokenAnswer,
        Reason::LineError,   Reason::UnknownModel,     Reason::ModelRefused,
        Reason::OtherModel,  Reason::OtherModelForced, Reason::PortUnavailable,
        Reason::PortBusy,    Reason::PortVanished,     Reason::VerifyFailed,
        Reason::Stopped,     Reason::Timeout,          Reason::CopyFailed,
        Reason::CopyNotKept, Reason::NotKept,          Reason::NotVerified,
        Reason::OtherBand,   Reason::OtherBandForced};

    // Every result, in the order the windows' language files list them.
    static constexpr Result Results[] = {Result::Completed, Result::AlreadyHoldsPlan,
                                         Result::Failed, Result::Stopped, Result::PartlyProgrammed};

    Result result = Result::Failed;
    Reason reason = Reason::None;
    QStringList arguments;
    // For CopyFailed and NotVerified: why the read broke off (NoAnswer,
    // UnknownModel ...), for a front end that tells the person; the log
    // keeps the reason only.
    Reason cause = Reason::None;
    bool verified = false;
    bool partlyWritten = false;
    // Something of the plan reached the radio; false: the radio is as it came.
    bool radioChanged = false;
    QString modelCode; // as the radio identified itself; empty when it did not
    qint64 milliseconds = 0;

    bool succeeded() const
    {
        return result == Result::Completed || result == Result::AlreadyHoldsPlan;
    }

    // "completed", "already holds this plan", "failed", "stopped", "partly programmed"
    static QString resultWord(Result result);
    // The English reason, with its arguments; empty for none.
    QString reasonText() const;
    // The reason in another wording of its pattern (a language file's), with its arguments.
    QString textFrom(const QString &pattern) const;
    // The same as the command line says it (--force, not Force).
    QString commandLineText() const;
    // The reason's English words with %1, %2 where its arguments go, as the log keeps them.
    static QString reasonPattern(Reason reason);
    // The same reason as the command line says it, with what to do about it.
    static QString commandLinePattern(Reason reason);
    // The blocks at these addresses as a sentence names them ("channel 1",
    // "channels 2 and 5, message B"), for the reason NotKept.
    static QString blockNames(const QList<int> &addresses, const RadioModel &model);
    // Why a session ended as it did: the one mapping the log, the command line
    // and the windows share. A port that failed or went away is the port's reason.
    static Reason reasonFor(SessionOutcome outcome, PortFailure portFailure);

    // The result a log's word names; false for a word this program never writes.
    static bool resultOf(const QString &word, Result *result);
    // The reason and its arguments English words name, as reasonText() wrote
    // them; false for words this program never writes.
    static bool reasonOf(const QString &text, Reason *reason, QStringList *arguments);
};

Q_DECLARE_METATYPE(RadioOutcome)
