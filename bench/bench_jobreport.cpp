// The job report of a large station log: a million rows (the rows of many
// benches over months), stamped radios, a failure in twenty and a radio in
// fifty written again. Prints the time to read the log and lay the report
// out, the pages it takes, and the peak resident memory (goal: bounded,
// tens of megabytes, not the log's size many times over).
//
//   bench_jobreport [ROWS] [pdf]
#include "core/files/IniFile.h"
#include "core/fleet/StationLog.h"
#include "core/report/JobReport.h"
#include "report/ReportRenderer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {

// Linux gives ru_maxrss in kilobytes, hence the 1,024. It is a high-water mark for the whole
// process and does not fall when memory is freed.
double peakMegabytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // The count is read by position, so pdf has to come after it; text that is no number counts as
    // 0.
    const qint64 rows = args.size() > 1 ? args[1].toLongLong() : 1000000;
    const bool pdf = args.contains(QStringLiteral("pdf"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.log.csv"));
    {
        // The inner block closes the file at its end, which flushes the last buffered bytes before
        // the report opens the same path.
        QFile log(path);
        if (!log.open(QIODevice::WriteOnly))
            return 1;
        log.write(StationLog::header().toUtf8() + '\n');
        // A fixed start keeps the times the same from run to run. With 4 s between rows, a million
        // rows span about 46 days.
        QDateTime time(QDate(2026, 1, 5), QTime(8, 0), Qt::OffsetFromUTC, 3600);
        QByteArray chunk;
        for (qint64 i = 0; i < rows; ++i) {
            StationLog::Record record;
            record.time = time.addSecs(i * 4);
            record.port = QStringLiteral("/dev/ttyUSB%1").arg(i % 16);
            record.bench = QStringLiteral("Slot %1").arg(i % 16 + 1);
            record.modelCode = QStringLiteral("5520");
            // Rows 7, 27, 47 and so on fail; they get a reason, no verification and no stamp.
            record.outcome.result =
                i % 20 == 7 ? RadioOutcome::Result::Failed : RadioOutcome::Result::Completed;
            if (i % 20 == 7)
                record.outcome.reason = RadioOutcome::Reason::NoAnswer;
            record.outcome.verified = i % 20 != 7;
            record.outcome.milliseconds = 4200;
            // Row 53 takes number 52, so UNIT 0000052 stands on two rows in succession. Failures
            // fall only on indexes ending in 7, so both rows of such a pair are completed.
            const qint64 number = i % 50 == 3 ? i - 1 : i;
            record.messageB = i % 20 == 7
                                  ? QString()
                                  : QStringLiteral("UNIT %1").arg(number, 7, 10, QLatin1Char('0'));
            chunk += StationLog::row(record, QStringLiteral("hotel.dat"),
                                     QStringLiteral("0123456789abcdef"))
                         .toUtf8() +
                     '\n';
            // Rows go out in pieces of about 1 MiB, so the log is never held whole in memory and
            // its size does not raise the peak.
            if (chunk.size() > (1 << 20)) {
                log.write(chunk);
                chunk.clear();
            }
        }
        log.write(chunk);
    }
    const double before = peakMegabytes();
    QElapsedTimer clock;
    clock.start();
    JobReport::Input input;
    QString error;
    if (!JobReport::read(path, &input, &error)) {
        std::fprintf(stderr, "bench_jobreport: %s\n", qPrintable(error));
        return 1;
    }
    const qint64 readMs = clock.elapsed();
    const ReportTables tables = JobReport::build(input, IniFile());
    const ReportRenderer renderer(tables);
    const int pages = renderer.pageCount(QPageSize::A4);
    // The clock runs on from the start of the read, so building and layout take the difference:
    // readings of 2,000 and 5,000 ms print as 2.0 s and 3.0 s.
    const qint64 laidOutMs = clock.elapsed();
    std::printf("%lld rows (%.0f MB of log): read in %.1f s, laid out on %d pages in %.1f s\n",
                rows, double(QFileInfo(path).size()) / 1e6, double(readMs) / 1000.0, pages,
                double(laidOutMs - readMs) / 1000.0);
    if (pdf) {
        const QString out = dir.filePath(QStringLiteral("job.pdf"));
        if (!renderer.writePdf(out, QPageSize::A4, &error)) {
            std::fprintf(stderr, "bench_jobreport: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("PDF of %.0f MB written in %.1f s\n", double(QFileInfo(out).size()) / 1e6,
                    double(clock.elapsed() - laidOutMs) / 1000.0);
    }
    // Taken last, so the peak includes the writing of the PDF when one was asked for.
    std::printf("peak resident memory: %.0f MB (%.0f MB before the report)\n", peakMegabytes(),
                before);
    return 0;
}
