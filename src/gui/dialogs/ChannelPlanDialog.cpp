#include "gui/dialogs/ChannelPlanDialog.h"

#include "core/plans/ChannelPlans.h"
#include "core/settings/AppConfig.h"
#include "core/values/ModelCatalogue.h"
#include "core/values/RadioModel.h"
#include "gui/dialogs/ScreenFit.h"
#include "gui/text/LocalizedTexts.h"
#include "gui/text/Localizer.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QTableWidget *makeTable(const char *name, QWidget *parent)
{
    auto *table = new QTableWidget(parent);
    table->setObjectName(QString::fromLatin1(name));
    Localizer::setTag(table, Localizer::NeverLocalised);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->setWordWrap(false);
    return table;
}

} // namespace

ChannelPlanDialog::ChannelPlanDialog(const AppConfig *config, QWidget *parent)
    : QDialog(parent), m_config(config)
{
    setObjectName(QStringLiteral("fChannelPlans"));
    setWindowTitle(QStringLiteral("New From Channel Plan"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_planColumns = new LocalizedTexts(
        QStringLiteral("PlanColText"),
        QStringList{QStringLiteral("Plan"), QStringLiteral("Model"), QStringLiteral("Channels"),
                    QStringLiteral("What it holds"), QStringLiteral("Bands it fits")},
        this);
    m_channelColumns = new LocalizedTexts(
        QStringLiteral("ChannelColText"),
        QStringList{QStringLiteral("Channel No."), QStringLiteral("RX Frequency"),
                    QStringLiteral("TX Frequency"), QStringLiteral("TX Power"),
                    QStringLiteral("W/N"), QStringLiteral("Service channel")},
        this);
    m_items = new LocalizedTexts(QStringLiteral("ItemText"),
                                 QStringList{QStringLiteral("Low"), QStringLiteral("High"),
                                             QStringLiteral("Wide"), QStringLiteral("Narrow"),
                                             QStringLiteral("receive only")},
                                 this);

    auto *layout = new QVBoxLayout(this);
    auto *plansCaption = new QLabel(QStringLiteral("&Plans:"), this);
    plansCaption->setObjectName(QStringLiteral("lPlans"));
    layout->addWidget(plansCaption);
    m_plans = makeTable("gvPlans", this);
    plansCaption->setBuddy(m_plans);
    layout->addWidget(m_plans, 1);
    auto *channelsCaption = new QLabel(QStringLiteral("C&hannels of the plan:"), this);
    channelsCaption->setObjectName(QStringLiteral("lChannels"));
    layout->addWidget(channelsCaption);
    m_channels = makeTable("gvChannels", this);
    m_channels->setSelectionMode(QAbstractItemView::NoSelection);
    channelsCaption->setBuddy(m_channels);
    layout->addWidget(m_channels, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(QStringLiteral("&New"), this);
    m_ok->setObjectName(QStringLiteral("btnOk"));
    m_ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_plans, &QTableWidget::itemSelectionChanged, this, &ChannelPlanDialog::showChannels);
    connect(m_plans, &QTableWidget::itemActivated, this, &QDialog::accept);

    Localizer::localize(this, m_config->languageFile(), true);
    fillPlans();
    m_plans->selectRow(0);
    ScreenFit::resize(this, 760, 560);
}

QString ChannelPlanDialog::chosenPlan() const
{
    const int row = m_plans->currentRow();
    const QList<ChannelPlans::Plan> &plans = ChannelPlans::all();
    return row >= 0 && row < plans.size() && !m_plans->selectedItems().isEmpty() ? plans[row].id
                                                                                 : QString();
}

void ChannelPlanDialog::choosePlan(const QString &id)
{
    const QList<ChannelPlans::Plan> &plans = ChannelPlans::all();
    for (int row = 0; row < plans.size(); ++row) {
        if (plans[row].id == id)
            m_plans->selectRow(row);
    }
}

void ChannelPlanDialog::fillPlans()
{
    const bool chinese = m_config->languageLocale().startsWith(QLatin1String("zh"));
    const QList<ChannelPlans::Plan> &plans = ChannelPlans::all();
    m_plans->setColumnCount(5);
    m_plans->setHorizontalHeaderLabels(m_planColumns->items());
    m_plans->setRowCount(int(plans.size()));
    for (int row = 0; row < plans.size(); ++row) {
        const ChannelPlans::Plan &plan = plans[row];
        const RadioModel *model = ModelCatalogue::findByCode(plan.modelCode);
        const std::optional<RadioData> planned = ChannelPlans::load(plan);
        const int used = planned ? planned->usedChannels() : 0;
        const QString description = chinese ? plan.chineseDescription : plan.description;
        const QStringList cells{
            chinese ? plan.chineseName : plan.name, model ? model->displayName() : plan.modelCode,
            QString::number(used), description, ChannelPlans::fittingBands(plan).join(u'\n')};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setToolTip(c == 3 ? description + u'\n' + plan.source : cells[c]);
            m_plans->setItem(row, c, item);
        }
    }
    // The bands come before the description, which takes the width left.
    m_plans->horizontalHeader()->moveSection(4, 3);
    m_plans->resizeColumnsToContents();
    // The description takes the width left and wraps, so none is cut at 1024x768.
    m_plans->setWordWrap(true);
    m_plans->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    m_plans->resizeRowsToContents();
}

void ChannelPlanDialog::showChannels()
{
    m_channels->clear();
    m_channels->setColumnCount(6);
    m_channels->setHorizontalHeaderLabels(m_channelColumns->items());
    const ChannelPlans::Plan *plan = ChannelPlans::find(chosenPlan());
    m_ok->setEnabled(plan != nullptr);
    const std::optional<RadioData> planned =
        plan ? ChannelPlans::load(*plan) : std::optional<RadioData>();
    const bool chinese = m_config->languageLocale().startsWith(QLatin1String("zh"));
    const QStringList card = plan && chinese ? plan->chineseCard
                             : plan          ? plan->card
                                             : QStringList();
    QList<QStringList> rows;
    for (int n = 1; planned && n <= planned->channelCount(); ++n) {
        const Channel c = planned->channel(n);
        if (!c.isUsed())
            continue;
        rows.append({QString::number(n), c.rx().toString(),
                     c.tx().isNull() ? m_items->item(4) : c.tx().toString(),
                     m_items->item(c.power() == Channel::Power::Low ? 0 : 1),
                     m_items->item(c.bandwidth() == Channel::Bandwidth::Wide ? 2 : 3),
                     card.value(n - 1)});
    }
    m_channels->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c)
            m_channels->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    }
    m_channels->resizeColumnsToContents();
}
