/*
 * Compares two data files and reports where they differ, as text lines or as one JSON document,
 * with the verdict in the exit status. Both files are decoded first; then RadioDiff::compare()
 * yields one list that drives the output and the status alike, so the two agree. A failure to read
 * the files or write the result becomes Trouble, kept apart from a difference.
 */
#include "cli/Verb.h"
#include "cli/Verbs.h"

#include "core/fleet/RadioDiff.h"
#include "core/image/RadioData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// As diff(1) has it: the same, different, trouble.
enum DiffStatus
{
    Same = 0,
    Different = 1,
    Trouble = 2,
};

QString areaKey(RadioDiff::Area area)
{
    // There is no default, so a compiler can warn when an area is added without a key; the empty
    // string is only the way out after the switch.
    switch (area) {
    case RadioDiff::Area::Model:
        return QStringLiteral("model");
    case RadioDiff::Area::Band:
        return QStringLiteral("band");
    case RadioDiff::Area::Channel:
        return QStringLiteral("channel");
    case RadioDiff::Area::Setting:
        return QStringLiteral("setting");
    case RadioDiff::Area::Message:
        return QStringLiteral("message");
    }
    return QString();
}

} // namespace

int Verbs::diff(const QStringList &args, AppConfig *)
{
    Cli::Verb verb(QStringLiteral("Compares the data of two data files: the model and band, "
                                  "every channel field, every function setting and both "
                                  "messages; the date a file was saved does not count. Exit "
                                  "status 0 when they hold the same data, 1 when they differ, "
                                  "2 when a file cannot be read."),
                   args, {Cli::option("json", "the differences as JSON, for scripts")},
                   {{QStringLiteral("A.dat"), QStringLiteral("data file; - for standard input")},
                    {QStringLiteral("B.dat"), QStringLiteral("data file; - for standard input")}});
    const QStringList files = verb.files(2);
    // A status other than success is folded into 2, since another number passed on as it is could
    // be read as a verdict.
    if (verb.done())
        return verb.status() == Cli::Success ? int(Same) : int(Trouble);
    // Standard input can be read through only once, so the second file would find it already at
    // its end.
    if (Cli::isStandardStream(files[0]) && Cli::isStandardStream(files[1])) {
        Cli::err(QStringLiteral("standard input can be only one of the two files"));
        return Trouble;
    }
    RadioData first, second;
    // The second file is not opened when the first one fails.
    if (Cli::openData(files[0], &first, nullptr, false) != Cli::Success ||
        Cli::openData(files[1], &second, nullptr, false) != Cli::Success)
        return Trouble;

    const QList<RadioDiff::Difference> differences = RadioDiff::compare(first, second);
    if (verb.isSet("json")) {
        QJsonArray list;
        for (const RadioDiff::Difference &difference : differences) {
            // The last argument of valueText() picks the side: false for the first file, true for
            // the second.
            QJsonObject item{{QStringLiteral("area"), areaKey(difference.area)},
                             {QStringLiteral("field"), RadioDiff::key(difference)},
                             {QStringLiteral("name"), RadioDiff::fieldName(difference)},
                             {QStringLiteral("a"), RadioDiff::valueText(difference, false)},
                             {QStringLiteral("b"), RadioDiff::valueText(difference, true)}};
            // Only channel differences carry this member, so a script must not expect it in the
            // others.
            if (difference.area == RadioDiff::Area::Channel)
                item.insert(QStringLiteral("channel"), difference.channel);
            list.append(item);
        }
        // Equal files get this document too, with identical true and an empty list, so a script
        // still has JSON to parse.
        const QJsonObject root{{QStringLiteral("format"), 1},
                               {QStringLiteral("a"), files[0]},
                               {QStringLiteral("b"), files[1]},
                               {QStringLiteral("identical"), differences.isEmpty()},
                               {QStringLiteral("differences"), list}};
        if (!Cli::writeStandardOutput(QJsonDocument(root).toJson(QJsonDocument::Indented)))
            return Trouble;
    } else {
        QString text;
        for (const RadioDiff::Difference &difference : differences)
            text += RadioDiff::describe(difference) + u'\n';
        // Equal files write nothing to standard output in this form; that they are the same is
        // told through note().
        if (!text.isEmpty() && !Cli::writeStandardOutput(text.toUtf8()))
            return Trouble;
        if (differences.isEmpty())
            Cli::note(QStringLiteral("%1 and %2 hold the same data").arg(files[0], files[1]));
    }
    return differences.isEmpty() ? Same : Different;
}
