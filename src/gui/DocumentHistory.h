#pragma once

#include "core/RadioData.h"

#include <QObject>

class Document;
class QUndoStack;

// The edit history of the open document: every change a user makes goes
// through here as one step of an undo stack, and the document's modified
// mark follows the stack's clean state, so that undoing back to what was
// saved leaves nothing to save.
class DocumentHistory : public QObject
{
    Q_OBJECT

public:
    explicit DocumentHistory(Document *document, QObject *parent = nullptr);
    ~DocumentHistory() override;

    Document *document() const { return m_document; }
    QUndoStack *stack() const { return m_stack; }

    // One channel changed. Consecutive changes with the same non-zero merge
    // key (one cell editor kept open, say) are one step. A change that
    // changes nothing is no step.
    void setChannel(int number, const Channel &channel, const QString &text, int mergeKey = 0);
    // Any number of channels at once (batch fill, paste, delete, move, import).
    void setChannels(const QList<Channel> &channels, const QString &text);
    void setSettings(const RadioSettings &settings, const QString &text);
    void setMessages(const EmbeddedMessages &messages, const QString &text);
    // Everything, with the file name (a model change): one step like any
    // other, so that undoing it brings back the document and its file.
    void replaceData(const RadioData &data, const QString &fileName, const QString &text);

    // New, Open and a completed read: the document as it is now starts a
    // fresh history, saved (New, Open) or not (a read).
    void startFresh(bool saved);
    // The document was saved as it is now.
    void markSaved();

private:
    Document *m_document = nullptr;
    QUndoStack *m_stack = nullptr;
};
