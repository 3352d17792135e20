#include "core/report/JobReport.h"

#include "core/files/IniFile.h"
#include "core/image/DataFile.h"
#include "core/values/ChannelChoice.h"
#include "core/values/ModelCatalogue.h"
#include "core/values/RadioModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>
#include <QTimeZone>

#include <algorithm>
#include <map>

namespace {

using Row = StationLog::Row;
using Result = RadioOutcome::Result;
using Reason = RadioOutcome::Reason;
using Group = JobReport::Input::Group;
using Entry = JobReport::Entry;

enum JobText
{
    Title,
    LogLabel,
    RadiosLabel,
    PeriodLabel,
    PlanLabel,
    ChecksumLabel,
    ModelLabel,
    ChannelsLabel,
    RxLabel,
    TxLabel,
    PlanNotFound,
    RadioColumn,
    BenchColumn,
    MessageColumn,
    ResultColumn,
    VerifiedSuffix,
    TotalsLabel,
    UsedOf,
    VerifiedLabel,
    BandLabel,
    JobLabel,
    DealerLabel,
    ChannelColumn,
    FrequencyColumn,
    ToneColumn,
    ModeColumn,
    DealerPart,
    ReasonColumn,
    WrittenAgain,
    PlanChanged,
};

const char *const BuiltInJobTexts[] = {
    "Job Report",
    "Log",
    "Radios",
    "Period",
    "Plan",
    "Checksum",
    "Model",
    "Channels used",
    "RX MHz",
    "TX MHz",
    "plan file not beside the log: no channels",
    "Radio",
    "Bench or port",
    "Message B",
    "Result",
    ", verified",
    "Totals",
    "%1 of %2",
    "Verified",
    "Band",
    "Job",
    "Dealer",
    "Channel",
    "RX / TX MHz",
    "Decode / encode",
    "Bandwidth, power",
    "For the dealer: attempts that failed, and radios written again",
    "Reason",
    "written again later",
    "the plan beside the log changed after the job: no channels",
};

constexpr const char *Section = "fCloneStation";

// The language file's words; a copy, as the report's records are made after
// the caller's file may be gone.
class Texts
{
public:
    explicit Texts(const IniFile &file) : m_file(file) {}

    QString job(JobText text) const
    {
        return value(QStringLiteral("JobText.%1").arg(int(text)), BuiltInJobTexts[text]);
    }
    QString result(Result result) const
    {
        return m_file.value(QString::fromLatin1(Section),
                            QStringLiteral("ResultWord.%1").arg(int(result)),
                            RadioOutcome::resultWord(result));
    }
    // The reason in the language's words where the log's English is one this
    // program writes; as logged otherwise.
    QString reason(const QString &logged) const
    {
        Reason reason;
        QStringList arguments;
        if (!RadioOutcome::reasonOf(logged, &reason, &arguments) || reason == Reason::None)
            return logged;
        QString text = m_file.value(QString::fromLatin1(Section),
                                    QStringLiteral("ReasonText.%1").arg(int(reason)),
                                    RadioOutcome::reasonPattern(reason));
        for (const QString &argument : std::as_const(arguments))
            text = text.arg(argument);
        return text;
    }
    QString channelWord(const char *list, int index, const char *builtIn) const
    {
        return m_file.value(QStringLiteral("fChInfo"),
                            QString::fromLatin1(list) + u'.' + QString::number(index),
                            QString::fromUtf8(builtIn));
    }

private:
    QString value(const QString &key, const char *builtIn) const
    {
        return m_file.value(QString::fromLatin1(Section), key, QString::fromUtf8(builtIn));
    }

    const IniFile m_file;
};

QString modelText(const QString &code)
{
    const RadioModel *model = ModelCatalogue::findByCode(code);
    return model ? model->displayName() : code;
}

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

QDateTime timeOf(const Entry &entry)
{
    return QDateTime::fromMSecsSinceEpoch(entry.msecs, Qt::OffsetFromUTC, entry.offset);
}

// What a group prints, row by row, as references the report makes its records from.
struct RecordRef
{
    enum class Kind : quint8
    {
        Plan,
        PlanModel,
        PlanChannels,
        PlanMissing,
        ChannelHeader,
        Channel,
        RadioHeader,
        Radio,
        Totals,
        DealerHeader,
        DealerColumns,
        Attempt,
        AttemptReason,
    };
    Kind kind;
    quint32 group;
    quint32 item; // the channel, or the entry
    quint32 number;
};

} // namespace

QString JobReport::timeText(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd ")) + timeOfDayText(time);
}

QString JobReport::timeOfDayText(const QDateTime &time)
{
    return time.toString(QStringLiteral("HH:mm:ss ")) + StationLog::offsetText(time);
}

QStringList JobReport::Input::checksums() const
{
    QStringList all;
    for (const Group &group : groups) {
        if (!all.contains(group.checksum))
            all.append(group.checksum);
    }
    return all;
}

QString JobReport::resultText(const IniFile &languageFile, const QString &logged)
{
    Result result;
    return RadioOutcome::resultOf(logged, &result) ? Texts(languageFile).result(result) : logged;
}

QString JobReport::reasonText(const IniFile &languageFile, const QString &logged)
{
    return Texts(languageFile).reason(logged);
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

ReportTables JobReport::build(const Input &input, const IniFile &languageFile)
{
    const auto texts = std::make_shared<Texts>(languageFile);
    const auto shared = std::make_shared<Input>(input);
    const auto refs = std::make_shared<QList<RecordRef>>();
    using Kind = RecordRef::Kind;

    // Each radio once: by its number where it carries one, else by its row.
    // Rows of a number written again, and every attempt that did not end
    // with the plan in the radio, go to the dealer's part.
    qsizetype radios = 0;
    QDate first;
    QDate last;
    for (qsizetype g = 0; g < shared->groups.size(); ++g) {
        const Group &group = shared->groups[g];
        if (!first.isValid() || group.day < first)
            first = group.day;
        if (!last.isValid() || group.day > last)
            last = group.day;
        const auto ref = [&](Kind kind, qsizetype item = 0, quint32 number = 0) {
            refs->append({kind, quint32(g), quint32(item), number});
        };
        ref(Kind::Plan);
        const auto plan = shared->plans.constFind(group.checksum);
        if (plan != shared->plans.cend()) {
            ref(Kind::PlanModel);
            ref(Kind::PlanChannels);
            ref(Kind::ChannelHeader);
            for (int n = 1; n <= plan->channelCount(); ++n) {
                if (plan->channel(n).isUsed())
                    ref(Kind::Channel, n);
            }
        } else {
            ref(Kind::PlanMissing);
        }
        // The last row of each number, by a hash of it: a million radios take 16 bytes each.
        QHash<quint64, qsizetype> lastOfNumber;
        for (qsizetype i = 0; i < group.entries.size(); ++i) {
            const Entry &entry = group.entries[i];
            if (!entry.messageB.isEmpty() &&
                (entry.result == Result::Completed || entry.result == Result::AlreadyHoldsPlan))
                lastOfNumber.insert(qHash(entry.messageB, 0x5eed), i);
        }
        ref(Kind::RadioHeader);
        quint32 number = 0;
        quint32 verified = 0;
        QList<qsizetype> attempts;
        for (qsizetype i = 0; i < group.entries.size(); ++i) {
            const Entry &entry = group.entries[i];
            const bool delivered =
                entry.result == Result::Completed || entry.result == Result::AlreadyHoldsPlan;
            const bool lastOfItsNumber = entry.messageB.isEmpty() ||
                                         lastOfNumber.value(qHash(entry.messageB, 0x5eed), -1) == i;
            if (delivered && lastOfItsNumber) {
                ref(Kind::Radio, i, ++number);
                verified += entry.verified ? 1 : 0;
                ++radios;
            } else {
                attempts.append(i);
            }
        }
        ref(Kind::Totals, verified, number);
        if (!attempts.isEmpty()) {
            ref(Kind::DealerHeader);
            ref(Kind::DealerColumns);
            for (const qsizetype i : std::as_const(attempts)) {
                ref(Kind::Attempt, i);
                const Entry &entry = group.entries[i];
                if (entry.reason != 0 || entry.result == Result::Completed ||
                    entry.result == Result::AlreadyHoldsPlan)
                    ref(Kind::AttemptReason, i);
            }
        }
    }

    ReportTables tables;
    tables.setIsoTime(true);
    const QString dayFormat = QStringLiteral("yyyy-MM-dd");
    QString period = first.toString(dayFormat);
    if (last != first)
        period += QStringLiteral(" - ") + last.toString(dayFormat);
    tables.setHeader({texts->job(Title), texts->job(JobLabel),
                      shared->job.isEmpty() ? QStringLiteral("-") : shared->job,
                      texts->job(DealerLabel),
                      shared->dealer.isEmpty() ? QStringLiteral("-") : shared->dealer,
                      texts->job(PeriodLabel), period});

    tables.setGenerated(refs->size(), [texts, shared, refs](qsizetype index) {
        const RecordRef &ref = refs->at(index);
        const Group &group = shared->groups[ref.group];
        const QString name = group.day.toString(QStringLiteral("yyyy-MM-dd"));
        // Blocks that print together: the plan, the channel table, each radio and its reason.
        const int section = int(ref.group) + 1;
        const int planBlock = 1 + 4 * int(ref.group);
        ReportRecord r{section, name, {}, {}, {}, {}, 0};
        const auto plan = shared->plans.constFind(group.checksum);
        const bool aboutAnEntry = ref.kind == RecordRef::Kind::Radio ||
                                  ref.kind == RecordRef::Kind::Attempt ||
                                  ref.kind == RecordRef::Kind::AttemptReason;
        const Entry *entry = aboutAnEntry ? &group.entries[ref.item] : nullptr;
        // The customer sees the bench's name; the dealer, the port when there is none.
        auto bench = [&] { return entry ? shared->texts[entry->bench] : QString(); };
        auto where = [&] {
            return !entry              ? QString()
                   : entry->bench != 0 ? shared->texts[entry->bench]
                                       : shared->texts[entry->port];
        };
        auto resultText = [&] {
            QString text = texts->result(entry->result);
            if (entry->verified)
                text += texts->job(VerifiedSuffix);
            return text;
        };
        switch (ref.kind) {
        case RecordRef::Kind::Plan:
            r = {section,
                 name,
                 texts->job(PlanLabel),
                 shared->texts[group.plan],
                 texts->job(ChecksumLabel),
                 group.checksum,
                 planBlock};
            break;
        case RecordRef::Kind::PlanModel:
            r = {section,
                 name,
                 texts->job(ModelLabel),
                 modelText(plan->model().code()),
                 texts->job(BandLabel),
                 plan->band(),
                 planBlock};
            break;
        case RecordRef::Kind::PlanChannels:
            r = {section,
                 name,
                 texts->job(ChannelsLabel),
                 texts->job(UsedOf).arg(plan->usedChannels()).arg(plan->channelCount()),
                 {},
                 {},
                 planBlock};
            break;
        case RecordRef::Kind::PlanMissing: {
            // The model the radios named most often, for a plan not at hand.
            QHash<quint32, int> counts;
            for (const Entry &e : group.entries)
                ++counts[e.model];
            quint32 common = 0;
            for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
                if (it.key() != 0 && (common == 0 || it.value() > counts.value(common)))
                    common = it.key();
            }
            const QString label =
                QStringLiteral("%1 (sha256 %2)").arg(shared->texts[group.plan], group.checksum);
            r = {section,
                 name,
                 texts->job(ModelLabel),
                 modelText(shared->texts[common]),
                 texts->job(shared->changedPlans.contains(label) ? PlanChanged : PlanNotFound),
                 {},
                 planBlock};
            break;
        }
        case RecordRef::Kind::ChannelHeader:
            r = {section,
                 name,
                 texts->job(ChannelColumn),
                 texts->job(FrequencyColumn),
                 texts->job(ToneColumn),
                 texts->job(ModeColumn),
                 planBlock + 1};
            break;
        case RecordRef::Kind::Channel: {
            const Channel c = plan->channel(int(ref.item));
            const QString none = texts->channelWord("cbQT", 0, "None");
            auto tone = [&](const Tone &t) { return t.isNone() ? none : t.toString(); };
            const int power = ChannelChoice::position(c, Channel::Field::Power);
            const int bandwidth = ChannelChoice::position(c, Channel::Field::Bandwidth);
            const QString mode =
                texts->channelWord("cbkz", bandwidth, bandwidth == 0 ? "Wide" : "Narrow") +
                QStringLiteral(", ") +
                texts->channelWord("cbfsgl", power, power == 0 ? "Low" : "High");
            const QString tx = c.tx().isNull() ? QStringLiteral("-") : c.tx().toString();
            r = {section,
                 name,
                 QString::number(ref.item),
                 c.rx().toString() + QStringLiteral(" / ") + tx,
                 tone(c.decodeTone()) + QStringLiteral(" / ") + tone(c.encodeTone()),
                 mode,
                 planBlock + 1};
            break;
        }
        case RecordRef::Kind::RadioHeader:
            r = {section,
                 name,
                 texts->job(RadioColumn),
                 texts->job(BenchColumn),
                 texts->job(MessageColumn),
                 texts->job(ResultColumn),
                 0};
            break;
        case RecordRef::Kind::Radio:
            r = {section,
                 name,
                 QStringLiteral("%1  %2")
                     .arg(ref.number)
                     .arg(JobReport::timeOfDayText(timeOf(*entry))),
                 bench(),
                 entry->messageB,
                 resultText(),
                 0};
            break;
        case RecordRef::Kind::Totals:
            r = {section,
                 name,
                 texts->job(RadiosLabel),
                 QString::number(ref.number),
                 texts->job(VerifiedLabel),
                 QString::number(ref.item),
                 planBlock + 2};
            break;
        case RecordRef::Kind::DealerHeader:
            r = {section, name, texts->job(DealerPart), {}, {}, {}, planBlock + 3};
            break;
        case RecordRef::Kind::DealerColumns:
            r = {section,
                 name,
                 texts->job(RadioColumn),
                 texts->job(BenchColumn),
                 texts->job(MessageColumn),
                 texts->job(ResultColumn),
                 planBlock + 3};
            break;
        case RecordRef::Kind::Attempt:
            r = {section,
                 name,
                 JobReport::timeOfDayText(timeOf(*entry)),
                 where(),
                 entry->messageB,
                 resultText(),
                 -(int(ref.item) + 1) - 1000000 * int(ref.group)};
            break;
        case RecordRef::Kind::AttemptReason: {
            const bool again =
                entry->result == Result::Completed || entry->result == Result::AlreadyHoldsPlan;
            r = {section,
                 name,
                 QString(),
                 QString(),
                 again ? texts->job(WrittenAgain) : texts->reason(shared->texts[entry->reason]),
                 QString(),
                 -(int(ref.item) + 1) - 1000000 * int(ref.group)};
            break;
        }
        }
        return r;
    });
    return tables;
}
