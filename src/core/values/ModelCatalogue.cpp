#include "core/values/ModelCatalogue.h"

QString ModelCatalogue::productName()
{
    return QStringLiteral("Veltrax");
}

const QList<RadioModel> &ModelCatalogue::models()
{
    // The two limits touch: 300 MHz is the UHF model's lower and the VHF model's upper limit.
    static const QList<RadioModel> list = {
        RadioModel(QStringLiteral("5520"), productName() + QStringLiteral("(UHF)"), 16, 300.0,
                   650.0, 39,
                   {QStringLiteral("350 - 370MHz"), QStringLiteral("350 - 390MHz"),
                    QStringLiteral("370 - 390MHz"), QStringLiteral("400 - 420MHz"),
                    QStringLiteral("400 - 470MHz"), QStringLiteral("440 - 480MHz"),
                    QStringLiteral("450 - 470MHz"), QStringLiteral("450 - 490MHz"),
                    QStringLiteral("470 - 650MHz")},
                   QStringLiteral("450 - 470MHz")),
        RadioModel(QStringLiteral("5510"), productName() + QStringLiteral("(VHF)"), 16, 67.0, 300.0,
                   39,
                   {QStringLiteral("136 - 150MHz"), QStringLiteral("136 - 174MHz"),
                    QStringLiteral("150 - 174MHz"), QStringLiteral("216 - 223MHz")},
                   QStringLiteral("150 - 174MHz")),
    };
    return list;
}

const RadioModel *ModelCatalogue::at(int index)
{
    return index >= 0 && index < models().size() ? &models()[index] : nullptr;
}

const RadioModel *ModelCatalogue::findByCode(const QString &code)
{
    for (const RadioModel &model : models()) {
        if (model.code() == code)
            return &model;
    }
    return nullptr;
}

const RadioModel *ModelCatalogue::findByName(const QString &name)
{
    for (const RadioModel &model : models()) {
        if (model.displayName() == name)
            return &model;
    }
    return nullptr;
}

QStringList ModelCatalogue::names()
{
    QStringList list;
    for (const RadioModel &model : models())
        list.append(model.displayName());
    return list;
}

const RadioModel &ModelCatalogue::defaultModel()
{
    return models().front();
}
