#pragma once

#include <QString>
#include <QTemporaryDir>

// A throwaway PostgreSQL cluster on a private port and socket folder, made
// with initdb and started with pg_ctl (as the postgres user when the tests
// run as root), stopped and removed with the object.
class PostgresCluster
{
public:
    PostgresCluster();
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster &) = delete;
    PostgresCluster &operator=(const PostgresCluster &) = delete;

    // Makes the cluster the first time and starts it; false with why.
    bool start(QString *error);
    bool stop(QString *error = nullptr);
    bool isRunning() const { return m_running; }

    // postgresql://veltrax@:PORT/postgres?host=SOCKET_FOLDER
    QString url() const;

private:
    bool run(const QString &program, const QStringList &args, QString *error) const;

    QTemporaryDir m_dir;
    QString m_binFolder;
    int m_port = 0;
    bool m_asPostgres = false;
    bool m_running = false;
};
