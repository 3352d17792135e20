#include "core/report/JobReport.h"

#include "core/image/DataFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

// A job report's input: the log read row by row into one compact entry per
// radio, grouped by plan, with the plans found beside the log.

namespace {

using Row = StationLog::Row;
using Group = JobReport::Input::Group;
using Entry = JobReport::Entry;

// Texts that repeat over a log's rows, stored once and named by their index.
class TextPool
{
public:
    explicit TextPool(QStringList *texts) : m_texts(texts) {}
    quint32 index(const QString &text)
    {
        const auto found = m_index.constFind(text);
        if (found != m_index.cend())
            return found.value();
        const auto at = quint32(m_texts->size());
        m_texts->append(text);
        m_index.insert(text, at);
        return at;
    }

private:
    QStringList *m_texts;
    QHash<QString, quint32> m_index;
};

} // namespace

QStringList JobReport::Input::checksums() const
{
    QStringList all;
    for (const Group &group : groups) {
        if (!all.contains(group.checksum))
            all.append(group.checksum);
    }
    return all;
}

bool JobReport::addPlan(Input *input, const RadioData &plan)
{
    const QString checksum = StationLog::planChecksum(plan);
    if (!input->checksums().contains(checksum))
        return false;
    input->plans.insert(checksum, plan);
    for (QStringList *list : {&input->missingPlans, &input->changedPlans}) {
        list->erase(std::remove_if(list->begin(), list->end(),
                                   [&](const QString &named) { return named.contains(checksum); }),
                    list->end());
    }
    return true;
}

bool JobReport::read(const QString &logPath, Input *input, QString *error,
                     StationLog::ParseProblem *problem)
{
    using Kind = StationLog::ParseProblem::Kind;
    auto unreadable = [&](const QString &why) {
        *error = why;
        if (problem)
            *problem = {Kind::Unreadable, 0, why};
        return false;
    };
    if (logPath == QLatin1String("-")) {
        // Standard input is read once: into a file of its own, row by row from there.
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            return unreadable(in.errorString());
        return read(&in, QStringLiteral("-"), QString(), input, error, problem);
    }
    const QFileInfo info(logPath);
    if (!info.exists())
        return unreadable(QStringLiteral("there is no such file"));
    if (info.isDir())
        return unreadable(QStringLiteral("a folder, not a file"));
    // A FIFO or a device would be read for ever, or give nothing a log holds.
    if (!info.isFile())
        return unreadable(QStringLiteral("not a regular file (a device, a FIFO or a socket)"));
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(file.errorString());
    return read(&file, info.fileName(), info.absolutePath(), input, error, problem);
}

bool JobReport::read(QIODevice *device, const QString &logName, const QString &folder, Input *input,
                     QString *error, StationLog::ParseProblem *problem)
{
    const QString job = input->job;
    const QString dealer = input->dealer;
    *input = Input();
    input->job = job;
    input->dealer = dealer;
    input->logName = logName;
    TextPool texts(&input->texts);
    texts.index(QString()); // index 0: no text
    std::map<std::pair<QDate, QString>, qsizetype> index;
    StationLog::Reader reader(device);
    Row row;
    while (reader.next(&row)) {
        ++input->rowCount;
        const auto key = std::make_pair(row.time.date(), row.checksum);
        auto found = index.find(key);
        if (found == index.end()) {
            found = index.emplace(key, input->groups.size()).first;
            Group group;
            group.day = row.time.date();
            group.plan = texts.index(row.plan);
            group.checksum = row.checksum;
            input->groups.append(group);
        }
        Entry entry;
        entry.msecs = row.time.toMSecsSinceEpoch();
        entry.offset = row.time.offsetFromUtc();
        entry.line = row.line;
        entry.bench = texts.index(row.bench);
        entry.port = texts.index(row.port);
        entry.reason = texts.index(row.reason);
        entry.model = texts.index(row.model);
        RadioOutcome::resultOf(row.result, &entry.result);
        entry.verified = row.verified;
        entry.messageB = row.messageB;
        input->groups[found->second].entries.append(entry);
    }
    if (reader.failed()) {
        *error = reader.error();
        if (problem)
            *problem = reader.problem();
        return false;
    }
    // Two stations sharing a log interleave their rows: each group in the order taken.
    for (Group &group : input->groups) {
        std::stable_sort(group.entries.begin(), group.entries.end(),
                         [](const Entry &a, const Entry &b) { return a.msecs < b.msecs; });
    }
    // The windows keep the log beside the plan; the command line's may be
    // anywhere, and one on standard input has nothing beside it.
    const QDir dir(folder);
    QSet<QString> tried;
    for (const Group &group : std::as_const(input->groups)) {
        const QString name = input->texts[group.plan];
        const QString label = QStringLiteral("%1 (sha256 %2)").arg(name, group.checksum);
        if (name.isEmpty() || input->plans.contains(group.checksum) || tried.contains(label))
            continue;
        tried.insert(label);
        const QString path = folder.isEmpty() ? QString() : dir.filePath(name);
        const DataFile::Loaded plan = path.isEmpty() ? DataFile::Loaded() : DataFile::load(path);
        if (plan.status != DataFile::Loaded::Status::Loaded) {
            input->missingPlans.append(label);
        } else if (StationLog::planChecksum(plan.data) != group.checksum) {
            input->changedPlans.append(label);
        } else {
            input->plans.insert(group.checksum, plan.data);
            input->planPaths.append(path);
        }
    }
    return true;
}
