#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

// Runs the command-line program as a user would, while simulated radios in
// this process keep serving.
struct Result
{
    int status = -1;
    QString out;
    QString err;
    QByteArray bytes; // standard output as it came
};

// Runs a program with the arguments and what standard input is given; setUp
// prepares the process before it starts, meanwhile runs while it works.
Result run(const QString &program, const QStringList &args, const QByteArray &input = {},
           const std::function<void(QProcess &)> &setUp = {},
           const std::function<void()> &meanwhile = {});

class RadioLinks;

// Runs a verb of veltrax-cli in this process, as the program would with its
// settings beside it, on the links given: simulated radios in memory on a
// virtual clock, which runs on its own meanwhile, so that every wait and
// deadline of the radio's pace passes at once and in order; meanwhile runs
// after each of the clock's timers. Standard output and standard error come
// back as the program's would.
Result cliHere(const QStringList &args, RadioLinks &links,
               const std::function<void()> &meanwhile = {});

// How a run in this process differs from the program run by a dealer at a
// terminal: what standard input holds, descriptors standard output and
// standard error go to (a terminal, a pipe; -1 keeps a stream captured),
// and a program folder of its own with its SysInfo.Ini.
struct InProcess
{
    QByteArray input;
    int output = -1;
    int error = -1;
    QString programFolder;
};
Result cliHere(const QStringList &args, RadioLinks &links, const InProcess &how,
               const std::function<void()> &meanwhile = {});

// Runs veltrax-cli, the program as it is shipped, at the radio's pace.
Result cli(const QStringList &args, const QByteArray &input = {},
           const std::function<void(QProcess &)> &setUp = {},
           const std::function<void()> &meanwhile = {});

// The command line on a disk with room for only `bytes` bytes per file.
Result cliOnFullDisk(const QStringList &args, qint64 bytes);
// The command line under `ulimit -f` as a shell sets it: files of at most
// `bytes` bytes, and SIGXFSZ left to end the program unless it takes care.
Result cliUnderFileSizeLimit(const QStringList &args, qint64 bytes,
                             const std::function<void()> &meanwhile = {});
// A data file without its save date.
QByteArray withoutDate(QByteArray file);
