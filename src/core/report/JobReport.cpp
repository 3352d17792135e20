#include "core/report/JobReport.h"

#include "core/files/IniFile.h"
#include "core/image/DataFile.h"
#include "core/values/ModelCatalogue.h"
#include "core/values/RadioModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <map>

namespace {

using Row = StationLog::Row;
using Result = RadioOutcome::Result;
using Reason = RadioOutcome::Reason;

// A log larger than this is no log a bench wrote.
constexpr qint64 MaxLogSize = 256 * 1024 * 1024;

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
};

class Texts
{
public:
    explicit Texts(const IniFile &file) : m_file(file) {}

    QString job(JobText text) const
    {
        return value(QStringLiteral("JobText.%1").arg(int(text)), BuiltInJobTexts[text]);
    }
    QString result(const QString &word) const
    {
        Result result;
        if (!RadioOutcome::resultOf(word, &result))
            return word;
        return m_file.value(Section, QStringLiteral("ResultWord.%1").arg(int(result)),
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
        QString text = m_file.value(Section, QStringLiteral("ReasonText.%1").arg(int(reason)),
                                    RadioOutcome::reasonPattern(reason));
        for (const QString &argument : std::as_const(arguments))
            text = text.arg(argument);
        return text;
    }

private:
    QString value(const QString &key, const char *builtIn) const
    {
        return m_file.value(Section, key, QString::fromUtf8(builtIn));
    }

    static inline const QString Section = QStringLiteral("fCloneStation");
    const IniFile &m_file;
};

// The radios of one day and one plan.
struct Group
{
    QDate day;
    QString plan;
    QString checksum;
    QList<Row> rows;
};

QList<Group> groupsOf(const QList<Row> &rows)
{
    // In the order each day and plan first appears; two stations sharing a
    // log interleave their rows, so each group is put in time order.
    QList<Group> groups;
    std::map<std::pair<QDate, QString>, qsizetype> index;
    for (const Row &row : rows) {
        const auto key = std::make_pair(row.time.date(), row.checksum);
        auto found = index.find(key);
        if (found == index.end()) {
            found = index.emplace(key, groups.size()).first;
            groups.append({row.time.date(), row.plan, row.checksum, {}});
        }
        groups[found->second].rows.append(row);
    }
    for (Group &group : groups) {
        std::stable_sort(group.rows.begin(), group.rows.end(),
                         [](const Row &a, const Row &b) { return a.time < b.time; });
    }
    return groups;
}

QString rangeText(const QList<Frequency> &frequencies)
{
    if (frequencies.isEmpty())
        return QStringLiteral("-");
    const auto [low, high] = std::minmax_element(frequencies.begin(), frequencies.end());
    if (*low == *high)
        return low->toString();
    return QStringLiteral("%1 - %2").arg(low->toString(), high->toString());
}

// The model the radios of a group named most often, for a plan not at hand.
QString commonModel(const QList<Row> &rows)
{
    QHash<QString, int> counts;
    for (const Row &row : rows) {
        if (!row.model.isEmpty())
            ++counts[row.model];
    }
    QString best;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (best.isEmpty() || it.value() > counts.value(best) ||
            (it.value() == counts.value(best) && it.key() < best))
            best = it.key();
    }
    return best;
}

QString modelText(const QString &code)
{
    const RadioModel *model = ModelCatalogue::findByCode(code);
    return model ? model->displayName() : code;
}

} // namespace

bool JobReport::read(const QString &logPath, Input *input, QString *error,
                     StationLog::ParseProblem *problem)
{
    using Kind = StationLog::ParseProblem::Kind;
    QFile file(logPath);
    if (!QFileInfo(logPath).isFile() || !file.open(QIODevice::ReadOnly)) {
        *error = file.errorString().isEmpty() || QFileInfo(logPath).isDir()
                     ? QStringLiteral("not a file that can be read")
                     : file.errorString();
        if (problem)
            *problem = {Kind::Unreadable, 0, *error};
        return false;
    }
    if (file.size() > MaxLogSize) {
        *error = QStringLiteral("too large for a station log");
        if (problem)
            *problem = {Kind::TooLarge, 0, QString()};
        return false;
    }
    input->rows.clear();
    input->plans.clear();
    input->planPaths.clear();
    if (!StationLog::parse(file.readAll(), &input->rows, error, problem))
        return false;
    input->logName = QFileInfo(logPath).fileName();
    // The windows keep the log beside the plan; the command line's may be anywhere.
    const QDir folder = QFileInfo(logPath).absoluteDir();
    QSet<QString> tried;
    for (const Row &row : std::as_const(input->rows)) {
        if (row.plan.isEmpty() || input->plans.contains(row.checksum) ||
            tried.contains(row.plan + u'\n' + row.checksum))
            continue;
        tried.insert(row.plan + u'\n' + row.checksum);
        const QString planPath = folder.filePath(row.plan);
        const DataFile::Loaded plan = DataFile::load(planPath);
        if (plan.status == DataFile::Loaded::Status::Loaded &&
            StationLog::planChecksum(plan.data) == row.checksum) {
            input->plans.insert(row.checksum, plan.data);
            input->planPaths.append(planPath);
        }
    }
    return true;
}

ReportTables JobReport::build(const Input &input, const IniFile &languageFile)
{
    const Texts texts(languageFile);
    ReportTables tables;
    const QList<Group> groups = groupsOf(input.rows);

    QDate first;
    QDate last;
    for (const Row &row : input.rows) {
        const QDate day = row.time.date();
        if (!first.isValid() || day < first)
            first = day;
        if (!last.isValid() || day > last)
            last = day;
    }
    const QString dayFormat = QStringLiteral("yyyy-MM-dd");
    QString period = first.toString(dayFormat);
    if (last != first)
        period += QStringLiteral(" - ") + last.toString(dayFormat);
    tables.setHeader({texts.job(Title), texts.job(LogLabel), input.logName, texts.job(RadiosLabel),
                      QString::number(input.rows.size()), texts.job(PeriodLabel), period});

    int block = 0;
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const Group &group = groups[g];
        // Each group starts a page of its own.
        const int section = int(g) + 1;
        const QString name = group.day.toString(dayFormat);
        auto add = [&](const QString &a, const QString &av, const QString &b = {},
                       const QString &bv = {}, int inBlock = 0) {
            tables.append({section, name, a, av, b, bv, inBlock});
        };

        // The plan, kept together.
        ++block;
        add(texts.job(PlanLabel), group.plan, texts.job(ChecksumLabel), group.checksum, block);
        const auto plan = input.plans.constFind(group.checksum);
        if (plan != input.plans.cend()) {
            QList<Frequency> rx;
            QList<Frequency> tx;
            for (const Channel &channel : plan->channels()) {
                if (!channel.isUsed())
                    continue;
                rx.append(channel.rx());
                tx.append(channel.tx());
            }
            add(texts.job(ModelLabel), modelText(plan->model().code()), texts.job(BandLabel),
                plan->band(), block);
            add(texts.job(ChannelsLabel),
                texts.job(UsedOf).arg(plan->usedChannels()).arg(plan->channelCount()), QString(),
                QString(), block);
            add(texts.job(RxLabel), rangeText(rx), texts.job(TxLabel), rangeText(tx), block);
        } else {
            add(texts.job(ModelLabel), modelText(commonModel(group.rows)), texts.job(PlanNotFound),
                QString(), block);
        }

        add(texts.job(RadioColumn), texts.job(BenchColumn), texts.job(MessageColumn),
            texts.job(ResultColumn));
        int verified = 0;
        QList<int> results(std::size(RadioOutcome::Results), 0);
        QHash<QString, int> otherResults;
        for (qsizetype i = 0; i < group.rows.size(); ++i) {
            const Row &row = group.rows[i];
            Result result;
            if (RadioOutcome::resultOf(row.result, &result))
                ++results[int(result)];
            else
                ++otherResults[row.result];
            if (row.verified)
                ++verified;
            ++block;
            const QString number = QStringLiteral("%1  %2").arg(i + 1).arg(
                row.time.time().toString(QStringLiteral("HH:mm:ss")));
            const QString where = row.bench.isEmpty() ? row.port : row.bench;
            QString outcome = texts.result(row.result);
            if (row.verified)
                outcome += texts.job(VerifiedSuffix);
            add(number, where, row.messageB, outcome, block);
            if (!row.reason.isEmpty())
                add(QString(), QString(), texts.reason(row.reason), QString(), block);
        }

        ++block;
        add(texts.job(TotalsLabel), QString::number(group.rows.size()), texts.job(VerifiedLabel),
            QString::number(verified), block);
        QStringList counts;
        for (qsizetype r = 0; r < results.size(); ++r) {
            if (results[r] > 0)
                counts << texts.result(RadioOutcome::resultWord(RadioOutcome::Results[r]))
                       << QString::number(results[r]);
        }
        for (auto it = otherResults.cbegin(); it != otherResults.cend(); ++it)
            counts << it.key() << QString::number(it.value());
        for (qsizetype c = 0; c + 1 < counts.size(); c += 4) {
            add(counts[c], counts[c + 1], c + 2 < counts.size() ? counts[c + 2] : QString(),
                c + 3 < counts.size() ? counts[c + 3] : QString(), block);
        }
    }
    return tables;
}
