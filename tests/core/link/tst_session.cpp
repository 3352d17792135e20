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

namespace {

constexpr int Patience = 20000;

using Type = SessionNotice::Type;

// The radio image of a sample document of a model.
QByteArray sampleImage(const QString &code, const QString &band)
{
    return imageOf(sampleData(code, band));
}

// What the session reports, by kind.
const NoticeOutcome ReadDone{Type::ReadComplete};
const NoticeOutcome WriteDone{Type::WriteComplete};
const NoticeOutcome NoAnswer{Type::NoAnswer};
const NoticeOutcome UnknownModel{Type::UnknownModel};
const NoticeOutcome OtherModel{Type::OtherModel};
const NoticeOutcome OtherBand{Type::OtherBand};
const NoticeOutcome PortUnavailable{Type::PortUnavailable};
const NoticeOutcome NoAnswerPartlyWritten{Type::NoAnswer, true};

// The values the bar took, with a repeat of one value dropped: every block
// the transfer keeps moves the bar on by one, from 0 to its maximum.
QList<int> progressSteps(const QSignalSpy &progress)
{
    QList<int> steps;
    for (const QList<QVariant> &signal : progress) {
        const int value = signal.first().toInt();
        if (steps.isEmpty() || steps.last() != value)
            steps << value;
    }
    return steps;
}

QList<int> countTo(int maximum)
{
    QList<int> values;
    for (int value = 0; value <= maximum; ++value)
        values << value;
    return values;
}

} // namespace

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
    void handshakeRefusedThenRetry();
    void splitAndOverlongAnswers_data();
    void splitAndOverlongAnswers();
    void requestTimeoutRetriesFromHandshake();
    void firstLineErrorRestartsSilently();
    void secondLineErrorActsAsTimeout();
    void radioStopsPartWay();
    void unansweredAcknowledgeWaitsForCancel();
    void vanishingDeviceEndsAttempt();
    void portThatCannotOpen();
    void permissionErrorTellsTheRemedy();
    void identificationForm_data();
    void identificationForm();
    void misbehavingRadio_data();
    void misbehavingRadio();
    void repeatedAcknowledgeKeepsThePause();
    void outcomesDoNotDependOnTexts();
    void cancelEndsEveryWaitAtOnce_data();
    void cancelEndsEveryWaitAtOnce();
    void abortLeavesTheEndByteToTheLine();
    void modemManagerNamedOnlyWithoutTheRule_data();
    void modemManagerNamedOnlyWithoutTheRule();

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
    QVERIFY(link.runUntil([&] { return link.closeRequests == 1; }));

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
    QVERIFY(link.runUntil([&] { return link.closeRequests == 1; }));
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
    QSignalSpy enabled(&link.session, &SerialSession::okEnabledChanged);
    QSignalSpy progress(&link.session, &SerialSession::progressChanged);
    QSignalSpy maximum(&link.session, &SerialSession::progressMaximumChanged);
    QVERIFY(link.start());
    QVERIFY(link.runUntil([&] { return link.outcomes().contains(WriteDone); }));

    QCOMPARE(link.outcomes(), QList<NoticeOutcome>{WriteDone});
    QVERIFY(link.session.okEnabled());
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
    QCOMPARE(link.closeRequests, 0);
}

// The same read and write through the real port adapter on a pseudo-terminal, at the real pace.
void TestSession::readAndWriteOnARealLine()
{
    const QByteArray image = sampleImage("5520", "450 - 470MHz");
    {
        LinkFixture link(Kind::Read, image, Line::PseudoTerminal);
        QVERIFY(link.start());
        QVERIFY(link.runUntil([&] { return link.closeRequests == 1; }));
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
        QVERIFY(!link.session.okEnabled());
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
    QVERIFY(!link.session.okEnabled());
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
    QVERIFY(link.runUntil([&] { return link.closeRequests == 1; }));
    QCOMPARE(link.outcomes(), QList<NoticeOutcome>{ReadDone});
}

void TestSession::handshakeRefusedThenRetry()
{
    LinkFixture link(Kind::Read, sampleImage("5520", "450 - 470MHz"));
    SimulatedRadio::Behaviour refusing;
    refusing.handshakeReply = 0x15;
    link.radio.setBehaviour(refusing);
    link.session.timing().setWaitScale(1.0);
    QList<Wait> waitsWhenAsked;
    qint64 askedAt = -1;
    link.answer = [&](const SessionNotice &notice) {
        if (notice.boxKind() == BoxKind::RetryCancel) {
            waitsWhenAsked = link.session.timing().waitsMade();
            askedAt = link.clock.elapsedMs();
            link.radio.setBehaviour(SimulatedRadio::Behaviour{});
            return BoxAnswer::Retry;
        }
        return BoxAnswer::Ok;
    };
    QVERIFY(link.start());
    QVERIFY(link.runUntil([&] { return link.closeRequests == 1; }));
    QCOMPARE(link.outcomes(), QList<NoticeOutcome>({NoAnswer, ReadDone}));
    QCOMPARE(link.notices.first().boxKind(), BoxKind::RetryCancel);
    // The line settles, the read waits before its handshake, the letters of
    // "PROGRAM" go out apart; then, the handshake's deadline passed, the
    // session waits once more before it asks.
    const QList<Wait> expected = {
        Wait::SettleLine,          Wait::BeforeReadHandshake, Wait::AfterStx,
        Wait::BetweenProgramBytes, Wait::BetweenProgramBytes, Wait::BetweenProgramBytes,
        Wait::BetweenProgramBytes, Wait::BetweenProgramBytes, Wait::BetweenProgramBytes,
        Wait::BeforeFailureNotice};
    QCOMPARE(waitsWhenAsked, expected);
    // At the radio's pace the question comes 3.5 s after Ok: half a second
    // before the handshake (the line settles meanwhile), half a second for
    // the radio to answer it (the letters go out within it), 2.5 s more.
    QCOMPARE(askedAt, 3500);
    QCOMPARE(link.radio.handshakes(), 2);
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
    QVERIFY(link.runUntil([&] { return link.closeRequests == 1; }));
    QCOMPARE(link.outcomes(), QList<NoticeOutcome>{ReadDone});
    // One wake per answer: every request went out once.
    QCOMPARE(link.radio.readRequests(), 48);
    QCOMPARE(imageOf(link.session.readData()).toHex(), image.toHex());
}

void TestSession::requestTimeoutRetriesFromHandshake()
{
    for (Kind kind : {Kind::Read, Kind::Write}) {
        LinkFixture link(kind, sampleImage("5520", "450 - 470MHz"));
        link.session.setDataToWrite(sampleData());
        SimulatedRadio::Behaviour b;
        b.answerRequests = 7;
        link.radio.setBehaviour(b);
        link.answer = [&](const SessionNotice &notice) {
            if (notice.boxKind() == BoxKind::RetryCancel) {
                link.radio.setBehaviour(SimulatedRadio::Behaviour{});
                return BoxAnswer::Retry;
            }
            return BoxAnswer::Ok;
        };
        QVERIFY(link.start());
        const NoticeOutcome done = kind == Kind::Read ? ReadDone : WriteDone;
        // A write that stopped part-way says the radio is partly programmed.
        const NoticeOutcome failed = kind == Kind::Read ? NoAnswer : NoAnswerPartlyWritten;
        QVERIFY(link.runUntil([&] { return link.outcomes().contains(done); }));
        QCOMPARE(link.outcomes(), QList<NoticeOutcome>({failed, done}));
        QVERIFY(!link.session.radioPartlyWritten());
        QCOMPARE(link.radio.handshakes(), 2);
        QCOMPARE(link.session.attempts(), 2);
    }
}

void TestSession::firstLineErrorRestartsSilently()
{
    const QByteArray image = sampleImage("5520", "450 - 470MHz");
    LinkFixture link(Kind::Read, image);
    bool raised = false;
    QObject::connect(&link.session, &SerialSession::progressChanged, [&](int value) {
        if (value == 3 && !raised) {
            raised = true;
            link.memoryPort()->garbleNextAnswer();
        }
    });
    QVERIFY(link.start());
    QVERIFY(link.runUntil([&] { return link.closeRequests == 1; }));
    QCOMPARE(link.outcomes(), QList<NoticeOutcome>{ReadDone});
    QCOMPARE(link.radio.handshakes(), 2);
    QCOMPARE(link.session.attempts(), 2);
}

void TestSession::secondLineErrorActsAsTimeout()
{
    LinkFixture link(Kind::Read, sampleImage("5520", "450 - 470MHz"));
    int raised = 0;
    QObject::connect(&link.session, &SerialSession::progressChanged, [&](int value) {
        if (value == 3 && raised < 2) {
            ++raised;
            link.memoryPort()->garbleNextAnswer();
        }
    });
    QVERIFY(link.start());
    QVERIFY(link.runUntil([&] { return link.notices.size() == 1; }));
    QCOMPARE(raised, 2);
    QCOMPARE(link.outcomes(), QList<NoticeOutcome>{NoAnswer});
    QCOMPARE(link.notices.first().boxKind(), BoxKind::RetryCancel);
    QVERIFY(!link.session.readDone());
    QVERIFY(link.session.okEnabled());
}

void TestSession::radioStopsPartWay()
{
    LinkFixture link(Kind::Read, sampleImage("5520", "450 - 470MHz"));
    SimulatedRadio::Behaviour b;
    b.answerRequests = 40;
    link.radio.setBehaviour(b);
    QVERIFY(link.start());
    QVERIFY(link.runUntil([&] { return link.notices.size() == 1; }));
    link.pass(300);
    QCOMPARE(link.outcomes(), QList<NoticeOutcome>{NoAnswer});
    QVERIFY(!link.session.readDone());
    QCOMPARE(link.closeRequests, 0);
    QVERIFY(link.session.okEnabled());
}

void TestSession::unansweredAcknowledgeWaitsForCancel()
{
    LinkFixture link(Kind::Read, sampleImage("5520", "450 - 470MHz"));
    SimulatedRadio::Behaviour b;
    b.neverAcknowledge = true;
    link.radio.setBehaviour(b);
    QVERIFY(link.start());
    QVERIFY(link.runUntil([&] { return link.radio.readRequests() == 1; }));
    // Four times the answer deadline: no notice comes by itself.
    link.pass(4 * SessionTiming::realMs(SessionTiming::Deadline::Answer));
    QVERIFY(link.notices.isEmpty());
    QCOMPARE(link.radio.readRequests(), 1);
    // Cancel: the session ends at once and the radio hears the end byte.
    link.session.abort();
    QCOMPARE(link.session.state(), SerialSession::State::Finished);
    QCOMPARE(link.radio.endCommands(), 1);
    QVERIFY(!link.port().isOpen());
}

void TestSession::vanishingDeviceEndsAttempt()
{
    LinkFixture link(Kind::Write, QByteArray(SimulatedRadio::ImageSize, char(0xFF)),
                     Line::PseudoTerminal);
    link.session.setDataToWrite(sampleData());
    QObject::connect(&link.session, &SerialSession::progressChanged, [&](int value) {
        if (value == 4)
            link.radio.disconnect();
    });
    QVERIFY(link.start());
    QVERIFY(link.runUntil([&] { return !link.notices.isEmpty() && !link.port().isOpen(); }));
    // The attempt failed on the way, not for want of an answer: no Retry.
    QCOMPARE(link.outcomes(), QList<NoticeOutcome>({{Type::TransferFailed, true}}));
    QCOMPARE(link.session.outcome(), SessionOutcome::LineError);
    QCOMPARE(link.notices.first().portFailure, PortFailure::Vanished);
    QVERIFY(link.session.radioPartlyWritten());
    QVERIFY(!link.port().isOpen());
    QVERIFY(link.session.okEnabled());
}

void TestSession::portThatCannotOpen()
{
    LinkFixture link(Kind::Read, QByteArray(), Line::PseudoTerminal);
    link.session.setPortName(QString(""));
    QVERIFY(!link.session.openPort());
    QCOMPARE(link.outcomes(), QList<NoticeOutcome>{PortUnavailable});
    QVERIFY(link.runUntil([&] { return link.closeRequests == 1; }));
    link.notices.clear();
    link.session.setPortName("/dev/does-not-exist");
    QVERIFY(!link.session.openPort());
    // The language file's message, then the system's reason.
    QCOMPARE(link.outcomes(), QList<NoticeOutcome>{PortUnavailable});
    QVERIFY(!link.notices[0].systemReason.isEmpty());
}

// A port the user may not open: the remedy follows the reason.
void TestSession::permissionErrorTellsTheRemedy()
{
    MessageCatalog messages;
    SessionNotice notice;
    notice.type = SessionNotice::Type::PortUnavailable;
    notice.portFailure = PortFailure::Permission;
    notice.systemReason = QStringLiteral("Permission denied");
    const QString text = noticeText(notice, messages);
    QCOMPARE(text.section(u'\n', 0, 0), messages.text(MessageCatalog::Message::PortCannotOpen));
    QCOMPARE(text.section(u'\n', 1, 1), QStringLiteral("Permission denied"));
#ifdef Q_OS_LINUX
    QCOMPARE(text.section(u'\n', 2, 2), messages.text(MessageCatalog::Message::PortDialout));
#endif
    notice.portFailure = PortFailure::Busy;
    QVERIFY(!noticeText(notice, messages)
                 .contains(messages.text(MessageCatalog::Message::PortDialout)));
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

void TestSession::misbehavingRadio_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("noiseBefore");
    QTest::addColumn<int>("misaddressed");
    QTest::addColumn<QByteArray>("ident");
    QTest::addColumn<int>("answerRequests");
    QTest::addColumn<SessionOutcome>("outcome");
    QTest::addColumn<bool>("partlyWritten");
    const Kind read = Kind::Read, write = Kind::Write;
    const SessionOutcome broken = SessionOutcome::BrokenAnswer, silent = SessionOutcome::NoAnswer;
    const QByteArray garbage("\x57\x00\x10\x08\xff\xff\xff\xff", 8);
    QTest::newRow("read: noise byte before an answer")
        << read << 5 << 0 << QByteArray() << -1 << broken << false;
    QTest::newRow("read: answer with another address")
        << read << 0 << 3 << QByteArray() << -1 << broken << false;
    QTest::newRow("read: garbage identification")
        << read << 0 << 0 << garbage << -1 << broken << false;
    QTest::newRow("read: silent from request 11")
        << read << 0 << 0 << QByteArray() << 10 << silent << false;
    QTest::newRow("write: garbage identification")
        << write << 0 << 0 << garbage << -1 << broken << false;
    QTest::newRow("write: silent from request 11")
        << write << 0 << 0 << QByteArray() << 10 << silent << true;
}

void TestSession::misbehavingRadio()
{
    QFETCH(Kind, kind);
    QFETCH(int, noiseBefore);
    QFETCH(int, misaddressed);
    QFETCH(QByteArray, ident);
    QFETCH(int, answerRequests);
    QFETCH(SessionOutcome, outcome);
    QFETCH(bool, partlyWritten);
    const RadioData data = sampleData();
    const QByteArray image = imageOf(data);
    const QByteArray blank(SimulatedRadio::ImageSize, char(0xFF));
    LinkFixture link(kind, kind == Kind::Read ? image : blank);
    link.session.setDataToWrite(data);
    SimulatedRadio::Behaviour b;
    b.noiseBeforeAnswer = noiseBefore;
    b.misaddressedAnswer = misaddressed;
    b.identAnswer = ident;
    b.answerRequests = answerRequests;
    link.radio.setBehaviour(b);
    // The failure asks Retry or Cancel; a retry with a well-behaved radio completes.
    SessionOutcome seen = SessionOutcome::Running;
    bool doneWhenAsked = true;
    bool partlyWhenAsked = false;
    link.answer = [&](const SessionNotice &notice) {
        if (notice.boxKind() == BoxKind::RetryCancel) {
            seen = link.session.outcome();
            doneWhenAsked = link.session.readDone();
            partlyWhenAsked = link.session.radioPartlyWritten();
            link.radio.setBehaviour(SimulatedRadio::Behaviour{});
            return BoxAnswer::Retry;
        }
        return BoxAnswer::Ok;
    };
    QVERIFY(link.start());
    const NoticeOutcome done = kind == Kind::Read ? ReadDone : WriteDone;
    QVERIFY(link.runUntil([&] { return link.outcomes().contains(done); }));
    QCOMPARE(seen, outcome);
    QVERIFY(!doneWhenAsked);
    QCOMPARE(partlyWhenAsked, partlyWritten);
    QCOMPARE(link.notices.size(), 2);
    QCOMPARE(link.notices[0].type, SessionNotice::Type::NoAnswer);
    QCOMPARE(link.notices[0].outcome, outcome);
    QCOMPARE(link.notices[0].partlyWritten, partlyWritten);
    QCOMPARE(link.session.outcome(), SessionOutcome::Completed);
    if (kind == Kind::Read) {
        // Nothing of the broken attempt was taken: the data are the radio's, byte for byte.
        QCOMPARE(imageOf(link.session.readData()).toHex(), image.toHex());
    } else {
        QCOMPARE(link.radio.image().mid(0x10, 0x100).toHex(), image.mid(0x10, 0x100).toHex());
    }
}

void TestSession::repeatedAcknowledgeKeepsThePause()
{
    const RadioData data = sampleData();
    // The radio times its pauses on the test's clock, at the radio's pace.
    LinkFixture link(Kind::Write, QByteArray(SimulatedRadio::ImageSize, char(0xFF)));
    link.session.timing().setWaitScale(1.0);
    link.session.setDataToWrite(data);
    SimulatedRadio::Behaviour b;
    b.duplicateAcknowledge = true;
    link.radio.setBehaviour(b);
    QVERIFY(link.start());
    QVERIFY(link.runUntil([&] { return link.outcomes().contains(WriteDone); }));
    QCOMPARE(link.outcomes(), QList<NoticeOutcome>{WriteDone});
    QCOMPARE(link.radio.writeRequests(), 48);
    // The radio has its 28 ms to store each block, counted from its answer.
    const double pause = link.radio.shortestPauseAfterWrite();
    QVERIFY2(pause >= 27.5, qPrintable(QString::number(pause)));
    QCOMPARE(link.radio.image().mid(0x10, 0x100).toHex(), imageOf(data).mid(0x10, 0x100).toHex());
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
        QVERIFY(link.runUntil([&] { return link.closeRequests == 1; }));
        QCOMPARE(link.session.outcome(), SessionOutcome::Completed);
        QVERIFY(link.session.readDone());
    }
}

void TestSession::cancelEndsEveryWaitAtOnce_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Wait>("wait");
    QTest::addColumn<int>("answered"); // requests the radio answers; -1 all
    QTest::addColumn<bool>("retry");
    QTest::addColumn<bool>("endByte"); // the radio heard the handshake
    QTest::newRow("before a write's handshake")
        << Kind::Write << Wait::BeforeWrite << -1 << false << false;
    QTest::newRow("before a read's handshake")
        << Kind::Read << Wait::BeforeReadHandshake << -1 << false << false;
    QTest::newRow("after the handshake's 0x02")
        << Kind::Read << Wait::AfterStx << -1 << false << true;
    QTest::newRow("after a written block")
        << Kind::Write << Wait::AfterWrittenBlock << -1 << false << true;
    QTest::newRow("before a silence is told")
        << Kind::Read << Wait::BeforeFailureNotice << 0 << false << true;
    QTest::newRow("before an attempt starts again")
        << Kind::Write << Wait::BeforeRetry << 6 << true << true;
}

// Cancel in the middle of any wait, at the radio's pace in virtual time: the
// session ends then, not when the wait would have, and a radio that heard
// the handshake hears the end byte.
void TestSession::cancelEndsEveryWaitAtOnce()
{
    QFETCH(Kind, kind);
    QFETCH(Wait, wait);
    QFETCH(int, answered);
    QFETCH(bool, retry);
    QFETCH(bool, endByte);
    LinkFixture link(kind, sampleImage("5520", "450 - 470MHz"));
    link.session.timing().setWaitScale(1.0);
    link.session.setDataToWrite(sampleData());
    SimulatedRadio::Behaviour b;
    if (answered == 0)
        b.silent = true;
    b.answerRequests = answered > 0 ? answered : -1;
    link.radio.setBehaviour(b);
    link.answer = [retry](const SessionNotice &notice) {
        return notice.boxKind() == BoxKind::RetryCancel
                   ? (retry ? BoxAnswer::Retry : BoxAnswer::Cancel)
                   : BoxAnswer::Ok;
    };
    QVERIFY(link.start());
    QVERIFY(link.runUntil([&] {
        const QList<Wait> made = link.session.timing().waitsMade();
        return !made.isEmpty() && made.last() == wait;
    }));
    const int length = SessionTiming::realMs(wait);
    link.pass(length / 2);
    const int handshakes = link.radio.handshakes();
    const int requests = link.radio.readRequests() + link.radio.writeRequests();
    link.session.abort();
    QCOMPARE(link.session.state(), SerialSession::State::Finished);
    QVERIFY(!link.port().isOpen());
    const QByteArray sent = link.memoryPort()->sent();
    QCOMPARE(sent.endsWith('E'), endByte);
    // Nothing more happens when the wait would have ended, nor after.
    link.pass(2 * length + 5000);
    QCOMPARE(link.memoryPort()->sent(), sent);
    QCOMPARE(link.radio.handshakes(), handshakes);
    QCOMPARE(link.radio.readRequests() + link.radio.writeRequests(), requests);
    QCOMPARE(link.clock.armed(), 0);
}

void TestSession::modemManagerNamedOnlyWithoutTheRule_data()
{
    QTest::addColumn<QString>("ruleFolder");
    QTest::addColumn<QString>("running");
    QTest::addColumn<bool>("warned");
    QTest::newRow("rule only in a per-user prefix") << "home/u/.local/lib/udev/rules.d"
                                                    << "ModemManager" << true;
    QTest::newRow("rule for the system") << "etc/udev/rules.d"
                                         << "ModemManager" << false;
    QTest::newRow("rule from the package") << "usr/lib/udev/rules.d"
                                           << "ModemManager" << false;
    QTest::newRow("no modem manager") << ""
                                      << "bash" << false;
}

// A per-user install leaves the cable rule where udev never reads it; that
// matters only while a modem manager runs.
void TestSession::modemManagerNamedOnlyWithoutTheRule()
{
    QFETCH(QString, ruleFolder);
    QFETCH(QString, running);
    QFETCH(bool, warned);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir system(root.path());
    QVERIFY(system.mkpath(QStringLiteral("proc/412")));
    QFile comm(system.filePath(QStringLiteral("proc/412/comm")));
    QVERIFY(comm.open(QIODevice::WriteOnly));
    comm.write(running.toUtf8() + '\n');
    comm.close();
    if (!ruleFolder.isEmpty()) {
        QVERIFY(system.mkpath(ruleFolder));
        QFile rule(system.filePath(ruleFolder + "/70-veltrax-programming-cable.rules"));
        QVERIFY(rule.open(QIODevice::WriteOnly));
    }
    QCOMPARE(SerialPorts::modemManagerMayProbeCables(root.path()), warned);
}

// Abort never waits for the line: the session is over at once, and the port
// closes when its end byte has left, or after 5 s of a line that holds it.
void TestSession::abortLeavesTheEndByteToTheLine()
{
    for (const bool released : {true, false}) {
        LinkFixture link(Kind::Read, sampleImage("5520", "450 - 470MHz"));
        QVERIFY(link.start());
        QVERIFY(link.runUntil([&] { return link.radio.readRequests() > 4; }));
        link.memoryPort()->holdOutput(true);
        link.session.abort();
        QCOMPARE(link.session.state(), SerialSession::State::Finished);
        QVERIFY(link.memoryPort()->sent().endsWith('E'));
        link.pass(200);
        QVERIFY(link.port().isOpen());
        if (released) {
            link.memoryPort()->holdOutput(false);
            link.pass(50);
            QVERIFY(!link.port().isOpen());
        } else {
            link.pass(4700);
            QVERIFY(link.port().isOpen());
            link.pass(200);
            QVERIFY(!link.port().isOpen());
        }
        QCOMPARE(link.clock.armed(), 0);
        QCOMPARE(link.radio.endCommands(), 1);
    }
}

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
