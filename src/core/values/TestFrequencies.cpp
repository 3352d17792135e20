#include "core/values/TestFrequencies.h"

TestFrequencies::TestFrequencies()
{
    // In kHz.
    static const qint64 defaults[][2] = {
        {460050, 460100}, {440050, 440100}, {479950, 479900},
        {460000, 460000}, {460200, 460200}, {460400, 460400},
    };
    for (size_t i = 0; i < std::size(defaults); ++i) {
        m_rx[i] = Frequency::fromHz(defaults[i][0] * 1000);
        m_tx[i] = Frequency::fromHz(defaults[i][1] * 1000);
    }
}
