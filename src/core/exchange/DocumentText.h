#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class RadioData;

// The document as JSON, for scripts and other programs.
namespace DocumentText {

// The JSON layout toJson writes. Format 1 (files without "format") gave the
// list values as item positions (0 and 1); format 2 names them.
constexpr int Format = 2;

// The document (model, band, date saved, every channel, settings, messages)
// as JSON; tones as tone texts with "" for none, power as "Low" or "High",
// bandwidth as "Wide" or "Narrow", Scan Add, Beat Shift and Busy Lockout as
// true or false.
QString toJson(const RadioData &data, const QString &savedAt);
// The data back from what toJson wrote: model code, band, every channel,
// every setting, the messages and the save date ("yyyy-MM-dd HH:mm", empty
// when there is none); "modelName" is not read. Format 1 is read too. False
// with the reason when a part is missing or of the wrong kind.
bool fromJson(const QByteArray &json, RadioData *data, QString *savedAt, QString *error);

} // namespace DocumentText
