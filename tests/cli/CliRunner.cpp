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

// Standard output and standard error go into files of their own while it
// lives, or standard error to the descriptor given.
class StreamCapture
{
public:
    explicit StreamCapture(int standardError)
    {
        if (!m_out.open() || !m_err.open())
            qFatal("cannot capture the standard streams");
        std::fflush(stdout);
        std::fflush(stderr);
        m_savedOut = ::dup(STDOUT_FILENO);
        m_savedErr = ::dup(STDERR_FILENO);
        ::dup2(m_out.handle(), STDOUT_FILENO);
        ::dup2(standardError >= 0 ? standardError : m_err.handle(), STDERR_FILENO);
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
        ::dup2(m_savedOut, STDOUT_FILENO);
        ::dup2(m_savedErr, STDERR_FILENO);
        ::close(m_savedOut);
        ::close(m_savedErr);
        m_savedOut = m_savedErr = -1;
    }
    QByteArray out() { return contents(m_out); }
    QByteArray err() { return contents(m_err); }

private:
    static QByteArray contents(QTemporaryFile &file)
    {
        file.seek(0);
        return file.readAll();
    }

    QTemporaryFile m_out;
    QTemporaryFile m_err;
    int m_savedOut = -1;
    int m_savedErr = -1;
};

} // namespace

Result cliHere(const QStringList &args, RadioLinks &links, int standardError)
{
    // The program's folder and name, as the program has them: its settings
    // and language files beside it, its copies in the user's data folder.
    AppConfig config(QFileInfo(QStringLiteral(VELTRAX_CLI)).absolutePath() + u'/');
    config.load();
    config.setLinks(&links);
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Veltrax"));
    auto *clock = dynamic_cast<VirtualClock *>(&links.clock());
    if (clock)
        clock->setRunningOnItsOwn(true);
    StreamCapture streams(standardError);
    const int status = Cli::run(QStringList{QStringLiteral("veltrax-cli")} + args, &config);
    streams.restore();
    if (clock)
        clock->setRunningOnItsOwn(false);
    QCoreApplication::setApplicationName(name);
    const QByteArray out = streams.out();
    return {status, QString::fromUtf8(out), QString::fromUtf8(streams.err()), out};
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

Result shippedCli(const QStringList &args, const QByteArray &input,
                  const std::function<void(QProcess &)> &setUp,
                  const std::function<void()> &meanwhile)
{
    return run(QStringLiteral(VELTRAX_SHIPPED_CLI), args, input, setUp, meanwhile);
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
