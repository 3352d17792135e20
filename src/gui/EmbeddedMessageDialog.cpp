/*
 * Edits two message texts in a form: the constructor keeps a copy of the messages, showEvent()
 * puts them into the fields, and messages() builds a new value from what the fields hold when it
 * is called. The caller asks for messages() after exec() returns Accepted, so Cancel has nothing
 * to undo.
 */
#include "gui/EmbeddedMessageDialog.h"
#include "ui_EmbeddedMessageDialog.h"

#include "core/AppConfig.h"
#include "gui/CharFilterValidator.h"
#include "gui/Localizer.h"

#include <QShowEvent>

EmbeddedMessageDialog::EmbeddedMessageDialog(const EmbeddedMessages &messages,
                                             const AppConfig *config, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::EmbeddedMessageDialog>()), m_messages(messages),
      m_config(config)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    CharFilterValidator::forMessage(ui->edEMA)->attach(ui->edEMA);
    CharFilterValidator::forMessage(ui->edEMB)->attach(ui->edEMB);
    connect(ui->btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

EmbeddedMessageDialog::~EmbeddedMessageDialog() = default;

void EmbeddedMessageDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored;
    // filling the fields again then would wipe what the user has typed.
    if (event->spontaneous())
        return;
    Localizer::localize(this, m_config->languageFile(), true);
    ui->edEMA->setText(m_messages.messageA());
    ui->edEMB->setText(m_messages.messageB());
}

EmbeddedMessages EmbeddedMessageDialog::messages() const
{
    EmbeddedMessages messages;
    messages.setMessageA(ui->edEMA->text());
    messages.setMessageB(ui->edEMB->text());
    return messages;
}
