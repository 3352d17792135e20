#include "core/image/MemoryCodec.h"

#include "core/values/Channel.h"
#include "core/values/ChannelText.h"
#include "core/values/RadioSettings.h"
#include "core/values/Tones.h"

#include <cmath>

namespace {

const QString HexLetters = QStringLiteral("ABCDEF");

// Byte 12 of a channel block: a set bit turns a flag off, or picks the
// narrow bandwidth and the high power level.
constexpr quint8 BusyLockoutOff = 0x01;
constexpr quint8 BeatShiftOff = 0x02;
constexpr quint8 Narrow = 0x04;
constexpr quint8 HighPower = 0x08;
constexpr quint8 ScanSkipped = 0x10;

bool hexToInt(const QString &text, qint64 *value)
{
    bool ok = false;
    const qint64 parsed = text.toLongLong(&ok, 16);
    if (ok)
        *value = parsed;
    return ok;
}

bool hexPairToByte(const QString &pair, quint8 *byte)
{
    if (pair.size() != 2)
        return false;
    qint64 value = 0;
    if (!hexToInt(pair, &value))
        return false;
    *byte = quint8(value);
    return true;
}

bool containsAny(const QString &text, const QString &characters)
{
    return std::any_of(text.begin(), text.end(), [&](QChar c) { return characters.contains(c); });
}

QString hexByte(quint8 byte)
{
    return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

// A frequency to four BCD bytes of 10 Hz units, least significant pair first.
bool encodeFrequency(Block &block, int offset, Frequency frequency)
{
    const qint64 tensOfHz = (frequency.hz() + 5) / 10;
    if (frequency.hz() < 0 || tensOfHz > 99999999)
        return false;
    const QString digits = QString::number(tensOfHz).rightJustified(8, u'0');
    for (int i = 0; i < 4; ++i)
        hexPairToByte(digits.mid(6 - 2 * i, 2), &block[size_t(offset + i)]);
    return true;
}

// The eight digits of bytes offset+3 .. offset, or false when one is not decimal.
bool decodeFrequency(const Block &block, int offset, Frequency *frequency)
{
    QString digits;
    for (int i = 3; i >= 0; --i)
        digits += hexByte(block[size_t(offset + i)]);
    if (containsAny(digits, HexLetters))
        return false;
    *frequency = Frequency::fromHz(digits.toLongLong() * 10);
    return true;
}

QChar byteChar(quint8 byte)
{
    return QChar(char16_t(byte));
}

quint8 charByte(QChar c)
{
    return c.unicode() <= 0xFF ? quint8(c.unicode()) : quint8('?');
}

} // namespace

void MemoryCodec::fillBlank(Block &block)
{
    block.fill(0xFF);
}

bool MemoryCodec::isBlank(const Block &block)
{
    return std::all_of(block.begin(), block.end(), [](quint8 b) { return b == 0xFF; });
}

bool MemoryCodec::encodeChannel(Block &block, const Channel &channel, QString *error)
{
    fillBlank(block);
    auto fail = [&](const QString &message) {
        fillBlank(block);
        if (error)
            *error = message;
        return false;
    };
    if (!encodeFrequency(block, 0, channel.rx()))
        return fail(QStringLiteral("RX frequency %1 MHz does not fit a channel")
                        .arg(channel.rx().toString()));
    if (!channel.tx().isNull() && !encodeFrequency(block, 4, channel.tx()))
        return fail(QStringLiteral("TX frequency %1 MHz does not fit a channel")
                        .arg(channel.tx().toString()));
    Tones::ToneWord decode, encode;
    if (!Tones::encodeTone(channel.decodeTone(), &decode))
        return fail(
            QStringLiteral("'%1' is not a valid tone").arg(channel.decodeTone().toString()));
    if (!Tones::encodeTone(channel.encodeTone(), &encode))
        return fail(
            QStringLiteral("'%1' is not a valid tone").arg(channel.encodeTone().toString()));
    block[8] = decode.low;
    block[9] = decode.high;
    block[10] = encode.low;
    block[11] = encode.high;
    block[12] = quint8((channel.busyLockout() ? 0 : BusyLockoutOff) |
                       (channel.beatShift() ? 0 : BeatShiftOff) |
                       (channel.bandwidth() == Channel::Bandwidth::Narrow ? Narrow : 0) |
                       (channel.power() == Channel::Power::High ? HighPower : 0) |
                       (channel.scanAdd() ? 0 : ScanSkipped));
    return true;
}

std::optional<Channel> MemoryCodec::decodeChannel(const Block &block)
{
    Frequency rx, tx;
    if (!decodeFrequency(block, 0, &rx) || rx.isNull())
        return std::nullopt;
    Channel c;
    c.setRx(rx);
    if (decodeFrequency(block, 4, &tx))
        c.setTx(tx);
    c.setDecodeTone(Tones::decodeTone(block[8], block[9]));
    c.setEncodeTone(Tones::decodeTone(block[10], block[11]));
    const quint8 flags = block[12];
    c.setBusyLockout(!(flags & BusyLockoutOff));
    c.setBeatShift(!(flags & BeatShiftOff));
    c.setBandwidth(flags & Narrow ? Channel::Bandwidth::Narrow : Channel::Bandwidth::Wide);
    c.setPower(flags & HighPower ? Channel::Power::High : Channel::Power::Low);
    c.setScanAdd(!(flags & ScanSkipped));
    return c;
}

namespace {

using Setting = RadioSettings::Setting;

// The extended settings block, a byte each in this order.
const Setting ExtendedSettings[] = {Setting::VoicePrompt,
                                    Setting::VoiceLanguage,
                                    Setting::Scan,
                                    Setting::Vox,
                                    Setting::VoxLevel,
                                    Setting::VoxInhibitOnReceive,
                                    Setting::LowVoltInhibitTx,
                                    Setting::HighVoltInhibitTx,
                                    Setting::InceptAlarm,
                                    Setting::FmRadio};

} // namespace

void MemoryCodec::encodeBasicSettings(Block &block, const RadioSettings &settings)
{
    fillBlank(block);
    block[0] = quint8((settings.value(Setting::BatterySave) & 1) << 1 |
                      (settings.value(Setting::BeepTone) & 1));
    block[1] = quint8(settings.value(Setting::Squelch));
    block[2] = quint8(settings.value(Setting::SideKey));
    block[3] = quint8(settings.value(Setting::TxTimeout));
}

void MemoryCodec::decodeBasicSettings(const Block &block, RadioSettings *settings)
{
    settings->setValue(Setting::BatterySave, block[0] >> 1 & 1);
    settings->setValue(Setting::BeepTone, block[0] & 1);
    settings->setValue(Setting::Squelch, block[1]);
    settings->setValue(Setting::SideKey, block[2]);
    settings->setValue(Setting::TxTimeout, block[3]);
}

void MemoryCodec::encodeExtendedSettings(Block &block, const RadioSettings &settings)
{
    fillBlank(block);
    for (size_t i = 0; i < std::size(ExtendedSettings); ++i)
        block[i] = quint8(settings.value(ExtendedSettings[i]));
}

void MemoryCodec::decodeExtendedSettings(const Block &block, RadioSettings *settings)
{
    for (size_t i = 0; i < std::size(ExtendedSettings); ++i)
        settings->setValue(ExtendedSettings[i], block[i]);
}

void MemoryCodec::encodeIdentity(Block &block, quint8 bandCode, const QString &modelCode)
{
    fillBlank(block);
    block[0] = 0x00;
    block[1] = 0x00;
    block[2] = bandCode;
    const QString code = (modelCode + QStringLiteral("    ")).left(4);
    for (int i = 0; i < 4; ++i)
        block[size_t(6 - i)] = charByte(code[i]);
    block[7] = 'P';
}

quint8 MemoryCodec::decodeIdentity(const Block &block, QString *modelCode)
{
    QString code;
    for (int i = 6; i >= 3; --i)
        code += byteChar(block[size_t(i)]);
    if (modelCode)
        *modelCode = code.trimmed();
    return block[2];
}

void MemoryCodec::encodeMessagePart(Block &block, const QString &text)
{
    fillBlank(block);
    for (int i = 0; i < std::min<qsizetype>(text.size(), 16); ++i)
        block[size_t(i)] = charByte(text[i]);
}

QString MemoryCodec::decodeMessagePart(const Block &block)
{
    QString text;
    for (quint8 byte : block) {
        if (byte != 0xFF)
            text += byteChar(byte);
    }
    return text;
}

void MemoryCodec::encodeFlagBitmap(Block &block, const QString &flags)
{
    block.fill(0x00);
    for (int k = 0; k < std::min<qsizetype>(flags.size(), 128); ++k) {
        if (flags[k] == u'1')
            block[size_t(k / 8)] |= quint8(1 << (k % 8));
    }
}

void MemoryCodec::encodeHeader(Block &block, const QString &modelText, const QString &bandText,
                               const QString &dateText)
{
    fillBlank(block);
    const QString model = (modelText + QStringLiteral("        ")).left(5);
    for (int i = 0; i < 5; ++i)
        block[size_t(i)] = charByte(model[i]);
    for (int i = 0; i < 3; ++i)
        hexPairToByte(bandText.mid(2 * i, 2), &block[size_t(5 + i)]);
    const int year = dateText.mid(0, 4).toInt();
    block[8] = quint8(year & 0xFF);
    block[9] = quint8(year >> 8 & 0xFF);
    block[10] = quint8(dateText.mid(5, 2).toInt());
    block[11] = quint8(dateText.mid(8, 2).toInt());
    block[12] = quint8(dateText.mid(11, 2).toInt());
    block[13] = quint8(dateText.mid(14, 2).toInt());
}

void MemoryCodec::decodeHeader(const Block &block, QString *modelText, QString *bandText,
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
        const int year = block[8] | block[9] << 8;
        auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
        *dateText = QStringLiteral("%1-%2-%3 %4:%5")
                        .arg(year)
                        .arg(two(block[10]), two(block[11]), two(block[12]), two(block[13]));
    }
}
