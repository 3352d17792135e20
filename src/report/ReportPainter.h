#pragma once

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

// Draws the report's texts and lines in millimetres from the top-left of the
// printable area. Bold for a family without a bold face of its own is drawn
// here, the text a tenth of a millimetre apart twice, since Qt's synthesised
// bold does not survive into PDF files and previews.
class ReportPainter
{
public:
    ReportPainter(QPainter *painter, double dotsPerMm) : m_painter(painter), m_scale(dotsPerMm) {}

    void setDrawnBold(bool drawn) { m_drawnBold = drawn; }
    // Whether a family has a face of its own for bold.
    static bool hasBoldFace(const QString &family);

    QRectF rect(double x, double y, double w, double h) const
    {
        return {x * m_scale, y * m_scale, w * m_scale, h * m_scale};
    }
    void text(double x, double y, double w, double h, const QString &text, Qt::Alignment align,
              const QFont &font);
    void line(double x, double y, double w);

private:
    QPainter *m_painter;
    double m_scale;
    bool m_drawnBold = false;
};
