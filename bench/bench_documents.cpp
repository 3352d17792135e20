// Documents: open, save and dump of a data file, and a language switch with
// every window of the program localised, each repeated 1,000 times.
#include "core/exchange/DocumentText.h"
#include "core/image/DataFile.h"
#include "core/image/Document.h"
#include "core/settings/AppConfig.h"
#include "gui/channels/ChannelEditor.h"
#include "gui/main/DocumentHistory.h"
#include "gui/main/MainWindow.h"
#include "gui/main/ProgramDialogs.h"
#include "gui/text/Localizer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

// One clock spans the whole loop and the total is divided by the repeats, so the figure is a mean
// that includes the call through std::function: 2 s over 1,000 runs prints 2.000 ms.
void measure(const char *what, int repeats, const std::function<void(int)> &operation)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < repeats; ++i)
        operation(i);
    std::printf("%-40s %9.3f ms per operation (%d runs)\n", what,
                double(clock.nsecsElapsed()) / 1e6 / repeats, repeats);
}

} // namespace

int main(int argc, char *argv[])
{
    // Set before QApplication is built, because that is when Qt chooses its platform plugin; it
    // replaces any value from the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The language files sit beside the program in build/bin.
    AppConfig config(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/"));
    config.load();
    config.setPortNames({});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.dat"));

    MainWindow main(&config);
    main.show();
    RadioData data;
    for (int n = 1; n <= 16; ++n)
        data.setChannel(n, Channel::withDefaults(Frequency::fromHz(450000000 + n * 12500)));
    main.document()->setData(data);
    constexpr int repeats = 1000;
    // Saving comes first because it creates the file that the next two measures load.
    measure("save a data file", repeats, [&](int) { DataFile::save(path, data); });
    measure("open a data file", repeats, [&](int) { DataFile::load(path); });
    // Each dump loads the file again, so the cost of the JSON alone is this figure less the one
    // for opening.
    measure("dump a data file as JSON", repeats, [&](int) {
        const DataFile::Loaded loaded = DataFile::load(path);
        DocumentText::toJson(loaded.data, loaded.savedAt);
    });

    Document document;
    DocumentHistory history(&document);
    std::vector<std::pair<QWidget *, bool>> windows{{&main, true}};
    // This vector keeps the dialogs alive while the list of windows borrows plain pointers to
    // them, so it has to outlast the measure below.
    const std::vector<ProgramDialog> dialogs = createProgramDialogs(&history, &config);
    for (const ProgramDialog &d : dialogs)
        windows.push_back({d.window.get(), d.localiseCombos});
    measure("switch language, all 16 windows", repeats, [&](int i) {
        // Even runs take index 0 and Chinese, odd runs index 1 and English, so no two runs in a
        // row ask for the same language.
        const QString language = i % 2 ? QStringLiteral("English") : QStringLiteral("Chinese");
        config.setLanguage(i % 2, language);
        main.channelEditor()->relocalize();
        for (const auto &[window, combos] : windows)
            Localizer::localize(window, config.languageFile(), combos);
    });
    return 0;
}
