#include "gui/main/DocumentHistory.h"

#include "core/image/Document.h"
#include "gui/channels/ChannelListTexts.h"

#include <QUndoStack>

namespace {

// What a step restores: the part of the document it changed.
enum class Scope
{
    Channel,
    Channels,
    Settings,
    Messages,
    Everything,
};

// One step: the document before and after, restored through the document's
// own setters so that every view hears of it.
class EditCommand : public QUndoCommand
{
public:
    static constexpr int ChannelEditId = 1;

    EditCommand(Document *document, Scope scope, const RadioData &before, const RadioData &after,
                const StepName &name, const QString &text)
        : QUndoCommand(text), m_document(document), m_scope(scope), m_before(before),
          m_after(after), m_fileBefore(document->fileName()), m_fileAfter(document->fileName()),
          m_name(name)
    {}

    const StepName &name() const { return m_name; }

    void setChannelEdit(int number, int mergeKey)
    {
        m_channel = number;
        m_mergeKey = mergeKey;
    }
    void setFileAfter(const QString &fileName) { m_fileAfter = fileName; }

    void undo() override { apply(m_before, m_fileBefore); }
    void redo() override { apply(m_after, m_fileAfter); }

    int id() const override { return m_mergeKey != 0 ? ChannelEditId : -1; }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const EditCommand *>(other);
        if (next->m_mergeKey != m_mergeKey || next->m_channel != m_channel)
            return false;
        m_after = next->m_after;
        setObsolete(m_after == m_before);
        return true;
    }

private:
    void apply(const RadioData &data, const QString &fileName)
    {
        switch (m_scope) {
        case Scope::Channel:
            m_document->setChannel(m_channel, data.channel(m_channel));
            break;
        case Scope::Channels:
            m_document->setChannels(data.channels());
            break;
        case Scope::Settings:
            m_document->setSettings(data.settings());
            break;
        case Scope::Messages:
            m_document->setMessages(data.messages());
            break;
        case Scope::Everything:
            m_document->setData(data);
            m_document->setFileName(fileName);
            break;
        }
    }

    Document *m_document;
    Scope m_scope;
    RadioData m_before;
    RadioData m_after;
    QString m_fileBefore;
    QString m_fileAfter;
    StepName m_name;
    int m_channel = 0;
    int m_mergeKey = 0;
};

// A step's text in the built-in messages.
QString builtInName(const StepName &name)
{
    QStringList arguments = name.arguments;
    if (name.field)
        arguments.prepend(QString::number(int(*name.field)));
    QString text = MessageCatalog::builtIn(name.message);
    for (const QString &argument : std::as_const(arguments))
        text = text.arg(argument);
    return text;
}

// Pushes a step to the data after an edit; an edit that changes nothing is no step.
void pushIfChanged(QUndoStack *stack, Document *document, Scope scope, const RadioData &after,
                   const StepName &name, const DocumentHistory::StepNamer &namer)
{
    if (after != document->data())
        stack->push(new EditCommand(document, scope, document->data(), after, name, namer(name)));
}

} // namespace

StepName StepName::onChannels(MessageCatalog::Message one, MessageCatalog::Message many,
                              const QList<int> &numbers)
{
    QList<int> distinct = numbers;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    return {distinct.size() == 1 ? one : many, {ChannelListTexts::channelSet(distinct)}, {}};
}

DocumentHistory::DocumentHistory(Document *document, QObject *parent)
    : QObject(parent), m_document(document), m_stack(new QUndoStack(this)), m_namer(builtInName)
{
    connect(m_stack, &QUndoStack::cleanChanged, m_document,
            [this](bool clean) { m_document->setModified(!clean); });
}

DocumentHistory::~DocumentHistory()
{
    // The stack clears itself as it goes and says so; nobody may hear it any
    // more, least of all this object or a window already half taken apart.
    disconnect(m_stack, nullptr, nullptr, nullptr);
}

void DocumentHistory::setChannel(int number, const Channel &channel, const StepName &name,
                                 int mergeKey)
{
    if (number < 1 || number > m_document->channelCount() || m_document->channel(number) == channel)
        return;
    RadioData after = m_document->data();
    after.setChannel(number, channel);
    auto *command =
        new EditCommand(m_document, Scope::Channel, m_document->data(), after, name, m_namer(name));
    command->setChannelEdit(number, mergeKey);
    m_stack->push(command);
}

void DocumentHistory::setChannels(const QList<Channel> &channels, const StepName &name)
{
    RadioData after = m_document->data();
    for (int n = 1; n <= after.channelCount() && n <= channels.size(); ++n)
        after.setChannel(n, channels[n - 1]);
    pushIfChanged(m_stack, m_document, Scope::Channels, after, name, m_namer);
}

void DocumentHistory::setSettings(const RadioSettings &settings, const StepName &name)
{
    RadioData after = m_document->data();
    after.setSettings(settings);
    pushIfChanged(m_stack, m_document, Scope::Settings, after, name, m_namer);
}

void DocumentHistory::setMessages(const EmbeddedMessages &messages, const StepName &name)
{
    RadioData after = m_document->data();
    after.setMessages(messages);
    pushIfChanged(m_stack, m_document, Scope::Messages, after, name, m_namer);
}

void DocumentHistory::replaceData(const RadioData &data, const QString &fileName,
                                  const StepName &name)
{
    auto *command = new EditCommand(m_document, Scope::Everything, m_document->data(), data, name,
                                    m_namer(name));
    command->setFileAfter(fileName);
    m_stack->push(command);
}

void DocumentHistory::startFresh(bool saved)
{
    m_stack->clear();
    if (saved)
        m_stack->setClean();
    else
        m_stack->resetClean();
    m_document->setModified(!saved);
}

void DocumentHistory::markSaved()
{
    m_stack->setClean();
    m_document->setModified(false);
}

void DocumentHistory::setStepNamer(StepNamer namer)
{
    m_namer = namer ? std::move(namer) : StepNamer(builtInName);
    renameSteps();
}

void DocumentHistory::renameSteps()
{
    // The stack hands out its steps as constant; their names are no part of what they undo.
    for (int i = 0; i < m_stack->count(); ++i) {
        auto *command = static_cast<EditCommand *>(const_cast<QUndoCommand *>(m_stack->command(i)));
        command->setText(m_namer(command->name()));
    }
    // The stack says nothing when only texts change; the commands that show them must hear it.
    emit stepsRenamed();
}
