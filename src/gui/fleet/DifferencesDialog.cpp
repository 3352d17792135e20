#include "gui/fleet/DifferencesDialog.h"

#include "core/image/RadioData.h"
#include "core/settings/AppConfig.h"
#include "gui/dialogs/RadioSettingsDialog.h"
#include "gui/dialogs/ScreenFit.h"
#include "gui/text/LocalizedTexts.h"
#include "gui/text/Localizer.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

using Area = RadioDiff::Area;

using Field = Channel::Field;

namespace {

// The value names' list: unused, none (no TX), None (no tone), Low, High,
// Wide, Narrow, Yes, No.
enum ValueName
{
    Unused,
    NoTx,
    NoTone,
    Low,
    High,
    Wide,
    Narrow,
    Yes,
    No,
};

} // namespace

DifferencesDialog::DifferencesDialog(const QList<RadioDiff::Difference> &differences, Other other,
                                     const QString &otherName, const AppConfig *config,
                                     QWidget *parent)
    : QDialog(parent), m_differences(differences), m_other(other), m_otherName(otherName),
      m_config(config)
{
    setObjectName(QStringLiteral("fDifferences"));
    setWindowTitle(QStringLiteral("Differences"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *layout = new QVBoxLayout(this);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("stSummary"));
    m_summary->setProperty("staticText", true);
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);
    m_table = new QTableWidget(0, 4, this);
    m_table->setObjectName(QStringLiteral("gvDifferences"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Channel"), QStringLiteral("Field"),
                                        QStringLiteral("This Document"),
                                        QStringLiteral("The Other")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    // The two values share what the channel and the field leave.
    QHeaderView *header = m_table->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    header->setSectionResizeMode(3, QHeaderView::Stretch);
    // Tab goes on to the buttons.
    m_table->setTabKeyNavigation(false);
    layout->addWidget(m_table, 1);
    auto *buttons = new QHBoxLayout;
    auto *copy = new QPushButton(QStringLiteral("C&opy"), this);
    copy->setObjectName(QStringLiteral("btnCopy"));
    copy->setAutoDefault(false);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(copy);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(copy, &QPushButton::clicked, this, &DifferencesDialog::copyDifferences);
    auto *copyKey = new QShortcut(QKeySequence::Copy, m_table);
    copyKey->setContext(Qt::WidgetShortcut);
    connect(copyKey, &QShortcut::activated, this, &DifferencesDialog::copyDifferences);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    m_summaryTexts = new LocalizedTexts(
        QStringLiteral("SummaryText"),
        QStringList{QStringLiteral("This document and %1 hold the same data."),
                    QStringLiteral("This document and the radio hold the same data."),
                    QStringLiteral("Differences between this document and %1: %2"),
                    QStringLiteral("Differences between this document and the radio: %2")},
        this);
    m_fieldTexts = new LocalizedTexts(
        QStringLiteral("FieldText"),
        QStringList{QStringLiteral("Model"), QStringLiteral("Band"), QStringLiteral("RX Frequency"),
                    QStringLiteral("TX Frequency"), QStringLiteral("QT/DQT Dec"),
                    QStringLiteral("QT/DQT Enc"), QStringLiteral("TX Power"), QStringLiteral("W/N"),
                    QStringLiteral("Scan Add"), QStringLiteral("Beat Shift"),
                    QStringLiteral("Busy Lockout"), QStringLiteral("Message A"),
                    QStringLiteral("Message B")},
        this);
    m_valueTexts = new LocalizedTexts(
        QStringLiteral("ValueText"),
        QStringList{QStringLiteral("unused"), QStringLiteral("receive only"),
                    QStringLiteral("None"), QStringLiteral("Low"), QStringLiteral("High"),
                    QStringLiteral("Wide"), QStringLiteral("Narrow"), QStringLiteral("Yes"),
                    QStringLiteral("No")},
        this);
    m_otherTexts =
        new LocalizedTexts(QStringLiteral("OtherText"), QStringLiteral("Radio on %1"), this);
    fill();
    ScreenFit::resize(this, 680, 440);
}

void DifferencesDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    localize();
}

void DifferencesDialog::localize()
{
    Localizer::localize(this, m_config->languageFile(), true);
    fill();
}

QString DifferencesDialog::differencesText() const
{
    QStringList lines;
    QStringList headers;
    for (int column = 0; column < m_table->columnCount(); ++column)
        headers << m_table->horizontalHeaderItem(column)->text();
    lines << headers.join(u'\t');
    for (int row = 0; row < m_table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < m_table->columnCount(); ++column)
            cells << m_table->item(row, column)->text();
        lines << cells.join(u'\t');
    }
    return lines.join(u'\n') + u'\n';
}

void DifferencesDialog::copyDifferences() const
{
    QApplication::clipboard()->setText(differencesText());
}

QString DifferencesDialog::summary() const
{
    return m_summary->text();
}

int DifferencesDialog::rows() const
{
    return m_table->rowCount();
}

QString DifferencesDialog::fieldText(const RadioDiff::Difference &difference) const
{
    // The field names' list: Model, Band, the nine channel fields from RX
    // Frequency, message A, message B.
    switch (difference.area) {
    case Area::Model:
        return m_fieldTexts->item(0);
    case Area::Band:
        return m_fieldTexts->item(1);
    case Area::Message:
        return m_fieldTexts->item(difference.message == u'A' ? 11 : 12);
    case Area::Setting: {
        const QString key = RadioSettings::key(difference.setting);
        return m_settingNames.value(key, key);
    }
    case Area::Channel:
        break;
    }
    return m_fieldTexts->item(2 + int(difference.field) - int(Field::Rx));
}

QString DifferencesDialog::valueText(const RadioDiff::Difference &difference, bool second) const
{
    if (difference.area != Area::Channel)
        return RadioDiff::valueText(difference, second);
    const Channel &c = second ? difference.secondChannel : difference.firstChannel;
    auto word = [this](ValueName name) { return m_valueTexts->item(name); };
    switch (difference.field) {
    case Field::Rx:
        return c.isUsed() ? c.rx().toString() : word(Unused);
    case Field::Tx:
        return c.tx().isNull() ? word(NoTx) : c.tx().toString();
    case Field::DecodeTone:
    case Field::EncodeTone:
        return c.tone(difference.field).isNone() ? word(NoTone)
                                                 : c.tone(difference.field).toString();
    case Field::Power:
        return word(c.power() == Channel::Power::High ? High : Low);
    case Field::Bandwidth:
        return word(c.bandwidth() == Channel::Bandwidth::Narrow ? Narrow : Wide);
    case Field::ScanAdd:
        return word(c.scanAdd() ? Yes : No);
    case Field::BeatShift:
        return word(c.beatShift() ? Yes : No);
    case Field::BusyLockout:
        return word(c.busyLockout() ? Yes : No);
    default:
        return QString();
    }
}

void DifferencesDialog::fill()
{
    // The settings' names as the settings window shows them, in this language.
    RadioSettingsDialog settings(RadioSettings(), m_config);
    m_settingNames = settings.settingNames();
    const bool radio = m_other == Other::Radio;
    const int format = (m_differences.isEmpty() ? 0 : 2) + (radio ? 1 : 0);
    m_summary->setText(m_summaryTexts->item(format)
                           .replace(QStringLiteral("%1"), m_otherName)
                           .replace(QStringLiteral("%2"), QString::number(m_differences.size())));
    m_table->setVisible(!m_differences.isEmpty());
    // The other side's column is named for it: the file, or the radio on its port.
    const QString otherHeader =
        radio ? m_otherTexts->text().replace(QStringLiteral("%1"), m_otherName) : m_otherName;
    if (!otherHeader.isEmpty())
        m_table->horizontalHeaderItem(3)->setText(otherHeader);
    m_table->setRowCount(int(m_differences.size()));
    for (int row = 0; row < m_differences.size(); ++row) {
        const RadioDiff::Difference &difference = m_differences[row];
        const QStringList cells{
            difference.area == Area::Channel ? QString::number(difference.channel) : QString(),
            fieldText(difference), valueText(difference, false), valueText(difference, true)};
        for (int column = 0; column < 4; ++column)
            m_table->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
}
