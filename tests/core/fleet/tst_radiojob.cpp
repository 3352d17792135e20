#include "support/LinkFixture.h"

#include "core/fleet/RadioJob.h"
#include "core/values/RadioModel.h"

#include <QSignalSpy>
#include <QtTest>

using Reason = RadioOutcome::Reason;
using Result = RadioOutcome::Result;
using Asked = RadioJob::Question::Kind;

Q_DECLARE_METATYPE(RadioOutcome::Reason)
Q_DECLARE_METATYPE(RadioOutcome::Result)

namespace {

const QString Port = QStringLiteral("ttyMEM0");

// One radio on a cable in memory, the port held open as a window holds it,
// and a job with a person at the radio who answers from a list.
struct AttendedJob
{
    explicit AttendedJob(const QByteArray &image, const RadioJob::Options &options = {},
                         const RadioData &plan = sampleData())
        : radio(image)
    {
        links.plug(Port, &radio);
        port = links.createPort();
        port->open(Port);
        RadioJob::Options held = options;
        held.waitScale = 1.0; // the radio's own pace, in virtual time
        job = std::make_unique<RadioJob>(port.get(), plan, held, links.clock());
        job->setAsker([this](const RadioJob::Question &question) {
            questions.append(question);
            if (meanwhile)
                meanwhile(question);
            return answers.isEmpty() ? false : answers.takeFirst();
        });
        QObject::connect(job.get(), &RadioJob::finished,
                         [this](const RadioOutcome &outcome) { outcomes.append(outcome); });
    }

    // Runs the job to its end; false when it does not end within the time.
    bool run()
    {
        job->start();
        return links.virtualClock().runUntil([this] { return !outcomes.isEmpty(); });
    }

    MemoryLinks links;
    SimulatedRadio radio;
    std::unique_ptr<PortAdapter> port;
    std::unique_ptr<RadioJob> job;
    QList<RadioJob::Question> questions;
    QList<bool> answers;
    std::function<void(const RadioJob::Question &)> meanwhile;
    QList<RadioOutcome> outcomes;
};

QByteArray blankImage()
{
    return QByteArray(SimulatedRadio::ImageSize, char(0xFF));
}

SimulatedRadio::Behaviour identifiesAs(const char *code)
{
    SimulatedRadio::Behaviour b;
    b.identCode = QString::fromLatin1(code);
    return b;
}

} // namespace

class TestRadioJob : public QObject
{
    Q_OBJECT

private slots:
    void personAnswersTheQuestions_data();
    void personAnswersTheQuestions();
    void watchdogWaitsWhileThePersonThinks();
    void lostAcknowledgeEndsAtTheWatchdog();
    void radioTurnedAwayIsNotOfferedAgain_data();
    void radioTurnedAwayIsNotOfferedAgain();
    void retriedWriteCountsItsBlocksFromZero();
};

// Each question a person is asked, the answer, and how the job ends.
void TestRadioJob::personAnswersTheQuestions_data()
{
    QTest::addColumn<QString>("radioCode");
    QTest::addColumn<QString>("radioBand");
    QTest::addColumn<int>("answeredRequests");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("asked");
    QTest::addColumn<Result>("result");
    QTest::addColumn<Reason>("reason");
    QTest::addColumn<bool>("written");

    const int all = -1;
    QTest::newRow("silent, tried again") << "5520"
                                         << "450 - 470MHz" << 7 << true << int(Asked::Retry)
                                         << Result::Completed << Reason::None << true;
    QTest::newRow("silent, given up") << "5520"
                                      << "450 - 470MHz" << 7 << false << int(Asked::Retry)
                                      << Result::PartlyProgrammed << Reason::NoAnswer << false;
    QTest::newRow("other model, forced") << "5510"
                                         << "136 - 174MHz" << all << true << int(Asked::OtherModel)
                                         << Result::Completed << Reason::OtherModelForced << true;
    QTest::newRow("other model, left") << "5510"
                                       << "136 - 174MHz" << all << false << int(Asked::OtherModel)
                                       << Result::Failed << Reason::OtherModel << false;
    QTest::newRow("other band, written") << "5520"
                                         << "400 - 470MHz" << all << true << int(Asked::OtherBand)
                                         << Result::Completed << Reason::OtherBandForced << true;
    QTest::newRow("other band, left") << "5520"
                                      << "400 - 470MHz" << all << false << int(Asked::OtherBand)
                                      << Result::Failed << Reason::OtherBand << false;
}

void TestRadioJob::personAnswersTheQuestions()
{
    QFETCH(QString, radioCode);
    QFETCH(QString, radioBand);
    QFETCH(int, answeredRequests);
    QFETCH(bool, answer);
    QFETCH(int, asked);
    QFETCH(Result, result);
    QFETCH(Reason, reason);
    QFETCH(bool, written);

    const RadioData plan = sampleData("5520", "450 - 470MHz");
    AttendedJob attended(imageOf(emptyData(radioCode, radioBand)), {}, plan);
    SimulatedRadio::Behaviour b = identifiesAs(qPrintable(radioCode));
    b.answerRequests = answeredRequests;
    attended.radio.setBehaviour(b);
    attended.answers = {answer};
    // A radio that fell silent answers again once the person is asked.
    attended.meanwhile = [&](const RadioJob::Question &) {
        attended.radio.setBehaviour(identifiesAs(qPrintable(radioCode)));
    };
    QVERIFY(attended.run());

    QCOMPARE(attended.questions.size(), 1);
    const RadioJob::Question &question = attended.questions.first();
    QCOMPARE(int(question.kind), asked);
    switch (question.kind) {
    case Asked::Retry:
        QCOMPARE(question.reason, Reason::NoAnswer);
        QVERIFY(question.partlyWritten);
        break;
    case Asked::OtherModel:
        QCOMPARE(question.arguments, QStringList{radioCode});
        break;
    case Asked::OtherBand:
        QCOMPARE(question.arguments, QStringList({radioBand, plan.band()}));
        break;
    }
    const RadioOutcome &outcome = attended.outcomes.first();
    QCOMPARE(outcome.result, result);
    QCOMPARE(outcome.reason, reason);
    QCOMPARE(attended.radio.image().mid(0x10, 0x100) == imageOf(plan).mid(0x10, 0x100), written);
    // Whatever the answer, the radio is let go.
    QCOMPARE(attended.radio.endCommands(), 1);
    QVERIFY(!attended.job->isRunning());
}

// A person may think for longer than the job waits for a silent radio: the
// question holds the watchdog, and the answer is taken.
void TestRadioJob::watchdogWaitsWhileThePersonThinks()
{
    AttendedJob attended(imageOf(sampleData()), [] {
        RadioJob::Options options;
        options.readOnly = true;
        return options;
    }());
    SimulatedRadio::Behaviour refusing;
    refusing.handshakeReply = 0x15;
    attended.radio.setBehaviour(refusing);
    attended.answers = {true};
    qint64 askedAt = -1;
    attended.meanwhile = [&](const RadioJob::Question &) {
        askedAt = attended.links.clock().elapsedMs();
        attended.links.virtualClock().advance(60000);
        attended.radio.setBehaviour(SimulatedRadio::Behaviour{});
    };
    QVERIFY(attended.run());
    // Asked after the handshake's deadline and the moment a person is given first.
    QCOMPARE(askedAt, 3500);
    QCOMPARE(attended.outcomes.first().result, Result::Completed);
    QCOMPARE(attended.job->readData(), sampleData());
}

// A person waits for an acknowledge that never comes only as long as the
// watchdog allows; then the radio is let go and the job may start again.
void TestRadioJob::lostAcknowledgeEndsAtTheWatchdog()
{
    RadioJob::Options options;
    options.readOnly = true;
    AttendedJob attended(imageOf(sampleData()), options);
    SimulatedRadio::Behaviour b;
    b.neverAcknowledge = true;
    attended.radio.setBehaviour(b);
    qint64 lastRequestAt = -1;
    QObject::connect(attended.port.get(), &PortAdapter::dataAvailable,
                     [&] { lastRequestAt = attended.links.clock().elapsedMs(); });
    QVERIFY(attended.run());
    const RadioOutcome &outcome = attended.outcomes.first();
    QCOMPARE(outcome.reason, Reason::Timeout);
    QCOMPARE(attended.links.clock().elapsedMs() - lastRequestAt, 10000);
    QVERIFY(attended.questions.isEmpty());
    QCOMPARE(attended.radio.endCommands(), 1);
    QVERIFY(attended.job->mayStart());
}

// A radio turned away for its model, or a read broken off on the line, is
// not offered again: the person leaves and sees to it. A silence given up
// may be tried again.
void TestRadioJob::radioTurnedAwayIsNotOfferedAgain_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("radioCode");
    QTest::addColumn<bool>("widePlan");
    QTest::addColumn<int>("extraBytes");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<Reason>("reason");
    QTest::addColumn<bool>("mayStart");

    QTest::newRow("read, unknown model")
        << true << "9999" << false << 0 << false << Reason::UnknownModel << false;
    // Bytes after a read answer, in a batch of their own, stand where the acknowledge should.
    QTest::newRow("read, refused acknowledge")
        << true << "5520" << false << 4 << false << Reason::LineError << false;
    QTest::newRow("read, silence given up")
        << true << "5520" << false << 0 << true << Reason::NoAnswer << true;
    QTest::newRow("write, other model left")
        << false << "5510" << false << 0 << false << Reason::OtherModel << false;
    QTest::newRow("write, another channel count")
        << false << "5520" << true << 0 << false << Reason::ModelRefused << false;
}

void TestRadioJob::radioTurnedAwayIsNotOfferedAgain()
{
    QFETCH(bool, readOnly);
    QFETCH(QString, radioCode);
    QFETCH(bool, widePlan);
    QFETCH(int, extraBytes);
    QFETCH(bool, silent);
    QFETCH(Reason, reason);
    QFETCH(bool, mayStart);

    RadioJob::Options options;
    options.readOnly = readOnly;
    // A plan of 32 channels cannot go into a radio of 16.
    static const RadioModel wide(QStringLiteral("5532"), QStringLiteral("Wide"), 32, 400.0, 470.0,
                                 4, {QStringLiteral("400 - 470MHz")},
                                 QStringLiteral("400 - 470MHz"));
    const RadioData plan =
        widePlan ? RadioData(wide, QStringLiteral("400 - 470MHz")) : sampleData();
    AttendedJob attended(imageOf(sampleData()), options, plan);
    SimulatedRadio::Behaviour b = identifiesAs(qPrintable(radioCode));
    b.extraBytes = extraBytes;
    b.splitAnswers = extraBytes > 0;
    b.silent = silent;
    attended.radio.setBehaviour(b);
    QSignalSpy offered(attended.job.get(), &RadioJob::mayStartChanged);
    QVERIFY(attended.run());
    QCOMPARE(attended.outcomes.first().reason, reason);
    QCOMPARE(attended.job->mayStart(), mayStart);
    // Not offered while it ran; offered again after, or not.
    QCOMPARE(offered.first().first().toBool(), false);
    QCOMPARE(offered.size(), mayStart ? 2 : 1);
    QCOMPARE(attended.radio.writeRequests(), 0);
    QCOMPARE(attended.radio.endCommands(), silent ? 0 : 1);
}

// The bar of a write counts its own blocks, not the identity read before
// them, and an attempt tried again counts from 0.
void TestRadioJob::retriedWriteCountsItsBlocksFromZero()
{
    AttendedJob attended(blankImage());
    SimulatedRadio::Behaviour b;
    b.answerRequests = 7; // the identity's two halves, then five halves written
    attended.radio.setBehaviour(b);
    attended.answers = {true};
    attended.meanwhile = [&](const RadioJob::Question &) {
        attended.radio.setBehaviour(SimulatedRadio::Behaviour{});
    };
    QList<int> moved;
    QObject::connect(attended.job.get(), &RadioJob::blocksMoved,
                     [&](RadioJob::Stage, int count, int total) {
                         QCOMPARE(total, 24);
                         if (moved.isEmpty() || moved.last() != count)
                             moved.append(count);
                     });
    QVERIFY(attended.run());
    QList<int> expected{0, 1, 2};
    for (int count = 0; count <= 24; ++count)
        expected.append(count);
    QCOMPARE(moved, expected);
    QCOMPARE(attended.outcomes.first().result, Result::Completed);
}

QTEST_GUILESS_MAIN(TestRadioJob)
#include "tst_radiojob.moc"
