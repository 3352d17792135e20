#pragma once

#include "core/EmbeddedMessages.h"

#include <QDialog>

#include <memory>

namespace Ui {
class EmbeddedMessageDialog;
}
class AppConfig;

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
    std::unique_ptr<Ui::EmbeddedMessageDialog> ui;
    EmbeddedMessages m_messages;
    const AppConfig *m_config = nullptr;
};
