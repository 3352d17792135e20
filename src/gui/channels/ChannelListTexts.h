#pragma once

#include "core/exchange/ChannelCsv.h"
#include "core/plans/ServiceCheck.h"
#include "core/values/ChannelText.h"

#include <QList>
#include <QString>

class AppConfig;

// Channel lists in the words of the language file: what an import or a paste
// changed or refused, why a text is no channel list, and sets of channels
// as "1-3, 7".
namespace ChannelListTexts {

ChannelCsv::NoteTexts noteTexts(const AppConfig &config);
QString describe(const AppConfig &config, const ChannelCsv::Note &note);
QString describe(const AppConfig &config, ChannelCsv::Failure failure);

// A typed frequency's warning, as the message box says it.
QString describe(const AppConfig &config, ChannelText::FrequencyWarning warning);

// What breaks the rules of a channel's service, in the window's language.
ServiceCheck::Texts serviceTexts(const AppConfig &config);

// Channel numbers, runs joined: "3", "1-3, 7".
QString channelSet(QList<int> numbers);

} // namespace ChannelListTexts
