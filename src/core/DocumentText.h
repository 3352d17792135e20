#pragma once

#include <QString>
#include <QStringList>

class RadioData;

// The document as text for other programs: JSON for reading, and the strict
// reading of CSV channel lists the command line does by default.
namespace DocumentText {

// The document (model, band, date saved, every channel, settings, messages)
// as JSON; tones as tone texts with "" for none, list values as item indices.
QString ToJson(const RadioData &data, const QString &savedAt);

// Reads CSV into the channels of the data's model. Every row is checked by
// the rules of the grid, and a value the grid would replace is an error. On
// any error the data are left as they were and every problem is listed.
bool FromCsv(const QString &csv, RadioData *data, QStringList *errors);

// Splits RFC 4180 text into records of fields; false when a quote is left open.
bool ParseCsv(const QString &text, QList<QStringList> *records);

} // namespace DocumentText
