#include "core/exchange/ChannelCsv.h"

using Kind = ChannelCsv::Note::Kind;

namespace ChannelCsv {

QString describe(const Note &note, const NoteTexts &texts)
{
    const QString *format = nullptr;
    switch (note.kind) {
    case Kind::Snapped:
        format = &texts.snapped;
        break;
    case Kind::ToneRead:
        format = &texts.toneRead;
        break;
    case Kind::OutsideBand:
        format = &texts.outsideBand;
        break;
    case Kind::ReceiveOnly:
        format = &texts.receiveOnly;
        break;
    case Kind::Defaulted:
        format = &texts.defaulted;
        break;
    case Kind::NotPower:
        format = &texts.notPower;
        break;
    case Kind::NotDuplex:
        format = &texts.notDuplex;
        break;
    case Kind::NoTxFrequency:
        format = &texts.noTxFrequency;
        break;
    case Kind::NotFrequency:
        format = &texts.notFrequency;
        break;
    case Kind::OutsideModel:
        format = &texts.outsideModel;
        break;
    case Kind::NotTone:
        format = &texts.notTone;
        break;
    case Kind::NotItem:
        format = &texts.notItem;
        break;
    case Kind::Unsupported:
        format = &texts.unsupported;
        break;
    case Kind::Duplicate:
        format = &texts.duplicate;
        break;
    case Kind::NoChannel:
        format = &texts.noChannel;
        break;
    case Kind::NoRoom:
        format = &texts.noRoom;
        break;
    case Kind::NotFitting:
        format = &texts.notFitting;
        break;
    case Kind::UnsupportedSkipped:
        format = &texts.unsupportedSkipped;
        break;
    }
    // One pass, so that a value holding "%2" stays as written.
    const QString values[3] = {note.column, note.from, note.to};
    QString text;
    for (qsizetype i = 0; i < format->size(); ++i) {
        const QChar c = format->at(i);
        if (c == u'%' && i + 1 < format->size() && format->at(i + 1) >= u'1' &&
            format->at(i + 1) <= u'3') {
            text += values[format->at(i + 1).unicode() - u'1'];
            ++i;
        } else {
            text += c;
        }
    }
    return text;
}

QString describe(Failure failure)
{
    switch (failure) {
    case Failure::None:
        return QString();
    case Failure::TooLarge:
        return QStringLiteral("larger than 1 MB: no channel list");
    case Failure::Binary:
        return QStringLiteral("not text: no channel list");
    case Failure::Empty:
        return QStringLiteral("the file is empty");
    case Failure::OpenQuote:
        return QStringLiteral("the text ends inside a quoted field");
    case Failure::NoRxColumn:
        return QStringLiteral("no column named RX Frequency (or 接收频率), and no Location, "
                              "Frequency and Duplex columns");
    }
    return QString();
}

} // namespace ChannelCsv
