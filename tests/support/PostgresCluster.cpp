/*
 * Runs a private PostgreSQL server for tests through the server's own command-line tools, each
 * started as a child process by run(). start() makes the data folder if there is none and launches
 * the server, and stop() shuts it down. url() builds its text from the port that start() picks and
 * the temporary folder that holds the socket, so it is of use only after start().
 */
#include "support/PostgresCluster.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

namespace {

// The folder of initdb and pg_ctl: Debian keeps them by version.
QString binFolder()
{
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // Walks the sorted names from the end, so with folders 15 and 16 that both hold initdb, 16 is
    // taken.
    for (auto it = found.crbegin(); it != found.crend(); ++it) {
        const QString folder = versions.filePath(*it + QStringLiteral("/bin"));
        if (QFile::exists(folder + QStringLiteral("/initdb")))
            return folder;
    }
    // start() takes the empty text as "not installed".
    return QString();
}

// The cluster listens on no network address: the port only names its
// socket, in a folder of its own, so any number does.
int socketPort()
{
    // Stays within 40000 to 59999: process 71234 gets 40000 + 11234 = 51234.
    return 40000 + int(getpid() % 20000);
}

} // namespace

// initdb and pg_ctl refuse to run as root, so under root run() goes through runuser.
PostgresCluster::PostgresCluster() : m_binFolder(binFolder()), m_asPostgres(geteuid() == 0)
{}

PostgresCluster::~PostgresCluster()
{
    // Runs before the members are destroyed, so the server is stopped while m_dir still has its
    // folder.
    stop();
}

bool PostgresCluster::run(const QString &program, const QStringList &args, QString *error) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QString path = m_binFolder + u'/' + program;
    if (m_asPostgres)
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                  QStringLiteral("--"), path} +
                          args);
    else
        process.start(path, args);
    // waitForFinished() is also false for a program that did not start, not only after 60 seconds.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        if (error)
            *error =
                QStringLiteral("%1: %2").arg(program, QString::fromLocal8Bit(process.readAll()));
        return false;
    }
    return true;
}

bool PostgresCluster::start(QString *error)
{
    if (m_binFolder.isEmpty()) {
        *error = QStringLiteral("PostgreSQL is not installed (the postgresql package)");
        return false;
    }
    if (!m_dir.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    // The postgres user must reach its folder when the tests run as root.
    if (m_asPostgres) {
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadOther | QFile::WriteOther |
                                                QFile::ExeOther);
    }
    m_port = socketPort();
    const QString data = m_dir.filePath(QStringLiteral("data"));
    // Started again after a stop, the cluster keeps its data: initdb refuses a folder that is not
    // empty.
    if (!QFile::exists(data) &&
        !run(QStringLiteral("initdb"),
             {QStringLiteral("-D"), data, QStringLiteral("-A"), QStringLiteral("trust"),
              QStringLiteral("-U"), QStringLiteral("veltrax"), QStringLiteral("--no-sync")},
             error))
        return false;
    const QString options = QStringLiteral("-p %1 -k %2 -c listen_addresses='' -c fsync=off")
                                .arg(m_port)
                                .arg(m_dir.path());
    // With -w, pg_ctl returns once the server accepts connections, so a caller can connect as soon
    // as start() is true.
    if (!run(QStringLiteral("pg_ctl"),
             {QStringLiteral("-D"), data, QStringLiteral("-o"), options, QStringLiteral("-l"),
              m_dir.filePath(QStringLiteral("server.log")), QStringLiteral("-w"),
              QStringLiteral("start")},
             error))
        return false;
    m_running = true;
    return true;
}

bool PostgresCluster::stop(QString *error)
{
    if (!m_running)
        return true;
    // Cleared before the call, so the destructor does not repeat a stop that failed.
    m_running = false;
    return run(QStringLiteral("pg_ctl"),
               {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-m"),
                QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")},
               error);
}

QString PostgresCluster::url() const
{
    return QStringLiteral("postgresql://veltrax@:%1/postgres?host=%2")
        .arg(m_port)
        .arg(m_dir.path());
}
