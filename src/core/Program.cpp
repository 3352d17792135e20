/*
 * Holds the program-wide objects as static locals behind accessor functions and brings them to
 * their starting state. DataModuleCreate first creates the objects it needs, then fills the
 * tables, sets defaults and loads the stored data. The language comes last, under the name All()
 * holds once LoadSysInfo has run.
 */
#include "core/Program.h"

#include "core/SysInfo.h"
#include "core/SharedState.h"
#include "core/MessageCatalog.h"
#include "core/TestFrequencies.h"
#include "core/Catalogue.h"
#include "core/ChannelTable.h"
#include "core/BandTable.h"
#include "core/ModelCatalogue.h"
#include "core/TextGrid.h"
#include "core/ReportTables.h"
#include "core/EmbeddedMessages.h"
#include "core/RadioSettings.h"

#include <QCoreApplication>
#include <QDir>

// Function-local statics, created in first-use order; DataModuleCreate touches
// them in the order the program expects.
ModelCatalogue &MacList()
{
    static ModelCatalogue instance;
    return instance;
}

SharedState &All()
{
    static SharedState instance;
    return instance;
}

TestFrequencies &TestFre()
{
    static TestFrequencies instance;
    return instance;
}

EmbeddedMessages &EnMsg()
{
    static EmbeddedMessages instance;
    return instance;
}

RadioSettings &Fun()
{
    static RadioSettings instance;
    return instance;
}

BandTable &FrqList()
{
    static BandTable instance;
    return instance;
}

MessageCatalog &Lang()
{
    static MessageCatalog instance;
    return instance;
}

// This table, Channels and Report are not touched directly by DataModuleCreate; each comes into
// being when first asked for.
TextGrid &Staging()
{
    static TextGrid instance;
    return instance;
}

ChannelTable &Channels()
{
    static ChannelTable instance;
    return instance;
}

ReportTables &Report()
{
    static ReportTables instance;
    return instance;
}

QString ExecutableDir()
{
    QString dir = QCoreApplication::applicationDirPath();
    if (dir.isEmpty())
        dir = QDir::currentPath();
    // Adds a forward slash first; toNativeSeparators then turns it into a backslash on Windows.
    return QDir::toNativeSeparators(dir + u'/');
}

void DataModuleCreate(const QString &appDir)
{
    MacList();
    All();
    TestFre();
    EnMsg();
    Fun();
    FrqList();
    Lang();

    All().AppDir = appDir;
    All().TestOnlineVisible = false;
    // The count tests keep a second call from building the tables twice.
    if (FrqList().Count() == 0)
        BuildBandTable();
    if (MacList().Count() == 0)
        BuildModelTable();
    // A repeated call also discards the current function settings and both messages.
    ResetFunctionData();
    LoadSysInfo();
    LoadLanguage(All().LanguageName);
    All().Relocalising = false;
}
