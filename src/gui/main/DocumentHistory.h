#pragma once

#include "core/image/RadioData.h"
#include "core/text/MessageCatalog.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class Document;
class QUndoStack;

// What a step of the history is called: a message and its arguments, kept
// as such so that the Undo and Redo commands can say it again in another language.
struct StepName
{
    MessageCatalog::Message message = MessageCatalog::Message::UndoChannel;
    QStringList arguments;
    // A channel field named first, in the words of the language in use (UndoCell's %1).
    std::optional<Channel::Field> field;

    // A step on channels: the one-channel message for one, else the other, with the set as %1.
    static StepName onChannels(MessageCatalog::Message one, MessageCatalog::Message many,
                               const QList<int> &numbers);
};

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

    // Turns a step's name into its text; the built-in messages until set.
    using StepNamer = std::function<QString(const StepName &)>;
    void setStepNamer(StepNamer namer);
    // Names every step again, after the language changed.
    void renameSteps();

    // One channel changed. Consecutive changes with the same non-zero merge
    // key (one cell editor kept open, say) are one step. A change that
    // changes nothing is no step.
    void setChannel(int number, const Channel &channel, const StepName &name, int mergeKey = 0);
    // Any number of channels at once (batch fill, paste, delete, move, import).
    void setChannels(const QList<Channel> &channels, const StepName &name);
    void setSettings(const RadioSettings &settings, const StepName &name);
    void setMessages(const EmbeddedMessages &messages, const StepName &name);
    // Everything, with the file name (a model change): one step like any
    // other, so that undoing it brings back the document and its file.
    void replaceData(const RadioData &data, const QString &fileName, const StepName &name);

    // New, Open and a completed read: the document as it is now starts a
    // fresh history, saved (New, Open) or not (a read).
    void startFresh(bool saved);
    // The document was saved as it is now.
    void markSaved();

signals:
    // The steps were named again; their texts changed.
    void stepsRenamed();

private:
    Document *m_document = nullptr;
    QUndoStack *m_stack = nullptr;
    StepNamer m_namer;
};
