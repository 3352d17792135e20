#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// Reading and writing the program's files without surprises: a FIFO, a
// device or a folder given as a file is refused at once instead of blocking,
// and a file larger than its kind can be is not read at all.
namespace FileAccess {

enum class ReadStatus
{
    Read,
    Missing,    // no such file
    NotRegular, // a folder, FIFO, device or socket
    TooLarge,   // larger than the limit; nothing was read
    Unreadable, // the system refused; see the error text
};

// Reads a whole regular file of at most maxBytes bytes.
ReadStatus readRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes,
                           QString *error = nullptr);

// The one way the program writes a user's file: the bytes go into a new file
// beside the old one, every write is checked, the data are synced to disk,
// and only then does the new file take the old one's name. On any failure the
// new file is removed, the old one is left exactly as it was, and error holds
// the system's reason. A symbolic link is followed: the file it names is replaced.
bool writeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);
// The same for a file written piece by piece (a report of thousands of
// pages): write gets the new file and says whether all of it went in.
bool writeFile(const QString &path, const std::function<bool(QIODevice *device)> &write,
               QString *error = nullptr);

// Writes all bytes to an open file descriptor, through short writes and
// interruptions; false with the system's reason when the system refuses.
bool writeAll(int fd, const QByteArray &bytes, QString *error = nullptr);

// Whether two paths name the same file (through links of either kind);
// false when either does not exist.
bool isSameFile(const QString &a, const QString &b);

// Whether a file can be written at path: its folder takes a new file and an
// existing file there is a regular one. Found out by creating and removing a
// temporary file beside it, as an atomic save would.
bool canWrite(const QString &path, QString *error = nullptr);

// Whether something other than a regular file (a FIFO, a device, a socket) sits at path.
bool isSpecialFile(const QString &path);

} // namespace FileAccess
