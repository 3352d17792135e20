#include "core/SessionNotice.h"

#include "core/MsgKind.h"
#include "core/MessageCatalog.h"

int SessionNotice::boxKind() const
{
    switch (type) {
    case Type::NoAnswer:
        return MsgRetryCancel;
    case Type::OtherModel:
        return MsgYesNo;
    default:
        return MsgInfo;
    }
}

QString NoticeText(const SessionNotice &notice, const MessageCatalog &lang)
{
    using Type = SessionNotice::Type;
    QString text;
    switch (notice.type) {
    case Type::PortUnavailable:
        text = lang.LPortError;
        break;
    case Type::NoAnswer:
    case Type::TransferFailed:
        text = lang.ComError;
        break;
    case Type::UnknownModel:
    case Type::ModelRefused:
        text = lang.ModError;
        break;
    case Type::OtherModel:
        text = lang.Modforce;
        break;
    case Type::ReadComplete:
        text = lang.ReadOk;
        break;
    case Type::WriteComplete:
        text = lang.WriteOk;
        break;
    }
    if (notice.partlyWritten)
        text += u'\n' + lang.PartWritten;
    return text;
}
