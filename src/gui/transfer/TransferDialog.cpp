#include "gui/transfer/TransferDialog.h"

#include "core/image/MemoryMap.h"
#include "core/records/BackupStore.h"
#include "core/settings/AppConfig.h"
#include "core/values/ModelCatalogue.h"
#include "gui/text/LocalizedTexts.h"
#include "gui/text/Localizer.h"
#include "gui/text/MessageBox.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using Message = MessageCatalog::Message;

TransferDialog::TransferDialog(SerialSession::Kind kind, const char *objectName,
                               const char *caption, const AppConfig *config, QWidget *parent)
    : QDialog(parent), m_config(config)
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

    m_port = m_config->links().createPort();
    m_session = new SerialSession(kind, m_port.get(), m_config->links().clock(), this);
    m_session->setPortName(m_config->portName());
    m_session->timing().setWaitScale(m_config->sessionWaitScale());
    attach(m_session, false);
    connect(m_session, &SerialSession::closeRequested, this, &QDialog::accept);
    connect(m_okButton, &QPushButton::clicked, this, &TransferDialog::startTransfer);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TransferDialog::attach(SerialSession *session, bool quietOnCompletion)
{
    session->setNoticeHandler([this, quietOnCompletion](const SessionNotice &notice) {
        if ((quietOnCompletion || m_quietOnCompletion) &&
            notice.type == SessionNotice::Type::ReadComplete)
            return BoxAnswer::Ok;
        return MessageBox::show(m_config->message(Message::Confirmation),
                                noticeText(notice, m_config->messages()), notice.boxKind());
    });
    connect(session, &SerialSession::progressMaximumChanged, m_progressBar,
            &QProgressBar::setMaximum);
    connect(session, &SerialSession::progressChanged, m_progressBar, &QProgressBar::setValue);
    connect(session, &SerialSession::okEnabledChanged, m_okButton, &QWidget::setEnabled);
    session->setBlockObserver([this, session](bool written, int address, const Block &) {
        const RadioModel *model = ModelCatalogue::findByCode(session->radioCode().trimmed());
        const int channel = model ? MemoryMap::channelAt(*model, address) : 0;
        m_progressBar->setAccessibleName(
            channel == 0
                ? m_progressName
                : m_channelTexts->item(written ? 1 : 0).arg(channel).arg(model->channelCount()));
    });
}

void TransferDialog::setProgressName(const QString &name)
{
    m_progressName = name;
    m_progressBar->setAccessibleName(name);
}

void TransferDialog::startTransfer()
{
    m_session->start();
}

TransferDialog::~TransferDialog()
{
    m_session->abort();
    // The session goes before its port.
    delete m_session;
}

void TransferDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    Localizer::localize(this, m_config->languageFile(), false);
    // A screen reader says what the bar counts, then how far it is.
    setProgressName(windowTitle());
    m_session->openPort();
}

void TransferDialog::done(int result)
{
    // Closing ends the session at once; a radio that heard the handshake hears the end byte.
    m_session->abort();
    // A write left part-way says so once, also when it was only cancelled.
    if (m_session->radioPartlyWritten() && !m_session->partlyWrittenTold())
        MessageBox::show(m_config->message(Message::Confirmation),
                         m_config->message(Message::PartWritten), BoxKind::Info);
    QDialog::done(result);
}

ReadRadioDialog::ReadRadioDialog(const AppConfig *config, QWidget *parent)
    : TransferDialog(SerialSession::Kind::Read, "fReadRadio", "Read data From radio", config,
                     parent)
{}

void ReadRadioDialog::readAtOnce(const QString &caption)
{
    m_atOnceCaption = caption;
    setQuietOnCompletion(true);
}

void ReadRadioDialog::showEvent(QShowEvent *event)
{
    TransferDialog::showEvent(event);
    if (event->spontaneous() || m_atOnceCaption.isEmpty())
        return;
    setWindowTitle(m_atOnceCaption);
    setProgressName(m_atOnceCaption);
    // A port that did not open was said already, and the dialog closes itself.
    if (port()->isOpen())
        startTransfer();
}

WriteRadioDialog::WriteRadioDialog(const RadioData &toWrite, const AppConfig *config,
                                   QWidget *parent)
    : TransferDialog(SerialSession::Kind::Write, "fWriteRadio", "Write data to radio", config,
                     parent)
{
    session()->setDataToWrite(toWrite);
    m_keepCopy = new QCheckBox(QStringLiteral("&Keep a copy of what the radio holds first"), this);
    m_keepCopy->setObjectName(QStringLiteral("chKeepCopy"));
    contentLayout()->insertWidget(1, m_keepCopy);
    // With a copy first the bar counts two phases; each is named, so it never seems to run back.
    m_phase = new QLabel(this);
    m_phase->setObjectName(QStringLiteral("stPhase"));
    m_phase->setProperty("staticText", true);
    m_phase->hide();
    contentLayout()->insertWidget(0, m_phase);
    m_phaseTexts = new LocalizedTexts(
        QStringLiteral("PhaseText"),
        QStringList{QStringLiteral("Copying what the radio held"), QStringLiteral("Writing")},
        this);
    // The copy is read through a port and a session of its own, which hold the
    // radio's port only while the write's are let go.
    m_copyPort = config->links().createPort();
    m_copySession = new SerialSession(SerialSession::Kind::Read, m_copyPort.get(),
                                      config->links().clock(), this);
    m_copySession->timing().setWaitScale(config->sessionWaitScale());
    attach(m_copySession, true);
    connect(m_copySession, &SerialSession::closeRequested, this, &WriteRadioDialog::copyEnded);
    connect(m_copySession, &SerialSession::attemptEnded, this, [this](SessionOutcome outcome) {
        // The read gave up: its failure was told and answered Cancel, or the
        // radio is none the copy can be read from. An answer of Retry reads again.
        if (outcome != SessionOutcome::Completed && m_copying)
            copyFailed();
    });
}

WriteRadioDialog::~WriteRadioDialog()
{
    m_copySession->abort();
    // The session goes before its port.
    delete m_copySession;
}

bool WriteRadioDialog::keepsCopyFirst() const
{
    return m_keepCopy->isChecked();
}

void WriteRadioDialog::setKeepCopyFirst(bool keep)
{
    m_keepCopy->setChecked(keep);
}

void WriteRadioDialog::startTransfer()
{
    m_keptCopy.clear();
    m_phase->hide();
    if (!m_keepCopy->isChecked()) {
        TransferDialog::startTransfer();
        return;
    }
    m_copying = true;
    m_keepCopy->setEnabled(false);
    showPhase(0);
    port()->close();
    m_copySession->setPortName(config()->portName());
    // A port that cannot be opened is told, and the session asks to close: copyEnded hears it.
    if (m_copySession->openPort())
        m_copySession->start();
}

void WriteRadioDialog::done(int result)
{
    // A copy still being read ends with the dialog, and nothing is written.
    m_copying = false;
    m_copySession->abort();
    TransferDialog::done(result);
}

void WriteRadioDialog::copyEnded()
{
    if (!m_copying)
        return;
    if (!m_copySession->readDone()) {
        copyFailed();
        return;
    }
    BackupStore store(config()->backupFolder());
    const BackupStore::Kept kept = store.keep(m_copySession->readData(), config()->links().clock());
    m_keptCopy = kept.path;
    if (m_keptCopy.isEmpty()) {
        // The dealer asked for the copy first: without it, nothing is written.
        MessageBox::show(
            config()->message(Message::Caution),
            config()->message(Message::BackupFailed).arg(QDir::toNativeSeparators(store.folder())) +
                u'\n' + kept.error,
            BoxKind::Info);
        copyFailed();
        return;
    }
    m_copying = false;
    m_keepCopy->setEnabled(true);
    m_copyPort->close();
    showPhase(1);
    if (session()->openPort())
        TransferDialog::startTransfer();
}

void WriteRadioDialog::showPhase(int phase)
{
    m_phase->setText(m_phaseTexts->item(phase));
    setProgressName(m_phase->text());
    m_phase->show();
}

QString WriteRadioDialog::phaseText() const
{
    return m_phase->isVisible() ? m_phase->text() : QString();
}

void WriteRadioDialog::copyFailed()
{
    m_copying = false;
    m_keepCopy->setEnabled(true);
    m_copyPort->close();
    // The write's port is taken back; Ok tries the copy and the write again.
    session()->openPort();
}
