#pragma once

#include "gui/channels/ChannelFields.h"

#include "core/values/Frequency.h"

#include <QDialog>

class AppConfig;
class Document;
class DocumentHistory;
class QComboBox;
class ChannelNumberBox;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;

// Channel Edit: one channel in ordinary fields; every accepted change goes
// straight into the document.
class ChannelDialog : public QDialog
{
    Q_OBJECT

public:
    ChannelDialog(DocumentHistory *history, const AppConfig *config, QWidget *parent = nullptr);
    ~ChannelDialog() override;

    void setStartChannel(int channel) { m_startChannel = channel; }
    void setChannelLimit(int channels);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int channelNumber() const;
    // Shows the chosen channel in the fields.
    void loadChannel();
    // Stores the fields as the chosen channel: a channel without RX is deleted.
    void storeChannel();
    void clearFields();
    void rxEdited();
    void txEdited();
    void toneEdited(QComboBox *field);
    // Shows the warnings that apply to a typed frequency and limits it; false when it is no number.
    bool checkFrequency(const QString &text, Frequency *frequency);

    QPushButton *m_closeButton = nullptr;
    QLineEdit *m_rxEdit = nullptr;
    QLineEdit *m_txEdit = nullptr;
    QWidget *m_fieldsPanel = nullptr;
    ChannelNumberBox *m_channelBox = nullptr;
    ChannelFields::Form m_fields;
    DocumentHistory *m_history = nullptr;
    Document *m_document = nullptr;
    const AppConfig *m_config = nullptr;
    int m_startChannel = 1;
    bool m_loading = false;
    bool m_refusingTone = false;
    bool m_checking = false;
    QString m_shownRx;
    QString m_shownTx;
};
