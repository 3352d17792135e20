#include "core/link/SessionCases.h"
#include "support/LinkFixture.h"

#include "core/image/DataFile.h"
#include "core/image/MemoryMap.h"
#include "core/link/SerialPorts.h"
#include "core/link/SessionNotice.h"
#include "core/text/MessageCatalog.h"
#include "core/values/ModelCatalogue.h"
#include "core/values/RadioModel.h"

#include <QtTest>

using Kind = SerialSession::Kind;
using Line = LinkFixture::Line;
using Wait = SessionTiming::Wait;

Q_DECLARE_METATYPE(SerialSession::Kind)
Q_DECLARE_METATYPE(SessionOutcome)
Q_DECLARE_METATYPE(SessionTiming::Wait)

using namespace SessionCases;

class TestSession : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void completeRead_data();
    void completeRead();
    void completeWrite();
    void unreadableIdentityNamesTheIdentifiedModel_data();
    void unreadableIdentityNamesTheIdentifiedModel();
    void readAndWriteOnARealLine();
    void modelCheck();
    void writeToOtherModelAsksFirst();
    void writeToOtherBandAsksFirst();
    void unknownModelOnRead();
    void handshakeAcceptsAckAtPositionOne();
    void splitAndOverlongAnswers_data();
    void splitAndOverlongAnswers();
    void identificationForm_data();
    void identificationForm();
    void outcomesDoNotDependOnTexts();

private:
    std::unique_ptr<ProgramFixture> m_fixture;
};

void TestSession::init()
{
    m_fixture = std::make_unique<ProgramFixture>();
}

void TestSession::cleanup()
{
    m_fixture.reset();
}

void TestSession::completeRead_data()
{
    QTest::addColumn<QString>("radioCode");
    QTest::addColumn<QString>("radioBand");
    QTest::newRow("UHF radio") << "5520"
                               << "400 - 470MHz";
    QTest::newRow("VHF radio") << "5510"
                               << "136 - 150MHz";
}

void TestSession::completeRead()
{
    QFETCH(QString, radioCode);
    QFETCH(QString, radioBand);
    const QByteArray image = sampleImage(radioCode, radioBand);
    LinkFixture link(Kind::Read, image);
    SimulatedRadio::Behaviour b;
    b.identCode = radioCode;
    link.radio.setBehaviour(b);
    QSignalSpy progress(&link.session, &SerialSession::progressChanged);
    QSignalSpy maximum(&link.session, &SerialSession::progressMaximumChanged);
    QVERIFY(link.start());
    QVERIFY(link.runUntil([&] { return link.ended.contains(SessionOutcome::Completed); }));

    QCOMPARE(link.outcomes(), QList<NoticeOutcome>{ReadDone});
    QVERIFY(link.session.readDone());
    const RadioData &read = link.session.readData();
    QCOMPARE(read.modelCode(), radioCode);
    QCOMPARE(&read.model(), ModelCatalogue::findByCode(radioCode));
    QCOMPARE(read.band(), radioBand);
    QCOMPARE(read.messages().messageA(), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ 12345"));
    QCOMPARE(read.settings().value(RadioSettings::Setting::TxTimeout), 10);
    QCOMPARE(link.radio.readRequests(), 48);
    QCOMPARE(link.radio.endCommands(), 1);
    // 24 blocks, each of two requests; the bar is full as the last is read.
    QCOMPARE(maximum.last().first().toInt(), 24);
    QCOMPARE(progressSteps(progress), countTo(24));

    // Everything read goes back into the same image, byte for byte.
    QCOMPARE(read.channel(2).tx(), Frequency());
    QCOMPARE(read, sampleData(radioCode, radioBand));
    QCOMPARE(imageOf(read).toHex(), image.toHex());
}

void TestSession::unreadableIdentityNamesTheIdentifiedModel_data()
{
    QTest::addColumn<QByteArray>("identity");
    QTest::newRow("blank") << QByteArray(16, char(0xFF));
    QTest::newRow("noise") << QByteArray::fromHex("00001341fe7f00505a5a5a5a5a5a5a5a");
    QTest::newRow("a band of the other model") << QByteArray();
}

// A radio whose identity block names no model of its own: the data read
// name the model it identified as, in that model's first band, and make a
// data file that opens again.
void TestSession::unreadableIdentityNamesTheIdentifiedModel()
{
    QFETCH(QByteArray, identity);
    QByteArray image = sampleImage("5520", "450 - 470MHz");
    const int at = MemoryMap::identityAddress(*ModelCatalogue::findByCode("5520"));
    if (identity.isEmpty())
        identity = sampleImage("5510", "136 - 174MHz").mid(at, 16);
    image.replace(at, 16, identity);
    LinkFixture link(Kind::Read, image);
    QVERIFY(link.start());
    QVERIFY(link.runUntil([&] { return link.ended.contains(SessionOutcome::Completed); }));
    QVERIFY(link.session.readDone());
    QVERIFY(link.session.identityUnreadable());
    const RadioData &read = link.session.readData();
    QCOMPARE(read.modelCode(), QStringLiteral("5520"));
    QCOMPARE(read.band(), ModelCatalogue::findByCode("5520")->defaultBand());
    QByteArray file;
    QVERIFY(DataFile::encode(read, QDateTime::currentDateTime(), &file));
    const DataFile::Loaded again = DataFile::decode(file);
    QCOMPARE(again.status, DataFile::Loaded::Status::Loaded);
    QCOMPARE(again.data.channel(1), read.channel(1));
    QCOMPARE(again.data.band(), read.band());
}

void TestSession::completeWrite()
{
    const RadioData data = sampleData();
    const QByteArray expected = imageOf(data);
    LinkFixture link(Kind::Write, QByteArray(SimulatedRadio::ImageSize, char(0x00)));
    link.session.setDataToWrite(data);
    QSignalSpy progress(&link.session, &SerialSession::progressChanged);
    QSignalSpy maximum(&link.session, &SerialSession::progressMaximumChanged);
    QVERIFY(link.start());
    QVERIFY(link.runUntil([&] { return link.outcomes().contains(WriteDone); }));

    QCOMPARE(link.outcomes(), QList<NoticeOutcome>{WriteDone});
    QCOMPARE(link.ended, QList<SessionOutcome>{SessionOutcome::Completed});
    // 24 blocks written fill the bar; then it stands at 0 for the next radio.
    QCOMPARE(maximum.last().first().toInt(), 24);
    QCOMPARE(progressSteps(progress), countTo(24) << 0);
    QCOMPARE(link.radio.writeRequests(), 48);
    QCOMPARE(link.radio.endCommands(), 1);
    // The gap is never written; everything else is the document.
    QByteArray image = link.radio.image();
    image.replace(0x110, 0x2B0 - 0x110, QByteArray(0x2B0 - 0x110, char(0xFF)));
    image.replace(0x2C0, 0x380 - 0x2C0, QByteArray(0x380 - 0x2C0, char(0xFF)));
    QCOMPARE(image.toHex(), expected.toHex());
    QCOMPARE(link.radio.image().mid(0x200, 16), QByteArray(16, char(0x00)));
    // The extended settings block goes last, with its own command byte.
    QCOMPARE(link.radio.writeCommands(), QByteArray(46, 'W') + "YY");
}

// The same read and write through the real port adapter on a pseudo-terminal, at the real pace.
void TestSession::readAndWriteOnARealLine()
{
    const QByteArray image = sampleImage("5520", "450 - 470MHz");
    {
        LinkFixture link(Kind::Read, image, Line::PseudoTerminal);
        QVERIFY(link.start());
        QVERIFY(link.runUntil([&] { return link.ended.contains(SessionOutcome::Completed); }));
        QCOMPARE(link.outcomes(), QList<NoticeOutcome>{ReadDone});
        QCOMPARE(imageOf(link.session.readData()).toHex(), image.toHex());
    }
    LinkFixture link(Kind::Write, QByteArray(SimulatedRadio::ImageSize, char(0xFF)),
                     Line::PseudoTerminal);
    link.session.setDataToWrite(sampleData());
    QVERIFY(link.start());
    QVERIFY(link.runUntil([&] { return link.outcomes().contains(WriteDone); }));
    QCOMPARE(link.outcomes(), QList<NoticeOutcome>{WriteDone});
    QCOMPARE(link.radio.image().mid(0x10, 0x100).toHex(), image.mid(0x10, 0x100).toHex());
}

void TestSession::modelCheck()
{
    using R = SerialSession::ModelCheck;
    const RadioModel &uhf = *ModelCatalogue::findByCode("5520");
    QCOMPARE(SerialSession::checkModel("5520", uhf), R::Match);
    QCOMPARE(SerialSession::checkModel("5510", uhf), R::AskForce);
    QCOMPARE(SerialSession::checkModel("9999", uhf), R::AskForce);
    // Another model with another channel count is refused.
    const RadioModel big("7777", "Big", 32, 100.0, 500.0, 39, {}, QString());
    QCOMPARE(SerialSession::checkModel("5520", big), R::Refuse);
}

void TestSession::writeToOtherModelAsksFirst()
{
    // Yes writes into a radio of another model: No is the default.
    SessionNotice question;
    question.type = Type::OtherModel;
    QCOMPARE(question.boxKind(), BoxKind::YesNoDefaultNo);
    {
        LinkFixture link(Kind::Write, QByteArray(SimulatedRadio::ImageSize, char(0xFF)));
        link.session.setDataToWrite(sampleData());
        SimulatedRadio::Behaviour b;
        b.identCode = "5510";
        link.radio.setBehaviour(b);
        QVERIFY(link.start());
        QVERIFY(link.runUntil([&] { return link.outcomes().contains(WriteDone); }));
        QCOMPARE(link.outcomes(), QList<NoticeOutcome>({OtherModel, WriteDone}));
        // The radio now holds this document's model, identity included.
        QCOMPARE(link.radio.image().mid(0x3D3, 5), QByteArray("0255P"));
    }
    for (const char *code : {"5510", "ABCD"}) {
        LinkFixture link(Kind::Write, QByteArray(SimulatedRadio::ImageSize, char(0xFF)));
        link.session.setDataToWrite(sampleData());
        SimulatedRadio::Behaviour b;
        b.identCode = code;
        link.radio.setBehaviour(b);
        link.answer = [](const SessionNotice &) { return BoxAnswer::No; };
        QVERIFY(link.start());
        QVERIFY(link.runUntil([&] { return link.notices.size() == 1; }));
        link.pass(300);
        QCOMPARE(link.outcomes(), QList<NoticeOutcome>{OtherModel});
        QCOMPARE(link.radio.writeRequests(), 0);
        QCOMPARE(link.ended, QList<SessionOutcome>{SessionOutcome::ForceDeclined});
        QCOMPARE(link.session.state(), SerialSession::State::Identifying);
    }
}

// A radio built for 450-470 MHz and data for 400-470 MHz: the radio's
// identity block is read first and the dealer asked, No by default. No
// leaves the radio as it was; Yes writes the data's band into it.
void TestSession::writeToOtherBandAsksFirst()
{
    const QByteArray radioImage =
        sampleImage(QStringLiteral("5520"), QStringLiteral("450 - 470MHz"));
    const RadioData plan = sampleData(QStringLiteral("5520"), QStringLiteral("400 - 470MHz"));
    {
        LinkFixture link(Kind::Write, radioImage);
        link.session.setDataToWrite(plan);
        SessionNotice asked;
        link.answer = [&asked](const SessionNotice &notice) {
            if (notice.type == Type::OtherBand)
                asked = notice;
            return BoxAnswer::No;
        };
        QVERIFY(link.start());
        QVERIFY(
            link.runUntil([&] { return link.session.state() == SerialSession::State::Finished; }));
        QCOMPARE(link.outcomes(), QList<NoticeOutcome>{OtherBand});
        QCOMPARE(asked.boxKind(), BoxKind::YesNoDefaultNo);
        QCOMPARE(noticeText(asked, MessageCatalog()),
                 QStringLiteral("对讲机的频段是 450 - 470MHz；此方案的频段是 400 - 470MHz。"
                                "仍然写入吗？"));
        QCOMPARE(link.session.outcome(), SessionOutcome::BandDeclined);
        QCOMPARE(link.radio.writeRequests(), 0);
        QCOMPARE(link.radio.image(), radioImage);
        QVERIFY(!link.session.radioPartlyWritten());
    }
    {
        LinkFixture link(Kind::Write, radioImage);
        link.session.setDataToWrite(plan);
        QVERIFY(link.start());
        QVERIFY(link.runUntil([&] { return link.outcomes().contains(WriteDone); }));
        QCOMPARE(link.outcomes(), QList<NoticeOutcome>({OtherBand, WriteDone}));
        QCOMPARE(link.radio.image(), imageOf(plan));
    }
    // The same band asks nothing.
    LinkFixture link(Kind::Write, radioImage);
    link.session.setDataToWrite(sampleData(QStringLiteral("5520"), QStringLiteral("450 - 470MHz")));
    QVERIFY(link.start());
    QVERIFY(link.runUntil([&] { return link.outcomes().contains(WriteDone); }));
    QCOMPARE(link.outcomes(), QList<NoticeOutcome>{WriteDone});
}

void TestSession::unknownModelOnRead()
{
    LinkFixture link(Kind::Read, QByteArray(SimulatedRadio::ImageSize, char(0xFF)));
    SimulatedRadio::Behaviour b;
    b.identCode = "9999";
    link.radio.setBehaviour(b);
    QVERIFY(link.start());
    QVERIFY(link.runUntil([&] { return link.notices.size() == 1; }));
    QCOMPARE(link.outcomes(), QList<NoticeOutcome>{UnknownModel});
    link.pass(700);
    QCOMPARE(link.notices.size(), 1);
    QCOMPARE(link.ended, QList<SessionOutcome>{SessionOutcome::UnknownModel});
    QCOMPARE(link.session.state(), SerialSession::State::Identifying);
    QCOMPARE(link.radio.readRequests(), 0);
}

void TestSession::handshakeAcceptsAckAtPositionOne()
{
    LinkFixture link(Kind::Read, sampleImage("5520", "450 - 470MHz"));
    SimulatedRadio::Behaviour b;
    b.strayByteBeforeAck = true;
    link.radio.setBehaviour(b);
    QVERIFY(link.start());
    QVERIFY(link.runUntil([&] { return link.ended.contains(SessionOutcome::Completed); }));
    QCOMPARE(link.outcomes(), QList<NoticeOutcome>{ReadDone});
}

void TestSession::splitAndOverlongAnswers_data()
{
    QTest::addColumn<bool>("split");
    QTest::addColumn<int>("extra");
    QTest::newRow("split into batches") << true << 0;
    QTest::newRow("two bytes too many") << false << 2;
}

void TestSession::splitAndOverlongAnswers()
{
    QFETCH(bool, split);
    QFETCH(int, extra);
    const QByteArray image = sampleImage("5520", "450 - 470MHz");
    LinkFixture link(Kind::Read, image);
    SimulatedRadio::Behaviour b;
    b.splitAnswers = split;
    b.extraBytes = extra;
    link.radio.setBehaviour(b);
    QVERIFY(link.start());
    QVERIFY(link.runUntil([&] { return link.ended.contains(SessionOutcome::Completed); }));
    QCOMPARE(link.outcomes(), QList<NoticeOutcome>{ReadDone});
    // One wake per answer: every request went out once.
    QCOMPARE(link.radio.readRequests(), 48);
    QCOMPARE(imageOf(link.session.readData()).toHex(), image.toHex());
}

void TestSession::identificationForm_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("valid");
    QTest::newRow("model code") << QByteArray("P5520\xf4\0\0", 8) << true;
    QTest::newRow("unknown code") << QByteArray("PABCD\0\0\0", 8) << true;
    QTest::newRow("no P") << QByteArray("X5520\xf4\0\0", 8) << false;
    QTest::newRow("blank in code") << QByteArray("P55 0\xf4\0\0", 8) << false;
    QTest::newRow("binary") << QByteArray("P\xff\xfe\x01\x02\0\0\0", 8) << false;
    QTest::newRow("all 0xFF") << QByteArray(8, char(0xFF)) << false;
}

void TestSession::identificationForm()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, valid);
    QCOMPARE(SerialSession::isIdentification(answer), valid);
}

void TestSession::outcomesDoNotDependOnTexts()
{
    // The session reports what happened, never a text: a failed read and a
    // complete one are told apart whatever a language file says.
    {
        LinkFixture link(Kind::Read, sampleImage("5520", "450 - 470MHz"));
        SimulatedRadio::Behaviour b;
        b.handshakeReply = 0x15;
        link.radio.setBehaviour(b);
        QVERIFY(link.start());
        QVERIFY(link.runUntil([&] { return link.notices.size() == 1; }));
        QCOMPARE(link.session.outcome(), SessionOutcome::NoAnswer);
        QVERIFY(!link.session.readDone());
    }
    {
        LinkFixture link(Kind::Read, sampleImage("5520", "450 - 470MHz"));
        QVERIFY(link.start());
        QVERIFY(link.runUntil([&] { return link.ended.contains(SessionOutcome::Completed); }));
        QCOMPARE(link.session.outcome(), SessionOutcome::Completed);
        QVERIFY(link.session.readDone());
    }
}

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
