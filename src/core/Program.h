#pragma once

#include <QString>

class SharedState;
class ModelCatalogue;
class BandTable;
class MessageCatalog;
class RadioSettings;
class EmbeddedMessages;
class TestFrequencies;
class TextGrid;
class ChannelTable;
class ReportTables;

// The program-wide objects. They are created once, live until the process
// ends and are reached directly by every part of the program.
ModelCatalogue &MacList();
SharedState &All();
TestFrequencies &TestFre();
EmbeddedMessages &EnMsg();
RadioSettings &Fun();
BandTable &FrqList();
MessageCatalog &Lang();
// The staging table into which a read from the radio decodes its channels.
TextGrid &Staging();
// The channel table of the document; the channel window shows it.
ChannelTable &Channels();
// The two in-memory tables of the last print or preview.
ReportTables &Report();

// Start-up of the program-wide objects: catalogue, defaults, SysInfo.Ini and
// the message table of the chosen language. appDir ends with a separator.
void DataModuleCreate(const QString &appDir);

// The folder of the running executable, with its trailing separator.
QString ExecutableDir();
