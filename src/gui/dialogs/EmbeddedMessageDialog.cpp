#include "gui/dialogs/EmbeddedMessageDialog.h"
#include "ui_EmbeddedMessageDialog.h"

#include "core/settings/AppConfig.h"
#include "gui/channels/CharFilterValidator.h"
#include "gui/text/Localizer.h"

#include <QShowEvent>

EmbeddedMessageDialog::EmbeddedMessageDialog(const EmbeddedMessages &messages,
                                             const AppConfig *config, QWidget *parent)
    : QDialog(parent), m_messages(messages), m_config(config)
{
    Ui::EmbeddedMessageDialog form;
    form.setupUi(this);
    m_okButton = form.btnOk;
    m_cancelButton = form.btnCancel;
    m_messageAEdit = form.edEMA;
    m_messageBEdit = form.edEMB;
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    CharFilterValidator::forMessage(m_messageAEdit)->attach(m_messageAEdit);
    CharFilterValidator::forMessage(m_messageBEdit)->attach(m_messageBEdit);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

EmbeddedMessageDialog::~EmbeddedMessageDialog() = default;

void EmbeddedMessageDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    Localizer::localize(this, m_config->languageFile(), true);
    m_messageAEdit->setText(m_messages.messageA());
    m_messageBEdit->setText(m_messages.messageB());
}

EmbeddedMessages EmbeddedMessageDialog::messages() const
{
    EmbeddedMessages messages;
    messages.setMessageA(m_messageAEdit->text());
    messages.setMessageB(m_messageBEdit->text());
    return messages;
}
