#pragma once

#include <QDialog>

class AppConfig;
class LocalizedTexts;
class QGroupBox;
class QRadioButton;
class QStackedWidget;
class QTableWidget;

// The tone picker: all CTCSS tones, or all DCS codes normal or inverted, in
// tables; a double-click on a tone or code returns it as a tone text.
class TonePickerDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TonePickerDialog(const AppConfig *config, QWidget *parent = nullptr);

    // The chosen tone text; empty when nothing was chosen.
    QString result() const { return m_result; }

    // Splits "0D-100.0-1Z" into 0D, 100.0, 1Z and "47-D351" into 47, D351, D351.
    static void splitEntry(const QString &entry, QString *first, QString *middle, QString *last);

    QTableWidget *grid(int tag) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillGrids();
    void showList(int kind);
    void gridDoubleClick(QTableWidget *grid);

    const AppConfig *m_config = nullptr;
    QString m_result;
    QRadioButton *m_ctcssRadio = nullptr;
    QRadioButton *m_dcsNormalRadio = nullptr;
    QRadioButton *m_dcsInvertedRadio = nullptr;
    // The captions of the three lists.
    LocalizedTexts *m_listCaptions = nullptr;
    QGroupBox *m_listBox = nullptr;
    QStackedWidget *m_pages = nullptr;
    QTableWidget *m_ctcssTable = nullptr;
    QTableWidget *m_dcsNormalTable = nullptr;
    QTableWidget *m_dcsInvertedTable = nullptr;
};
