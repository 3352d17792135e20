#include "core/link/SessionNotice.h"

#include "core/link/SerialPorts.h"
#include "core/text/MessageCatalog.h"

BoxKind SessionNotice::boxKind() const
{
    switch (type) {
    case Type::NoAnswer:
        return BoxKind::RetryCancel;
    case Type::OtherModel:
    case Type::OtherBand:
        // Yes writes into a radio of another model, or built for another band.
        return BoxKind::YesNoDefaultNo;
    default:
        return BoxKind::Info;
    }
}

SessionNotice SessionNotice::aboutPort(Type type, const PortAdapter &port, const QString &portName)
{
    SessionNotice notice;
    notice.type = type;
    notice.portFailure = port.failure();
    notice.systemReason = port.errorString();
    notice.port = portName;
    notice.brltty = SerialPorts::brlttyMayHaveTaken(portName, notice.portFailure);
    return notice;
}

QString noticeText(const SessionNotice &notice, const MessageCatalog &messages)
{
    using Type = SessionNotice::Type;
    using Message = MessageCatalog::Message;
    Message message = Message::NoCommunication;
    switch (notice.type) {
    case Type::PortUnavailable:
        message = Message::PortCannotOpen;
        break;
    case Type::NoAnswer:
    case Type::TransferFailed:
        message = Message::NoCommunication;
        break;
    case Type::UnknownModel:
    case Type::ModelRefused:
        message = Message::UnknownModel;
        break;
    case Type::OtherModel:
        message = Message::OtherModelQuestion;
        break;
    case Type::OtherBand:
        return messages.text(Message::BandChange)
            .arg(notice.radioBand.trimmed(), notice.dataBand.trimmed());
    case Type::ReadComplete:
        message = Message::ReadComplete;
        break;
    case Type::WriteComplete:
        message = Message::WriteComplete;
        break;
    }
    QString text = messages.text(message) +
                   portRemarks(notice, notice.type == Type::PortUnavailable, messages);
    if (notice.partlyWritten)
        text += u'\n' + messages.text(Message::PartWritten);
    return text;
}

QString portRemarks(const SessionNotice &port, bool cannotOpen, const MessageCatalog &messages)
{
    using Message = MessageCatalog::Message;
    QString text;
    // A port that cannot be opened: the system's reason, and for a permission the remedy.
    if (cannotOpen && !port.systemReason.isEmpty() && port.portFailure != PortFailure::NotChosen)
        text += u'\n' + port.systemReason;
#ifdef Q_OS_LINUX
    if (cannotOpen && port.portFailure == PortFailure::Permission)
        text += u'\n' + messages.text(Message::PortDialout);
#endif
    if (port.brltty)
        text += u'\n' + messages.text(Message::PortBrltty);
    return text;
}

PortWords PortWords::of(const MessageCatalog &messages)
{
    using Message = MessageCatalog::Message;
    PortWords words;
    words.missing = messages.text(Message::PortMissing);
    words.busy = messages.text(Message::PortBusy);
    words.denied = messages.text(Message::PortDenied);
    words.dialout = messages.text(Message::PortDialout);
    words.vanished = messages.text(Message::PortVanished);
    words.other = messages.text(Message::PortCannotOpen) + QStringLiteral(" %1");
    words.brltty = messages.text(Message::PortBrltty);
    words.system = QStringLiteral("%1");
    return words;
}

bool isPortFailure(const SessionNotice &notice)
{
    return notice.outcome == SessionOutcome::PortUnavailable ||
           notice.portFailure == PortFailure::Vanished;
}

QString portCause(const SessionNotice &notice, const PortWords &words)
{
    const QString &port = notice.port;
    QStringList lines;
    switch (notice.portFailure) {
    case PortFailure::Missing:
        lines << words.missing.arg(port);
        break;
    case PortFailure::Busy:
        lines << words.busy.arg(port);
        break;
    case PortFailure::Permission:
        lines << words.denied.arg(port);
#ifdef Q_OS_LINUX
        lines << words.dialout;
#endif
        break;
    case PortFailure::Vanished:
        lines << words.vanished.arg(port);
        break;
    default:
        lines << words.other.arg(port);
        break;
    }
    if (!notice.systemReason.isEmpty())
        lines.first() += QStringLiteral(" (") + words.system.arg(notice.systemReason) + u')';
    if (notice.brltty)
        lines << words.brltty;
    return lines.join(u'\n');
}
