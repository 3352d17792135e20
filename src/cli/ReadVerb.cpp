#include "cli/CliSession.h"
#include "cli/Verb.h"
#include "cli/Verbs.h"

#include "core/FileAccess.h"

int Verbs::read(const QStringList &args, AppConfig *config)
{
    Cli::Verb verb(
        QStringLiteral("Reads a radio and saves what it read as a data file. Nothing "
                       "is written when the read does not complete. A copy is kept in the "
                       "backup folder the windows list under Program > Backups."),
        args, Cli::sessionOptions() << Cli::option("output", "data file to write", "FILE.dat"));
    if (!verb.need("port") || !verb.need("output"))
        return verb.status();
    CliSession session(SerialSession::Kind::Read, verb.value("port"), false);
    if (!Cli::configureSession(verb, session, config))
        return verb.status();
    // Found out now, not after the radio was read.
    const QString output = verb.value("output");
    QString why;
    if (!FileAccess::canWrite(output, &why)) {
        Cli::err(QStringLiteral("%1: cannot be written: %2").arg(output, why));
        return Cli::FileError;
    }
    const int status = session.run();
    if (status != Cli::Success) {
        Cli::err(session.failure());
        return status;
    }
    Cli::keepBackup(*config, session.readData());
    return Cli::saveData(output, session.readData());
}
