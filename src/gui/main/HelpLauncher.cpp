/*
 * Opening the guide means picking one path, handing it to a viewer and sending nothingOpened()
 * with that path when the viewer fails. The same QProcess serves every start on the viewer path,
 * so its running state is what holds back a second one. A program given by setViewer() wins over
 * the system's own handler.
 */
#include "gui/main/HelpLauncher.h"

#include "core/settings/AppConfig.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

HelpLauncher::HelpLauncher(const AppConfig *config, QObject *parent)
    : QObject(parent), m_config(config), m_viewer(new QProcess(this))
{
    // The viewer's own complaints go nowhere: the dealer is told in words.
    m_viewer->setStandardOutputFile(QProcess::nullDevice());
    m_viewer->setStandardErrorFile(QProcess::nullDevice());
    // A program that fails to start gives no finished(), so the two connections do not report the
    // same failure twice.
    connect(m_viewer, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            emit nothingOpened(m_opened);
    });
    connect(m_viewer, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        if (status == QProcess::NormalExit && code != 0)
            emit nothingOpened(m_opened);
    });
}

HelpLauncher::~HelpLauncher()
{
    // A running viewer is ended here, with up to a second to go, before the QProcess itself is
    // destroyed.
    if (m_viewer->state() != QProcess::NotRunning) {
        m_viewer->kill();
        m_viewer->waitForFinished(1000);
    }
}

void HelpLauncher::open()
{
    if (m_viewer->state() != QProcess::NotRunning)
        return;
    const QString path = document();
    m_opened = path;
    ++m_started;
    if (!m_viewerProgram.isEmpty()) {
        m_viewer->start(m_viewerProgram, {path});
        return;
    }
#ifdef Q_OS_WIN
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        emit nothingOpened(path);
#else
    m_viewer->start(QStringLiteral("xdg-open"), {path});
#endif
}

QString HelpLauncher::document() const
{
    const QString compiled = m_config->helpFilePath();
    const QString pages = m_config->helpPagePath();
    const bool shown = m_compiledHelpShown ? m_compiledHelpShown() : desktopShowsCompiledHelp();
    // With neither file on disk the compiled path comes back, so nothingOpened() still has a path
    // to show.
    if (QFileInfo::exists(compiled) && (shown || !QFileInfo::exists(pages)))
        return compiled;
    return QFileInfo::exists(pages) ? pages : compiled;
}

bool HelpLauncher::desktopShowsCompiledHelp()
{
#ifdef Q_OS_WIN
    return true;
#else
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("application/vnd.ms-htmlhelp")});
    // This blocks the caller for up to three seconds; a missing xdg-mime also ends here as "not
    // shown".
    if (!query.waitForFinished(3000))
        return false;
    return query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty();
#endif
}
