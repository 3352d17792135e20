#pragma once

#include <QList>
#include <QString>

#include <array>

class IniFile;

// The texts of the message boxes and a few report texts, from section
// "Language" of the language file; a key the file lacks keeps its built-in
// Chinese text.
class MessageCatalog
{
public:
    enum class Message
    {
        Confirmation, // title of message boxes
        ExitQuestion,
        SaveQuestion,
        Channel, // report: "Channel " + Info
        Info,
        FrequencyOutOfRange,
        Caution,            // title of the frequency warnings
        BatchStartAfterEnd, // the start channel of a batch is above the end channel
        SettingOff,         // report: a setting that is off
        SettingOn,          // report: a setting that is on
        NoCommunication,
        UnknownModel,
        ClearDataQuestion,
        OtherModelQuestion,
        FrequencyError,
        ReadComplete,
        WriteComplete,
        PortCannotOpen,
        BadFile,     // a file that is not a data file of this program
        NotRead,     // a settings or language file that was not read
        PartWritten, // a write that failed or was cancelled part-way
        NotWritten,  // before a write: values the radio would not accept
        BadValues,   // after opening a file: values the radio would not accept
        // Steps of the edit history; %1 and %2 as each says.
        UndoCell,    // %1 field, %2 channel
        UndoChannel, // %1 channel
        UndoBatch,   // %1 first, %2 last channel
        UndoSettings,
        UndoMessages,
        UndoModel,    // %1 model name
        UndoPaste,    // %1 channels
        UndoCut,      // %1 channels
        UndoDelete,   // %1 channels
        UndoMoveUp,   // %1 channels
        UndoMoveDown, // %1 channels
        UndoImport,   // %1 file name
        // The channel clipboard.
        PasteNoRoom,  // %1 rows, %2 first channel
        PasteRefused, // followed by the refused values
        PasteChanged, // followed by the changes made
        PasteNothing, // the clipboard holds no channel list
        // Channel lists and backups.
        ImportFailed, // followed by the file and the reason
        ListTooLarge,
        ListNotText,
        ListEmpty,
        ListOpenQuote,
        ListNoRxColumn,
        NoteSnapped, // %1 column, %2 as written, %3 as stored
        NoteToneRead,
        NoteOutsideBand,
        NoteNotFrequency,
        NoteOutsideModel,
        NoteNotTone,
        NoteNotItem, // %3 the items
        NoteUnsupported,
        NoteDuplicate, // %2 channel, %3 line
        NoteNoChannel, // %3 channel count
        NoteNoRoom,
        BackupFailed, // %1 folder, followed by the reason
        // Ports.
        PortInUse,         // a listed port another program holds
        PortNoPermission,  // a listed port the user may not open
        PortDialout,       // the remedy for a port the user may not open (Linux)
        BatchOutsideModel, // followed by the values
        BatchOutsideBand,  // followed by the values; a Yes/No question
        UndoRead,
        UndoPasteOne,    // %1 channel
        UndoCutOne,      // %1 channel
        UndoDeleteOne,   // %1 channel
        UndoMoveUpOne,   // %1 channel
        UndoMoveDownOne, // %1 channel
        UndoBatchOne,    // %1 channel
        NoteReceiveOnly, // %1 column
        PasteWarnings,   // followed by the warnings
        ExportNoFlags,   // %1 channels
        NoFolderViewer,  // followed by the folder and the reason
        PortMissing,     // %1 port
        PortBusy,        // %1 port
        PortDenied,      // %1 port
        PortVanished,    // %1 port
        PortBrltty,      // the remedy where brltty takes USB-serial cables
        NoteDefaulted,   // %1 column, %3 the value taken
        NoteNotPower,    // %1 column, %2 as written
        NoteNotDuplex,   // %1 column, %2 as written
        NoteNoTx,        // %1 column
        ListZeroBased,
        ListNamesNotKept, // %1 count
        ListModelChosen,  // %1 model, %2 band
        ListNoModel,      // %1 model assumed
        // The buttons of the message boxes.
        YesButton,
        NoButton,
        CancelButton,
        CopyPathButton,
        // Why a file is no data file.
        DataNoModelHeader,
        DataWrongSize, // %1 bytes, %2 expected
        DataTooLarge,
        NoteNotFitting,     // %1 column, %2 MHz, %3 model
        ServiceNarrowOnly,  // %1 channel, %2 MHz, %3 service
        ServiceReceiveOnly, // %1 channel, %2 MHz, %3 service
        ServiceBreaksRules, // the warnings follow, a line each
        WriteAnyway,
        ServiceNoaaWeather,
        WouldReplaceRecord,     // %1 the file chosen
        BackupsPruned,          // %1 copies removed, %2 copies kept, %3 folder
        ToneRefused,            // %1 the text typed
        NoteUnsupportedSkipped, // %1 column, %2 as written, %3 what the radio holds
        NoHelpViewer,           // followed by the guide's path
        // The service check by region: the rules' formats take %1 channel,
        // %2 MHz, %3 service, %4 limit; RegionNames lists the regions by |.
        ServiceRegionRules,
        ServicePowerLimit,
        ServiceWideNeedsLicence,
        ServiceRepeaterInput,
        ServiceDscOnly,
        ServiceCoastStation,
        ServiceNarrowRequired,
        RegionNames,
        ServiceMarineVhf,
        ServiceBusinessRadio,
        ServiceChinaPublic,
        ServiceEmergencyOnly,
        ServiceDataOnly,
        ServiceDuplexOnly,
        ServiceMarineNarrow,
        ServiceUhfCb,
        ServiceFreenet,
        CertifiedOnly,   // a plan of a service that allows only certified radios
        BandChange,      // %1 the radio's band, %2 the data's
        PlanBandOfRadio, // %1 plan, %2 band
        PlanBandOwn,     // %1 plan, %2 band
        ChannelCard,     // the report's section of a plan's channel card
        RecordsFailed,   // %1 the inventory; the reason follows
    };
    static constexpr int MessageCount = 127;

    // Every text is its built-in one.
    MessageCatalog();

    QString text(Message message) const { return m_texts[size_t(message)]; }

    // Takes section "Language" of a language file; missing keys take their built-in texts.
    void load(const IniFile &languageFile);

    static QString key(Message message);
    static QString builtIn(Message message);
    static QList<Message> all();

private:
    std::array<QString, MessageCount> m_texts;
};
