/*
 * Runs a read from or a write to the radio behind a progress bar. The constructor wires a
 * SerialSession to the widgets: the session drives the bar and the Ok button, asks its questions
 * through a notice handler, and can request closing. Showing the dialog opens the port, Ok starts
 * the transfer, and every way of closing passes through done, which ends the session first. The
 * read and write dialogs differ in session kind, names and, for writing, the data handed over.
 */
#include "gui/TransferDialog.h"

#include "core/AppConfig.h"
#include "core/SerialPortAdapter.h"
#include "gui/Localizer.h"
#include "gui/MessageBox.h"

#include <QHBoxLayout>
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

    pBar = new QProgressBar(this);
    pBar->setObjectName(QStringLiteral("pBar"));
    // A provisional range; the session's progressMaximumChanged replaces the upper end.
    pBar->setRange(0, 100);
    pBar->setValue(0);
    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnOk->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pBar);
    layout->addLayout(buttons);

    // The port comes first because the session is built on it. Both are children of the dialog and
    // are deleted with it.
    m_port = new SerialPortAdapter(this);
    m_session = new SerialSession(kind, m_port, this);
    // The port name is read once here, so a later change in the configuration does not reach an
    // existing dialog.
    m_session->setPortName(m_config->portName());
    // The text is built when the notice arrives, from the messages the configuration holds then.
    // The box's result goes back to the session as its answer.
    m_session->setNoticeHandler([this](const SessionNotice &notice) {
        return MessageBox::show(m_config->message(Message::Confirmation),
                                NoticeText(notice, m_config->messages()), notice.boxKind());
    });
    connect(m_session, &SerialSession::progressMaximumChanged, pBar, &QProgressBar::setMaximum);
    connect(m_session, &SerialSession::progressChanged, pBar, &QProgressBar::setValue);
    connect(m_session, &SerialSession::okEnabledChanged, btnOk, &QWidget::setEnabled);
    // accept leads to done, so a close requested by the session takes the same path as one by the
    // user.
    connect(m_session, &SerialSession::closeRequested, this, &QDialog::accept);
    connect(btnOk, &QPushButton::clicked, m_session, &SerialSession::start);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Covers a dialog destroyed without passing through done. The session is closed here because its
// handler uses this object, while child objects are deleted only later, in the base destructor.
// After a normal close this is a second call to close.
TransferDialog::~TransferDialog()
{
    m_session->close();
}

void TransferDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    Localizer::localize(this, m_config->languageFile(), false);
    // Opening waits until the dialog is shown, so merely constructing it does not occupy the port.
    m_session->openPort();
}

// The session is closed before its partly-written state is read, and the message comes before the
// base call ends the dialog.
void TransferDialog::done(int result)
{
    // Closing ends the session: the port closes and no worker touches this dialog again.
    m_session->close();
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

WriteRadioDialog::WriteRadioDialog(const RadioData &toWrite, const AppConfig *config,
                                   QWidget *parent)
    : TransferDialog(SerialSession::Kind::Write, "fWriteRadio", "Write data to radio", config,
                     parent)
{
    // Handed over during construction, so the data is in place before Ok can start the session.
    session()->setDataToWrite(toWrite);
}
