#include "core/exchange/ChannelCsvDetail.h"

#include "core/values/ChannelText.h"
#include "core/values/RadioModel.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <cmath>

using Field = Channel::Field;
using Kind = ChannelCsv::Note::Kind;

namespace ChannelCsv {

namespace detail {

QString keyOf(const QString &title)
{
    QString key;
    for (const QChar c : title) {
        if (!c.isSpace() && c != QChar(0xFEFF))
            key += c;
    }
    return key.toCaseFolded();
}

QChar detectSeparator(const QString &text)
{
    int tabs = 0, semicolons = 0, commas = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted && c == u'\t')
            ++tabs;
        else if (!quoted && c == u';')
            ++semicolons;
        else if (!quoted && c == u',')
            ++commas;
    }
    if (tabs >= semicolons && tabs >= commas && tabs > 0)
        return u'\t';
    if (semicolons > commas)
        return u';';
    return u',';
}

QString numberText(QString text)
{
    text = text.trimmed();
    if (text.endsWith(QLatin1String("mhz"), Qt::CaseInsensitive))
        text.chop(3);
    text = text.trimmed();
    if (!text.contains(u'.') && text.count(u',') == 1)
        text.replace(u',', u'.');
    for (const QChar c : std::as_const(text)) {
        if (!c.isDigit() && c != u'.')
            return QString();
    }
    return text;
}

bool readNumber(const QString &text, double *value)
{
    const QString number = numberText(text);
    return !number.isEmpty() && ChannelText::parseDecimal(number, value);
}

std::optional<Frequency> readFrequencyValue(const QString &text)
{
    return Frequency::parse(numberText(text));
}

// A tone as a spreadsheet or another programmer may write it: "67" and "67.00"
// for 67.0, "023", "D23N", "d023" and "23" (no CTCSS tone is that low) for
// D023N, "D023R" for D023I. Empty text when the value is no tone.
std::optional<Tone> readTone(const QString &text)
{
    // As a person typing into the grid would mean it: one rule for both.
    return Tone::read(text);
}

std::optional<Frequency> checkFrequency(const QString &column, const QString &text,
                                        Frequency frequency, const RadioModel &model,
                                        BandEdges band, QList<Note> *notes)
{
    if (frequency > model.maxFrequency() || frequency < model.minFrequency()) {
        notes->append({Kind::OutsideModel, column, text.trimmed(), model.displayName()});
        return std::nullopt;
    }
    const Frequency snapped = frequency.snapped();
    if (snapped != frequency)
        notes->append({Kind::Snapped, column, text.trimmed(), snapped.toString()});
    if (snapped > band.high || snapped < band.low)
        notes->append({Kind::OutsideBand, column, snapped.toString(), band.text()});
    return snapped;
}

std::optional<Frequency> readFrequency(const QString &column, const QString &text,
                                       const RadioModel &model, BandEdges band, QList<Note> *notes)
{
    const std::optional<Frequency> frequency = readFrequencyValue(text);
    if (!frequency) {
        notes->append({Kind::NotFrequency, column, text.trimmed(), QString()});
        return std::nullopt;
    }
    return checkFrequency(column, text, *frequency, model, band, notes);
}

static bool isNoneWord(const QString &text, const QList<Vocabulary> &words)
{
    const QString key = keyOf(text);
    if (key.isEmpty() || key == QLatin1String("off") || key == QLatin1String("none"))
        return true;
    for (const Vocabulary &w : words) {
        if (keyOf(w.none) == key)
            return true;
    }
    return false;
}

bool readToneCell(const QString &column, const QString &text, const QList<Vocabulary> &words,
                  Tone *tone, QList<Note> *notes)
{
    if (isNoneWord(text, words)) {
        *tone = Tone();
        return true;
    }
    const std::optional<Tone> read = readTone(text);
    if (!read) {
        notes->append({Kind::NotTone, column, text.trimmed(), QString()});
        return false;
    }
    *tone = *read;
    if (tone->toString() != text.trimmed())
        notes->append({Kind::ToneRead, column, text.trimmed(), tone->toString()});
    return true;
}

const QStringList &itemsOf(const Vocabulary &w, Field field)
{
    return field == Field::Power ? w.power : field == Field::Bandwidth ? w.bandwidth : w.yesNo;
}

int readItem(const QString &column, const QString &text, Field field,
             const QList<Vocabulary> &words, QList<Note> *notes)
{
    const QString key = keyOf(text);
    for (const Vocabulary &w : words) {
        const QStringList &items = itemsOf(w, field);
        for (int i = 0; i < items.size(); ++i) {
            if (keyOf(items[i]) == key)
                return i;
        }
    }
    notes->append({Kind::NotItem, column, text.trimmed(),
                   itemsOf(words.constFirst(), field).join(QStringLiteral(", "))});
    return -1;
}

QList<Vocabulary> vocabularies(const QList<Vocabulary> &extra)
{
    QList<Vocabulary> words{Vocabulary::english(), Vocabulary::chinese()};
    words += extra;
    return words;
}

QString csvField(const QString &field, QChar separator)
{
    if (!field.contains(separator) && !field.contains(u'"') && !field.contains(u'\n') &&
        !field.contains(u'\r'))
        return field;
    QString quoted = field;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace detail

QString decode(const QByteArray &bytes, QString *encoding, Failure *failure)
{
    *failure = Failure::None;
    if (bytes.size() > MaxBytes) {
        *failure = Failure::TooLarge;
        return QString();
    }
    QString text;
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (utf16) {
        QStringDecoder decoder(QStringDecoder::Utf16, QStringDecoder::Flag::ConvertInitialBom);
        text = decoder.decode(bytes);
        *encoding = QStringLiteral("UTF-16");
        if (decoder.hasError()) {
            *failure = Failure::Binary;
            return QString();
        }
    } else {
        if (bytes.contains('\0')) {
            *failure = Failure::Binary;
            return QString();
        }
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        text = utf8.decode(bytes);
        *encoding = QStringLiteral("UTF-8");
        if (utf8.hasError()) {
            QStringDecoder gb18030("GB18030");
            if (gb18030.isValid()) {
                text = gb18030.decode(bytes);
                *encoding = QStringLiteral("GB18030");
            }
            if (!gb18030.isValid() || gb18030.hasError()) {
                text = QString::fromLatin1(bytes);
                *encoding = QStringLiteral("ISO-8859-1");
            }
        }
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Text has no control characters but tab, line ends and form feed.
    for (const QChar c : std::as_const(text)) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r' && u != u'\f') || u == 0x7F) {
            *failure = Failure::Binary;
            return QString();
        }
    }
    return text;
}

} // namespace ChannelCsv
