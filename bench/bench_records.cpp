// The inventory's pace: the time one radio's row adds to a station radio
// (goal: under 1 % of a radio's 6 s or so at the bench), listing 100,000
// radios (goal: under a second), and drawing 200 numbers from 4 benches at
// once (goal: 200 different numbers).
//
//   bench_records                       SQLite in a temporary folder
//   bench_records postgresql://USER@HOST:PORT/DB   an empty PostgreSQL database
#include "core/image/DataFile.h"
#include "core/image/RadioData.h"
#include "core/records/RecordStore.h"
#include "core/values/ModelCatalogue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>
#include <thread>
#include <vector>

namespace {

RecordStore::Entry row(int n, const QByteArray &image)
{
    RecordStore::Entry e;
    e.time = QDateTime::currentDateTime();
    e.bench = QStringLiteral("bench %1").arg(n % 4);
    e.port = QStringLiteral("ttyUSB%1").arg(n % 16);
    e.model = QStringLiteral("5520");
    e.band = QStringLiteral("450 - 470MHz");
    e.messageB = QStringLiteral("UNIT %1").arg(n, 6, 10, QLatin1Char('0'));
    e.job = QStringLiteral("order %1").arg(n / 200);
    e.planName = QStringLiteral("hotel.dat");
    e.planChecksum = QStringLiteral("0123456789abcdef");
    e.result = QStringLiteral("completed");
    e.verified = true;
    e.seconds = 6.2;
    e.written = image;
    return e;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString url = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                 : QStringLiteral("sqlite:") + dir.filePath("records.sqlite");
    RecordStore store(url);
    QString why;
    if (!store.open(&why)) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }
    const RadioModel &model = ModelCatalogue::defaultModel();
    QByteArray image;
    DataFile::encode(RadioData(model, model.defaultBand()), QDateTime::currentDateTime(), &image);

    // One row at a time, as a station adds them.
    constexpr int Timed = 500;
    QElapsedTimer clock;
    clock.start();
    for (int n = 0; n < Timed; ++n) {
        if (!store.add(row(n, image), &why)) {
            std::fprintf(stderr, "%s\n", qPrintable(why));
            return 1;
        }
    }
    const double perRow = double(clock.nsecsElapsed()) / 1e6 / Timed;
    std::printf("rows: %.2f ms a radio (%.3f %% of a 6 s radio)\n", perRow, perRow / 60.0);

    // The rest of 100,000 radios, through a second connection.
    {
        RecordStore filler(url);
        filler.open(&why);
        clock.restart();
        for (int n = Timed; n < 100000; ++n) {
            if (!filler.add(row(n, QByteArray()), &why)) {
                std::fprintf(stderr, "%s\n", qPrintable(why));
                return 1;
            }
        }
        std::printf("filled 100000 radios in %.1f s\n", double(clock.elapsed()) / 1000.0);
    }
    clock.restart();
    const auto radios = store.radios({}, &why);
    if (!radios) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }
    std::printf("radios: %lld listed in %.3f s\n", static_cast<long long>(radios->size()),
                double(clock.nsecsElapsed()) / 1e9);

    // Four benches drawing 50 numbers each at once.
    std::vector<QList<qint64>> drawn(4);
    std::vector<std::thread> benches;
    clock.restart();
    for (int b = 0; b < 4; ++b) {
        benches.emplace_back([&, b] {
            RecordStore bench(url);
            QString error;
            if (!bench.open(&error))
                return;
            for (int i = 0; i < 50; ++i) {
                if (const auto n = bench.takeNumber(QStringLiteral("BENCH {n:3}"), 1, &error))
                    drawn[size_t(b)].append(*n);
            }
        });
    }
    for (std::thread &bench : benches)
        bench.join();
    QSet<qint64> different;
    for (const QList<qint64> &numbers : drawn) {
        for (const qint64 n : numbers)
            different.insert(n);
    }
    std::printf("numbers: 200 drawn by 4 benches, %lld different, in %.2f s\n",
                static_cast<long long>(different.size()), double(clock.elapsed()) / 1000.0);
    return 0;
}
