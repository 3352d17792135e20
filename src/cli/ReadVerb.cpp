/*
 * Reads one radio and saves the result as a data file, with an inventory record and a backup copy
 * beside it. The output path is tested and the inventory opened before the session runs. After the
 * run the read is recorded, then the backup is kept, then the file is saved. The exit status is
 * that of the session if it failed, else that of the file, else that of the record.
 */
#include "cli/CliSession.h"
#include "cli/Verb.h"
#include "cli/Verbs.h"

#include "core/records/RecordStore.h"
#include "core/settings/AppConfig.h"
#include "core/values/RadioModel.h"

int Verbs::read(const QStringList &args, AppConfig *config)
{
    Cli::Verb verb(
        QStringLiteral("Reads a radio and saves what it read as a data file. Nothing "
                       "is written when the read does not complete. A copy is kept in the "
                       "backup folder the windows list under Program > Backups."),
        args,
        Cli::sessionOptions() << Cli::option("output", "data file to write; - for standard output",
                                             "FILE.dat")
                              << Cli::recordsOption());
    if (!verb.need("output"))
        return verb.status();
    const QString port = Cli::sessionPort(verb, *config);
    if (port.isEmpty())
        return Cli::PortError;
    CliSession session(CliSession::Task::Read, port, false, config->links());
    if (!Cli::configureSession(verb, session, config))
        return verb.status();
    // Found out now, not after the radio was read.
    const QString output = verb.value("output");
    if (!Cli::checkWritable(output))
        return Cli::FileError;
    // Reading changes no radio: an inventory that cannot be opened is said, and the read goes on.
    const std::unique_ptr<RecordStore> records = Cli::openRecords(verb, *config);
    const int status = session.run();
    // A missing inventory counts as a file error, but that shows only at the end, after the data
    // file is saved. A failed read is recorded too, as this comes before the status is tested.
    const int recorded =
        records ? Cli::recordRadio(*records, session, QString(), nullptr) : Cli::FileError;
    if (status != Cli::Success) {
        Cli::err(session.failure());
        return status;
    }
    // The band remembered here is what the verb 'new' later looks up for this model, so a doubtful
    // one is not stored.
    if (!session.identityUnreadable())
        config->rememberReadRadio(session.readData().model().code(), session.readData().band());
    else
        Cli::warn(QStringLiteral("the radio's identity block was blank or broken: the file names "
                                 "model %1, as the radio identified itself, and band %2; check "
                                 "the band before writing it back")
                      .arg(session.readData().model().code(), session.readData().band()));
    // Comes before the save, so the backup is attempted even when the output then fails.
    Cli::keepBackup(*config, session.readData());
    const int saved = Cli::saveData(output, session.readData());
    return saved != Cli::Success ? saved : recorded;
}
