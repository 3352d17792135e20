#pragma once

#include "core/values/RadioModel.h"

#include <QList>

// The radio models the program knows, in catalogue order: the UHF model
// first, then the VHF model. Fixed data; entries never move.
namespace ModelCatalogue {

// "Veltrax": window captions, the report title and the model names are formed from it.
QString productName();

const QList<RadioModel> &models();
// The entry at an index, or none.
const RadioModel *at(int index);
// The first entry whose code equals the text exactly, or none; callers trim first.
const RadioModel *findByCode(const QString &code);
// The first entry whose display name equals the text exactly, or none.
const RadioModel *findByName(const QString &name);
QStringList names();
// The model the program starts with.
const RadioModel &defaultModel();

} // namespace ModelCatalogue
