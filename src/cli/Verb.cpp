/*
 * Gives the verbs what they share: the parsing of their command line, messages, standard output,
 * and the options for ports, languages, regions and records. A Verb parses in its constructor and
 * keeps a status that is negative as long as the verb may go on; need(), single() and files()
 * speak and set it only while it is negative, so the first failure is the one reported. Quiet,
 * plain, region and output queue are kept once for the whole program. A failure of standard output
 * is remembered here as well, and finish() turns it into the exit status at the end.
 */
#include "cli/Verb.h"

#include "cli/CliSession.h"
#include "cli/OutputQueue.h"
#include "core/files/FileAccess.h"
#include "core/fleet/StationLog.h"
#include "core/image/DocumentCheck.h"
#include "core/link/SerialPorts.h"
#include "core/plans/ServiceCheck.h"
#include "core/records/RecordStore.h"
#include "core/settings/AppConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

namespace {

// Holds back only what goes through note(); err() and warn() print regardless.
bool quietMessages = false;
// Applies until setRegion() or takeRegion() replaces it.
ServiceCheck::Region rulesRegion = ServiceCheck::Region::UnitedStates;
// Null while text goes straight to the streams. Nothing here deletes the queue, so it must be
// unset with setOutputQueue(nullptr) before it is destroyed.
OutputQueue *outputQueue = nullptr;

} // namespace

void Cli::setOutputQueue(OutputQueue *queue)
{
    // Text still in the stdio buffer goes out first, or it could appear after what the queue
    // writes to the same descriptor.
    std::fflush(stderr);
    outputQueue = queue;
}

// The progress flag matters only to a queue, which may drop progress but not lasting text. Without
// a queue both are written and flushed at once.
void Cli::writeStandardError(const QByteArray &bytes, bool progress)
{
    if (outputQueue) {
        outputQueue->post(STDERR_FILENO, bytes,
                          progress ? OutputQueue::Kind::Progress : OutputQueue::Kind::Lasting);
        return;
    }
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// Adds the program's prefix and the line break, so callers pass neither. Through the queue the
// text is sent as UTF-8; without it qPrintable() uses the local encoding.
void Cli::err(const QString &text)
{
    if (outputQueue) {
        writeStandardError(QStringLiteral("veltrax-cli: %1\n").arg(text).toUtf8(), false);
        return;
    }
    std::fprintf(stderr, "veltrax-cli: %s\n", qPrintable(text));
}

void Cli::warn(const QString &text)
{
    err(QStringLiteral("warning: ") + text);
}

void Cli::note(const QString &text)
{
    if (!quietMessages)
        err(text);
}

void Cli::setQuiet(bool quiet)
{
    quietMessages = quiet;
}

namespace {
bool plainLines = false;
} // namespace

void Cli::setPlain(bool plain)
{
    plainLines = plain;
}

bool Cli::drawsOnTerminal()
{
    // Standard error is the stream tested, because the live lines are drawn there; standard output
    // may well be a pipe. NO_COLOR counts as soon as it is set, even to an empty value.
    if (plainLines || qEnvironmentVariableIsSet("NO_COLOR") || isatty(STDERR_FILENO) == 0)
        return false;
    const QByteArray term = qgetenv("TERM");
    // An unset TERM is treated like "dumb": nothing is known of what the terminal can do.
    return !term.isEmpty() && term != "dumb";
}

bool Cli::isQuiet()
{
    return quietMessages;
}

namespace {

// Why standard output took no more; empty while it takes everything.
QString outputFailure;

} // namespace

void Cli::out(const QString &text)
{
    writeStandardOutput(text.toUtf8());
}

// Gives false from the first failure on, until clearOutputFailure() is called. Callers may ignore
// the result, since finish() reports the failure.
bool Cli::writeStandardOutput(const QByteArray &bytes)
{
    // After a failure nothing more is tried: what follows would be incomplete anyway.
    if (!outputFailure.isEmpty())
        return false;
    if (outputQueue) {
        outputQueue->post(STDOUT_FILENO, bytes, OutputQueue::Kind::Lasting);
        // Posting does not wait for the write, so true means only that the queue has met no
        // failure so far; finish() asks it once more.
        outputFailure = outputQueue->outputFailure();
        return outputFailure.isEmpty();
    }
    QString why;
    if (FileAccess::writeAll(STDOUT_FILENO, bytes, &why))
        return true;
    // The text must not be empty, because an empty outputFailure means that all went well.
    outputFailure = why.isEmpty() ? QStringLiteral("unknown error") : why;
    return false;
}

void Cli::noteOutputFailure(const QString &why)
{
    // The first cause is kept; a later one does not replace it.
    if (outputFailure.isEmpty())
        outputFailure = why;
}

void Cli::clearOutputFailure()
{
    outputFailure.clear();
}

// Every verb's status has to pass through here for lost output to be noticed. Success becomes
// FileError when standard output failed, while a status that already tells of a failure, such as
// Usage, stays as it is.
int Cli::finish(int status)
{
    if (outputQueue && outputFailure.isEmpty())
        outputFailure = outputQueue->outputFailure();
    if (outputFailure.isEmpty())
        return status;
    err(QStringLiteral("standard output: %1").arg(outputFailure));
    return status == Success ? FileError : status;
}

// Parses at once and prints any error or help itself. Afterwards the status is Usage for a bad
// option, a surplus argument or an unknown region, Success when help was shown, and otherwise
// still negative. The first argument is the verb's own name, which the parser skips as it would a
// program's name. Missing files are not noticed here but in single() and files().
Cli::Verb::Verb(const QString &description, const QStringList &arguments,
                const QList<QCommandLineOption> &options, const QList<Argument> &positional)
    : m_name(arguments.value(0))
{
    m_parser.setApplicationDescription(description);
    m_parser.addHelpOption();
    m_parser.addOptions(options);
    // A verb may bring its own "quiet" with its own description, as the station does; the parser
    // refuses a second option of the same name.
    bool hasQuiet = false;
    for (const QCommandLineOption &o : options)
        hasQuiet = hasQuiet || o.names().contains(QStringLiteral("quiet"));
    if (!hasQuiet)
        m_parser.addOption(option("quiet", "say nothing but errors and warnings"));
    m_parser.addOption(option("plain", "plain lines on standard error: no cursor-control codes, "
                                       "progress at 25, 50, 75 and 100 % (as with TERM=dumb or "
                                       "NO_COLOR)"));
    for (const Argument &a : positional)
        m_parser.addPositionalArgument(a.name, a.description);
    const QString seeHelp = QStringLiteral("see 'veltrax-cli %1 --help'").arg(m_name);
    if (!m_parser.parse(arguments)) {
        // Qt's message is a sentence of its own and is fitted into ours: "Unknown option 'x'."
        // becomes "unknown option 'x'; see ...".
        QString why = m_parser.errorText().trimmed();
        if (why.endsWith(u'.'))
            why.chop(1);
        if (!why.isEmpty())
            why[0] = why[0].toLower();
        err(QStringLiteral("%1; %2").arg(why, seeHelp));
        m_status = Usage;
    } else if (m_parser.positionalArguments().size() > positional.size() &&
               !m_parser.isSet(QStringLiteral("help")) &&
               !m_parser.isSet(QStringLiteral("help-all"))) {
        // Names the first argument too many: with one file allowed and "a b" given, index 1 is b.
        err(QStringLiteral("unexpected argument '%1'; %2")
                .arg(m_parser.positionalArguments().value(positional.size()), seeHelp));
        m_status = Usage;
    } else if (m_parser.isSet(QStringLiteral("help")) ||
               m_parser.isSet(QStringLiteral("help-all"))) {
        // Qt names the program by its path; the usage line names the verb.
        QString help = m_parser.helpText();
        const QString program = QCoreApplication::arguments().value(0);
        const qsizetype at = help.indexOf(program);
        // Only the usage line, the first of the help, is changed; the same path further down would
        // be left alone.
        if (at >= 0 && at < help.indexOf(u'\n'))
            help.replace(at, program.size(), QStringLiteral("veltrax-cli ") + arguments.value(0));
        out(help);
        m_status = Success;
    }
    setQuiet(m_parser.isSet(QStringLiteral("quiet")));
    setPlain(m_parser.isSet(QStringLiteral("plain")));
    // A verb that takes --region applies it before anything is checked.
    if (m_status < 0 && m_parser.optionNames().contains(QStringLiteral("region")) &&
        !takeRegion(*this))
        m_status = Usage;
}

bool Cli::Verb::isSet(const char *option) const
{
    return m_parser.isSet(QString::fromLatin1(option));
}

QString Cli::Verb::value(const char *option) const
{
    return m_parser.value(QString::fromLatin1(option));
}

QStringList Cli::Verb::values(const char *option) const
{
    return m_parser.values(QString::fromLatin1(option));
}

// An option given with an empty value counts as missing. When help was shown or an error came
// earlier it says nothing and gives false, so a caller can simply return status().
bool Cli::Verb::need(const char *option)
{
    if (m_status < 0 && value(option).isEmpty()) {
        err(QStringLiteral("--%1 is needed; see 'veltrax-cli %2 --help'")
                .arg(QLatin1String(option), m_name));
        m_status = Usage;
    }
    return m_status < 0;
}

// The first argument is returned even when the count is wrong, and an empty string when there is
// none, so the status must be looked at before the path is used.
QString Cli::Verb::single()
{
    const QStringList args = m_parser.positionalArguments();
    if (m_status < 0 && args.size() != 1) {
        err(QStringLiteral("one file is needed; see 'veltrax-cli %1 --help'").arg(m_name));
        m_status = Usage;
    }
    return args.value(0);
}

// Like single(), for a fixed number of files. After a failure the list has another length than
// count, so it must not be indexed before the status is checked.
QStringList Cli::Verb::files(int count)
{
    const QStringList args = m_parser.positionalArguments();
    if (m_status < 0 && args.size() != count) {
        err(QStringLiteral("%1 files are needed; see 'veltrax-cli %2 --help'")
                .arg(count)
                .arg(m_name));
        m_status = Usage;
    }
    return args;
}

// Without a value name the option is a plain switch; with one it takes a value, and the name
// appears in the help.
QCommandLineOption Cli::option(const char *name, const char *description, const char *value)
{
    return value ? QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(description),
                                      QString::fromLatin1(value))
                 : QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(description));
}

QCommandLineOption Cli::recordsOption()
{
    return option("records",
                  "the inventory of radios: sqlite:PATH, postgresql://USER@HOST:PORT/DB or off "
                  "(default: as set in the windows, else records.sqlite in the data folder)",
                  "URL");
}

// --records goes before the configured address. The store comes back open, or null after the
// reason was printed, so the caller only has to choose a status.
std::unique_ptr<RecordStore> Cli::openRecords(const Verb &verb, const AppConfig &config)
{
    auto store = std::make_unique<RecordStore>(verb.isSet("records") ? verb.value("records")
                                                                     : config.recordsUrl());
    QString why;
    if (!store->open(&why)) {
        err(QStringLiteral("records: %1").arg(why));
        return nullptr;
    }
    return store;
}

// Without a plan the entry gets an empty plan name and checksum. A plan read from standard input
// has no file name, so an empty path is passed on in its place, while its checksum is still taken
// from the data.
int Cli::recordRadio(RecordStore &store, const CliSession &session, const QString &planPath,
                     const RadioData *plan)
{
    const RecordStore::Entry entry = StationLog::inventoryEntry(
        session.record(),
        plan ? StationLog::planName(isStandardStream(planPath) ? QString() : planPath) : QString(),
        plan ? StationLog::planChecksum(*plan) : QString(), QString());
    QString why;
    if (store.add(entry, &why))
        return Success;
    // The message names the inventory, so that FileError is not mistaken for a failure at the
    // radio itself.
    err(QStringLiteral("records: %1; this radio is not in the inventory").arg(why));
    return FileError;
}

QCommandLineOption Cli::regionOption()
{
    return option("region",
                  "whose rules the service check applies: us, eu (Europe, CEPT), uk, cn or au "
                  "(Australia and New Zealand); by default the region chosen in the windows, "
                  "else the desktop's",
                  "REGION");
}

void Cli::setRegion(ServiceCheck::Region region)
{
    rulesRegion = region;
}

ServiceCheck::Region Cli::region()
{
    return rulesRegion;
}

// Without --region this succeeds and leaves the region as it was. An unknown code is answered with
// the list of known ones and also changes nothing; the Verb's constructor turns that false into
// Usage.
bool Cli::takeRegion(const Verb &verb)
{
    if (!verb.isSet("region"))
        return true;
    const std::optional<ServiceCheck::Region> region =
        ServiceCheck::regionFromCode(verb.value("region"));
    if (!region) {
        err(QStringLiteral("--region: there is no region '%1'; the regions are %2")
                .arg(verb.value("region"), ServiceCheck::regionCodes().join(QStringLiteral(", "))));
        return false;
    }
    rulesRegion = *region;
    return true;
}

// Prints each finding and returns how many rules are broken, which need not be the number of lines
// printed. Notes go through note() and vanish when quiet, while the rest are warnings and stay.
int Cli::warnServiceRules(const QString &path, const RadioData &data)
{
    const QList<ServiceCheck::Warning> findings = ServiceCheck::check(data, rulesRegion);
    for (const ServiceCheck::Warning &warning : findings) {
        if (warning.isNote())
            note(QStringLiteral("%1: %2").arg(path, ServiceCheck::describe(warning)));
        else
            warn(QStringLiteral("%1: %2").arg(path, ServiceCheck::describe(warning)));
    }
    return int(ServiceCheck::brokenRules(findings).size());
}

void Cli::noticeCertifiedOnly(const RadioData &data)
{
    const QList<ServiceCheck::Service> services =
        ServiceCheck::certifiedOnlyServices(data, rulesRegion);
    // With no such service in the data nothing is said; otherwise one warning names them all,
    // separated by commas.
    if (services.isEmpty())
        return;
    QStringList names;
    for (const ServiceCheck::Service service : services)
        names << ServiceCheck::serviceName(service);
    warn(QStringLiteral("%1: lawful only in radios certified for this service; the radio's Low "
                        "level may exceed the service's limit.")
             .arg(names.join(QStringLiteral(", "))));
}

QStringList Cli::problems(const RadioData &data)
{
    QStringList lines;
    for (const DocumentProblem &problem : DocumentCheck::check(data))
        lines.append(DocumentCheck::describe(problem));
    return lines;
}

QList<QCommandLineOption> Cli::sessionOptions()
{
    return {option("port",
                   "serial port, such as ttyUSB0, /dev/ttyUSB0 or COM3; without it the port the "
                   "windows saved",
                   "PORT"),
            option("timeout",
                   "seconds without progress before the session is given up (default 10)",
                   "SECONDS"),
            option("language",
                   "speak in the words of a language file: a name beside the program, such as "
                   "Chinese, or a path to an .Ini file",
                   "NAME"),
            option("quiet", "no progress on standard error")};
}

// Takes --port first, then the port saved by the windows. An empty string means that none can be
// used and that the reason has been printed.
QString Cli::sessionPort(const Verb &verb, const AppConfig &config)
{
    if (verb.isSet("port")) {
        const QString port = SerialPorts::resolved(verb.value("port"));
        // A refused --port ends the search: falling back to the saved port could reach a radio the
        // user did not mean.
        if (const QString why = SerialPorts::refusal(port); !why.isEmpty()) {
            err(QStringLiteral("--port %1: %2").arg(verb.value("port"), why));
            return QString();
        }
        return port;
    }
    if (config.portWasSaved()) {
        note(QStringLiteral("port %1, as saved in %2")
                 .arg(config.portName(), QDir::toNativeSeparators(config.settingsPath())));
        return config.portName();
    }
    // The ports found are only listed for the user to choose from; even a single one is not taken
    // by itself.
    const QStringList found = portLines(config);
    err(QStringLiteral("no serial port was ever chosen: name one with --port, or choose one in "
                       "the windows (Setup > Communication Port)"));
    err(found.isEmpty() ? QStringLiteral("no serial port was found")
                        : QStringLiteral("the ports found:"));
    for (const QString &line : found)
        err(QStringLiteral("  ") + line);
    return QString();
}

QStringList Cli::portLines(const AppConfig &config)
{
    QStringList lines;
    for (const SerialPorts::Port &port : config.ports()) {
        QString line = port.label();
        if (port.failure == PortFailure::Permission)
            line += QStringLiteral(" (cannot be opened now: no permission; add yourself to the "
                                   "group dialout, then log out and in again)");
        else if (!port.isAvailable())
            line += QStringLiteral(" (cannot be opened now: in use by another program)");
        lines << line;
    }
    return lines;
}

bool Cli::useLanguage(AppConfig *config, const QString &language)
{
    // A slash or the ending .Ini, in either case, makes it a path: "./Chinese" is looked up as a
    // file, "Chinese" among the names beside the program.
    if (language.contains(u'/') || language.endsWith(QLatin1String(".Ini"), Qt::CaseInsensitive)) {
        if (!QFileInfo(language).isFile()) {
            err(QStringLiteral("--language: %1 is not a language file").arg(language));
            return false;
        }
        config->useLanguageFile(language);
        return true;
    }
    // A name must be one of the language files beside the program.
    QStringList names;
    const QStringList files =
        QDir(config->dataDir()).entryList({QStringLiteral("*.Ini")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const QString name = QFileInfo(file).completeBaseName();
        // SysInfo.Ini matches the same pattern but is not offered as a language.
        if (name.compare(QLatin1String("SysInfo"), Qt::CaseInsensitive) != 0)
            names << name;
    }
    // Unlike the ending above, the name must match in case: "chinese" does not find Chinese.Ini.
    if (!names.contains(language)) {
        err(QStringLiteral("--language: there is no language '%1'; the languages are %2")
                .arg(language,
                     names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "))));
        return false;
    }
    config->setLanguage(config->languageIndex(), language);
    return true;
}

// Accepts whole numbers from 1 to 3600: "0", "2.5" and an empty value are all refused. On failure
// the verb gets the status Usage and *seconds keeps its value, so a caller must stop on false.
bool Cli::timeoutOption(Verb &verb, int *seconds)
{
    bool ok = false;
    const int value = verb.value("timeout").toInt(&ok);
    if (!ok || value < 1 || value > 3600) {
        err(QStringLiteral("--timeout: give whole seconds from 1 to 3600"));
        verb.fail(Usage);
        return false;
    }
    *seconds = value;
    return true;
}

// Carries the shared options over to the session before it is used. On false the message is
// printed and the verb's status set: Usage for a bad timeout, FileError for a language that cannot
// be loaded.
bool Cli::configureSession(Verb &verb, CliSession &session, AppConfig *config)
{
    session.setQuiet(verb.isSet("quiet"));
    session.setWaitScale(config->sessionWaitScale());
    if (verb.isSet("timeout")) {
        int seconds = 0;
        if (!timeoutOption(verb, &seconds))
            return false;
        session.setTimeout(seconds);
    }
    if (verb.isSet("language")) {
        if (!useLanguage(config, verb.value("language"))) {
            verb.fail(FileError);
            return false;
        }
        // Set after useLanguage(), so that the session speaks the new words. It is given a pointer
        // into config, not a copy, so config should outlive the session.
        session.setMessages(&config->messages());
    }
    return true;
}
