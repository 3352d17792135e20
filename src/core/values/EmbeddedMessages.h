#pragma once

#include <QString>

// The two short texts the radio stores, up to 32 characters each.
class EmbeddedMessages
{
public:
    static constexpr int MaxLength = 32;

    QString messageA() const { return m_a; }
    void setMessageA(const QString &text) { m_a = text; }
    QString messageB() const { return m_b; }
    void setMessageB(const QString &text) { m_b = text; }

    bool operator==(const EmbeddedMessages &other) const = default;

private:
    QString m_a;
    QString m_b;
};
