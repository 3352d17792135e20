#include "cli/CliRunner.h"

#include <csignal>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "support/TestSupport.h"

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
