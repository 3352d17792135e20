#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class BatchEditDialog;
}
class AppConfig;
class Document;
class DocumentHistory;
class QLineEdit;

// Batch Channel Edit: fills all channels or a range of them from start
// frequencies, a step and common tones and flags. Ok may be pressed again and again.
class BatchEditDialog : public QDialog
{
    Q_OBJECT

public:
    BatchEditDialog(DocumentHistory *history, const AppConfig *config, QWidget *parent = nullptr);
    ~BatchEditDialog() override;

    void setChannelLimit(int channels);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The start frequencies are numbers, the range runs upwards and lies in the model's limits.
    bool checkInput();
    void applyBatch();
    void snapField(QLineEdit *field);
    void okClicked();

    std::unique_ptr<Ui::BatchEditDialog> ui;
    DocumentHistory *m_history = nullptr;
    Document *m_document = nullptr;
    const AppConfig *m_config = nullptr;
};
