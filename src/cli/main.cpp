// veltrax-cli: read, write, verify, inspect and convert without the windows.
#include "cli/Program.h"
#include "cli/Verb.h"

#include "core/settings/AppConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// A standard stream the caller closed is held by /dev/null, opened so that
// it refuses use: otherwise the next file the program opens would take its
// number and receive what was meant for standard output.
void holdClosedStandardStreams()
{
    const struct
    {
        int fd;
        int mode;
    } streams[] = {{STDIN_FILENO, O_WRONLY}, {STDOUT_FILENO, O_RDONLY}, {STDERR_FILENO, O_WRONLY}};
    for (const auto &stream : streams) {
        if (::fcntl(stream.fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int fd = ::open("/dev/null", stream.mode);
        if (fd >= 0 && fd != stream.fd) {
            ::dup2(fd, stream.fd);
            ::close(fd);
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    holdClosedStandardStreams();
    // A file that outgrows its limit (ulimit -f) fails its write with EFBIG and
    // takes the checked path every other write error takes, instead of ending
    // the program with a hidden temporary file left and a radio half written.
    std::signal(SIGXFSZ, SIG_IGN);
    const QString verb = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // Only the reports draw, on Qt's offscreen platform: no display and no widgets are needed.
    std::unique_ptr<QCoreApplication> app;
    if (verb == QLatin1String("report") || verb == QLatin1String("job-report")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt's notes about the offscreen platform are no business of the user's.
        qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &, const QString &message) {
                if (type == QtCriticalMsg || type == QtFatalMsg)
                    Cli::err(message);
            });
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // The same name as the windows, so that both keep their copies in one data folder.
    QCoreApplication::setApplicationName(QStringLiteral("Veltrax"));

    AppConfig config(QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + u'/'));
    config.load();
    return Cli::run(QCoreApplication::arguments(), &config);
}
