#include "gui/fleet/PortTile.h"

#include "gui/fleet/ElidedLabel.h"

#include <QAccessibleWidget>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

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
    // The window's own colour: a check box's box is drawn in the base colour,
    // and on a base-coloured tile a dark theme left it all but invisible.
    return "PortTile { background: palette(window); }";
}

// A tile is a group to a screen reader, as a group box is: named by its
// port and bench, its state in words as its description.
QAccessibleInterface *tileAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("PortTile") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Grouping);
    return nullptr;
}

} // namespace

PortTile::PortTile(const SerialPorts::Port &port, QWidget *parent) : QFrame(parent), m_port(port)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(tileAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled)
    setObjectName(QStringLiteral("tile:") + port.name);
    setProperty("staticText", true); // named by its port and bench, which are data
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    m_tick = new QCheckBox(port.name, this);
    m_tick->setObjectName(QStringLiteral("port:") + port.name);
    m_tick->setProperty("staticText", true);
    m_tick->setProperty("port", port.name);
    m_bench = new QLineEdit(this);
    m_bench->setObjectName(QStringLiteral("bench:") + port.name);
    // Named with its port by the tile, not by the language file: it holds data.
    m_bench->setProperty("staticText", true);
    m_bench->setMaxLength(32);
    // Every tile is as high as a line of result, two of reason and one of
    // activity, so that 16 of them fit a small screen; what does not fit is
    // elided and whole in the tooltips. The grid gives every tile the same
    // width, whatever its texts.
    m_result = new ElidedLabel(this);
    m_result->setObjectName(QStringLiteral("state:") + port.name);
    m_result->setProperty("staticText", true);
    m_reason = new ElidedLabel(this);
    m_reason->setObjectName(QStringLiteral("reason:") + port.name);
    m_reason->setProperty("staticText", true);
    m_activity = new ElidedLabel(this);
    m_activity->setObjectName(QStringLiteral("activity:") + port.name);
    m_activity->setProperty("staticText", true);
    // The port's name and the bench name share the first line half and half.
    m_tick->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_tick->setMinimumWidth(40);
    m_bench->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_bench->setMinimumWidth(40);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setVerticalSpacing(2);
    layout->addWidget(m_tick, 0, 0);
    layout->addWidget(m_bench, 0, 1);
    layout->addWidget(m_result, 1, 0, 1, 2);
    layout->addWidget(m_reason, 2, 0, 1, 2);
    layout->addWidget(m_activity, 3, 0, 1, 2);
    layout->setColumnStretch(0, 11);
    layout->setColumnStretch(1, 9);
    m_normalFont = font();
    setZoom(100);

    connect(m_tick, &QCheckBox::toggled, this, &PortTile::tickedChanged);
    connect(m_bench, &QLineEdit::editingFinished, this, &PortTile::benchNameEdited);
    connect(m_bench, &QLineEdit::textChanged, this, &PortTile::refresh);
    setPort(port, QString());
    show(QString(), QString(), QString(), Colour::Neutral);
}

void PortTile::setZoom(int percent)
{
    QFont normal = m_normalFont;
    normal.setPointSizeF(m_normalFont.pointSizeF() * percent / 100.0);
    for (QWidget *part : {static_cast<QWidget *>(m_tick), static_cast<QWidget *>(m_bench),
                          static_cast<QWidget *>(m_reason), static_cast<QWidget *>(m_activity)})
        part->setFont(normal);
    QFont large = normal;
    large.setPointSizeF(normal.pointSizeF() * 1.25);
    large.setBold(true);
    m_result->setFont(large);
    m_result->setFixedHeight(QFontMetrics(large).lineSpacing());
    const int big = QFontMetrics(large).lineSpacing();
    const int small = QFontMetrics(normal).lineSpacing();
    const int header = std::max(m_tick->sizeHint().height(), m_bench->sizeHint().height());
    const int spacing = static_cast<QGridLayout *>(layout())->verticalSpacing();
    setFixedHeight(header + big + 2 * small + 3 * spacing + 8 + 2 * frameWidth());
    refresh();
}

QList<QWidget *> PortTile::focusChain() const
{
    return {m_tick, m_bench};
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
    // Said with the port, so that the tiles' fields are told apart.
    m_bench->setAccessibleName(QStringLiteral("%1, %2").arg(text, m_port.name));
}

void PortTile::setPort(const SerialPorts::Port &port, const QString &problem)
{
    m_port = port;
    m_problem = problem;
    m_tick->setProperty("available", port.isAvailable());
    refresh();
}

void PortTile::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    refresh();
}

void PortTile::refresh()
{
    // The name takes what the tick's half of the line leaves beside its box.
    const int box = m_tick->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_tick) +
                    m_tick->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, m_tick);
    const int room = std::max(20, m_tick->width() - box - 2);
    // A cable's by-id link is named by its id, a device by its name under
    // /dev: the folders say nothing the tooltip does not.
    const QString byId = QStringLiteral("/dev/serial/by-id/");
    const QString dev = QStringLiteral("/dev/");
    const QString name = m_port.name.startsWith(byId)  ? m_port.name.mid(byId.size())
                         : m_port.name.startsWith(dev) ? m_port.name.mid(dev.size())
                                                       : m_port.name;
    m_tick->setText(m_tick->fontMetrics().elidedText(name, Qt::ElideMiddle, room));
    QStringList details{m_port.label()};
    for (const QString &line :
         {m_problem, m_result->fullText(), m_reason->fullText(), m_activity->fullText()}) {
        if (!line.isEmpty() && !details.contains(line))
            details << line;
    }
    const QString whole = details.join(u'\n');
    setToolTip(whole);
    m_tick->setToolTip(whole);
    // What a screen reader says: the port and bench, then how the last radio
    // ended and what the port does now, in words and never by colour alone.
    const QString bench = m_bench->text().trimmed();
    const QString named =
        bench.isEmpty() ? m_port.name : m_port.name + QStringLiteral(", ") + bench;
    const QString state = QStringList(details.mid(1)).join(QStringLiteral(". "));
    setAccessibleName(named);
    setAccessibleDescription(state);
    m_tick->setAccessibleName(named);
    m_tick->setAccessibleDescription(state);
}

void PortTile::setEditable(bool editable)
{
    m_tick->setEnabled(editable);
    m_bench->setReadOnly(!editable);
}

void PortTile::show(const QString &result, const QString &reason, const QString &activity,
                    Colour colour)
{
    m_result->setFullText(result);
    m_reason->setFullText(reason);
    m_activity->setFullText(activity);
    refresh();
    if (colour != m_colour || styleSheet().isEmpty()) {
        m_colour = colour;
        setStyleSheet(QString::fromLatin1(styleOf(colour)));
    }
}

QString PortTile::resultText() const
{
    return m_result->fullText();
}

QString PortTile::reasonText() const
{
    return m_reason->fullText();
}

QString PortTile::activityText() const
{
    return m_activity->fullText();
}
