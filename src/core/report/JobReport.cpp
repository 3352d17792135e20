/*
 * Lays out a report of programmed radios, group by group: the plan and its channel table, a
 * numbered row for each radio delivered, the totals, then the remaining attempts for the dealer.
 * build() first walks the groups and appends a small reference for each row; the row's text is
 * made when ReportTables calls the generator with an index. That generator holds the input copy,
 * the references and the language words through shared pointers, so it stays usable after build()
 * returns. Words come from the language file, with English as the fallback.
 */
#include "core/report/JobReport.h"

#include "core/files/IniFile.h"
#include "core/values/ChannelChoice.h"
#include "core/values/ModelCatalogue.h"
#include "core/values/RadioModel.h"

#include <QTimeZone>

#include <algorithm>
#include <map>

namespace {

using Result = RadioOutcome::Result;
using Reason = RadioOutcome::Reason;
using Group = JobReport::Input::Group;
using Entry = JobReport::Entry;

// The values count from 0 and serve twice: as the index into BuiltInJobTexts and as the number in
// the language file's key. PlanLabel is 4, so it reads "JobText.4" and falls back to "Plan". A new
// text goes at the end of both lists; one put in the middle would shift the keys of existing
// language files.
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

// In the order of JobText, one text for each value; texts with %1 and %2 are filled in by the
// caller.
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
    // The key carries the number of the Result value, so renumbering that enum would attach the
    // language file's words to the wrong results.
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
        // The reason and its arguments are read only after reasonOf() has recognised the text; an
        // unknown sentence is returned unchanged.
        if (!RadioOutcome::reasonOf(logged, &reason, &arguments) || reason == Reason::None)
            return logged;
        QString text = m_file.value(QString::fromLatin1(Section),
                                    QStringLiteral("ReasonText.%1").arg(int(reason)),
                                    RadioOutcome::reasonPattern(reason));
        // Each arg() fills the lowest-numbered placeholder still left, so the arguments must stay
        // in the order reasonOf() gave them. A translation may still place %2 before %1.
        for (const QString &argument : std::as_const(arguments))
            text = text.arg(argument);
        return text;
    }
    // The key is the list's name, a dot and the position in the list, such as "cbQT.0", in a
    // section of its own apart from the report's texts.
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

// A code the catalogue does not know is printed as it stands, so a row never loses what was
// logged.
QString modelText(const QString &code)
{
    const RadioModel *model = ModelCatalogue::findByCode(code);
    return model ? model->displayName() : code;
}

// Rebuilds the time at the offset stored with the entry, so the report shows the clock of the
// place where the radio was written, not of the computer printing it. With 0 msecs and an offset
// of 3600 seconds it reads 01:00:00.
QDateTime timeOf(const Entry &entry)
{
    return QDateTime::fromMSecsSinceEpoch(entry.msecs, Qt::OffsetFromUTC, entry.offset);
}

// What a group prints, row by row, as references the report makes its records from.
struct RecordRef
{
    // Each value has its case in the generator's switch in build(). One added without a case would
    // give a row with only its section and name.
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
    // In a Totals row this is the count of verified radios instead, so it must not be used as an
    // index there.
    quint32 item; // the channel, or the entry
    // The radio's running number within its group, from 1; in a Totals row, how many radios were
    // numbered; 0 in other rows.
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

// A logged word that resultOf() does not recognise is returned as logged.
QString JobReport::resultText(const IniFile &languageFile, const QString &logged)
{
    Result result;
    return RadioOutcome::resultOf(logged, &result) ? Texts(languageFile).result(result) : logged;
}

QString JobReport::reasonText(const IniFile &languageFile, const QString &logged)
{
    return Texts(languageFile).reason(logged);
}

// Rows come out in the order their references are appended here, so moving a ref() call moves the
// row. Without groups there are no rows and the period is empty.
ReportTables JobReport::build(const Input &input, const IniFile &languageFile)
{
    const auto texts = std::make_shared<Texts>(languageFile);
    // A copy, because the generator below reads it after the caller's input may be gone.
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
        // A null QDate sorts before every real date, so without the isValid() test no day would
        // ever count as earlier and first would stay null.
        if (!first.isValid() || group.day < first)
            first = group.day;
        if (!last.isValid() || group.day > last)
            last = group.day;
        const auto ref = [&](Kind kind, qsizetype item = 0, quint32 number = 0) {
            refs->append({kind, quint32(g), quint32(item), number});
        };
        ref(Kind::Plan);
        const auto plan = shared->plans.constFind(group.checksum);
        // Rows that read the plan are appended only in this branch; the generator relies on that
        // when it dereferences its own lookup.
        if (plan != shared->plans.cend()) {
            ref(Kind::PlanModel);
            ref(Kind::PlanChannels);
            ref(Kind::ChannelHeader);
            // Channels count from 1, and unused ones are skipped but keep their numbers: with 1, 2
            // and 5 in use, the table shows 1, 2 and 5.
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
            // Only delivered rows count, so a later failure does not displace an earlier success.
            // If rows 0 and 3 completed with the same number and row 5 failed, insert() overwrites
            // 0 with 3: row 3 is the radio, and rows 0 and 5 become attempts.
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
            // A row without a number cannot be matched to another, so it counts as a radio of its
            // own. The hash seed must be the same as in the loop above, or no row would be found.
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
        // Totals borrows the two number fields: verified goes into item and the radio count into
        // number.
        ref(Kind::Totals, verified, number);
        if (!attempts.isEmpty()) {
            ref(Kind::DealerHeader);
            ref(Kind::DealerColumns);
            for (const qsizetype i : std::as_const(attempts)) {
                ref(Kind::Attempt, i);
                const Entry &entry = group.entries[i];
                // A delivered row among the attempts was written again, and gets a line saying so
                // even with no reason logged. A failed one without a reason gets no second line.
                if (entry.reason != 0 || entry.result == Result::Completed ||
                    entry.result == Result::AlreadyHoldsPlan)
                    ref(Kind::AttemptReason, i);
            }
        }
    }

    ReportTables tables;
    tables.setIsoTime(true);
    const QString dayFormat = QStringLiteral("yyyy-MM-dd");
    // A job done in one day prints that day once; the range is added only when the days differ.
    QString period = first.toString(dayFormat);
    if (last != first)
        period += QStringLiteral(" - ") + last.toString(dayFormat);
    tables.setHeader({texts->job(Title), texts->job(JobLabel),
                      shared->job.isEmpty() ? QStringLiteral("-") : shared->job,
                      texts->job(DealerLabel),
                      shared->dealer.isEmpty() ? QStringLiteral("-") : shared->dealer,
                      texts->job(PeriodLabel), period});

    // Builds row `index` from its reference alone and keeps nothing between calls, so rows may be
    // asked for in any order or more than once.
    tables.setGenerated(refs->size(), [texts, shared, refs](qsizetype index) {
        const RecordRef &ref = refs->at(index);
        const Group &group = shared->groups[ref.group];
        const QString name = group.day.toString(QStringLiteral("yyyy-MM-dd"));
        // Blocks that print together: the plan, the channel table, each radio and its reason.
        const int section = int(ref.group) + 1;
        // Four block numbers are set aside for each group, from 1: group 0 has 1 to 4, group 1 has
        // 5 to 8. Another block in a group needs a larger factor here, or it would run into the
        // next group's.
        const int planBlock = 1 + 4 * int(ref.group);
        ReportRecord r{section, name, {}, {}, {}, {}, 0};
        const auto plan = shared->plans.constFind(group.checksum);
        const bool aboutAnEntry = ref.kind == RecordRef::Kind::Radio ||
                                  ref.kind == RecordRef::Kind::Attempt ||
                                  ref.kind == RecordRef::Kind::AttemptReason;
        // Null for rows not about an entry, whose item is a channel, a count or 0. resultText()
        // dereferences it, so only the Radio and Attempt cases may call that.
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
            // Index 0 is left out and doubles as "none chosen yet"; if no entry has another index,
            // texts[0] is looked up. The strict comparison keeps the model met first when two are
            // equally common.
            for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
                if (it.key() != 0 && (common == 0 || it.value() > counts.value(common)))
                    common = it.key();
            }
            // Must be spelled exactly as the entries of changedPlans, or a changed plan would be
            // reported as not found. Both values go into one arg() call, so a plan name containing
            // "%2" is left intact.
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
            // The position picks the language file's word, and also the built-in one: 0 is "Wide"
            // or "Low", any other "Narrow" or "High".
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
            // The negative block number is shared with the attempt's reason row, which keeps the
            // two together and clear of the plan blocks. Entry 4 gives -5 in group 0 and -1000005
            // in group 1. Both cases must use the same formula.
            r = {section,
                 name,
                 JobReport::timeOfDayText(timeOf(*entry)),
                 where(),
                 entry->messageB,
                 resultText(),
                 -(int(ref.item) + 1) - 1000000 * int(ref.group)};
            break;
        case RecordRef::Kind::AttemptReason: {
            // Delivered entries reach the attempts only when a later row has the same number, so
            // this text takes precedence over any logged reason.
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
