#pragma once

#include <QDialog>

class AppConfig;
class LocalizedTexts;
class QPushButton;
class QTableWidget;

// File > New From Channel Plan: the plans that come with the program, each
// with its model, channel count and what it holds in the window's language,
// and the channels of the plan chosen; Ok makes a new document of it.
class ChannelPlanDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ChannelPlanDialog(const AppConfig *config, QWidget *parent = nullptr);

    // The id of the plan chosen, empty when none is.
    QString chosenPlan() const;
    void choosePlan(const QString &id);
    QTableWidget *planTable() const { return m_plans; }
    QTableWidget *channelTable() const { return m_channels; }

private:
    void fillPlans();
    void showChannels();

    const AppConfig *m_config = nullptr;
    QTableWidget *m_plans = nullptr;
    QTableWidget *m_channels = nullptr;
    QPushButton *m_ok = nullptr;
    LocalizedTexts *m_planColumns = nullptr;
    LocalizedTexts *m_channelColumns = nullptr;
    LocalizedTexts *m_items = nullptr;
};
