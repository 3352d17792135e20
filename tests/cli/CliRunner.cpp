#include "cli/CliRunner.h"

#include <csignal>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "cli/Program.h"
#include "core/settings/AppConfig.h"
#include "support/TestSupport.h"
#include "support/VirtualClock.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace {

// The standard streams while it lives: input from a file holding what it is
// given, output and error into files of their own or onto the descriptors given.
class StreamCapture
{
public:
    explicit StreamCapture(const InProcess &how)
    {
        if (!m_out.open() || !m_err.open() || !m_in.open() || m_in.write(how.input) < 0 ||
            !m_in.seek(0))
            qFatal("cannot capture the standard streams");
        std::fflush(stdout);
        std::fflush(stderr);
        m_savedIn = ::dup(STDIN_FILENO);
        m_savedOut = ::dup(STDOUT_FILENO);
        m_savedErr = ::dup(STDERR_FILENO);
        ::lseek(m_in.handle(), 0, SEEK_SET);
        ::dup2(m_in.handle(), STDIN_FILENO);
        ::dup2(how.output >= 0 ? how.output : m_out.handle(), STDOUT_FILENO);
        ::dup2(how.error >= 0 ? how.error : m_err.handle(), STDERR_FILENO);
    }
    ~StreamCapture() { restore(); }
    StreamCapture(const StreamCapture &) = delete;
    StreamCapture &operator=(const StreamCapture &) = delete;

    void restore()
    {
        if (m_savedOut < 0)
            return;
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(m_savedIn, STDIN_FILENO);
        ::dup2(m_savedOut, STDOUT_FILENO);
        ::dup2(m_savedErr, STDERR_FILENO);
        ::close(m_savedIn);
        ::close(m_savedOut);
        ::close(m_savedErr);
        m_savedIn = m_savedOut = m_savedErr = -1;
    }
    QByteArray out() { return contents(m_out); }
    QByteArray err() { return contents(m_err); }

private:
    static QByteArray contents(QTemporaryFile &file)
    {
        file.seek(0);
        return file.readAll();
    }

    QTemporaryFile m_in;
    QTemporaryFile m_out;
    QTemporaryFile m_err;
    int m_savedIn = -1;
    int m_savedOut = -1;
    int m_savedErr = -1;
};

} // namespace

Result cliHere(const QStringList &args, RadioLinks &links, const std::function<void()> &meanwhile)
{
    return cliHere(args, links, InProcess{}, meanwhile);
}

Result cliHere(const QStringList &args, RadioLinks &links, const InProcess &how,
               const std::function<void()> &meanwhile)
{
    // The reports draw: the program makes its application one that can.
    const QString verb = args.value(0);
    if ((verb == QLatin1String("report") || verb == QLatin1String("job-report")) &&
        !QCoreApplication::instance()->inherits("QGuiApplication"))
        qFatal("%s draws: run it with cli() in a test without a QGuiApplication", qPrintable(verb));
    // The program's folder and name, as the program has them: its settings
    // and language files beside it, its copies in the user's data folder.
    AppConfig config(how.programFolder.isEmpty()
                         ? QFileInfo(QStringLiteral(VELTRAX_CLI)).absolutePath() + u'/'
                         : how.programFolder);
    config.load();
    config.setLinks(&links);
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Veltrax"));
    auto *clock = dynamic_cast<VirtualClock *>(&links.clock());
    if (clock)
        clock->setRunningOnItsOwn(true, meanwhile);
    StreamCapture captured(how);
    const int status = Cli::run(QStringList{QStringLiteral("veltrax-cli")} + args, &config);
    captured.restore();
    if (clock)
        clock->setRunningOnItsOwn(false);
    QCoreApplication::setApplicationName(name);
    const QByteArray out = captured.out();
    return {status, QString::fromUtf8(out), QString::fromUtf8(captured.err()), out};
}

// Runs the command line (or another program) with the arguments and what
// standard input is given; setUp prepares the process before it starts.
Result run(const QString &program, const QStringList &args, const QByteArray &input,
           const std::function<void(QProcess &)> &setUp, const std::function<void()> &meanwhile)
{
    QProcess process;
    if (setUp)
        setUp(process);
    process.start(program, args);
    process.write(input);
    process.closeWriteChannel();
    // The radio runs in this process: keep its thread serving while waiting.
    QElapsedTimer clock;
    clock.start();
    // waitForFinished says false for a process that already finished, as the
    // events processed here may have seen it do: the state tells.
    while (process.state() != QProcess::NotRunning && clock.elapsed() < 60000) {
        if (process.waitForFinished(20))
            break;
        QCoreApplication::processEvents();
        if (meanwhile)
            meanwhile();
    }
    const QByteArray out = process.readAllStandardOutput();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(out), QString::fromUtf8(process.readAllStandardError()), out};
}

Result cli(const QStringList &args, const QByteArray &input,
           const std::function<void(QProcess &)> &setUp, const std::function<void()> &meanwhile)
{
    return run(QStringLiteral(VELTRAX_CLI), args, input, setUp, meanwhile);
}

Result cliOnFullDisk(const QStringList &args, qint64 bytes)
{
    return cli(args, {}, [bytes](QProcess &process) {
        process.setChildProcessModifier([bytes] { FileSizeLimit::applyInChild(bytes); });
    });
}

Result cliUnderFileSizeLimit(const QStringList &args, qint64 bytes,
                             const std::function<void()> &meanwhile)
{
    return cli(
        args, {},
        [bytes](QProcess &process) {
            process.setChildProcessModifier([bytes] {
                // As a shell's ulimit -f leaves it: the signal would end the program.
                ::signal(SIGXFSZ, SIG_DFL);
                rlimit limit{};
                ::getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = rlim_t(bytes);
                ::setrlimit(RLIMIT_FSIZE, &limit);
            });
        },
        meanwhile);
}

QByteArray withoutDate(QByteArray file)
{
    file.replace(8, 6, QByteArray(6, '\0'));
    return file;
}
