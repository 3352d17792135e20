#include "gui/channels/ChannelListTexts.h"

#include "core/settings/AppConfig.h"

#include <algorithm>

using Message = MessageCatalog::Message;

ChannelCsv::NoteTexts ChannelListTexts::noteTexts(const AppConfig &config)
{
    ChannelCsv::NoteTexts texts;
    texts.snapped = config.message(Message::NoteSnapped);
    texts.toneRead = config.message(Message::NoteToneRead);
    texts.outsideBand = config.message(Message::NoteOutsideBand);
    texts.receiveOnly = config.message(Message::NoteReceiveOnly);
    texts.defaulted = config.message(Message::NoteDefaulted);
    texts.notPower = config.message(Message::NoteNotPower);
    texts.notDuplex = config.message(Message::NoteNotDuplex);
    texts.noTxFrequency = config.message(Message::NoteNoTx);
    texts.notFrequency = config.message(Message::NoteNotFrequency);
    texts.outsideModel = config.message(Message::NoteOutsideModel);
    texts.notTone = config.message(Message::NoteNotTone);
    texts.notItem = config.message(Message::NoteNotItem);
    texts.unsupported = config.message(Message::NoteUnsupported);
    texts.duplicate = config.message(Message::NoteDuplicate);
    texts.noChannel = config.message(Message::NoteNoChannel);
    texts.noRoom = config.message(Message::NoteNoRoom);
    texts.notFitting = config.message(Message::NoteNotFitting);
    texts.unsupportedSkipped = config.message(Message::NoteUnsupportedSkipped);
    return texts;
}

QString ChannelListTexts::describe(const AppConfig &config, const ChannelCsv::Note &note)
{
    return ChannelCsv::describe(note, noteTexts(config));
}

QString ChannelListTexts::describe(const AppConfig &config, ChannelCsv::Failure failure)
{
    using Failure = ChannelCsv::Failure;
    switch (failure) {
    case Failure::None:
        return QString();
    case Failure::TooLarge:
        return config.message(Message::ListTooLarge);
    case Failure::Binary:
        return config.message(Message::ListNotText);
    case Failure::Empty:
        return config.message(Message::ListEmpty);
    case Failure::OpenQuote:
        return config.message(Message::ListOpenQuote);
    case Failure::NoRxColumn:
        return config.message(Message::ListNoRxColumn);
    }
    return QString();
}

QString ChannelListTexts::describe(const AppConfig &config, ChannelText::FrequencyWarning warning)
{
    return config.message(warning == ChannelText::FrequencyWarning::OutsideModel
                              ? Message::FrequencyError
                              : Message::FrequencyOutOfRange);
}

ServiceCheck::Texts ChannelListTexts::serviceTexts(const AppConfig &config)
{
    ServiceCheck::Texts texts;
    texts.narrowOnly = config.message(Message::ServiceNarrowOnly);
    texts.receiveOnly = config.message(Message::ServiceReceiveOnly);
    texts.noaaWeather = config.message(Message::ServiceNoaaWeather);
    texts.region = config.message(Message::ServiceRegionRules);
    texts.powerLimit = config.message(Message::ServicePowerLimit);
    texts.wideNeedsLicence = config.message(Message::ServiceWideNeedsLicence);
    texts.repeaterInput = config.message(Message::ServiceRepeaterInput);
    texts.dscOnly = config.message(Message::ServiceDscOnly);
    texts.coastStation = config.message(Message::ServiceCoastStation);
    texts.narrowRequired = config.message(Message::ServiceNarrowRequired);
    const QStringList regions = config.message(Message::RegionNames).split(u'|');
    if (regions.size() == texts.regionNames.size())
        texts.regionNames = regions;
    texts.marineVhf = config.message(Message::ServiceMarineVhf);
    texts.businessRadio = config.message(Message::ServiceBusinessRadio);
    texts.chinaPublic = config.message(Message::ServiceChinaPublic);
    texts.emergencyOnly = config.message(Message::ServiceEmergencyOnly);
    texts.dataOnly = config.message(Message::ServiceDataOnly);
    texts.duplexOnly = config.message(Message::ServiceDuplexOnly);
    texts.marineNarrow = config.message(Message::ServiceMarineNarrow);
    texts.uhfCb = config.message(Message::ServiceUhfCb);
    texts.freenet = config.message(Message::ServiceFreenet);
    return texts;
}

QString ChannelListTexts::channelSet(QList<int> numbers)
{
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    QStringList runs;
    for (qsizetype i = 0; i < numbers.size();) {
        qsizetype j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
            ++j;
        runs << (j == i ? QString::number(numbers[i])
                        : QStringLiteral("%1-%2").arg(numbers[i]).arg(numbers[j]));
        i = j + 1;
    }
    return runs.join(QStringLiteral(", "));
}
