#pragma once

#include <QCoreApplication>

// What every fuzzing process needs once: an application object.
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
    }
};
