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

class TestSessionFailures : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void handshakeRefusedThenRetry();
    void requestTimeoutRetriesFromHandshake();
    void firstLineErrorRestartsSilently();
    void secondLineErrorActsAsTimeout();
    void radioStopsPartWay();
    void unansweredAcknowledgeWaitsForCancel();
    void vanishingDeviceEndsAttempt();
    void portThatCannotOpen();
    void permissionErrorTellsTheRemedy();
    void misbehavingRadio_data();
    void misbehavingRadio();
    void repeatedAcknowledgeKeepsThePause();
    void cancelEndsEveryWaitAtOnce_data();
    void cancelEndsEveryWaitAtOnce();
    void abortLeavesTheEndByteToTheLine();
    void modemManagerNamedOnlyWithoutTheRule_data();
    void modemManagerNamedOnlyWithoutTheRule();

private:
    std::unique_ptr<ProgramFixture> m_fixture;
};

void TestSessionFailures::init()
{
    m_fixture = std::make_unique<ProgramFixture>();
}

void TestSessionFailures::cleanup()
{
    m_fixture.reset();
}

void TestSessionFailures::handshakeRefusedThenRetry()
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
    QVERIFY(link.runUntil([&] { return link.ended.contains(SessionOutcome::Completed); }));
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

void TestSessionFailures::requestTimeoutRetriesFromHandshake()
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

void TestSessionFailures::firstLineErrorRestartsSilently()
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
    QVERIFY(link.runUntil([&] { return link.ended.contains(SessionOutcome::Completed); }));
    QCOMPARE(link.outcomes(), QList<NoticeOutcome>{ReadDone});
    QCOMPARE(link.radio.handshakes(), 2);
    QCOMPARE(link.session.attempts(), 2);
}

void TestSessionFailures::secondLineErrorActsAsTimeout()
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
    QCOMPARE(link.ended, QList<SessionOutcome>{SessionOutcome::NoAnswer});
}

void TestSessionFailures::radioStopsPartWay()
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
    QCOMPARE(link.ended, QList<SessionOutcome>{SessionOutcome::NoAnswer});
}

void TestSessionFailures::unansweredAcknowledgeWaitsForCancel()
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

void TestSessionFailures::vanishingDeviceEndsAttempt()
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
    QCOMPARE(link.ended, QList<SessionOutcome>{SessionOutcome::LineError});
}

void TestSessionFailures::portThatCannotOpen()
{
    LinkFixture link(Kind::Read, QByteArray(), Line::PseudoTerminal);
    link.session.setPortName(QString(""));
    QVERIFY(!link.session.openPort());
    QCOMPARE(link.outcomes(), QList<NoticeOutcome>{PortUnavailable});
    QCOMPARE(link.ended, QList<SessionOutcome>{SessionOutcome::PortUnavailable});
    link.notices.clear();
    link.session.setPortName("/dev/does-not-exist");
    QVERIFY(!link.session.openPort());
    // The language file's message, then the system's reason.
    QCOMPARE(link.outcomes(), QList<NoticeOutcome>{PortUnavailable});
    QVERIFY(!link.notices[0].systemReason.isEmpty());
}

// A port the user may not open: the remedy follows the reason.
void TestSessionFailures::permissionErrorTellsTheRemedy()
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

void TestSessionFailures::misbehavingRadio_data()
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

void TestSessionFailures::misbehavingRadio()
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

void TestSessionFailures::repeatedAcknowledgeKeepsThePause()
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

void TestSessionFailures::cancelEndsEveryWaitAtOnce_data()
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
void TestSessionFailures::cancelEndsEveryWaitAtOnce()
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

void TestSessionFailures::modemManagerNamedOnlyWithoutTheRule_data()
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
void TestSessionFailures::modemManagerNamedOnlyWithoutTheRule()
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
void TestSessionFailures::abortLeavesTheEndByteToTheLine()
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

QTEST_GUILESS_MAIN(TestSessionFailures)
#include "tst_sessionfailures.moc"
