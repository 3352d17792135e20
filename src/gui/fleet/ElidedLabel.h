#pragma once

#include <QLabel>

// A label that never asks for more width than it gets: its text is wrapped
// into the lines it has and elided (with "…") where it does not fit, the
// whole text in its tooltip and in what a screen reader reads.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget *parent = nullptr, int lines = 1,
                         Qt::TextElideMode mode = Qt::ElideRight);

    void setFullText(const QString &text);
    QString fullText() const { return m_text; }
    // The text as shown now, elided or not.
    QString shownText() const { return text(); }

    // The text fitted into `lines` lines of `width` pixels in the font.
    static QString fitted(const QString &text, const QFont &font, int width, int lines,
                          Qt::TextElideMode mode);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refit();

    QString m_text;
    int m_lines;
    Qt::TextElideMode m_mode;
};
