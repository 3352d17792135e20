/*
 * Fills the shared band and model tables and copies the chosen model and band into the shared
 * state. The two Build functions supply the tables, while SelectModel and SelectBand each update
 * their own part of that state.
 */
#include "core/Catalogue.h"

#include "core/BandTable.h"
#include "core/ModelCatalogue.h"
#include "core/Program.h"
#include "core/SharedState.h"

void BuildBandTable()
{
    BandTable &bands = FrqList();
    // Must stay first: as entry 0 it answers failed lookups, so an unknown label gets code 253.
    // Neither model below lists it.
    bands.Add(QStringLiteral(" 27 -  72MHz"), 253);
    bands.Add(QStringLiteral("136 - 150MHz"), 241);
    bands.Add(QStringLiteral("136 - 174MHz"), 242);
    bands.Add(QStringLiteral("150 - 174MHz"), 240);
    bands.Add(QStringLiteral("216 - 223MHz"), 243);
    bands.Add(QStringLiteral("350 - 370MHz"), 250);
    bands.Add(QStringLiteral("350 - 390MHz"), 251);
    bands.Add(QStringLiteral("370 - 390MHz"), 252);
    bands.Add(QStringLiteral("400 - 420MHz"), 248);
    bands.Add(QStringLiteral("400 - 470MHz"), 247);
    bands.Add(QStringLiteral("440 - 480MHz"), 249);
    bands.Add(QStringLiteral("450 - 470MHz"), 244);
    bands.Add(QStringLiteral("450 - 490MHz"), 245);
    bands.Add(QStringLiteral("470 - 650MHz"), 246);
}

void BuildModelTable()
{
    SharedState &all = All();
    // Set before the models are built, because both display names start with it.
    all.ProductName = QStringLiteral("Veltrax");

    auto uhf = std::make_unique<RadioModel>(QStringLiteral("5520"),
                                          all.ProductName + QStringLiteral("(UHF)"), 16);
    uhf->SetLimits(650.0, 300.0);
    uhf->SetGapBlocks(39);
    for (const char *band :
         {"350 - 370MHz", "350 - 390MHz", "370 - 390MHz", "400 - 420MHz", "400 - 470MHz",
          "440 - 480MHz", "450 - 470MHz", "450 - 490MHz", "470 - 650MHz"})
        uhf->AddBand(QString::fromLatin1(band));
    uhf->SetDefaultBand(QStringLiteral("450 - 470MHz"));
    // Ownership moves to the list here, so uhf must not be used afterwards.
    MacList().Add(std::move(uhf));

    auto vhf = std::make_unique<RadioModel>(QStringLiteral("5510"),
                                          all.ProductName + QStringLiteral("(VHF)"), 16);
    vhf->SetLimits(300.0, 67.0);
    vhf->SetGapBlocks(39);
    for (const char *band : {"136 - 150MHz", "136 - 174MHz", "150 - 174MHz", "216 - 223MHz"})
        vhf->AddBand(QString::fromLatin1(band));
    vhf->SetDefaultBand(QStringLiteral("150 - 174MHz"));
    MacList().Add(std::move(vhf));
}

void SelectModel(const RadioModel *model)
{
    // A null model leaves the previous selection in place.
    if (!model)
        return;
    SharedState &all = All();
    // Only the pointer is kept, so the model must outlive its selection. The band is left as it
    // was.
    all.CurrentModel = model;
    all.ModelName = model->DisplayName;
    all.ModelCode = model->Code;
    all.ModelMaxFrequency = model->MaxFrequency;
    all.ModelMinFrequency = model->MinFrequency;
    all.ChannelCount = model->ChannelCount;
}

void ParseBandLabel(const QString &label, double *low, double *high)
{
    // For "136 - 174MHz" the dash is at 4 and MHz at 9, so the four characters from 5 give 174 and
    // the text before the dash gives 136. Without a dash the whole label is read as the low end
    // and the high end is 0; text that is not a number also gives 0.
    const qsizetype dash = label.indexOf(u'-');
    const qsizetype mhz = label.indexOf(QLatin1String("MHz"), dash < 0 ? 0 : dash);
    const QString lowText = dash < 0 ? label : label.left(dash);
    const QString highText =
        dash < 0 ? QString() : label.mid(dash + 1, mhz < 0 ? -1 : mhz - dash - 1);
    *low = lowText.trimmed().toDouble();
    *high = highText.trimmed().toDouble();
}

void ParseBandLabel()
{
    SharedState &all = All();
    ParseBandLabel(all.BandLabel, &all.BandLow, &all.BandHigh);
}

void SelectBand(const QString &label)
{
    // The label is stored first because the parse below reads it from the shared state.
    All().BandLabel = label;
    ParseBandLabel();
}
