/*
 * Scales millimetre positions to device dots and hands texts and lines to the QPainter. The result
 * of hasBoldFace is meant for setDrawnBold, which decides how text() treats bold fonts.
 */
#include "report/ReportPainter.h"

#include <QFontDatabase>

#include <algorithm>

bool ReportPainter::hasBoldFace(const QString &family)
{
    const QStringList styles = QFontDatabase::styles(family);
    return std::any_of(styles.begin(), styles.end(), [&family](const QString &style) {
        return QFontDatabase::weight(family, style) >= QFont::DemiBold;
    });
}

void ReportPainter::text(double x, double y, double w, double h, const QString &text,
                         Qt::Alignment align, const QFont &font)
{
    const int flags = int(align) | Qt::TextSingleLine;
    if (font.bold() && m_drawnBold) {
        QFont face = font;
        // Bold comes off the copy, or Qt would add its own on top of the double drawing.
        face.setBold(false);
        m_painter->setFont(face);
        m_painter->drawText(rect(x, y, w, h), flags, text);
        // At 300 dpi, 0.1 mm is about 1.2 dots.
        m_painter->drawText(rect(x + 0.1, y, w, h), flags, text);
        return;
    }
    m_painter->setFont(font);
    m_painter->drawText(rect(x, y, w, h), flags, text);
}

void ReportPainter::line(double x, double y, double w)
{
    m_painter->drawLine(QPointF(x * m_scale, y * m_scale), QPointF((x + w) * m_scale, y * m_scale));
}
