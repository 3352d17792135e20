#include "gui/channels/ChannelTableModel.h"

#include "core/image/Document.h"
#include "core/values/ChannelChoice.h"

#include <QApplication>
#include <QBrush>
#include <QPalette>

using Field = Channel::Field;

namespace {

// A cell that breaks the rules of its channel's service.
const QColor WarningColour(255, 224, 150);

} // namespace

ChannelTableModel::ChannelTableModel(Document *document, QObject *parent)
    : QAbstractTableModel(parent), m_document(document), m_rows(document->channelCount())
{
    connect(m_document, &Document::dataReplaced, this, &ChannelTableModel::onDataReplaced);
    connect(m_document, &Document::channelChanged, this, &ChannelTableModel::onChannelChanged);
    connect(m_document, &Document::channelsChanged, this, &ChannelTableModel::onChannelsChanged);
}

void ChannelTableModel::setTexts(const Texts &texts)
{
    m_texts = texts;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    onChannelsChanged();
}

QList<ServiceCheck::Warning> ChannelTableModel::serviceWarnings(int number, Field field) const
{
    QList<ServiceCheck::Warning> warnings =
        ServiceCheck::check(number, m_document->channel(number), m_texts.region);
    warnings.removeIf([field](const ServiceCheck::Warning &w) { return w.field() != field; });
    return warnings;
}

QString ChannelTableModel::listText(Field field, int value) const
{
    const QStringList &items = field == Field::Power       ? m_texts.power
                               : field == Field::Bandwidth ? m_texts.bandwidth
                                                           : m_texts.yesNo;
    return value >= 0 && value < items.size() ? items[value] : QString();
}

int ChannelTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int ChannelTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Channel::FieldCount;
}

QVariant ChannelTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int number = channelOf(index);
    const Field field = fieldOf(index);
    // A channel whose RX text is being cleared shows nothing but its number
    // and the editor: that is what it becomes.
    if (number == m_going && field != Field::Number && field != Field::Rx &&
        role != Qt::TextAlignmentRole)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        if (field == Field::Number)
            return QString::number(number);
        const Channel channel = m_document->channel(number);
        if (!channel.isUsed())
            return QString();
        if (Channel::isListField(field))
            return listText(field, ChannelChoice::position(channel, field));
        if (Channel::isToneField(field)) {
            const Tone tone = channel.tone(field);
            return tone.isNone() ? m_texts.none : tone.toString();
        }
        const Frequency frequency = channel.frequency(field);
        return frequency.isNull() ? QString() : frequency.toString();
    }
    case ChoiceRole: {
        const Channel channel = m_document->channel(number);
        if (!channel.isUsed())
            return {};
        if (Channel::isListField(field))
            return ChannelChoice::position(channel, field);
        if (Channel::isToneField(field))
            return channel.tone(field).isNone() ? QString() : channel.tone(field).toString();
        return {};
    }
    case Qt::TextAlignmentRole:
        switch (m_texts.alignment.value(index.column())) {
        case 1:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case 2:
            return int(Qt::AlignCenter);
        case 3:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return {};
        }
    case BrokenRuleRole:
        return field != Field::Number &&
               !ServiceCheck::brokenRules(serviceWarnings(number, field)).isEmpty();
    // Colours from the palette, so that a dark or high-contrast desktop
    // keeps its contrast; the warning's amber carries its own dark text.
    case Qt::BackgroundRole:
        if (field == Field::Number)
            return QBrush(QApplication::palette().color(QPalette::Button));
        return data(index, BrokenRuleRole).toBool() ? QVariant(QBrush(WarningColour)) : QVariant();
    case Qt::ForegroundRole:
        if (field == Field::Number)
            return QBrush(QApplication::palette().color(QPalette::ButtonText));
        return data(index, BrokenRuleRole).toBool() ? QVariant(QBrush(Qt::black)) : QVariant();
    // A screen reader says the value, "empty" for nothing, and why a cell
    // breaks its service's rules.
    case Qt::AccessibleTextRole: {
        const QString shown = data(index, Qt::DisplayRole).toString();
        return shown.isEmpty() ? m_texts.empty : shown;
    }
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: {
        QStringList said;
        for (const ServiceCheck::Warning &warning : serviceWarnings(number, field))
            said << ServiceCheck::describe(warning, m_texts.service);
        return said.isEmpty() ? QVariant() : QVariant(said.join(u'\n'));
    }
    default:
        return {};
    }
}

bool ChannelTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    if (!(flags(index) & Qt::ItemIsEditable))
        return false;
    const Field field = fieldOf(index);
    if (Channel::isToneField(field) || Channel::isListField(field)) {
        emit choiceEntered(channelOf(index), field, value);
        return true;
    }
    // A message shown while the text is checked takes the focus from the
    // editor, which commits the same text again: that second commit is dropped.
    if (m_committing)
        return false;
    m_committing = true;
    emit frequencyEntered(channelOf(index), fieldOf(index), value.toString());
    m_committing = false;
    return true;
}

QVariant ChannelTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return m_texts.titles.value(section);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags ChannelTableModel::flags(const QModelIndex &index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // RX is typed into any row; the rest only into a channel in use, and an
    // encode tone only with a TX frequency.
    const Field field = fieldOf(index);
    const Channel channel = m_document->channel(channelOf(index));
    if (field == Field::Rx || (channel.isUsed() && field != Field::Number &&
                               (field != Field::EncodeTone || !channel.tx().isNull())))
        f |= Qt::ItemIsEditable;
    return f;
}

void ChannelTableModel::setChannelGoing(int channel)
{
    if (channel == m_going)
        return;
    const int before = m_going;
    m_going = channel;
    // The cells after RX only: the view would put the stored RX back into
    // the open editor if its cell were said to have changed.
    for (int row : {before, channel}) {
        if (row >= 1 && row <= m_rows)
            emit dataChanged(index(row - 1, int(Field::Rx) + 1), index(row - 1, columnCount() - 1),
                             {Qt::DisplayRole});
    }
}

void ChannelTableModel::onDataReplaced()
{
    if (m_rows != m_document->channelCount()) {
        beginResetModel();
        m_rows = m_document->channelCount();
        endResetModel();
    } else {
        // Same rows: keep the view's current cell and selection.
        onChannelsChanged();
    }
}

void ChannelTableModel::onChannelChanged(int channel)
{
    if (channel >= 1 && channel <= m_rows)
        emit dataChanged(index(channel - 1, 0), index(channel - 1, columnCount() - 1));
}

void ChannelTableModel::onChannelsChanged()
{
    if (m_rows > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1));
}
