#pragma once

#include "core/values/BandTable.h"
#include "core/values/Channel.h"
#include "core/values/EmbeddedMessages.h"
#include "core/values/RadioSettings.h"

#include <QList>

class RadioModel;

// Everything a radio holds and a data file stores: the model, the model code
// and band of the identity block, the channels, the function settings and the
// two embedded messages. A plain value: copied into a dialog, handed to a
// write, produced by a read.
class RadioData
{
public:
    // An empty document of the catalogue's first model in its default band.
    RadioData();
    // An empty document of a model in a band; the settings take their defaults.
    RadioData(const RadioModel &model, const QString &band);

    const RadioModel &model() const { return *m_model; }
    // Another model: its code, its channel count (channels kept as far as they go).
    void setModel(const RadioModel &model);

    // The model code the identity block names; the model's own unless a file or radio said
    // otherwise.
    QString modelCode() const { return m_modelCode; }
    void setModelCode(const QString &code) { m_modelCode = code; }

    QString band() const { return m_band; }
    void setBand(const QString &label) { m_band = label; }
    BandEdges bandEdges() const { return BandTable::edges(m_band); }

    int channelCount() const { return int(m_channels.size()); }
    // Channels that hold a frequency.
    int usedChannels() const;
    // Channels are numbered from 1; a number out of range reads as an unused channel.
    Channel channel(int number) const;
    void setChannel(int number, const Channel &channel);
    const QList<Channel> &channels() const { return m_channels; }
    void clearChannels();

    RadioSettings settings() const { return m_settings; }
    void setSettings(const RadioSettings &settings) { m_settings = settings; }
    EmbeddedMessages messages() const { return m_messages; }
    void setMessages(const EmbeddedMessages &messages) { m_messages = messages; }

    bool operator==(const RadioData &other) const;

private:
    const RadioModel *m_model = nullptr;
    QString m_modelCode;
    QString m_band;
    QList<Channel> m_channels;
    RadioSettings m_settings;
    EmbeddedMessages m_messages;
};
