#include "core/settings/AppConfig.h"
#include "gui/main/ApplicationIdentity.h"
#include "gui/main/MainWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QScreen>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

const char *const Usage = "Usage: veltrax [FILE.dat]\n"
                          "Programs the Veltrax 5520 (UHF) and 5510 (VHF) radios; FILE.dat is "
                          "opened as File > Open opens it.\n"
                          "\n"
                          "  -h, --help     this text\n"
                          "  -v, --version  the program's version\n"
                          "\n"
                          "veltrax-cli does the same without windows; see veltrax-cli --help.\n";

} // namespace

int main(int argc, char *argv[])
{
    // A file that outgrows its limit (ulimit -f) fails its write instead of
    // ending the program; the save says why, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    // Answered before any window system is needed, so that they work over ssh too.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--version") || !std::strcmp(argv[i], "-v")) {
            std::fputs("veltrax " VELTRAX_VERSION "\n", stdout);
            return 0;
        }
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(Usage, stdout);
            return 0;
        }
    }

    QApplication app(argc, argv);
    ApplicationIdentity::apply();

    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE.dat"), QStringLiteral("data file to open"));
    parser.process(app);

    AppConfig config(QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + u'/'));
    config.load();

    MainWindow window(&config);
    // A file given to open, by name or by the desktop: opened once the start is done.
    if (!parser.positionalArguments().isEmpty())
        window.openAfterStart(parser.positionalArguments().constFirst());
    // Maximised; a desktop without a window manager ignores the state, so size it too.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    return QApplication::exec();
}
