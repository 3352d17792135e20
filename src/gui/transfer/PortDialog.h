#pragma once

#include <QDialog>

class AppConfig;
class QComboBox;
class QPushButton;

// Communication Port: the serial ports the system lists, each with what the
// system knows of it; one that cannot be opened now is shown disabled with
// the reason. A device path may be typed instead.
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

    // The port name a shown or typed text stands for.
    QString portOf(const QString &text) const;

    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QComboBox *m_portBox = nullptr;
    AppConfig *m_config = nullptr;
};
