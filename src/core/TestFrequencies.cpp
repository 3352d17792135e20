/*
 * Seeds the slot arrays from a table of receive and transmit pairs: table row 0 becomes slot 1,
 * and slots past the table stay empty.
 */
#include "core/TestFrequencies.h"

TestFrequencies::TestFrequencies()
{
    static const char *const defaults[][2] = {
        {"460.05000", "460.10000"}, {"440.05000", "440.10000"}, {"479.95000", "479.90000"},
        {"460.00000", "460.00000"}, {"460.20000", "460.20000"}, {"460.40000", "460.40000"},
    };
    for (size_t i = 0; i < std::size(defaults); ++i) {
        m_rx[i] = QString::fromLatin1(defaults[i][0]);
        m_tx[i] = QString::fromLatin1(defaults[i][1]);
    }
}
