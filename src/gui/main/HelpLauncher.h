#pragma once

#include <QObject>
#include <QString>

#include <functional>

class AppConfig;
class QProcess;

// Opens the user's guide in the language chosen: the compiled guide where
// the desktop can show it, else the same guide as HTML pages in the browser.
// One viewer at a time; a viewer still open goes with the program.
class HelpLauncher : public QObject
{
    Q_OBJECT

public:
    explicit HelpLauncher(const AppConfig *config, QObject *parent = nullptr);
    ~HelpLauncher() override;

    // The program that opens help files (tests replace it); empty for the system's handler.
    void setViewer(const QString &program) { m_viewerProgram = program; }
    // Whether the system can show compiled help (tests decide it); asked of the desktop by default.
    void setCompiledHelpCheck(std::function<bool()> check)
    {
        m_compiledHelpShown = std::move(check);
    }

    // What open() shows: the compiled guide, or its HTML pages where nothing shows compiled help.
    QString document() const;
    // Starts the viewer, unless the one started last is still running.
    void open();
    // How many viewers open() started.
    int viewersStarted() const { return m_started; }

signals:
    // Nothing could show the guide: no viewer was found, or it gave up.
    void nothingOpened(const QString &path);

private:
    static bool desktopShowsCompiledHelp();

    const AppConfig *m_config = nullptr;
    QProcess *m_viewer = nullptr;
    QString m_viewerProgram;
    QString m_opened;
    int m_started = 0;
    std::function<bool()> m_compiledHelpShown;
};
