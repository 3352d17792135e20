#pragma once

#include <QList>
#include <QStringList>

// One record of comma-separated text and the line it starts on (from 1).
struct CsvRecord
{
    int line = 0;
    QStringList fields;
};

namespace CsvRecords {

// Where a quote opens a quoted field: only as its first character, or also
// after blanks, which are then dropped (as spreadsheets write " ""a""").
enum class QuoteStart
{
    FirstCharacter,
    AfterBlanks,
};

// Splits RFC 4180 text with the given separator into records; line ends are
// LF or CR LF, and a line with nothing on it is no record. False when the
// text ends inside a quoted field.
bool split(const QString &text, QChar separator, QuoteStart quoteStart, QList<CsvRecord> *records);

} // namespace CsvRecords
