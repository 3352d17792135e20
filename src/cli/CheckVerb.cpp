#include "cli/Verb.h"
#include "cli/Verbs.h"

#include "core/image/RadioData.h"
#include "core/plans/ServiceCheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// As diff does, so that a script can use check as a gate: 0 the channels
// keep their services' rules, 1 they do not, 2 the file could not be checked.
enum Status
{
    Clean = 0,
    RulesBroken = 1,
    Trouble = 2,
};

QString ruleKey(ServiceCheck::Rule rule)
{
    switch (rule) {
    case ServiceCheck::Rule::NarrowOnly:
        return QStringLiteral("narrow_only");
    case ServiceCheck::Rule::ReceiveOnly:
        return QStringLiteral("receive_only");
    case ServiceCheck::Rule::PowerLimit:
        return QStringLiteral("power_limit");
    case ServiceCheck::Rule::WideNeedsLicence:
        return QStringLiteral("wide_needs_licence");
    case ServiceCheck::Rule::RepeaterInput:
        return QStringLiteral("repeater_input");
    case ServiceCheck::Rule::DscOnly:
        return QStringLiteral("dsc_only");
    case ServiceCheck::Rule::CoastStation:
        return QStringLiteral("coast_station");
    case ServiceCheck::Rule::NarrowRequired:
        return QStringLiteral("narrow_required");
    case ServiceCheck::Rule::EmergencyOnly:
        return QStringLiteral("emergency_only");
    case ServiceCheck::Rule::DataOnly:
        return QStringLiteral("data_only");
    case ServiceCheck::Rule::DuplexOnly:
        return QStringLiteral("duplex_only");
    case ServiceCheck::Rule::MarineNarrow:
        return QStringLiteral("marine_narrow");
    }
    return QString();
}

QString fieldKey(Channel::Field field)
{
    switch (field) {
    case Channel::Field::Bandwidth:
        return QStringLiteral("bandwidth");
    case Channel::Field::Power:
        return QStringLiteral("power");
    default:
        break;
    }
    return QStringLiteral("tx");
}

} // namespace

int Verbs::check(const QStringList &args, AppConfig *)
{
    Cli::Verb verb(
        QStringLiteral("Checks a data file's channels against the rules of the radio "
                       "services their frequencies belong to, as the region's regulator "
                       "sets them (bandwidth, power, where one may transmit), and prints "
                       "each channel that breaks one on standard output. Ends with 0 when "
                       "there is none, 1 when there are, 2 when the file cannot be checked."),
        args, {Cli::option("json", "print the findings as one JSON object"), Cli::regionOption()},
        {{QStringLiteral("FILE.dat"), QStringLiteral("data file; - for standard input")}});
    const QString path = verb.single();
    if (verb.done())
        return verb.status() == Cli::Success ? Clean : Trouble;
    RadioData data;
    if (Cli::openData(path, &data) != Cli::Success)
        return Trouble;
    const QList<ServiceCheck::Warning> findings = ServiceCheck::check(data, Cli::region());
    const QList<ServiceCheck::Warning> broken = ServiceCheck::brokenRules(findings);
    QByteArray output;
    if (verb.isSet("json")) {
        QJsonArray list;
        for (const ServiceCheck::Warning &warning : findings) {
            list.append(
                QJsonObject{{QStringLiteral("channel"), warning.channel},
                            {QStringLiteral("region"), ServiceCheck::regionCode(warning.region)},
                            {QStringLiteral("service"), ServiceCheck::serviceName(warning.service)},
                            {QStringLiteral("rule"), ruleKey(warning.rule)},
                            {QStringLiteral("severity"),
                             warning.isNote() ? QStringLiteral("note") : QStringLiteral("warning")},
                            {QStringLiteral("field"), fieldKey(warning.field())},
                            {QStringLiteral("frequency"), warning.frequency.toString()},
                            {QStringLiteral("limit"), warning.limit},
                            {QStringLiteral("source"), warning.source},
                            {QStringLiteral("text"), ServiceCheck::describe(warning)}});
        }
        const QJsonObject root{{QStringLiteral("format"), 1},
                               {QStringLiteral("file"), path},
                               {QStringLiteral("clean"), broken.isEmpty()},
                               {QStringLiteral("findings"), list}};
        output = QJsonDocument(root).toJson(QJsonDocument::Indented);
    } else {
        for (const ServiceCheck::Warning &warning : findings)
            output += (warning.isNote() ? QStringLiteral("note: ") : QString()).toUtf8() +
                      ServiceCheck::describe(warning).toUtf8() + '\n';
    }
    if (!output.isEmpty() && !Cli::writeStandardOutput(output))
        return Trouble;
    if (broken.isEmpty())
        Cli::note(QStringLiteral("%1: every channel keeps its service's rules").arg(path));
    else
        Cli::note(QStringLiteral("%1: %2 %3 the rules of %4 service")
                      .arg(path)
                      .arg(broken.size())
                      .arg(broken.size() == 1 ? QStringLiteral("finding breaks")
                                              : QStringLiteral("findings break"),
                           broken.size() == 1 ? QStringLiteral("its") : QStringLiteral("their")));
    return broken.isEmpty() ? Clean : RulesBroken;
}
