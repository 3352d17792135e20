#pragma once

#include "core/plans/ServiceCheck.h"
#include "core/values/Channel.h"

#include <QAbstractTableModel>
#include <QStringList>

class Document;

// The channels of a document as the grid shows them: row n - 1 is channel n,
// column i is Channel::Field i. List values and "no tone" are shown in the
// window's language. What is typed into the RX and TX cells goes to the
// editor's check (frequencyEntered) before it is stored; a tone or list value
// chosen in a cell goes to the editor as it is (choiceEntered).
class ChannelTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role
    {
        // A tone cell's tone text ("" for none), a list cell's item position.
        ChoiceRole = Qt::UserRole + 1,
        // True for a cell that breaks a rule of its channel's service: the
        // grid marks it in text beside the colour, for every eye.
        BrokenRuleRole,
    };

    // The shown texts of the grid, in the window's language.
    struct Texts
    {
        QStringList titles;
        QList<int> alignment; // 1 left, 2 centre, 3 right; others the default
        QString none = QStringLiteral("None");
        QString empty = QStringLiteral("empty"); // what a screen reader says for an empty cell
        QStringList power{QStringLiteral("Low"), QStringLiteral("High")};
        QStringList bandwidth{QStringLiteral("Wide"), QStringLiteral("Narrow")};
        QStringList yesNo{QStringLiteral("Yes"), QStringLiteral("No")};
        // Why a cell breaks the rules of its channel's service, and whose rules.
        ServiceCheck::Texts service;
        ServiceCheck::Region region = ServiceCheck::Region::UnitedStates;
    };

    explicit ChannelTableModel(Document *document, QObject *parent = nullptr);

    void setTexts(const Texts &texts);
    const Texts &texts() const { return m_texts; }
    // The rules of its service a cell breaks: the bandwidth of a wide channel
    // on a narrow-only service, the TX frequency on a receive-only one.
    QList<ServiceCheck::Warning> serviceWarnings(int channel, Channel::Field field) const;
    // The shown text of a list value, empty when it is no item of the list.
    QString listText(Channel::Field field, int value) const;

    static int channelOf(const QModelIndex &index) { return index.row() + 1; }
    static Channel::Field fieldOf(const QModelIndex &index)
    {
        return Channel::Field(index.column());
    }
    QModelIndex indexOf(int channel, Channel::Field field) const
    {
        return index(channel - 1, int(field));
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // While a channel's RX text is cleared in its editor, the row shows what
    // leaving it so does: the whole channel goes. 0 for none.
    void setChannelGoing(int channel);
    int channelGoing() const { return m_going; }

signals:
    // Text typed into an RX or TX cell, to be checked and stored by the editor.
    void frequencyEntered(int channel, Channel::Field field, const QString &text);
    // A value set in a tone or list cell, as ChoiceRole holds it.
    void choiceEntered(int channel, Channel::Field field, const QVariant &value);

private:
    void onDataReplaced();
    void onChannelChanged(int channel);
    void onChannelsChanged();

    Document *m_document = nullptr;
    Texts m_texts;
    int m_rows = 0;
    bool m_committing = false;
    int m_going = 0;
};
