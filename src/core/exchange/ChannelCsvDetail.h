#pragma once

// The pieces the channel list readers and writers share: reading one cell,
// and each layout's rows. Not for use outside ChannelCsv.

#include "core/exchange/ChannelCsv.h"
#include "core/exchange/CsvRecords.h"
#include "core/values/Frequency.h"
#include "core/values/Tone.h"

#include <array>
#include <optional>

namespace ChannelCsv::detail {

// Cells (ChannelCsvCells.cpp)

// A title as columns are matched: case and blanks ignored.
QString keyOf(const QString &title);
// The separator of the first line: the most frequent of tab, semicolon and comma outside quotes.
QChar detectSeparator(const QString &text);
// A number as a spreadsheet may write it: "451", "451.125", "451,125" or "451.125 MHz";
// the text with a point, or empty when it is no such number.
QString numberText(QString text);
bool readNumber(const QString &text, double *value);
std::optional<Frequency> readFrequencyValue(const QString &text);
// A tone as a spreadsheet or another programmer may write it; none when it is no tone.
std::optional<Tone> readTone(const QString &text);
// Checks a frequency as the grid does: beyond the model's range it is refused
// rather than replaced; it is snapped to the raster and may lie outside the band.
// None when refused, with the note added.
std::optional<Frequency> checkFrequency(const QString &column, const QString &text,
                                        Frequency frequency, const RadioModel &model,
                                        BandEdges band, QList<Note> *notes);
std::optional<Frequency> readFrequency(const QString &column, const QString &text,
                                       const RadioModel &model, BandEdges band, QList<Note> *notes);
// A tone cell: no tone, a tone, or refused (false).
bool readToneCell(const QString &column, const QString &text, const QList<Vocabulary> &words,
                  Tone *tone, QList<Note> *notes);
const QStringList &itemsOf(const Vocabulary &words, Channel::Field field);
// A list cell: the item index in any vocabulary; -1 and a note when it is no item.
int readItem(const QString &column, const QString &text, Channel::Field field,
             const QList<Vocabulary> &words, QList<Note> *notes);
// English and Chinese, then the extra ones.
QList<Vocabulary> vocabularies(const QList<Vocabulary> &extra);
// A field quoted as RFC 4180 wants it, when it must be.
QString csvField(const QString &field, QChar separator);

// The grid's layout (ChannelCsvGrid.cpp)

// The grid column each field is in, -1 when the text has no such column.
std::array<int, Channel::FieldCount> gridColumns(const QStringList &header,
                                                 const QList<Vocabulary> &words);
// With `renumber` the rows take no channel here: placeRows gives them theirs.
void readGridRows(const QList<CsvRecord> &records, const std::array<int, Channel::FieldCount> &at,
                  const QStringList &titles, const RadioModel &model, BandEdges band,
                  const QList<Vocabulary> &words, bool noteDefaults, bool renumber,
                  QList<Row> *rows);
QStringList gridFields(int number, const Channel &channel, const Vocabulary &words);

// The exchange layout (ChannelCsvExchange.cpp)

// Every column of the exchange layout but Location and Frequency may be left out.
bool isExchangeHeader(const QStringList &header);
void readExchangeRows(const QList<CsvRecord> &records, const QStringList &header,
                      const RadioModel &model, BandEdges band, bool renumber, QList<Row> *rows,
                      bool *zeroBased);

QStringList exchangeFields(int number, const Channel &channel);

} // namespace ChannelCsv::detail
