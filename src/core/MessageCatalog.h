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
        ExitProgram,
        SaveProgram,
        Channel, // report: "Channel " + Info
        Info,
        OutRange,
        Caution, // title of the frequency warnings
        FChBigT, // the start channel of a batch is above the end channel
        Close,   // report: a setting that is off
        Open,    // report: a setting that is on
        ComError,
        ModError,
        ClearData,
        Modforce,
        ErrRange,
        ReadOk,
        WriteOk,
        LPortError,
        BadFile,     // a file that is not a data file of this program
        NotRead,     // a settings or language file that was not read
        PartWritten, // a write that failed or was cancelled part-way
        NotWritten,  // before a write: values the radio would not accept
        BadValues,   // after opening a file: values the radio would not accept
    };
    static constexpr int MessageCount = 23;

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
