#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class EmbeddedMessageDialog;
}

// Embedded Message: the two short texts the radio stores.
class EmbeddedMessageDialog : public QDialog
{
    Q_OBJECT

public:
    explicit EmbeddedMessageDialog(QWidget *parent = nullptr);
    ~EmbeddedMessageDialog() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void btnOkClick();

    std::unique_ptr<Ui::EmbeddedMessageDialog> ui;
};
