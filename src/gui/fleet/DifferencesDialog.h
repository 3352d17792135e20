#pragma once

#include "core/fleet/RadioDiff.h"

#include <QDialog>
#include <QMap>

class AppConfig;
class LocalizedTexts;
class QLabel;
class QTableWidget;

// What differs between the open document and other data (a data file for
// Compare With, the radio for Verify Radio): one row per difference with the
// channel, the field, this document's value and the other's; or the word
// that both hold the same data.
class DifferencesDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Other
    {
        File,
        Radio,
    };

    // otherName: the file's name, or the radio's port.
    DifferencesDialog(const QList<RadioDiff::Difference> &differences, Other other,
                      const QString &otherName, const AppConfig *config, QWidget *parent = nullptr);

    // Puts the window in the language file's words; showing it does too.
    void localize();
    // The summary line as shown.
    QString summary() const;
    int rows() const;
    // The differences as text, a line each with tabs between the columns, headers first.
    QString differencesText() const;
    void copyDifferences() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fill();
    QString fieldText(const RadioDiff::Difference &difference) const;
    QString valueText(const RadioDiff::Difference &difference, bool second) const;

    QList<RadioDiff::Difference> m_differences;
    Other m_other;
    QString m_otherName;
    const AppConfig *m_config = nullptr;
    QLabel *m_summary = nullptr;
    QTableWidget *m_table = nullptr;
    LocalizedTexts *m_summaryTexts = nullptr;
    LocalizedTexts *m_fieldTexts = nullptr;
    LocalizedTexts *m_valueTexts = nullptr;
    LocalizedTexts *m_otherTexts = nullptr;
    QMap<QString, QString> m_settingNames;
};
