/*
 * Gives a notice its box and its words: the type picks one catalogue text, and lines are added for
 * the reason a port did not open and for a partly written radio.
 */
#include "core/SessionNotice.h"

#include "core/MessageCatalog.h"

BoxKind SessionNotice::boxKind() const
{
    switch (type) {
    case Type::NoAnswer:
        return BoxKind::RetryCancel;
    case Type::OtherModel:
        return BoxKind::YesNo;
    // Types that leave nothing to decide share the information box; a new type that asks a
    // question needs its own case.
    default:
        return BoxKind::Info;
    }
}

QString NoticeText(const SessionNotice &notice, const MessageCatalog &messages)
{
    using Type = SessionNotice::Type;
    using Message = MessageCatalog::Message;
    Message message = Message::ComError;
    switch (notice.type) {
    case Type::PortUnavailable:
        message = Message::LPortError;
        break;
    case Type::NoAnswer:
    case Type::TransferFailed:
        message = Message::ComError;
        break;
    case Type::UnknownModel:
    case Type::ModelRefused:
        // One text serves a read's unknown model and a write's refused one; the notice's type and
        // outcome still tell them apart.
        message = Message::ModError;
        break;
    case Type::OtherModel:
        message = Message::Modforce;
        break;
    case Type::ReadComplete:
        message = Message::ReadOk;
        break;
    case Type::WriteComplete:
        message = Message::WriteOk;
        break;
    }
    QString text = messages.text(message);
    // A port that cannot be opened: the system's reason, and for a permission the remedy.
    if (notice.type == Type::PortUnavailable && !notice.systemReason.isEmpty() &&
        notice.portFailure != PortFailure::NotChosen)
        text += u'\n' + notice.systemReason;
#ifdef Q_OS_LINUX
    if (notice.type == Type::PortUnavailable && notice.portFailure == PortFailure::Permission)
        text += u'\n' + messages.text(Message::PortDialout);
#endif
    if (notice.partlyWritten)
        text += u'\n' + messages.text(Message::PartWritten);
    return text;
}
