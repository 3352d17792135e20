#include "core/values/RadioModel.h"

RadioModel::RadioModel(const QString &code, const QString &displayName, int channelCount,
                       double minFrequency, double maxFrequency, int gapBlocks,
                       const QStringList &bands, const QString &defaultBand)
    : m_code(code), m_displayName(displayName), m_channelCount(channelCount),
      m_minFrequency(Frequency::fromMHz(minFrequency)),
      m_maxFrequency(Frequency::fromMHz(maxFrequency)), m_gapBlocks(gapBlocks), m_bands(bands),
      m_defaultBand(defaultBand)
{}
