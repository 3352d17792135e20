#pragma once

#include "core/Program.h"
#include "core/SharedState.h"
#include "core/Catalogue.h"
#include "core/ChannelTable.h"
#include "core/ModelCatalogue.h"

#include <QCoreApplication>
#include <QTemporaryDir>

// The program-wide objects, set up once per fuzzing process as at start-up.
struct FuzzSetup
{
    static void once() { static FuzzSetup setup; }

private:
    FuzzSetup()
    {
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
        static QTemporaryDir dir;
        DataModuleCreate(dir.path() + u'/');
        SelectModel(MacList().Items(0));
        SelectBand(MacList().Items(0)->DefaultBand);
        Channels().ResetRows(All().ChannelCount);
    }
};
