#pragma once

#include "gui/channels/ChannelFields.h"

#include "core/image/DocumentCheck.h"
#include "core/values/Frequency.h"

#include <QDialog>
#include <QList>

class AppConfig;
class Document;
class DocumentHistory;
class QLineEdit;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

// Batch Channel Edit: fills all channels or a range of them from start
// frequencies, a step and common tones and flags. Ok may be pressed again and again.
class BatchEditDialog : public QDialog
{
    Q_OBJECT

public:
    BatchEditDialog(DocumentHistory *history, const AppConfig *config, QWidget *parent = nullptr);
    ~BatchEditDialog() override;

    void setChannelLimit(int channels);
    // The words of the grid for the channel fields a check names.
    void setProblemWords(const ProblemWords &words) { m_words = words; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A tone field's text put as the tone it names; false, said, when it names none.
    bool toneEdited(QComboBox *field);
    bool m_refusingTone = false;

private:
    // What one channel of the range gets.
    struct Fill
    {
        int channel = 0;
        Frequency rx;
        Frequency tx;
    };
    QList<Fill> plannedFill() const;
    // Refuses a fill with frequencies outside the model's range and asks
    // about those outside the band, each named with its channel and field.
    bool confirmFill(const QList<Fill> &fill) const;
    void applyFill(const QList<Fill> &fill);
    void snapField(QLineEdit *field);
    void okClicked();

    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QLabel *m_fromLabel = nullptr;
    QLabel *m_toLabel = nullptr;
    QComboBox *m_stepBox = nullptr;
    QLineEdit *m_rxEdit = nullptr;
    QLineEdit *m_txEdit = nullptr;
    QWidget *m_rangePanel = nullptr;
    QRadioButton *m_rangeRadio = nullptr;
    QRadioButton *m_descendingRadio = nullptr;
    QSpinBox *m_fromBox = nullptr;
    QSpinBox *m_toBox = nullptr;
    ChannelFields::Form m_fields;
    DocumentHistory *m_history = nullptr;
    Document *m_document = nullptr;
    const AppConfig *m_config = nullptr;
    ProblemWords m_words;
};
