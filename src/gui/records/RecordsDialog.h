#pragma once

#include <QDialog>

class AppConfig;
class LocalizedTexts;
class QLabel;
class QLineEdit;

// Setup > Records...: where the inventory of radios is kept. Empty for the
// built-in SQLite file in the user's data folder, "sqlite:FILE" for another
// file, "postgresql://USER@HOST:PORT/DATABASE" for one that several benches
// share, "off" for none. Test opens it and says how many radios it holds.
// The password of a database stays in libpq's password file: an address
// holding one is refused, since Preferences.ini is plain text.
class RecordsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RecordsDialog(AppConfig *config, QWidget *parent = nullptr);

    QLineEdit *addressEdit() const { return m_address; }
    // What the last Test said.
    QString resultText() const;
    // Opens the inventory the field names; says what it holds, or why not.
    bool test();
    // Whether the field's address is one the inventory can be; why not in words.
    bool checkAddress(QString *why) const;
    void accept() override;

private:
    void chooseFile();
    // The address as it is kept: empty for the built-in inventory.
    QString address() const;
    void showResult(const QString &text);

    AppConfig *m_config;
    QLineEdit *m_address;
    QLabel *m_result;
    LocalizedTexts *m_words;
};
