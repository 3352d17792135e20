// Start-up: time from process start to the first paint of the main window,
// and peak resident memory with the 16-channel table shown, for the program
// and, interleaved in the same run, for a window with the same widgets and no
// logic behind them (menus, toolbar, an MDI child with a 16 x 10 grid with
// Chinese headers, a five-panel status bar): the program's figures are given
// as ratios to that anchor. The driver starts itself as a child for each run.
// On the platform of QT_QPA_PLATFORM, offscreen when it is not set; under
// xvfb-run with QT_QPA_PLATFORM=xcb it measures on an X server.
#include "core/settings/AppConfig.h"
#include "gui/main/MainWindow.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {

qint64 monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            const qint64 painted = monotonicNs();
            // Let the channel window show its table before memory is measured.
            QTimer::singleShot(200, [painted] {
                rusage usage{};
                getrusage(RUSAGE_SELF, &usage);
                std::printf("%lld %ld\n", static_cast<long long>(painted), usage.ru_maxrss);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};

// The same widgets as the main window, with nothing behind them.
void buildAnchor(QMainWindow *window)
{
    for (const char *title :
         {"文件(&F)", "编辑(&E)", "编程(&P)", "设置(&S)", "查看(&V)", "帮助(&H)"}) {
        QMenu *menu = window->menuBar()->addMenu(QString::fromUtf8(title));
        for (int i = 0; i < 6; ++i)
            menu->addAction(QString::fromUtf8("命令 %1").arg(i));
    }
    QToolBar *toolbar = window->addToolBar(QStringLiteral("tools"));
    for (int i = 0; i < 9; ++i)
        toolbar->addAction(QIcon(QStringLiteral(":/images/new.png")), QString::number(i));
    auto *mdi = new QMdiArea(window);
    window->setCentralWidget(mdi);
    auto *grid = new QTableWidget(16, 10);
    QStringList headers;
    for (const char *h : {"信道号", "接收频率", "发射频率", "亚音解码", "亚音编码", "发射功率",
                          "宽窄带", "扫描添加", "差频", "繁忙锁定"})
        headers << QString::fromUtf8(h);
    grid->setHorizontalHeaderLabels(headers);
    grid->verticalHeader()->hide();
    for (int r = 0; r < 16; ++r)
        grid->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
    mdi->addSubWindow(grid)->resize(870, 400);
    for (int i = 0; i < 5; ++i)
        window->statusBar()->addWidget(new QLabel(QStringLiteral("panel")));
}

int child(int argc, char *argv[], bool anchor)
{
    QApplication app(argc, argv);
    std::unique_ptr<AppConfig> config;
    std::unique_ptr<QMainWindow> window;
    if (anchor) {
        window = std::make_unique<QMainWindow>();
        buildAnchor(window.get());
    } else {
        config = std::make_unique<AppConfig>(QCoreApplication::applicationDirPath() +
                                             QStringLiteral("/../bin/"));
        config->load();
        window = std::make_unique<MainWindow>(config.get());
    }
    FirstPaint probe;
    window->installEventFilter(&probe);
    window->resize(1024, 700);
    window->show();
    return QApplication::exec();
}

struct Sample
{
    double paintMs = 0;
    double memoryMb = 0;
};

bool runChild(bool anchor, Sample *sample)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    const qint64 started = monotonicNs();
    process.start(QCoreApplication::applicationFilePath(),
                  {anchor ? QStringLiteral("--anchor") : QStringLiteral("--program")});
    if (!process.waitForFinished(30000))
        return false;
    const QList<QByteArray> fields = process.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 2)
        return false;
    sample->paintMs = double(fields[0].toLongLong() - started) / 1e6;
    sample->memoryMb = fields[1].toDouble() / 1024.0;
    return true;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--program") == 0)
        return child(argc, argv, false);
    if (argc > 1 && qstrcmp(argv[1], "--anchor") == 0)
        return child(argc, argv, true);

    QCoreApplication app(argc, argv);
    constexpr int runs = 11;
    QList<double> paints, memories, anchorPaints, anchorMemories;
    for (int i = 0; i < runs; ++i) {
        Sample program, anchor;
        if (!runChild(false, &program) || !runChild(true, &anchor)) {
            std::fprintf(stderr, "a window did not paint\n");
            return 1;
        }
        paints.append(program.paintMs);
        memories.append(program.memoryMb);
        anchorPaints.append(anchor.paintMs);
        anchorMemories.append(anchor.memoryMb);
    }
    const double paint = median(paints), anchorPaint = median(anchorPaints);
    const double memory = median(memories), anchorMemory = median(anchorMemories);
    std::printf("first paint   program %6.1f ms   bare window %6.1f ms   ratio %.2f   "
                "(goal: ratio <= 1.10, under 150 ms)\n",
                paint, anchorPaint, paint / anchorPaint);
    std::printf("peak memory   program %6.1f MB   bare window %6.1f MB   ratio %.2f   "
                "(goal: ratio <= 1.10, under 60 MB)\n",
                memory, anchorMemory, memory / anchorMemory);
    return 0;
}
