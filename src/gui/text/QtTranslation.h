#pragma once

#include <QObject>
#include <QString>

class QTranslator;

// Qt's own texts (message box buttons, file and print dialogs, the editors'
// context menus) in the language of the active language file, from the
// qtbase translations the system ships. Our own texts come from the
// language files, never from here.
class QtTranslation : public QObject
{
    Q_OBJECT

public:
    explicit QtTranslation(QObject *parent = nullptr);
    ~QtTranslation() override;

    // Installs the translation of a locale such as "zh_CN"; "en", an empty
    // locale or one without a translation leaves Qt's English. False when a
    // translation was wanted and not found.
    bool apply(const QString &locale);
    QString locale() const { return m_locale; }

    // Where the translations are looked up; tests may point elsewhere.
    static QString folder();

private:
    QTranslator *m_translator = nullptr;
    QTranslator *m_gaps = nullptr; // what the shipped translation lacks
    QString m_locale;
};
