#pragma once

#include <QDialog>
#include <QStringList>

class AppConfig;
class QComboBox;
class QPushButton;

// Language File Setup: the user picks the language the program speaks.
class LanguageDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LanguageDialog(const AppConfig *config, QWidget *parent = nullptr);
    ~LanguageDialog() override;

    // Ok was pressed on a language other than the current one.
    bool isChanged() const { return m_changed; }
    int languageIndex() const { return m_index; }
    QString languageName() const { return m_name; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void okClicked();

    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QComboBox *m_languageBox = nullptr;
    const AppConfig *m_config = nullptr;
    // The language files, in the order of the shown names.
    QStringList m_fileNames;
    bool m_changed = false;
    int m_index = 0;
    QString m_name;
};
