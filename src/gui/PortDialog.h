#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class PortDialog;
}

// Communication Port: the user picks one of the serial ports that can be opened.
class PortDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PortDialog(QWidget *parent = nullptr);
    ~PortDialog() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void btnOKClick();

    std::unique_ptr<Ui::PortDialog> ui;
};
