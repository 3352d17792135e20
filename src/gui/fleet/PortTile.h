#pragma once

#include "core/fleet/CloneStation.h"
#include "core/link/SerialPorts.h"

#include <QFont>
#include <QFrame>

class ElidedLabel;
class QCheckBox;
class QLineEdit;

// One port of Clone Station: its tick and name, its bench name, and in large
// letters how its last radio ended (green done, amber done with a warning,
// red failed, kept until the next radio ends) with what it does now.
class PortTile : public QFrame
{
    Q_OBJECT

public:
    enum class Colour
    {
        Neutral,
        Done,
        Warning,
        Failed,
    };

    explicit PortTile(const SerialPorts::Port &port, QWidget *parent = nullptr);

    QString portName() const { return m_port.name; }
    bool isTicked() const;
    void setTicked(bool ticked);
    QString benchName() const;
    void setBenchName(const QString &name);
    // What the system says of the port: a port that cannot be opened says why.
    void setPort(const SerialPorts::Port &port, const QString &problem);
    SerialPorts::Port port() const { return m_port; }
    // Ticking and naming are for a stopped station.
    void setEditable(bool editable);
    void setBenchPlaceholder(const QString &text);
    // Every text of the tile at this size, in percent; the tile grows with it.
    void setZoom(int percent);
    // The tile's controls in the order Tab reaches them.
    QList<QWidget *> focusChain() const;
    // The large text (how the last radio ended), why, and what the port does now.
    void show(const QString &result, const QString &reason, const QString &activity, Colour colour);
    Colour colour() const { return m_colour; }
    QString resultText() const;
    QString reasonText() const;
    QString activityText() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

signals:
    void tickedChanged();
    void benchNameEdited();

private:
    // The port's name in the room the tick has, elided in the middle; the
    // tooltip says the port, its problem and the radio's state whole.
    void refresh();

    SerialPorts::Port m_port;
    QCheckBox *m_tick = nullptr;
    QLineEdit *m_bench = nullptr;
    ElidedLabel *m_result = nullptr;
    ElidedLabel *m_reason = nullptr;
    ElidedLabel *m_activity = nullptr;
    QString m_problem;
    Colour m_colour = Colour::Neutral;
    QFont m_normalFont;
};
