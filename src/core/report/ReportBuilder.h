#pragma once

#include "core/report/ReportTables.h"

class IniFile;
class MessageCatalog;
class RadioData;

// Fills the report tables from the data and the language file's texts: the
// same sections and keys the windows show, with the same built-in texts, so
// that the command line's report and Print Preview print the same.
namespace ReportBuilder {

// A channel card ("1 = FRS 8" a line) prints as a section of its own after the channels.
ReportTables build(const RadioData &data, const IniFile &languageFile,
                   const MessageCatalog &messages, const QStringList &channelCard = {});

} // namespace ReportBuilder
