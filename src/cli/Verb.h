#pragma once

#include "core/plans/ServiceCheck.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class AppConfig;
class CliSession;
class RadioData;
class RecordStore;

// What every verb of the command line shares: its options, its messages and
// exit statuses, and opening and saving files as the program does.
class OutputQueue;

namespace Cli {

enum Exit
{
    Success = 0,
    FileError = 1,
    Usage = 2,
    PortError = 3,
    NoAnswer = 4,
    WrongModel = 5, // an unknown model, or one the data does not fit and not forced
    VerifyFailed = 6,
    SomeRadiosFailed = 7, // several radios: not every one completed
    Interrupted = 130,    // SIGINT
    Terminated = 143,     // SIGTERM
};

// Messages on standard error: an error, a warning ("warning: " first) and a
// note, which --quiet drops. Text on standard output.
void err(const QString &text);
void warn(const QString &text);
void note(const QString &text);
void setQuiet(bool quiet);
bool isQuiet();
// Whether standard error may take cursor-control codes: a terminal that can
// move its cursor (not TERM=dumb), with neither NO_COLOR nor --plain set.
// Otherwise lines are printed one after the other, as a braille display or
// a screen reader's terminal can follow them.
bool drawsOnTerminal();
void setPlain(bool plain);
void out(const QString &text);
// Bytes onto standard output; false once it failed (a full disk, a closed
// stream), and nothing more is written there after that.
bool writeStandardOutput(const QByteArray &bytes);
// Bytes onto standard error as they stand; progress may be dropped while
// the output is blocked and a queue is set.
void writeStandardError(const QByteArray &bytes, bool progress);
// While a queue is set, standard output and standard error go through it
// and never stop the caller; none: they are written at once.
void setOutputQueue(OutputQueue *queue);
// Standard output failed while a queue wrote it: finish() says so.
void noteOutputFailure(const QString &why);
// Standard output takes everything again, for the next run.
void clearOutputFailure();
// Whether --output names one of the verb's inputs (by path, link or hard
// link): said, naming both, so that nothing is replaced by what was made of it.
bool outputIsAnInput(const QString &output, const QStringList &inputs);
// Whether --output names an existing data file or station log that a verb
// writing something else (a PDF, a CSV list) would replace: said.
bool outputIsARecord(const QString &output);
// The verb's exit status, after saying why standard output failed if it did:
// a verb whose output was lost has not succeeded.
int finish(int status);

// What a verb takes besides its options: a file, named as the usage line shows it.
struct Argument
{
    QString name;        // "FILE.dat"
    QString description; // "data file; - for standard input"
};

// A verb's options: on --help (or --help-all) it prints them and the verb
// ends with 0, on a mistake with 2 (status() then tells). Every verb takes
// --quiet. The arguments start with the verb's name, which the usage line
// names; arguments beyond those the verb takes are refused.
class Verb
{
public:
    Verb(const QString &description, const QStringList &arguments,
         const QList<QCommandLineOption> &options, const QList<Argument> &positional = {});

    // The verb's status so far: -1 while it may go on.
    int status() const { return m_status; }
    bool done() const { return m_status >= 0; }
    void fail(int status) { m_status = status; }

    bool isSet(const char *option) const;
    QString value(const char *option) const;
    // Every value of an option given more than once, in order.
    QStringList values(const char *option) const;
    // False, with a message, when the option is not given.
    bool need(const char *option);
    // The one file the verb works on; a message when there is not exactly one.
    QString single();
    // Exactly `count` files; a message when there are other numbers.
    QStringList files(int count);
    // The arguments that are no options, as given.
    QStringList positional() const { return m_parser.positionalArguments(); }

private:
    QCommandLineParser m_parser;
    QString m_name;
    int m_status = -1;
};

QCommandLineOption option(const char *name, const char *description, const char *value = nullptr);

// "-" for a file: standard input or standard output.
bool isStandardStream(const QString &path);
// A whole file of at most maxBytes bytes, or standard input for "-". Returns an exit status.
int readInput(const QString &path, qint64 maxBytes, QByteArray *bytes);
// Bytes into a file, saved atomically, or onto standard output for "-". Returns an exit status.
int writeOutput(const QString &path, const QByteArray &bytes);
// Whether a file can be written, said on standard error when not; "-" always can.
bool checkWritable(const QString &path);

// Opens a data file (or standard input) as the program's Open does and, unless
// quiet, says once what the radio would not accept. Returns an exit status.
int openData(const QString &path, RadioData *data, QString *savedAt = nullptr,
             bool noteProblems = true);
// Saves a data file as the program's Save does (or writes it to standard
// output for "-"). Returns an exit status.
int saveData(const QString &path, const RadioData &data, const QDateTime &saved = QDateTime());
// Text to a file, or to standard output when the path is empty. Returns an exit status.
int saveText(const QString &path, const QString &text);
// Keeps a copy of what a read brought in the user's backup folder; a copy
// that cannot be kept is said on standard error and spoils nothing.
void keepBackup(const AppConfig &config, const RadioData &data);
// Every value of the data the radio would not accept, one line each.
QStringList problems(const RadioData &data);
// Says a warning for each channel that breaks the rules of the service its
// frequency belongs to, by the region's rules (--quiet keeps them); returns
// how many there were.
int warnServiceRules(const QString &path, const RadioData &data);
// On standard error, when a channel transmits on a service that allows only
// radios certified for it.
void noticeCertifiedOnly(const RadioData &data);

// Whose rules the service check applies: the windows' choice (or the
// desktop's region) unless --region names another.
QCommandLineOption regionOption();
// --records URL: the inventory each radio read or written goes to.
QCommandLineOption recordsOption();
// The inventory the verb names, or the one the windows use, opened; none,
// said on standard error, when it cannot be opened (then no radio is touched).
std::unique_ptr<RecordStore> openRecords(const Verb &verb, const AppConfig &config);
// Adds the radio's row to the inventory; FileError, said, when it cannot.
int recordRadio(RecordStore &store, const CliSession &session, const QString &planPath,
                const RadioData *plan);
void setRegion(ServiceCheck::Region region);
ServiceCheck::Region region();
// Takes --region when it is given; false, said, when it names no region.
bool takeRegion(const Verb &verb);

// The options of a radio session, and setting a session up from them.
QList<QCommandLineOption> sessionOptions();
// The port of --port, else the one the windows saved in SysInfo.Ini (said
// on standard error); empty, with the ports found, when none was ever chosen.
QString sessionPort(const Verb &verb, const AppConfig &config);
// The serial ports as `ports` lists them, one a line.
QStringList portLines(const AppConfig &config);
bool configureSession(Verb &verb, CliSession &session, AppConfig *config);
// The seconds of --timeout, 1 to 3600; false, with the verb failed, for another value.
bool timeoutOption(Verb &verb, int *seconds);
// Loads the language file named by --language: a path, or a name beside the program.
bool useLanguage(AppConfig *config, const QString &language);

} // namespace Cli
