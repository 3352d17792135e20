/*
 * Runs a simulated radio on a pseudo-terminal until SIGINT or SIGTERM. The model gives an empty
 * document on its default band, --image may fill it, and the document is encoded as a data file
 * from which the radio's image is made. Once the radio has started, its device path goes to
 * standard output and the event loop runs until the signal handler's byte arrives in the pipe.
 */
#include "cli/Verb.h"
#include "cli/Verbs.h"

#include "core/image/DataFile.h"
#include "core/image/RadioData.h"
#include "core/values/ModelCatalogue.h"
#include "core/values/RadioModel.h"
#include "sim/SimulatedRadio.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// SIGINT and SIGTERM end the simulation through the event loop.
int simulatePipe[2] = {-1, -1};

void onSimulateSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(simulatePipe[1], &byte, 1);
}

} // namespace

int Verbs::simulate(const QStringList &args, AppConfig *)
{
    Cli::Verb verb(
        QStringLiteral("Serves the radio's side of the cable on a pseudo-terminal "
                       "until interrupted, so that the program can be tried without a "
                       "radio."),
        args,
        {Cli::option("model", "model code the radio reports: 5520 or 5510", "CODE"),
         Cli::option("image", "data file whose programming the radio holds", "FILE.dat")});
    // need() is also false when help was shown or the parse failed, so this one test covers all
    // three and status() holds the right code.
    if (!verb.need("model"))
        return verb.status();
    const QString code = verb.value("model");
    const RadioModel *model = ModelCatalogue::findByCode(code);
    if (!model) {
        Cli::err(QStringLiteral("--model: %1 is not a model code (5520 or 5510)").arg(code));
        return Cli::Usage;
    }
    RadioData data(*model, model->defaultBand());
    if (verb.isSet("image")) {
        if (const int status = Cli::openData(verb.value("image"), &data); status != Cli::Success)
            return status;
    }
    QByteArray file;
    QString error;
    if (!DataFile::encode(data, QDateTime::currentDateTime(), &file, &error)) {
        Cli::err(error);
        return Cli::FileError;
    }
    SimulatedRadio radio(radioImageFromDataFile(file));
    SimulatedRadio::Behaviour behaviour;
    // The radio names itself by the code from --model, not by what the --image file holds.
    behaviour.identCode = code;
    behaviour.wirePace = true;
    radio.setBehaviour(behaviour);
    if (!radio.start(&error)) {
        Cli::err(error);
        return Cli::PortError;
    }
    Cli::out(radio.devicePath() + u'\n');
    std::fflush(stdout);
    if (::pipe(simulatePipe) != 0)
        return Cli::FileError;
    std::signal(SIGINT, onSimulateSignal);
    std::signal(SIGTERM, onSimulateSignal);
    QSocketNotifier notifier(simulatePipe[0], QSocketNotifier::Read);
    // The quit happens in the event loop, not in the handler. The byte is left unread, since the
    // first one already ends the run.
    QObject::connect(&notifier, &QSocketNotifier::activated, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    return Cli::Success;
}
