#pragma once

#include "core/values/BandTable.h"
#include "core/values/TestFrequencies.h"

#include <QDialog>

class AppConfig;
class LocalizedTexts;
class RadioModel;
class QTableWidget;
class QTableWidgetItem;

// Test Frequency: sixteen receive and transmit pairs, checked against the
// model's limits and the band; a reminder on close once they were edited.
class TestFrequencyDialog : public QDialog
{
    Q_OBJECT

public:
    TestFrequencyDialog(const TestFrequencies &frequencies, const RadioModel &model, BandEdges band,
                        const AppConfig *config, QWidget *parent = nullptr);

    QTableWidget *grid() const { return m_grid; }
    // The pairs as the grid holds them; what Ok hands back.
    TestFrequencies frequencies() const;

    // Checks a new cell text and stores it formatted; false when the text is
    // not a number and the cell keeps what it held.
    bool enterFrequency(QTableWidgetItem *cell, const QString &text);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    TestFrequencies m_frequencies;
    const RadioModel &m_model;
    BandEdges m_band;
    const AppConfig *m_config = nullptr;
    bool m_edited = false;

    QTableWidget *m_grid = nullptr;
    // The reminder shown on closing once the pairs were edited.
    LocalizedTexts *m_reminder = nullptr;
    LocalizedTexts *m_notNumber = nullptr;
};
