#pragma once

#include "core/values/Frequency.h"

#include <array>

// Sixteen receive and transmit test frequency pairs, kept in memory for the
// run: neither the data file nor the radio holds them.
class TestFrequencies
{
public:
    static constexpr int SlotCount = 16;

    // The defaults: six pairs, the other slots empty.
    TestFrequencies();

    // Slots are numbered 1 to 16; an empty slot holds null frequencies.
    Frequency rx(int slot) const { return m_rx.at(size_t(slot - 1)); }
    Frequency tx(int slot) const { return m_tx.at(size_t(slot - 1)); }
    void setRx(int slot, Frequency frequency) { m_rx.at(size_t(slot - 1)) = frequency; }
    void setTx(int slot, Frequency frequency) { m_tx.at(size_t(slot - 1)) = frequency; }

    bool operator==(const TestFrequencies &other) const = default;

private:
    std::array<Frequency, SlotCount> m_rx;
    std::array<Frequency, SlotCount> m_tx;
};
