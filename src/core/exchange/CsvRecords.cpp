#include "core/exchange/CsvRecords.h"

bool CsvRecords::split(const QString &text, QChar separator, QuoteStart quoteStart,
                       QList<CsvRecord> *records)
{
    records->clear();
    CsvRecord record;
    QString field;
    bool quoted = false;
    bool started = false;
    int line = 1;
    record.line = 1;
    auto endRecord = [&] {
        if (started || !field.isEmpty() || !record.fields.isEmpty()) {
            record.fields << field;
            records->append(record);
        }
        record = CsvRecord();
        field.clear();
        started = false;
    };
    auto opensQuote = [&] {
        return quoteStart == QuoteStart::AfterBlanks ? field.trimmed().isEmpty() : field.isEmpty();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == u'\n')
                    ++line;
                field += c;
            }
        } else if (c == u'"' && opensQuote()) {
            field.clear();
            quoted = true;
            started = true;
        } else if (c == separator) {
            record.fields << field;
            field.clear();
            started = true;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            endRecord();
            record.line = ++line;
        } else {
            field += c;
            started = true;
        }
    }
    if (quoted)
        return false;
    endRecord();
    return true;
}
