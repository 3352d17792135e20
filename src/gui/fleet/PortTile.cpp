#include "gui/fleet/PortTile.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

const char *styleOf(PortTile::Colour colour)
{
    switch (colour) {
    case PortTile::Colour::Done:
        return "PortTile { background: #2e7d32; } QLabel, QCheckBox { color: white; }";
    case PortTile::Colour::Warning:
        return "PortTile { background: #f9a825; } QLabel, QCheckBox { color: black; }";
    case PortTile::Colour::Failed:
        return "PortTile { background: #c62828; } QLabel, QCheckBox { color: white; }";
    case PortTile::Colour::Neutral:
        break;
    }
    return "PortTile { background: palette(base); }";
}

} // namespace

PortTile::PortTile(const SerialPorts::Port &port, QWidget *parent) : QFrame(parent), m_port(port)
{
    setObjectName(QStringLiteral("tile:") + port.name);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    m_tick = new QCheckBox(port.name, this);
    m_tick->setObjectName(QStringLiteral("port:") + port.name);
    m_tick->setProperty("staticText", true);
    m_tick->setProperty("port", port.name);
    m_bench = new QLineEdit(this);
    m_bench->setObjectName(QStringLiteral("bench:") + port.name);
    m_bench->setMaxLength(32);
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("state:") + port.name);
    m_result->setProperty("staticText", true);
    QFont large = m_result->font();
    large.setPointSizeF(large.pointSizeF() * 1.4);
    large.setBold(true);
    m_result->setFont(large);
    m_result->setWordWrap(true);
    m_activity = new QLabel(this);
    m_activity->setObjectName(QStringLiteral("activity:") + port.name);
    m_activity->setProperty("staticText", true);
    m_activity->setWordWrap(true);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setVerticalSpacing(2);
    layout->addWidget(m_tick, 0, 0);
    layout->addWidget(m_bench, 0, 1);
    layout->addWidget(m_result, 1, 0, 1, 2);
    layout->addWidget(m_activity, 2, 0, 1, 2);
    layout->setColumnStretch(1, 1);

    connect(m_tick, &QCheckBox::toggled, this, &PortTile::tickedChanged);
    connect(m_bench, &QLineEdit::editingFinished, this, &PortTile::benchNameEdited);
    setPort(port, QString());
    show(QString(), QString(), Colour::Neutral);
}

bool PortTile::isTicked() const
{
    return m_tick->isChecked();
}

void PortTile::setTicked(bool ticked)
{
    m_tick->setChecked(ticked);
}

QString PortTile::benchName() const
{
    return m_bench->text().trimmed();
}

void PortTile::setBenchName(const QString &name)
{
    m_bench->setText(name);
}

void PortTile::setBenchPlaceholder(const QString &text)
{
    m_bench->setPlaceholderText(text);
}

void PortTile::setPort(const SerialPorts::Port &port, const QString &problem)
{
    m_port = port;
    m_tick->setToolTip(port.description);
    m_tick->setProperty("available", port.isAvailable());
    setToolTip(problem.isEmpty() ? port.label() : port.label() + u'\n' + problem);
}

void PortTile::setEditable(bool editable)
{
    m_tick->setEnabled(editable);
    m_bench->setReadOnly(!editable);
}

void PortTile::show(const QString &result, const QString &activity, Colour colour)
{
    m_result->setText(result);
    m_result->setVisible(!result.isEmpty());
    m_activity->setText(activity);
    if (colour != m_colour || styleSheet().isEmpty()) {
        m_colour = colour;
        setStyleSheet(QString::fromLatin1(styleOf(colour)));
    }
}

QString PortTile::resultText() const
{
    return m_result->text();
}

QString PortTile::activityText() const
{
    return m_activity->text();
}
