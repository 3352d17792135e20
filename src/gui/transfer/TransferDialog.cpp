#include "gui/transfer/TransferDialog.h"

#include "core/link/PortAdapter.h"
#include "core/link/SessionNotice.h"
#include "core/settings/AppConfig.h"
#include "gui/text/LocalizedTexts.h"
#include "gui/text/Localizer.h"
#include "gui/text/MessageBox.h"

#include <QDir>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

// What the read and write dialogs share: the port held while the dialog is
// open, the job Ok runs, its questions and how a run ended, in the language
// file's words.

using Message = MessageCatalog::Message;
using Reason = RadioOutcome::Reason;
using Stage = RadioJob::Stage;

namespace {

// A failed open, or a complete read, closes the dialog this long after its message.
constexpr int CloseAfterMs = 300;

} // namespace

TransferDialog::TransferDialog(const char *objectName, const char *caption, const RadioData &plan,
                               const RadioJob::Options &options, const AppConfig *config,
                               QWidget *parent)
    : QDialog(parent), m_config(config), m_closeTimer(config->links().clock())
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(QString::fromLatin1(caption));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) |
                   Qt::MSWindowsFixedSizeDialogHint);
    setMinimumWidth(380);

    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("pBar"));
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_okButton = new QPushButton(QStringLiteral("&Ok"), this);
    m_okButton->setObjectName(QStringLiteral("btnOk"));
    m_cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("btnCancel"));
    m_okButton->setAutoDefault(false);
    m_cancelButton->setAutoDefault(false);
    // Enter starts the transfer, as a click on Ok does, wherever the focus
    // rests; while it runs Ok is disabled and Enter does nothing.
    m_okButton->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(m_progressBar);
    m_layout->addLayout(buttons);
    // A screen reader hears which channel the bar has reached, not a bare percentage.
    m_channelTexts = new LocalizedTexts(QStringLiteral("ChannelText"),
                                        QStringList{QStringLiteral("Reading channel %1 of %2"),
                                                    QStringLiteral("Writing channel %1 of %2")},
                                        this);

    // The dialog holds the port from its showing: every stage of the job uses it as it stands.
    m_port = m_config->links().createPort();
    RadioJob::Options held = options;
    held.portName.clear();
    held.waitScale = m_config->sessionWaitScale();
    m_job = std::make_unique<RadioJob>(m_port.get(), plan, held, m_config->links().clock());
    m_job->setAsker([this](const RadioJob::Question &question) { return ask(question); });
    connect(m_job.get(), &RadioJob::stageStarted, m_progressBar, [this] {
        m_progressBar->setValue(0);
        m_progressBar->setAccessibleName(m_progressName);
    });
    connect(m_job.get(), &RadioJob::blocksMoved, m_progressBar,
            [this](Stage, int moved, int total) {
                m_progressBar->setMaximum(total);
                m_progressBar->setValue(moved);
            });
    connect(m_job.get(), &RadioJob::blockMoved, m_progressBar,
            [this](Stage stage, int channel, int channels) {
                m_progressBar->setAccessibleName(
                    channel == 0 ? m_progressName
                                 : m_channelTexts->item(stage == Stage::Writing ? 1 : 0)
                                       .arg(channel)
                                       .arg(channels));
            });
    connect(m_job.get(), &RadioJob::mayStartChanged, this, &TransferDialog::updateOk);
    connect(m_job.get(), &RadioJob::finished, this, [this](const RadioOutcome &outcome) {
        m_outcome = outcome;
        // Ok waits until the dealer has read how the run ended.
        m_telling = true;
        updateOk();
        jobEnded(outcome);
        m_telling = false;
        updateOk();
    });
    connect(&m_closeTimer, &ClockTimer::timeout, this, &QDialog::accept);
    connect(m_okButton, &QPushButton::clicked, this, &TransferDialog::startJob);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

TransferDialog::~TransferDialog()
{
    // The job goes before its port; a radio still in programming mode hears the end byte.
    m_job.reset();
    m_port->close();
}

void TransferDialog::setProgressName(const QString &name)
{
    m_progressName = name;
    m_progressBar->setAccessibleName(name);
}

void TransferDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    Localizer::localize(this, m_config->languageFile(), false);
    // A screen reader says what the bar counts, then how far it is.
    setProgressName(windowTitle());
    openPort();
}

void TransferDialog::openPort()
{
    m_closing = false;
    m_port->close();
    m_portOpen = m_port->open(m_config->portName());
    updateOk();
    if (!m_portOpen) {
        MessageBox::show(m_config->message(Message::Confirmation),
                         failureText(Reason::PortUnavailable, false), BoxKind::Info);
        closeSoon();
        return;
    }
    // What the line held before the dialog asked anything is no answer.
    m_port->clear();
}

void TransferDialog::updateOk()
{
    m_okButton->setEnabled(m_portOpen && !m_closing && !m_telling && m_job->mayStart());
}

void TransferDialog::closeSoon()
{
    m_closing = true;
    updateOk();
    m_closeTimer.start(CloseAfterMs);
}

void TransferDialog::startJob()
{
    if (!m_portOpen || m_closing || !m_job->mayStart())
        return;
    m_failureAsked = false;
    m_partlyWrittenTold = false;
    m_outcome = RadioOutcome();
    prepareRun();
    m_job->start();
}

void TransferDialog::done(int result)
{
    m_closeTimer.stop();
    m_closing = true;
    // Closing ends the run at once: the radio hears the end byte, and a write
    // left part-way says so, also when it was only cancelled.
    m_job->stop();
    QDialog::done(result);
}

bool TransferDialog::ask(const RadioJob::Question &question)
{
    using Kind = RadioJob::Question::Kind;
    QString text;
    BoxKind box = BoxKind::YesNoDefaultNo;
    switch (question.kind) {
    case Kind::Retry:
        text = failureText(question.reason, question.partlyWritten);
        box = BoxKind::RetryCancel;
        m_partlyWrittenTold = m_partlyWrittenTold || question.partlyWritten;
        break;
    case Kind::OtherModel:
        text = m_config->message(Message::OtherModelQuestion);
        break;
    case Kind::OtherBand:
        text = m_config->message(Message::BandChange)
                   .arg(question.arguments.value(0), question.arguments.value(1));
        break;
    }
    const BoxAnswer answer = MessageBox::show(m_config->message(Message::Confirmation), text, box);
    const bool yes = answer == BoxAnswer::Retry || answer == BoxAnswer::Yes;
    if (question.kind == Kind::Retry && !yes)
        m_failureAsked = true;
    return yes;
}

void TransferDialog::jobEnded(const RadioOutcome &outcome)
{
    const std::optional<QString> text = outcomeText(outcome);
    if (!text)
        return;
    const Message title =
        outcome.reason == Reason::CopyNotKept ? Message::Caution : Message::Confirmation;
    MessageBox::show(m_config->message(title), *text, BoxKind::Info);
}

std::optional<QString> TransferDialog::outcomeText(const RadioOutcome &outcome) const
{
    const bool partly = outcome.partlyWritten && !m_partlyWrittenTold;
    // The dealer was asked already: Cancel to the failure, No to another model or band.
    const bool asked = m_failureAsked || outcome.reason == Reason::OtherModel ||
                       outcome.reason == Reason::OtherBand;
    if (outcome.succeeded())
        return std::nullopt;
    if (outcome.reason == Reason::Stopped || asked) {
        if (!partly)
            return std::nullopt;
        return m_config->message(Message::PartWritten);
    }
    if (outcome.reason == Reason::CopyNotKept)
        // The dealer asked for the copy first: without it, nothing was written.
        return m_config->message(Message::BackupFailed)
                   .arg(QDir::toNativeSeparators(m_config->backupFolder())) +
               u'\n' + outcome.arguments.value(0);
    // A copy that could not be read is told by what stopped the read.
    const Reason why = outcome.reason == Reason::CopyFailed ? outcome.cause : outcome.reason;
    return failureText(why, partly);
}

QString TransferDialog::failureText(Reason reason, bool partlyWritten) const
{
    Message message = Message::NoCommunication;
    bool cannotOpen = false;
    switch (reason) {
    case Reason::PortUnavailable:
    case Reason::PortBusy:
        message = Message::PortCannotOpen;
        cannotOpen = true;
        break;
    case Reason::UnknownModel:
    case Reason::ModelRefused:
        message = Message::UnknownModel;
        break;
    default:
        break;
    }
    QString text = m_config->message(message);
    // A port that cannot be opened or went away says why, and what may have taken it.
    if (cannotOpen || reason == Reason::PortVanished)
        text += portRemarks(SessionNotice::aboutPort(SessionNotice::Type::PortUnavailable, *m_port,
                                                     m_config->portName()),
                            cannotOpen, m_config->messages());
    if (partlyWritten)
        text += u'\n' + m_config->message(Message::PartWritten);
    return text;
}
