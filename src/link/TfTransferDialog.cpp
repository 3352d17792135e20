/*
 * Runs one transfer with the radio behind a progress bar; reading and writing differ only in
 * session kind, object name and caption. Showing the dialog opens the port through the session,
 * whose signals then move the bar, enable Ok and ask for closing. Closing passes through done(),
 * which ends the session first.
 */
#include "TfTransferDialog.h"

#include "SerialPortAdapter.h"
#include "app/Program.h"
#include "app/TALL.h"
#include "lang/LocalizeForm.h"
#include "lang/MsgBox.h"
#include "lang/TLanguage.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfTransferDialog::TfTransferDialog(SerialSession::Kind kind, const char *objectName,
                                   const char *caption, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(QString::fromLatin1(caption));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) |
                   Qt::MSWindowsFixedSizeDialogHint);
    setMinimumWidth(380);

    pBar = new QProgressBar(this);
    pBar->setObjectName(QStringLiteral("pBar"));
    pBar->setRange(0, 100);
    pBar->setValue(0);
    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // With auto-default off, a stray Enter reaches neither btnOkClick nor reject.
    btnOk->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pBar);
    layout->addLayout(buttons);

    // The port comes first because the session is built on it. Both are children of the dialog, so
    // QObject deletes them after the destructor body has run.
    m_port = new SerialPortAdapter(this);
    m_session = new SerialSession(kind, m_port, this);
    // The answer of the box goes back to the session, and the language is looked up when the
    // notice comes, not now.
    m_session->setNoticeHandler([](const SessionNotice &notice) {
        return MsgBox(Lang().Confirmation, NoticeText(notice, Lang()), notice.boxKind());
    });
    connect(m_session, &SerialSession::progressMaximumChanged, pBar, &QProgressBar::setMaximum);
    connect(m_session, &SerialSession::progressChanged, pBar, &QProgressBar::setValue);
    connect(m_session, &SerialSession::okEnabledChanged, btnOk, &QWidget::setEnabled);
    // accept() and reject() both end in done(), so either way the session is closed there.
    connect(m_session, &SerialSession::closeRequested, this, &QDialog::accept);
    connect(btnOk, &QPushButton::clicked, m_session, &SerialSession::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfTransferDialog::~TfTransferDialog()
{
    // Covers a dialog destroyed without done(); after done() this is a second Close().
    m_session->Close();
}

void TfTransferDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show, as on restoring a minimised window, must not open the port again.
    if (!event->spontaneous())
        FormShow();
}

void TfTransferDialog::FormShow()
{
    ApplyLanguage(this, false);
    m_session->OpenPort();
}

void TfTransferDialog::done(int result)
{
    // Closing ends the session: the port closes and no worker touches this dialog again.
    m_session->Close();
    // A write left part-way says so once, also when it was only cancelled.
    if (m_session->radioPartlyWritten() && !m_session->partlyWrittenTold())
        MsgBox(Lang().Confirmation, Lang().PartWritten, MsgInfo);
    // Comes last because it hides the dialog; the notice above still appears over it.
    QDialog::done(result);
}

TfReadRadio::TfReadRadio(QWidget *parent)
    : TfTransferDialog(SerialSession::Kind::Read, "fReadRadio", "Read data From radio", parent)
{}

TfWriteRadio::TfWriteRadio(QWidget *parent)
    : TfTransferDialog(SerialSession::Kind::Write, "fWriteRadio", "Write data to radio", parent)
{}
