#pragma once

#include "core/values/Frequency.h"

#include <QString>
#include <QStringList>

// One radio model: its code, name, channel count, frequency limits, the bands
// it can be built for and how its memory is laid out around the channels.
class RadioModel
{
public:
    RadioModel(const QString &code, const QString &displayName, int channelCount,
               double minFrequency, double maxFrequency, int gapBlocks, const QStringList &bands,
               const QString &defaultBand);

    // The 4-character code the radio reports and stores, such as "5520".
    QString code() const { return m_code; }
    // The product name and the band class, such as "Veltrax(UHF)".
    QString displayName() const { return m_displayName; }
    int channelCount() const { return m_channelCount; }
    // The lowest and highest frequency the model can hold.
    Frequency minFrequency() const { return m_minFrequency; }
    Frequency maxFrequency() const { return m_maxFrequency; }
    // 16-byte blocks between the last channel block and the first message block.
    int gapBlocks() const { return m_gapBlocks; }
    // The radio address of the first of the four message blocks (A, A, B, B);
    // the basic settings and the identity follow them.
    int messageAddress() const { return 0x10 * (m_channelCount + m_gapBlocks + 1); }
    // Band labels the model can be built for, in display order.
    QStringList bands() const { return m_bands; }
    QString defaultBand() const { return m_defaultBand; }

private:
    QString m_code;
    QString m_displayName;
    int m_channelCount = 0;
    Frequency m_minFrequency;
    Frequency m_maxFrequency;
    int m_gapBlocks = 0;
    QStringList m_bands;
    QString m_defaultBand;
};
