#pragma once

#include <QSpinBox>

#include <algorithm>

// A channel number field: any number can be typed, and one above the last
// channel is the last channel (a plain spin box would turn "20" into 2).
class ChannelNumberBox : public QSpinBox
{
    Q_OBJECT

public:
    using QSpinBox::QSpinBox;

protected:
    QValidator::State validate(QString &input, int &) const override
    {
        if (input.isEmpty())
            return QValidator::Intermediate;
        if (input.size() > 3 ||
            !std::all_of(input.begin(), input.end(), [](QChar c) { return c.isDigit(); }))
            return QValidator::Invalid;
        return QValidator::Acceptable;
    }
    int valueFromText(const QString &text) const override
    {
        return std::clamp(text.toInt(), minimum(), maximum());
    }
};
