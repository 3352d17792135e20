#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class RadioData;

// The document as text for other programs: JSON for reading, and the strict
// reading of CSV channel lists the command line does by default.
namespace DocumentText {

// The document (model, band, date saved, every channel, settings, messages)
// as JSON; tones as tone texts with "" for none, list values as item indices.
QString toJson(const RadioData &data, const QString &savedAt);
// The data back from what toJson wrote: model code, band, every channel,
// every setting, the messages and the save date ("yyyy-MM-dd HH:mm", empty
// when there is none); "modelName" is not read. False with the reason when a
// part is missing or of the wrong kind.
bool fromJson(const QByteArray &json, RadioData *data, QString *savedAt, QString *error);

// Reads CSV into the channels of the data's model. Every row is checked by
// the rules of the grid, and a value the grid would replace is an error. On
// any error the data are left as they were and every problem is listed. A
// frequency outside the band, which the grid keeps with a warning, is a warning.
bool fromCsv(const QString &csv, RadioData *data, QStringList *errors,
             QStringList *warnings = nullptr);

} // namespace DocumentText
