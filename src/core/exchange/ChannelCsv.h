#pragma once

#include "core/values/BandTable.h"
#include "core/values/Channel.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class RadioData;
class RadioModel;

// Channel lists as text: CSV files from spreadsheets and other programmers,
// and the tab-separated text of the clipboard. Reading is tolerant where a
// spreadsheet changes things (column order, case, separators, encodings,
// "67" for 67.0) and strict where a value is wrong: every row goes through the
// grid's own checks, and a value the radio cannot hold refuses its row.
namespace ChannelCsv {

// Reading stops here: a channel list is a few kilobytes.
constexpr qint64 MaxBytes = 1024 * 1024;

enum class Layout
{
    Grid,     // the grid's columns, titled in English or Chinese
    Exchange, // the layout multi-radio programmers exchange: Location, Frequency, Duplex ...
};

// The words a channel list can be written in: column titles in the grid's
// order (Channel::Field), "no tone", and the items of the three lists.
struct Vocabulary
{
    QStringList titles;
    QString none;
    QStringList power;
    QStringList bandwidth;
    QStringList yesNo;

    static Vocabulary english();
    static Vocabulary chinese();
    QString listText(Channel::Field field, int value) const;
};

// What happened to one value of a row.
struct Note
{
    enum class Kind
    {
        Snapped,            // a frequency moved down to the channel raster: from -> to
        ToneRead,           // a tone written another way: from -> to
        OutsideBand,        // kept, but outside the document's band (the grid's warning)
        ReceiveOnly,        // the row gives no TX frequency: the channel only receives
        Defaulted,          // the row has no cell for the column: `to` is the value taken
        NotFrequency,       // refused: from is no frequency
        OutsideModel,       // refused: from is outside the model's range
        NotTone,            // refused: from is no tone
        NotItem,            // refused: from is none of the list's items (to)
        NotPower,           // refused: from is no power level nor wattage
        NotDuplex,          // refused: from is no duplex value
        NoTxFrequency,      // refused: split duplex without the TX frequency
        Unsupported,        // refused: a value this radio has no place for (a tone mode, AM)
        Duplicate,          // refused: the channel is already on line `to`
        NoChannel,          // skipped: "from" as written is none of the numbers `to` ("1-16")
        NoRoom,             // skipped: no channel is left for the row
        NotFitting,         // skipped: from is outside the range of the model `to`
        UnsupportedSkipped, // skipped: a value this radio has no place for (as Unsupported)
    };
    Kind kind = Kind::Snapped;
    QString column; // the column's title as the text has it
    QString from;
    QString to;
    Channel::Field field = Channel::Field::Number; // the value of the channel it is about

    bool refuses() const { return kind >= Kind::NotFrequency && kind <= Kind::Duplicate; }
    bool skips() const
    {
        return kind == Kind::NoChannel || kind == Kind::NoRoom || kind == Kind::NotFitting ||
               kind == Kind::UnsupportedSkipped;
    }
    // Kept as the row says, but worth the dealer's eye.
    bool warns() const { return kind == Kind::OutsideBand || kind == Kind::ReceiveOnly; }
};

struct Row
{
    enum class Status
    {
        Stored,  // the channel as it will be stored
        Empty,   // a row without RX frequency: the channel stays unused
        Refused, // a value cannot be stored; the row is left out
        Skipped, // no channel for the row
    };
    int line = 0;    // the row's line, the header being line 1
    int channel = 0; // 1 to the channel count; 0 when skipped
    Channel values;
    QString name; // the exchange layout's Name and Comment: shown, never stored
    QString comment;
    QList<Note> notes;
    Status status = Status::Stored;
};

// Why a text could not be read at all.
enum class Failure
{
    None,
    TooLarge,   // more than MaxBytes
    Binary,     // NUL bytes or control characters: no text
    Empty,      // no header line
    OpenQuote,  // the text ends inside a quoted field
    NoRxColumn, // no column the RX frequencies could come from
};

// Where the rows of a list go.
struct ReadOptions
{
    // The rows take the channels in the list's order from channel `from`,
    // whatever their Locations or channel numbers say.
    bool renumber = false;
    int from = 1;
    // A row outside the model's range is skipped rather than refusing the list,
    // whatever else is wrong with it, so that the half of a mixed-band list
    // that fits can be taken.
    bool takeFitting = false;
    // A row holding only values this radio has no place for (a mode, a tone
    // mode, a power level) is skipped rather than refusing the list.
    bool skipUnsupported = false;
    // Rows left out by the dealer (by their position in the list, from 0):
    // skipped, and they take no channel.
    QList<int> leftOut;
};

// How an import meets the channels already there.
enum class ApplyMode
{
    OnlyListed, // the channels the list fills or empties change; every other stays as it is
    ReplaceAll, // the list becomes the whole channel list; every channel it does not fill is empty
};

struct Import
{
    Failure failure = Failure::None;
    Layout layout = Layout::Grid;
    // The list numbers its Locations from 0: Location 0 is channel 1.
    bool zeroBased = false;
    // Names and comments of stored rows, which the radio cannot hold.
    int namesNotKept = 0;
    QString encoding; // "UTF-8", "UTF-16", "GB18030" or "ISO-8859-1"
    QChar separator = u',';
    QStringList header;
    QList<Row> rows;

    bool ok() const { return failure == Failure::None; }
    int refusedRows() const;
    int storedRows() const;
    int skippedRows() const;
    // The channels as applying the list to `current` leaves them. Refused and
    // skipped rows change nothing. The exchange layout has no Beat Shift and
    // no Busy Lockout: a channel keeps what it had there.
    QList<Channel> apply(const QList<Channel> &current, ApplyMode mode) const;
};

// Decodes a file's bytes: UTF-8 with or without byte order mark, UTF-16 with
// one; text that is no UTF-8 is read as GB18030 (Chinese spreadsheets) where
// the system has it, else as ISO-8859-1. Empty with the failure set when the
// bytes are too many or no text.
QString decode(const QByteArray &bytes, QString *encoding, Failure *failure);

// Reads a channel list file.
Import read(const QByteArray &bytes, const RadioModel &model, BandEdges band,
            const QList<Vocabulary> &extra = {}, const ReadOptions &options = {});
// The numbers a list may use for the channels: "1-16", or "0-15" for a
// list that numbers its Locations from 0.
QString channelRange(int count, bool zeroBased);
// The list's first line is the exchange layout's header.
bool isExchangeLayout(const QByteArray &bytes);
// Reads text already decoded, such as the clipboard's, for pasting: the rows
// take the channels in turn from the first, whatever channel numbers they
// hold. Without a header line the columns are the grid's, starting at
// Channel No. when the first value is a channel number and at RX Frequency
// otherwise.
Import readText(const QString &text, const RadioModel &model, BandEdges band,
                const QList<Vocabulary> &extra = {});
// The strict reading: the English grid layout only ("Channel No.,RX
// Frequency,..."), every row checked by the grid's rules, and a value the
// grid would replace is an error rather than a change. On any error the data
// are left as they were and every problem is listed; a frequency outside the
// band, which the grid keeps with a warning, is a warning. The channels the
// list does not name are emptied.
bool readStrict(const QString &csv, RadioData *data, QStringList *errors,
                QStringList *warnings = nullptr);

// Which model a list is for, when it names none.
struct ModelFit
{
    // The catalogue's models whose range holds every frequency of the list, in catalogue order.
    QList<const RadioModel *> holding;
    // The list gives any frequency at all.
    bool hasFrequencies = false;
    // For each model of the catalogue, in its order: the rows whose
    // frequencies it holds, and the rows that give a frequency.
    QList<int> rowsHeld;
    int rowsWithFrequencies = 0;

    // The model that holds the most rows (the first of the catalogue on a
    // tie): the half of a mixed list worth taking.
    const RadioModel *mostRows() const;

    // The one model that holds the list, preferring `preferred`; none when the list fits no
    // model, or (without a preference that fits) more than one.
    const RadioModel *choice(const RadioModel *preferred = nullptr) const;
};
ModelFit fitModels(const QByteArray &bytes);
// The band of a model that holds most of the list's frequencies, its default band when
// none holds more.
QString bandFor(const QByteArray &bytes, const RadioModel &model);

// The channels as CSV (comma, CRLF, RFC 4180 quoting): the grid's columns in
// the vocabulary's words, or the exchange layout. Only channels in use.
QString write(const RadioData &data, Layout layout,
              const Vocabulary &words = Vocabulary::english());
// The given channels (numbers from 1) as tab-separated text with a header
// line, for the clipboard; unused channels as empty rows.
QString writeTabbed(const QList<std::pair<int, Channel>> &channels, const Vocabulary &words);

// The exchange layout's columns, in its order.
QStringList exchangeHeader();

// The channels whose Beat Shift or Busy Lockout is Yes: what the exchange
// layout, which has neither, cannot carry.
QList<int> lostInExchange(const RadioData &data);

// A note in words. The formats take %1 column, %2 from, %3 to.
struct NoteTexts
{
    QString snapped = QStringLiteral("%1: %2 moved to the channel raster: %3");
    QString toneRead = QStringLiteral("%1: \"%2\" read as %3");
    QString outsideBand = QStringLiteral("%1: %2 MHz is outside the band %3");
    QString receiveOnly = QStringLiteral("%1: no TX frequency: receive only");
    QString defaulted = QStringLiteral("%1: not given; %3 taken");
    QString notFrequency = QStringLiteral("%1: \"%2\" is not a frequency");
    QString outsideModel = QStringLiteral("%1: %2 MHz is outside the range of %3");
    QString notTone = QStringLiteral("%1: \"%2\" is not a tone");
    QString notItem = QStringLiteral("%1: \"%2\" is not one of %3");
    QString notPower = QStringLiteral("%1: \"%2\": this radio has Low and High power only, or "
                                      "give a wattage (up to 2 W is Low, above is High)");
    QString notDuplex =
        QStringLiteral("%1: \"%2\" is not a duplex value (empty, +, -, split or off)");
    QString noTxFrequency = QStringLiteral("%1: split, but the TX frequency is missing");
    QString unsupported = QStringLiteral("%1 %2: this radio holds %3 only");
    QString duplicate = QStringLiteral("%1: channel %2 is already on line %3");
    QString noChannel =
        QStringLiteral("%1: \"%2\" is none of the numbers this radio takes (%3); row skipped");
    QString noRoom = QStringLiteral("no channel is left for this row; row skipped");
    QString notFitting = QStringLiteral("%1: %2 MHz is outside the range of %3; row skipped");
    QString unsupportedSkipped = QStringLiteral("%1 %2: this radio holds %3 only; row skipped");
};
QString describe(const Note &note, const NoteTexts &texts = NoteTexts());

// Why a text could not be read, in English.
QString describe(Failure failure);

} // namespace ChannelCsv
