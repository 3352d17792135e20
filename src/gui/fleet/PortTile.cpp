#include "gui/fleet/PortTile.h"

#include <QCheckBox>
#include <QFontMetrics>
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
    large.setPointSizeF(large.pointSizeF() * 1.25);
    large.setBold(true);
    m_result->setFont(large);
    m_reason = new QLabel(this);
    m_reason->setObjectName(QStringLiteral("reason:") + port.name);
    m_reason->setProperty("staticText", true);
    m_reason->setWordWrap(true);
    m_reason->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_activity = new QLabel(this);
    m_activity->setObjectName(QStringLiteral("activity:") + port.name);
    m_activity->setProperty("staticText", true);
    // Every tile is as high as a line of result, two of reason and one of
    // activity, so that 16 of them fit a small screen; longer texts are in tooltips.
    const int big = QFontMetrics(large).lineSpacing();
    const int small = QFontMetrics(m_activity->font()).lineSpacing();
    m_result->setFixedHeight(big);
    m_reason->setFixedHeight(2 * small);
    m_activity->setFixedHeight(small);
    // The grid gives every tile the same width, whatever its texts.
    for (QLabel *label : {m_result, m_reason, m_activity})
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_bench->setMinimumWidth(60);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setVerticalSpacing(2);
    layout->addWidget(m_tick, 0, 0);
    layout->addWidget(m_bench, 0, 1);
    layout->addWidget(m_result, 1, 0, 1, 2);
    layout->addWidget(m_reason, 2, 0, 1, 2);
    layout->addWidget(m_activity, 3, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    const int header = std::max(m_tick->sizeHint().height(), m_bench->sizeHint().height());
    setFixedHeight(header + big + 3 * small + 3 * layout->verticalSpacing() + 8 + 2 * frameWidth());

    connect(m_tick, &QCheckBox::toggled, this, &PortTile::tickedChanged);
    connect(m_bench, &QLineEdit::editingFinished, this, &PortTile::benchNameEdited);
    setPort(port, QString());
    show(QString(), QString(), QString(), Colour::Neutral);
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

void PortTile::show(const QString &result, const QString &reason, const QString &activity,
                    Colour colour)
{
    m_result->setText(result);
    m_result->setToolTip(result);
    m_reason->setText(reason);
    m_reason->setToolTip(reason);
    m_activity->setText(activity);
    m_activity->setToolTip(activity);
    if (colour != m_colour || styleSheet().isEmpty()) {
        m_colour = colour;
        setStyleSheet(QString::fromLatin1(styleOf(colour)));
    }
}

QString PortTile::resultText() const
{
    return m_result->text();
}

QString PortTile::reasonText() const
{
    return m_reason->text();
}

QString PortTile::activityText() const
{
    return m_activity->text();
}
