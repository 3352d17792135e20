#include "core/files/IniFile.h"

#include "core/files/FileAccess.h"

namespace {

bool isSectionLine(const QString &line, QString *name = nullptr)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return false;
    const qsizetype close = trimmed.indexOf(u']');
    if (close < 0)
        return false;
    if (name)
        *name = trimmed.mid(1, close - 1).trimmed();
    return true;
}

bool splitEntry(const QString &line, QString *key, QString *value)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
        return false;
    const qsizetype eq = trimmed.indexOf(u'=');
    if (eq <= 0)
        return false;
    *key = trimmed.left(eq).trimmed();
    if (value)
        *value = trimmed.mid(eq + 1).trimmed();
    return !key->isEmpty();
}

QString unquote(const QString &value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

} // namespace

IniFile::IniFile(const QString &path)
{
    load(path);
}

IniFile::LoadStatus IniFile::load(const QString &path)
{
    m_lines.clear();
    QByteArray bytes;
    switch (FileAccess::readRegularFile(path, MaxFileSize, &bytes)) {
    case FileAccess::ReadStatus::Read:
        parse(bytes);
        m_status = LoadStatus::Loaded;
        break;
    case FileAccess::ReadStatus::Missing:
        m_status = LoadStatus::Missing;
        break;
    case FileAccess::ReadStatus::NotRegular:
        m_status = LoadStatus::NotRegular;
        break;
    case FileAccess::ReadStatus::TooLarge:
        m_status = LoadStatus::TooLarge;
        break;
    case FileAccess::ReadStatus::Unreadable:
        m_status = LoadStatus::Unreadable;
        break;
    }
    return m_status;
}

void IniFile::parse(const QByteArray &bytes)
{
    m_lines.clear();
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        Line line;
        line.raw = bytes.mid(start, end - start);
        if (end < size) {
            const bool crlf = bytes[end] == '\r' && end + 1 < size && bytes[end + 1] == '\n';
            line.terminator = bytes.mid(end, crlf ? 2 : 1);
        }
        line.text = QString::fromUtf8(line.raw);
        m_lines.append(line);
        start = end + line.terminator.size();
    }
    // Files saved by several editors in turn may carry more than one byte order mark.
    if (!m_lines.isEmpty()) {
        QString &first = m_lines.front().text;
        while (first.startsWith(QChar(0xFEFF)))
            first.remove(0, 1);
    }
}

int IniFile::findSection(const QString &section) const
{
    QString name;
    for (int i = 0; i < m_lines.size(); ++i) {
        if (isSectionLine(m_lines[i].text, &name) &&
            name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::sectionEnd(int sectionLine) const
{
    int i = sectionLine + 1;
    while (i < m_lines.size() && !isSectionLine(m_lines[i].text))
        ++i;
    return i;
}

int IniFile::findKey(int sectionLine, const QString &key) const
{
    const int end = sectionEnd(sectionLine);
    QString name;
    for (int i = sectionLine + 1; i < end; ++i) {
        if (splitEntry(m_lines[i].text, &name, nullptr) &&
            name.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    const int sectionLine = findSection(section);
    return sectionLine >= 0 && findKey(sectionLine, key) >= 0;
}

QString IniFile::value(const QString &section, const QString &key,
                       const QString &defaultValue) const
{
    const int sectionLine = findSection(section);
    if (sectionLine < 0)
        return defaultValue;
    const int keyLine = findKey(sectionLine, key);
    if (keyLine < 0)
        return defaultValue;
    QString name, value;
    splitEntry(m_lines[keyLine].text, &name, &value);
    return unquote(value);
}

QByteArray IniFile::newLineEnd() const
{
    // New lines end as the file's lines do; a new file gets CR LF.
    for (const Line &line : m_lines) {
        if (!line.terminator.isEmpty())
            return line.terminator;
    }
    return QByteArrayLiteral("\r\n");
}

void IniFile::insertLine(int at, const QString &text)
{
    const QByteArray end = newLineEnd();
    // The line before the new one may have been the last, without a line end.
    if (at > 0 && m_lines[at - 1].terminator.isEmpty())
        m_lines[at - 1].terminator = end;
    m_lines.insert(at, {text.toUtf8(), end, text});
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const QString text = key + u'=' + value;
    const int sectionLine = findSection(section);
    if (sectionLine < 0) {
        if (!m_lines.isEmpty() && !m_lines.back().text.trimmed().isEmpty())
            insertLine(int(m_lines.size()), QString());
        insertLine(int(m_lines.size()), u'[' + section + u']');
        insertLine(int(m_lines.size()), text);
        return;
    }
    const int keyLine = findKey(sectionLine, key);
    if (keyLine >= 0) {
        Line &line = m_lines[keyLine];
        // A byte order mark in front of the first line stays where it is.
        QByteArray prefix;
        if (keyLine == 0) {
            while (line.raw.startsWith(prefix + "\xEF\xBB\xBF"))
                prefix += "\xEF\xBB\xBF";
        }
        line.raw = prefix + text.toUtf8();
        line.text = text;
        return;
    }
    // Append after the section'sectionLine last non-blank line so blank separators stay below it.
    int insertAt = sectionEnd(sectionLine);
    while (insertAt > sectionLine + 1 && m_lines[insertAt - 1].text.trimmed().isEmpty())
        --insertAt;
    insertLine(insertAt, text);
}

QByteArray IniFile::toBytes() const
{
    QByteArray out;
    for (const Line &line : m_lines)
        out += line.raw + line.terminator;
    return out;
}

bool IniFile::save(const QString &path, QString *errorString) const
{
    return FileAccess::writeFile(path, toBytes(), errorString);
}
