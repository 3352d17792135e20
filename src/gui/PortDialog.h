#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class PortDialog;
}
class AppConfig;

// Communication Port: the user picks one of the serial ports that can be opened.
class PortDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PortDialog(AppConfig *config, QWidget *parent = nullptr);
    ~PortDialog() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void listPorts();
    void okClicked();

    std::unique_ptr<Ui::PortDialog> ui;
    AppConfig *m_config = nullptr;
};
