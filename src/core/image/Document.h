#pragma once

#include "core/image/RadioData.h"
#include "core/values/TestFrequencies.h"

#include <QObject>

// The open document: what a data file holds (RadioData), where it was last
// opened or saved, and whether it changed since. Windows edit it through its
// setters and follow its signals; the modified mark drives the close and save
// questions. The settings, the messages, the test frequencies and the file's
// date change without a signal: only their own dialogs show them, reading them
// as they open.
class Document : public QObject
{
    Q_OBJECT

public:
    explicit Document(QObject *parent = nullptr);

    const RadioData &data() const { return m_data; }
    // Replaces everything a data file holds (New, Open, a completed read);
    // the modified mark is left to the caller.
    void setData(const RadioData &data);

    const RadioModel &model() const { return m_data.model(); }
    int channelCount() const { return m_data.channelCount(); }
    Channel channel(int number) const { return m_data.channel(number); }

    // An edit of one channel or of several at once; each marks the document modified.
    void setChannel(int number, const Channel &channel);
    void setChannels(const QList<Channel> &channels);
    // Accepted function settings; marks the document modified.
    void setSettings(const RadioSettings &settings);
    // The embedded messages alone do not mark the document modified.
    void setMessages(const EmbeddedMessages &messages);

    // The data file's path; empty when the document was never saved or opened.
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName);
    // The save date of the data file last opened, as its header has it.

    // Kept for the run; New, Open and a read leave them as they are.
    TestFrequencies testFrequencies() const { return m_testFrequencies; }
    void setTestFrequencies(const TestFrequencies &frequencies);

    // The shipped channel plan the document was made from, for its channel
    // card; empty for any other. Cleared by whoever starts another document.
    QString plan() const { return m_plan; }
    void setPlan(const QString &id)
    {
        m_plan = id;
        m_certifiedNoticeGiven = false;
    }
    // The notice that a service allows only certified radios is given once a document.
    bool certifiedNoticeGiven() const { return m_certifiedNoticeGiven; }
    void setCertifiedNoticeGiven() { m_certifiedNoticeGiven = true; }

    bool isModified() const { return m_modified; }
    void setModified(bool modified);
    void markAsModified() { setModified(true); }

signals:
    void modifiedChanged(bool modified);
    void fileNameChanged(const QString &fileName);
    // Everything was replaced: the model, the band and all channels may differ.
    void dataReplaced();
    void channelChanged(int number);
    void channelsChanged();

private:
    RadioData m_data;
    QString m_fileName;
    TestFrequencies m_testFrequencies;
    bool m_modified = false;
    QString m_plan;
    bool m_certifiedNoticeGiven = false;
};
