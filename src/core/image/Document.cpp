#include "core/image/Document.h"

Document::Document(QObject *parent) : QObject(parent)
{}

void Document::setData(const RadioData &data)
{
    m_data = data;
    emit dataReplaced();
}

void Document::setChannel(int number, const Channel &channel)
{
    if (number < 1 || number > m_data.channelCount())
        return;
    m_data.setChannel(number, channel);
    markAsModified();
    emit channelChanged(number);
}

void Document::setChannels(const QList<Channel> &channels)
{
    for (int n = 1; n <= m_data.channelCount() && n <= channels.size(); ++n)
        m_data.setChannel(n, channels[n - 1]);
    markAsModified();
    emit channelsChanged();
}

void Document::setSettings(const RadioSettings &settings)
{
    m_data.setSettings(settings);
    markAsModified();
}

void Document::setMessages(const EmbeddedMessages &messages)
{
    m_data.setMessages(messages);
}

void Document::setFileName(const QString &fileName)
{
    if (m_fileName == fileName)
        return;
    m_fileName = fileName;
    emit fileNameChanged(fileName);
}

void Document::setTestFrequencies(const TestFrequencies &frequencies)
{
    m_testFrequencies = frequencies;
}

void Document::setModified(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}
