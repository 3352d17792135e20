/*
 * Writes one data file into one radio or, through Fleet, into several at once. The single-radio
 * path settles everything that can fail without a radio first: options, port, the data itself, the
 * backup path and the inventory. Only then does run() take the session through its stages, with
 * the backup saved from inside that run by a callback. Afterwards the stage the session ended in
 * decides which message is printed and which exit status is returned.
 */
#include "cli/CliSession.h"
#include "cli/Fleet.h"
#include "cli/OutputQueue.h"
#include "cli/Verb.h"
#include "cli/Verbs.h"
#include "core/settings/AppConfig.h"

#include "core/files/FileAccess.h"
#include "core/records/RecordStore.h"

namespace {

// Tells each block the verifying read did not bring back as it was written.
void tellDifferences(const QMap<int, Block> &written, const QMap<int, Block> &read)
{
    // Goes by the addresses that differ, so blocks that match print nothing. An address missing
    // from the read map is reported apart, as there are no bytes to show for it.
    for (const int address : RadioJob::differingBlocks(written, read)) {
        const auto found = read.find(address);
        if (found == read.end()) {
            Cli::err(QStringLiteral("verify: block 0x%1 was not read back")
                         .arg(address, 4, 16, QLatin1Char('0')));
            continue;
        }
        // Both sides are copied as 16 bytes, the size of a block, so the two hex strings line up
        // byte for byte.
        const QByteArray sent(reinterpret_cast<const char *>(written.value(address).data()), 16);
        const QByteArray got(reinterpret_cast<const char *>(found.value().data()), 16);
        // The address is padded to four hex digits, so 64 prints as 0x0040.
        Cli::err(
            QStringLiteral("verify: block 0x%1 differs: wrote %2, read %3")
                .arg(address, 4, 16, QLatin1Char('0'))
                .arg(QString::fromLatin1(sent.toHex(' ')), QString::fromLatin1(got.toHex(' '))));
    }
}

} // namespace

int Verbs::write(const QStringList &args, AppConfig *config)
{
    Cli::Verb verb(QStringLiteral(
                       "Writes a data file into a radio; --backup reads the radio into a file "
                       "first, --verify reads it back afterwards and compares. With --port "
                       "given several times the radios on all those ports are written at "
                       "once, one line each on standard error; exit status 7 when any of "
                       "them failed."),
                   args,
                   Cli::sessionOptions()
                       << Cli::option("input", "data file to write; - for standard input",
                                      "FILE.dat")
                       << Cli::option("backup",
                                      "read the radio into this data file first; when that "
                                      "read fails nothing is written",
                                      "FILE.dat")
                       << Cli::option("force", "write into a radio of another model")
                       << Cli::option("verify", "read the radio back and compare every block "
                                                "written")
                       << Fleet::options(CloneStation::Mode::Once));
    if (!verb.need("input"))
        return verb.status();
    // Several ports, or radios stamped or keeping their messages: the same
    // data into every radio at once, each on its own session.
    if (verb.values("port").size() > 1 || verb.isSet("message-b") || verb.isSet("keep-messages")) {
        // A backup goes to one named file, which several radios cannot share, so the combination
        // is refused as a usage mistake before any port is opened.
        if (verb.isSet("backup")) {
            Cli::err(QStringLiteral("--backup reads one radio and writes it as it is; give one "
                                    "--port and no --message-b or --keep-messages with it"));
            return Cli::Usage;
        }
        if (verb.isSet("language") && !Cli::useLanguage(config, verb.value("language")))
            return Cli::FileError;
        // Nothing said stops the radios: a held terminal or a full pipe waits.
        QueuedOutput output;
        // Declared after the output, so it is destroyed first and can still print while it is
        // being torn down.
        Fleet::Run run;
        if (!Fleet::prepare(verb, config, CloneStation::Mode::Once, &run))
            return verb.status();
        return Fleet::run(run);
    }
    // The copy of what the radio held would replace the very data meant for it.
    if (verb.isSet("backup") && FileAccess::isSameFile(verb.value("input"), verb.value("backup"))) {
        Cli::err(QStringLiteral("--backup %1 is the file given as --input: what the radio holds "
                                "would replace the data to be written; give another file")
                     .arg(verb.value("backup")));
        return Cli::Usage;
    }
    const QString port = Cli::sessionPort(verb, *config);
    if (port.isEmpty())
        return Cli::PortError;
    // The session is set up before the data file is opened, so a bad option ends the verb without
    // consuming standard input.
    CliSession writing(CliSession::Task::Write, port, verb.isSet("force"), config->links());
    if (!Cli::configureSession(verb, writing, config))
        return verb.status();
    const QString input = verb.value("input");
    RadioData data;
    // The final false keeps openData from listing the problems, which are printed as errors just
    // below and would otherwise appear twice.
    if (const int status = Cli::openData(input, &data, nullptr, false); status != Cli::Success)
        return status;
    // What the radio would not accept is never sent to it.
    const QStringList problems = Cli::problems(data);
    if (!problems.isEmpty()) {
        // Each problem gets its own line, so the user can correct them all before trying again.
        for (const QString &line : problems)
            Cli::err(QStringLiteral("%1: the radio would not accept %2").arg(input, line));
        Cli::err(QStringLiteral("nothing was written"));
        return Cli::FileError;
    }
    // The count returned is ignored: breaking a service rule warns but does not stop the write.
    Cli::warnServiceRules(input, data);
    Cli::noticeCertifiedOnly(data);
    if (data.usedChannels() == 0 && !verb.isSet("allow-empty")) {
        Cli::err(QStringLiteral("%1 holds no used channel: the radio would be left without "
                                "channels; give --allow-empty to write it all the same")
                     .arg(input));
        Cli::err(QStringLiteral("nothing was written"));
        return Cli::FileError;
    }
    // Set by the callback while run() is going and read after it, to tell a backup file that could
    // not be saved from a radio that could not be read.
    int backupStatus = Cli::Success;
    if (verb.isSet("backup")) {
        // What the radio holds is saved before anything is written into it.
        const QString backup = verb.value("backup");
        // Tested before the session starts, so a bad path is found without first reading the whole
        // radio.
        if (!Cli::checkWritable(backup))
            return Cli::FileError;
        writing.setCopyKeeper(
            [backup, config, &backupStatus](const RadioData &held, QString *name, QString *why) {
                // The copy in the backup folder is made first, so it is attempted even when saving
                // to the named file then fails.
                Cli::keepBackup(*config, held);
                backupStatus = Cli::saveData(backup, held);
                if (backupStatus != Cli::Success) {
                    *why = backup;
                    // Returning false ends the session in its copying stage, before any block is
                    // sent.
                    return false;
                }
                *name = backup;
                return true;
            });
    }
    writing.setDataToWrite(data);
    writing.setVerify(verb.isSet("verify"));
    // Nothing is programmed unrecorded.
    const std::unique_ptr<RecordStore> records = Cli::openRecords(verb, *config);
    if (!records) {
        Cli::err(QStringLiteral("nothing was written"));
        return Cli::FileError;
    }
    const Clock &clock = config->links().clock();
    // Taken after the checks, so the time reported covers the session and the inventory row but
    // not the loading of the file.
    const qint64 startedAt = clock.elapsedMs();
    const int status = writing.run();
    // Called whether or not the run succeeded. Its own status counts only after a success;
    // otherwise the session's failure is what the verb returns.
    const int recorded = Cli::recordRadio(*records, writing, input, &data);
    if (status != Cli::Success) {
        switch (writing.endedIn()) {
        case RadioJob::Stage::Copying:
            // The file's own error was said as it was saved.
            if (backupStatus == Cli::Success)
                Cli::err(QStringLiteral("backup: ") + writing.failure());
            Cli::err(QStringLiteral("nothing was written"));
            // If saving the backup failed with FileError, the verb ends with 1 whatever run()
            // returned; if reading the radio failed, run()'s status stands.
            return backupStatus == Cli::Success ? status : backupStatus;
        case RadioJob::Stage::Verifying:
            // VerifyFailed means the read back finished but blocks differ, so they are listed. Any
            // other status means that read itself broke off, and the session's reason is given
            // instead.
            if (status == Cli::VerifyFailed)
                tellDifferences(writing.blocksWritten(), writing.blocksReadBack());
            else
                Cli::err(QStringLiteral("verify: ") + writing.failure());
            return status;
        case RadioJob::Stage::Reading:
        case RadioJob::Stage::Writing:
            // These two stages share the plain message below. It does not claim that nothing was
            // written, since blocks may already be in the radio.
            break;
        }
        Cli::err(writing.failure());
        return status;
    }
    // Only a successful run gets this far, so the option alone shows that the comparison passed.
    const bool verified = verb.isSet("verify");
    if (verified)
        Cli::note(QStringLiteral("verified %1 blocks").arg(writing.blocksWritten().size() - 1));
    // An elapsed 12340 ms is printed as 12.3 s.
    Cli::note(QStringLiteral("completed%1 in %2 s")
                  .arg(verified ? QStringLiteral(" and verified") : QString())
                  .arg(double(clock.elapsedMs() - startedAt) / 1000.0, 0, 'f', 1));
    // A radio written correctly but not recorded still ends with the inventory's error status.
    return recorded;
}
