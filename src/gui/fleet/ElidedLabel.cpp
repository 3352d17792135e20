#include "gui/fleet/ElidedLabel.h"

#include <QFontMetrics>
#include <QTextLayout>

ElidedLabel::ElidedLabel(QWidget *parent, int lines, Qt::TextElideMode mode)
    : QLabel(parent), m_lines(std::max(1, lines)), m_mode(mode)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(m_lines * fontMetrics().lineSpacing());
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void ElidedLabel::setFullText(const QString &text)
{
    if (text == m_text && !text.isEmpty())
        return;
    m_text = text;
    setToolTip(text);
    setAccessibleName(text);
    refit();
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    refit();
}

void ElidedLabel::refit()
{
    setText(fitted(m_text, font(), contentsRect().width(), m_lines, m_mode));
}

QString ElidedLabel::fitted(const QString &text, const QFont &font, int width, int lines,
                            Qt::TextElideMode mode)
{
    const QFontMetrics metrics(font);
    if (width <= 0 || text.isEmpty())
        return text;
    if (lines <= 1 || metrics.horizontalAdvance(text) <= width)
        return metrics.elidedText(text, mode, width);
    // Wrapped at word breaks into the lines there are; the last one takes the rest, elided.
    QStringList shown;
    QString laid = text;
    laid.replace(u'\n', QChar(QChar::LineSeparator));
    QTextLayout layout(laid, font);
    layout.beginLayout();
    qsizetype used = 0;
    while (shown.size() < lines - 1) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        shown.append(laid.mid(line.textStart(), line.textLength()).trimmed());
        used = line.textStart() + line.textLength();
    }
    layout.endLayout();
    QString rest = laid.mid(used).trimmed();
    rest.replace(QChar(QChar::LineSeparator), u' ');
    if (!rest.isEmpty())
        shown.append(metrics.elidedText(rest, Qt::ElideRight, width));
    return shown.join(u'\n');
}
