#pragma once

#include <QDialog>

class AppConfig;
class LocalizedTexts;
class QLabel;
class QPlainTextEdit;

// The About box: every line comes from the language file; a click closes it.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(const AppConfig *config, QWidget *parent = nullptr);

    QString memoText() const;

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *makeLabel(const char *name, const char *caption, int top);

    const AppConfig *m_config = nullptr;
    // The three lines of the box's text field.
    LocalizedTexts *m_memoFirstText = nullptr;
    LocalizedTexts *m_memoSecondText = nullptr;
    LocalizedTexts *m_memoClosingText = nullptr;
    QPlainTextEdit *m_memo = nullptr;
};
