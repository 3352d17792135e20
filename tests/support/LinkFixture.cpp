#include "support/LinkFixture.h"

#include "core/DataFile.h"
#include "core/MessageCatalog.h"

LinkFixture::LinkFixture(SerialSession::Kind kind, const QByteArray &radioImage)
    : radio(radioImage), session(kind, &port)
{
    QString error;
    if (!radio.start(&error))
        qFatal("simulated radio: %s", qPrintable(error));
    session.setPortName(radio.devicePath());
    session.setNoticeHandler([this](const SessionNotice &notice) {
        notices.append(notice);
        if (answer)
            return answer(notice);
        switch (notice.boxKind()) {
        case BoxKind::YesNo:
            return BoxAnswer::Yes;
        case BoxKind::RetryCancel:
            return BoxAnswer::Cancel;
        case BoxKind::Info:
            break;
        }
        return BoxAnswer::Ok;
    });
    QObject::connect(&session, &SerialSession::closeRequested, [this] { ++closeRequests; });
}

QStringList LinkFixture::texts() const
{
    const MessageCatalog messages;
    QStringList list;
    for (const SessionNotice &n : notices)
        list.append(NoticeText(n, messages));
    return list;
}

bool LinkFixture::start()
{
    if (!session.openPort())
        return false;
    session.start();
    return true;
}

QByteArray ImageOf(const RadioData &data)
{
    QByteArray file;
    QString error;
    if (!DataFile::encode(data, QDateTime::currentDateTime(), &file, &error))
        qFatal("encode: %s", qPrintable(error));
    return RadioImageFromDataFile(file);
}

QString TextOf(SessionNotice::Type type, bool partlyWritten)
{
    SessionNotice notice;
    notice.type = type;
    notice.partlyWritten = partlyWritten;
    return NoticeText(notice, MessageCatalog());
}
