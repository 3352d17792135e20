/*
 * Translates channels, settings, identity, messages, flags and the file header to or from 16-byte
 * blocks. Encoders fill the whole block before writing, so bytes they do not assign have a known
 * value: 0xFF, or 0x00 for the flag bitmap. Decoders read the same fixed positions, so a changed
 * offset or field order must be changed on both sides. Of these conversions only the channel pair
 * reports failure; the settings are cut to their low bits without a check.
 */
#include "core/MemoryCodec.h"

#include "core/Tones.h"
#include "core/RadioSettings.h"

#include <QDateTime>

#include <cmath>

namespace {

const QString HexLetters = QStringLiteral("ABCDEF");

// Upper case matters here: decodeFrequency looks for the capitals in HexLetters to find
// non-decimal digits.
QString hexByte(quint8 byte)
{
    return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

// Frequency in MHz to four BCD bytes of 10 Hz units, least significant pair first.
bool encodeFrequency(Block &block, int offset, double mhz)
{
    // llround has no defined result for NaN or infinity, so these are refused first.
    if (!std::isfinite(mhz))
        return false;
    // Rounding absorbs the binary error of a decimal fraction, which truncation could turn into a
    // frequency one step too low.
    const long long n = std::llround(mhz * 100000.0);
    // Eight digits are all that fit, so the largest frequency is 999.99999 MHz.
    if (n < 0 || n > 99999999)
        return false;
    const QString digits = QString::number(n).rightJustified(8, u'0');
    // 435.125 MHz becomes the digits 43512500 and is stored as the bytes 00 25 51 43.
    for (int i = 0; i < 4; ++i)
        MemoryCodec::HexPairToByte(digits.mid(6 - 2 * i, 2), &block[size_t(offset + i)]);
    return true;
}

// The eight digits of bytes offset+3 .. offset, or false when one is not decimal.
bool decodeFrequency(const Block &block, int offset, double *mhz)
{
    QString digits;
    for (int i = 3; i >= 0; --i)
        digits += hexByte(block[size_t(offset + i)]);
    // A blank field reads as FFFFFFFF and is refused here, which is how an unused frequency is
    // told from a real one.
    if (MemoryCodec::ContainsAny(digits, HexLetters))
        return false;
    *mhz = digits.toLongLong() / 100000.0;
    return true;
}

QChar byteChar(quint8 byte)
{
    return QChar(char16_t(byte));
}

// A byte holds only the characters up to U+00FF; others are stored as a question mark.
quint8 charByte(QChar c)
{
    return c.unicode() <= 0xFF ? quint8(c.unicode()) : quint8('?');
}

} // namespace

void MemoryCodec::FillBlank(Block &block)
{
    block.fill(0xFF);
}

bool MemoryCodec::IsBlank(const Block &block)
{
    return std::all_of(block.begin(), block.end(), [](quint8 b) { return b == 0xFF; });
}

bool MemoryCodec::EncodeChannel(Block &block, const Channel &channel, QString *error)
{
    FillBlank(block);
    // Blanks the block again because an earlier step may have written to it: a bad tone is found
    // only after the frequencies are in place.
    auto fail = [&](const QString &message) {
        FillBlank(block);
        if (error)
            *error = message;
        return false;
    };
    if (!encodeFrequency(block, 0, channel.rx))
        return fail(QStringLiteral("RX frequency %1 MHz does not fit a channel").arg(channel.rx));
    // At -1.0 or below nothing is written, and bytes 4 to 7 stay 0xFF. A value such as -0.5 still
    // goes to encodeFrequency, which refuses it.
    if (channel.tx > -1.0 && !encodeFrequency(block, 4, channel.tx))
        return fail(QStringLiteral("TX frequency %1 MHz does not fit a channel").arg(channel.tx));
    ToneWord decode, encode;
    if (!EncodeTone(channel.decode, &decode))
        return fail(QStringLiteral("'%1' is not a valid tone").arg(channel.decode));
    if (!EncodeTone(channel.encode, &encode))
        return fail(QStringLiteral("'%1' is not a valid tone").arg(channel.encode));
    block[8] = decode.low;
    block[9] = decode.high;
    block[10] = encode.low;
    block[11] = encode.high;
    // Each index gives only its lowest bit, from busyLockout in bit 0 up to scanAdd in bit 4.
    // Power 1 and scanAdd 1 with the rest 0 give 0x18. Bits 5 to 7 are zero.
    block[12] = quint8((channel.busyLockout & 1) | (channel.beatShift & 1) << 1 |
                       (channel.bandwidth & 1) << 2 | (channel.power & 1) << 3 |
                       (channel.scanAdd & 1) << 4);
    return true;
}

bool MemoryCodec::DecodeChannel(const Block &block, Channel *channel)
{
    // Decoding goes into a local copy, so the caller's channel is unchanged when the RX frequency
    // is refused.
    Channel c;
    if (!decodeFrequency(block, 0, &c.rx))
        return false;
    // An undecodable TX is not an error: it is the counterpart of the bytes EncodeChannel leaves
    // blank for a channel without TX.
    if (!decodeFrequency(block, 4, &c.tx))
        c.tx = -1.0;
    c.decode = DecodeTone(block[8], block[9]);
    c.encode = DecodeTone(block[10], block[11]);
    const quint8 flags = block[12];
    c.busyLockout = flags & 1;
    c.beatShift = flags >> 1 & 1;
    c.bandwidth = flags >> 2 & 1;
    c.power = flags >> 3 & 1;
    c.scanAdd = flags >> 4 & 1;
    *channel = c;
    return true;
}

void MemoryCodec::EncodeBasicSettings(Block &block, const RadioSettings &fun)
{
    FillBlank(block);
    block[0] = quint8((fun.BatterySave & 1) << 1 | (fun.BeepTone & 1));
    block[1] = quint8(fun.Squelch);
    block[2] = quint8(fun.SideKey);
    block[3] = quint8(fun.TxTimeout);
}

// Takes the last three bytes as they are, so a blank block gives a Squelch of 255;
// RadioSettings::Validate brings such values into range.
void MemoryCodec::DecodeBasicSettings(const Block &block, RadioSettings &fun)
{
    fun.BatterySave = block[0] >> 1 & 1;
    fun.BeepTone = block[0] & 1;
    fun.Squelch = block[1];
    fun.SideKey = block[2];
    fun.TxTimeout = block[3];
}

void MemoryCodec::EncodeExtendedSettings(Block &block, const RadioSettings &fun)
{
    FillBlank(block);
    // The position in this list is the byte number in the block. DecodeExtendedSettings must keep
    // the same order, or values would land in the wrong settings without any error.
    const qint32 values[] = {fun.VoicePrompt,
                             fun.VoiceLanguage,
                             fun.Scan,
                             fun.Vox,
                             fun.VoxLevel,
                             fun.VoxInhibitOnReceive,
                             fun.LowVoltInhibitTx,
                             fun.HighVoltInhibitTx,
                             fun.InceptAlarm,
                             fun.FmRadio};
    for (size_t i = 0; i < std::size(values); ++i)
        block[i] = quint8(values[i]);
}

void MemoryCodec::DecodeExtendedSettings(const Block &block, RadioSettings &fun)
{
    // Pointers let one loop fill the fields in block order; a new setting goes into both lists at
    // the same place.
    qint32 *fields[] = {&fun.VoicePrompt,
                        &fun.VoiceLanguage,
                        &fun.Scan,
                        &fun.Vox,
                        &fun.VoxLevel,
                        &fun.VoxInhibitOnReceive,
                        &fun.LowVoltInhibitTx,
                        &fun.HighVoltInhibitTx,
                        &fun.InceptAlarm,
                        &fun.FmRadio};
    for (size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = block[i];
}

void MemoryCodec::EncodeIdentity(Block &block, quint8 bandCode, const QString &modelCode)
{
    FillBlank(block);
    block[0] = 0x00;
    block[1] = 0x00;
    block[2] = bandCode;
    // Padding before the cut guarantees four characters for the loop, even for a short code; a
    // longer one loses its tail.
    const QString code = (modelCode + QStringLiteral("    ")).left(4);
    // The first character goes to byte 6 and the fourth to byte 3, so "AB12" is stored as "21BA".
    for (int i = 0; i < 4; ++i)
        block[size_t(6 - i)] = charByte(code[i]);
    block[7] = 'P';
}

quint8 MemoryCodec::DecodeIdentity(const Block &block, QString *modelCode)
{
    QString code;
    for (int i = 6; i >= 3; --i)
        code += byteChar(block[size_t(i)]);
    // Trimming removes the spaces EncodeIdentity adds to a short code.
    if (modelCode)
        *modelCode = code.trimmed();
    return block[2];
}

void MemoryCodec::EncodeMessagePart(Block &block, const QString &text)
{
    FillBlank(block);
    // One block takes 16 characters and the rest is dropped, so a message of 32 characters needs
    // two calls with its two halves.
    for (int i = 0; i < std::min<qsizetype>(text.size(), 16); ++i)
        block[size_t(i)] = charByte(text[i]);
}

QString MemoryCodec::DecodeMessagePart(const Block &block)
{
    QString text;
    for (quint8 byte : block) {
        // Fill bytes are skipped wherever they stand; decoding does not stop at the first one.
        if (byte != 0xFF)
            text += byteChar(byte);
    }
    return text;
}

void MemoryCodec::EncodeFlagBitmap(Block &block, const QString &flags)
{
    block.fill(0x00);
    for (int k = 0; k < std::min<qsizetype>(flags.size(), 128); ++k) {
        // Flag 10 is bit 2 of byte 1. Any character other than "1" leaves its bit clear, as does a
        // text that ends early.
        if (flags[k] == u'1')
            block[size_t(k / 8)] |= quint8(1 << (k % 8));
    }
}

void MemoryCodec::EncodeHeader(Block &block, const QString &modelText, const QString &bandText,
                               const QString &dateText)
{
    FillBlank(block);
    const QString model = (modelText + QStringLiteral("        ")).left(5);
    for (int i = 0; i < 5; ++i)
        block[size_t(i)] = charByte(model[i]);
    // Six band digits fill bytes 5 to 7, two digits each. When a pair is missing or incomplete,
    // HexPairToByte leaves the 0xFF in place.
    for (int i = 0; i < 3; ++i)
        HexPairToByte(bandText.mid(2 * i, 2), &block[size_t(5 + i)]);
    // The parts are cut out by position from "yyyy-MM-dd HH:mm", and a part that is no number
    // becomes 0. The year is stored low byte first: 2024 is 0x07E8, so E8 then 07.
    const int year = dateText.mid(0, 4).toInt();
    block[8] = quint8(year & 0xFF);
    block[9] = quint8(year >> 8 & 0xFF);
    block[10] = quint8(dateText.mid(5, 2).toInt());
    block[11] = quint8(dateText.mid(8, 2).toInt());
    block[12] = quint8(dateText.mid(11, 2).toInt());
    block[13] = quint8(dateText.mid(14, 2).toInt());
}

void MemoryCodec::DecodeHeader(const Block &block, QString *modelText, QString *bandText,
                               QString *dateText)
{
    if (modelText) {
        modelText->clear();
        for (int i = 0; i < 5; ++i)
            *modelText += byteChar(block[size_t(i)]);
    }
    if (bandText)
        *bandText = hexByte(block[5]) + hexByte(block[6]) + hexByte(block[7]);
    if (dateText) {
        // Nothing checks the date, so a blank record reads as "65535-255-255 255:255".
        const int year = block[8] | block[9] << 8;
        auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
        *dateText = QStringLiteral("%1-%2-%3 %4:%5")
                        .arg(year)
                        .arg(two(block[10]), two(block[11]), two(block[12]), two(block[13]));
    }
}

bool MemoryCodec::HexPairToByte(const QString &pair, quint8 *byte)
{
    // Two hex digits cannot exceed 0xFF, so the later cast loses nothing. On failure the target
    // byte is not touched, which EncodeHeader relies on.
    if (pair.size() != 2)
        return false;
    qint64 value = 0;
    if (!HexToInt(pair, &value))
        return false;
    *byte = quint8(value);
    return true;
}

bool MemoryCodec::HexToInt(const QString &text, qint64 *value)
{
    bool ok = false;
    const qint64 v = text.toLongLong(&ok, 16);
    // A failed conversion returns 0, which must not overwrite the caller's value.
    if (ok)
        *value = v;
    return ok;
}

bool MemoryCodec::ContainsAny(const QString &text, const QString &characters)
{
    return std::any_of(text.begin(), text.end(), [&](QChar c) { return characters.contains(c); });
}
