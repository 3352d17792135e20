#pragma once

#include <QString>

#include <array>
#include <optional>

class Channel;
class RadioSettings;

// One 16-byte block of the radio's memory (or one record of a data file).
using Block = std::array<quint8, 16>;

// The memory image codec: converts between 16-byte blocks and the program's
// data. It holds no state; every encoder first fills the block with 0xFF,
// which in the memory image means that nothing is stored.
namespace MemoryCodec {

void fillBlank(Block &block);
bool isBlank(const Block &block);

// Channel blocks hold BCD frequencies in 10 Hz units, low pair first, the two
// tone words low byte first and the flags in byte 12. False, with the reason,
// when a text does not parse or a value does not fit (the block is then blank).
bool encodeChannel(Block &block, const Channel &channel, QString *error = nullptr);
// None when the RX digits are not all decimal: the block holds no channel.
std::optional<Channel> decodeChannel(const Block &block);

// Basic settings: battery save and beep tone in byte 0, squelch, side key and TX time-out.
void encodeBasicSettings(Block &block, const RadioSettings &settings);
void decodeBasicSettings(const Block &block, RadioSettings *settings);
// Extended settings: ten settings a byte each.
void encodeExtendedSettings(Block &block, const RadioSettings &settings);
void decodeExtendedSettings(const Block &block, RadioSettings *settings);

// Identity: 00 00, the band code, the model code reversed, "P".
void encodeIdentity(Block &block, quint8 bandCode, const QString &modelCode);
quint8 decodeIdentity(const Block &block, QString *modelCode);

// Up to 16 characters of a message; 0xFF bytes read as nothing.
void encodeMessagePart(Block &block, const QString &text);
QString decodeMessagePart(const Block &block);

// 128 one-bit flags from a text of "1" and "0"; the block starts as 0x00.
void encodeFlagBitmap(Block &block, const QString &flags);

// The header record of a data file: model text, band digits, save date.
void encodeHeader(Block &block, const QString &modelText, const QString &bandText,
                  const QString &dateText);
void decodeHeader(const Block &block, QString *modelText, QString *bandText, QString *dateText);

} // namespace MemoryCodec
