#pragma once

#include <QString>

#include <array>

// Sixteen receive and transmit test frequency pairs, kept in memory for the
// run: neither the data file nor the radio holds them.
class TestFrequencies
{
public:
    static constexpr int SlotCount = 16;

    // The defaults: six pairs, the other slots empty.
    TestFrequencies();

    // Slots are numbered 1 to 16.
    QString rx(int slot) const { return m_rx.at(size_t(slot - 1)); }
    QString tx(int slot) const { return m_tx.at(size_t(slot - 1)); }
    void setRx(int slot, const QString &mhz) { m_rx.at(size_t(slot - 1)) = mhz; }
    void setTx(int slot, const QString &mhz) { m_tx.at(size_t(slot - 1)) = mhz; }

    bool operator==(const TestFrequencies &other) const = default;

private:
    std::array<QString, SlotCount> m_rx;
    std::array<QString, SlotCount> m_tx;
};
