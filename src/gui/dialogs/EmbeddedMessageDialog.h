#pragma once

#include "core/values/EmbeddedMessages.h"

#include <QDialog>

class AppConfig;
class QLineEdit;
class QPushButton;

// Embedded Message: the two short texts the radio stores, edited on a copy
// that the caller takes back on Ok.
class EmbeddedMessageDialog : public QDialog
{
    Q_OBJECT

public:
    EmbeddedMessageDialog(const EmbeddedMessages &messages, const AppConfig *config,
                          QWidget *parent = nullptr);
    ~EmbeddedMessageDialog() override;

    EmbeddedMessages messages() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QLineEdit *m_messageAEdit = nullptr;
    QLineEdit *m_messageBEdit = nullptr;
    EmbeddedMessages m_messages;
    const AppConfig *m_config = nullptr;
};
