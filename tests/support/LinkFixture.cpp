#include "support/LinkFixture.h"

#include "core/DataFile.h"
#include "core/Program.h"
#include "core/SharedState.h"
#include "core/MessageCatalog.h"
#include "core/ChannelTable.h"
#include "core/RadioModel.h"
#include "core/EmbeddedMessages.h"
#include "core/RadioSettings.h"

#include <span>

LinkFixture::LinkFixture(SerialSession::Kind kind, const QByteArray &radioImage)
    : radio(radioImage), session(kind, &port)
{
    QString error;
    if (!radio.start(&error))
        qFatal("simulated radio: %s", qPrintable(error));
    session.setPortName(radio.devicePath());
    session.setNoticeHandler([this](const SessionNotice &notice) {
        const QString text = NoticeText(notice, Lang());
        const int boxKind = notice.boxKind();
        notices.append(notice);
        messages.append({QString(), text, boxKind});
        if (answer)
            return answer(text, boxKind);
        return boxKind == MsgYesNo         ? int(MsgYes)
               : boxKind == MsgRetryCancel ? int(MsgCancel)
                                           : int(MsgOk);
    });
    QObject::connect(&session, &SerialSession::closeRequested, [this] { ++closeRequests; });
}

QStringList LinkFixture::texts() const
{
    QStringList list;
    for (const ShownMessage &m : messages)
        list.append(m.text);
    return list;
}

bool LinkFixture::start()
{
    if (!session.OpenPort())
        return false;
    session.btnOkClick();
    return true;
}

void FillSampleDocument()
{
    ChannelTable &t = Channels();
    t.ResetRows(16);
    struct Row
    {
        int channel;
        const char *rx, *tx, *decode, *encode;
        const char *flags; // power, bandwidth, scan add, beat shift, busy lockout
    };
    // Frequencies the radio of the current model accepts, its edges included.
    const Row uhf[] = {
        {1, "462.56250", "467.56250", "None", "D023N", "10010"},
        {2, "446.00625", "", "67.0", "None", "01101"},
        {5, "470.00000", "450.00000", "D754I", "254.1", "11111"},
        {16, "300.00000", "650.00000", "D023n", "88.5", "00000"},
    };
    const Row vhf[] = {
        {1, "146.52000", "151.62500", "None", "D023N", "10010"},
        {2, "144.00625", "", "67.0", "None", "01101"},
        {5, "174.00000", "150.00000", "D754I", "254.1", "11111"},
        {16, "67.00000", "300.00000", "D023n", "88.5", "00000"},
    };
    const bool isVhf = All().CurrentModel && All().CurrentModel->Code == QLatin1String("5510");
    for (const Row &r : isVhf ? std::span<const Row>(vhf) : std::span<const Row>(uhf)) {
        const int row = ChannelTable::rowOfChannel(r.channel);
        t.setForeDirect(row, ChannelTable::ColRx, r.rx);
        t.SetChannelUsed(row);
        t.setForeDirect(row, ChannelTable::ColTx, r.tx);
        t.setForeDirect(row, ChannelTable::ColDecode, r.decode);
        t.setForeDirect(row, ChannelTable::ColEncode, r.encode);
        for (int c = ChannelTable::ColPower; c <= ChannelTable::ColBusyLockout; ++c) {
            const QString index(QChar(r.flags[c - ChannelTable::ColPower]));
            t.setBack(row, c, index);
            t.setForeDirect(row, c, t.itemText(c, index));
        }
    }
    EnMsg().MessageA = "ABCDEFGHIJKLMNOPQRSTUVWXYZ 12345";
    EnMsg().MessageB = "Hello";
    Fun().Squelch = 2;
    Fun().Vox = 1;
    Fun().VoxLevel = 1;
    Fun().TxTimeout = 10;
    Fun().FmRadio = 0;
}

QByteArray ImageOfDocument()
{
    QByteArray file;
    QString error;
    if (!DataFile::Encode(Channels(), &file, &error))
        qFatal("encode: %s", qPrintable(error));
    return RadioImageFromDataFile(file);
}
