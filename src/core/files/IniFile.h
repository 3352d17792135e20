#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// An INI file read and written the way the settings and language files expect:
// section and key names match without regard to case, values lose their
// surrounding blanks and one enclosing pair of quotes, a present empty value is
// empty. Writing a key changes that key's line only: every other byte of the
// file, in whatever encoding, stays as it was.
class IniFile
{
public:
    // Settings and language files are small; a larger file is not read.
    static constexpr qint64 MaxFileSize = 1024 * 1024;

    enum class LoadStatus
    {
        Loaded,
        Missing,
        NotRegular, // a folder, FIFO or device
        TooLarge,
        Unreadable,
    };

    IniFile() = default;
    explicit IniFile(const QString &path);

    // Reads the file (values as UTF-8; byte order marks are skipped). A file
    // that is missing, too large or unreadable leaves the object empty; every
    // lookup then gives its default.
    LoadStatus load(const QString &path);
    LoadStatus loadStatus() const { return m_status; }
    void parse(const QByteArray &bytes);

    bool contains(const QString &section, const QString &key) const;
    QString value(const QString &section, const QString &key,
                  const QString &defaultValue = QString()) const;
    void setValue(const QString &section, const QString &key, const QString &value);

    QByteArray toBytes() const;
    // Replaces the file only once all of it was written; on failure the old
    // file stays and errorString says why.
    bool save(const QString &path, QString *errorString = nullptr) const;

private:
    struct Line
    {
        QByteArray raw;        // the line's bytes as found, without its line end
        QByteArray terminator; // "\r\n", "\n", "\r" or nothing on the last line
        QString text;          // the line decoded, for lookups
    };

    int findSection(const QString &section) const;
    int findKey(int sectionLine, const QString &key) const;
    int sectionEnd(int sectionLine) const;
    QByteArray newLineEnd() const;
    void insertLine(int at, const QString &text);

    QList<Line> m_lines;
    LoadStatus m_status = LoadStatus::Missing;
};
