/*
 * Writes the station's CSV log, one row for each radio, and reads it back. A record becomes a row
 * of text, which the log file object queues and appends under a lock, syncing it to disk before it
 * reports success. Entries of the record store go through the same row code, so a log made from
 * them has the same form. Reading checks the header first and then each record, and stops at the
 * first one that does not fit. The list of columns ties both directions together: header, row and
 * reader all depend on its order.
 */
#include "core/fleet/StationLog.h"

#include "core/exchange/CsvRecords.h"
#include "core/files/FileAccess.h"
#include "core/image/DataFile.h"
#include "core/values/ModelCatalogue.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Text a spreadsheet would run as a formula (=, +, - and @ first, or a tab
// or line end) gets an apostrophe in front, as spreadsheets' own CSV exports
// protect it; so does text that starts with one, so that reading takes the
// first apostrophe off and gives back the text as it was.
QString protectedText(const QString &text)
{
    static const QString risky = QStringLiteral("=+-@\t\r'");
    // The test for empty text comes first because front() needs a character. "-5" becomes "'-5",
    // and "'x" becomes "''x".
    return !text.isEmpty() && risky.contains(text.front()) ? u'\'' + text : text;
}

// Takes off one apostrophe and no more, so "''x" gives back "'x". It belongs only on cells that
// field() wrote.
QString unprotectedText(const QString &cell)
{
    return cell.startsWith(u'\'') ? cell.mid(1) : cell;
}

// A CSV field of free text, protected and quoted where it holds a
// separator, a quote or a line end.
QString field(const QString &plain)
{
    // Protection comes before quoting, so the apostrophe lands inside the quotes; the reader
    // undoes the two in reverse, splitting the CSV first and unprotecting after.
    const QString text = protectedText(plain);
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r'))
        return text;
    QString quoted = text;
    // Doubling the quotes keeps their number in a record even, which Reader::readRecord() relies
    // on to find a record's end.
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// Call it straight after the call that failed, before anything else can change errno.
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

QString StationLog::csvField(const QString &text)
{
    return field(text);
}

// row() fills the cells in this order and Reader::next() picks them by index, so a change here
// must be made in both. It also makes existing logs fail the header check, in the reader and in
// StationLogFile::open().
QStringList StationLog::columns()
{
    return {QStringLiteral("Time"),    QStringLiteral("Port"),      QStringLiteral("Model"),
            QStringLiteral("Result"),  QStringLiteral("Reason"),    QStringLiteral("Verified"),
            QStringLiteral("Seconds"), QStringLiteral("Plan"),      QStringLiteral("Plan checksum"),
            QStringLiteral("Bench"),   QStringLiteral("Message B"), QStringLiteral("Backup")};
}

QString StationLog::header()
{
    return columns().join(u',');
}

QString StationLog::timeText(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + offsetText(time);
}

// The sign is set apart and the rest worked out from the absolute value: -12600 seconds are 210
// minutes, written "-03:30". UTC itself gives "+00:00".
QString StationLog::offsetText(const QDateTime &time)
{
    const int offset = time.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return (offset < 0 ? u'-' : u'+') + QStringLiteral("%1:%2")
                                            .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                                            .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString StationLog::row(const Record &record, const QString &planName, const QString &planChecksum)
{
    const RadioOutcome &outcome = record.outcome;
    // Only cells passed through field() may be unprotected when read; the time, result, yes or no,
    // seconds and checksum go in as they are. Seconds keep one decimal: 12345 milliseconds are
    // written "12.3".
    return QStringList{timeText(record.time),
                       field(record.port),
                       field(record.modelCode),
                       RadioOutcome::resultWord(outcome.result),
                       field(outcome.reasonText()),
                       outcome.verified ? QStringLiteral("yes") : QStringLiteral("no"),
                       QString::number(double(outcome.milliseconds) / 1000.0, 'f', 1),
                       field(planName),
                       planChecksum,
                       field(record.bench),
                       field(record.messageB),
                       field(record.backup)}
        .join(u',');
}

// No entries give the header alone, which is still a valid log.
QByteArray StationLog::logOf(const QList<RecordStore::Entry> &entries)
{
    QByteArray log = header().toUtf8() + '\n';
    for (const RecordStore::Entry &entry : entries)
        log += rowOf(entry).toUtf8() + '\n';
    return log;
}

// The entry's words are turned back into values so that row() can write them again. A result word
// that is not known leaves the default, Failed, and the Backup column stays empty.
QString StationLog::rowOf(const RecordStore::Entry &entry)
{
    Record record;
    record.time = entry.time;
    record.port = entry.port;
    record.bench = entry.bench;
    record.modelCode = entry.model;
    RadioOutcome::resultOf(entry.result, &record.outcome.result);
    RadioOutcome::reasonOf(entry.reason, &record.outcome.reason, &record.outcome.arguments);
    record.outcome.verified = entry.verified;
    // Adding a half before the cut rounds to the nearest millisecond: 12.3 seconds stay 12300 even
    // if the product comes out a hair below it.
    record.outcome.milliseconds = qint64(entry.seconds * 1000.0 + 0.5);
    record.messageB = entry.messageB;
    return row(record, entry.planName, entry.planChecksum);
}

RecordStore::Entry StationLog::inventoryEntry(const Record &record, const QString &planName,
                                              const QString &planChecksum, const QString &job)
{
    const RadioOutcome &outcome = record.outcome;
    RecordStore::Entry entry;
    entry.time = record.time;
    entry.bench = record.bench;
    entry.port = record.port;
    entry.model = record.modelCode;
    entry.job = job;
    entry.planName = planName;
    entry.planChecksum = planChecksum;
    entry.result = RadioOutcome::resultWord(outcome.result);
    entry.reason = outcome.reasonText();
    entry.verified = outcome.verified;
    entry.seconds = double(outcome.milliseconds) / 1000.0;
    entry.messageB = record.messageB;
    // What the radio holds now: the plan when it took it, else what it held.
    const RadioData *holds = outcome.succeeded() && record.written ? &*record.written
                             : record.held                         ? &*record.held
                                                                   : nullptr;
    // With neither kind of data to go by, the band and message A are left unset. Data written by a
    // job that did not succeed is not used here, though it is still stored below.
    if (holds) {
        entry.band = holds->band();
        entry.messageA = holds->messages().messageA();
        // The message B the record names goes before the one found in the data.
        if (entry.messageB.isEmpty())
            entry.messageB = holds->messages().messageB();
    }
    // Both images are encoded whatever the result, with the record's time as their save date.
    if (record.written)
        DataFile::encode(*record.written, record.time, &entry.written);
    if (record.held)
        DataFile::encode(*record.held, record.time, &entry.held);
    return entry;
}

QString StationLog::planName(const QString &fileName)
{
    return fileName.isEmpty() ? QStringLiteral("untitled") : QFileInfo(fileName).fileName();
}

// The checksum covers the encoded data file, so a change in what DataFile::encode() writes gives
// the same plan another checksum than the one in older logs.
QString StationLog::planChecksum(const RadioData &plan)
{
    QByteArray bytes;
    // A fixed save date: the checksum is the plan's, not the moment it was saved.
    DataFile::encode(plan, QDateTime(QDate(2000, 1, 1), QTime(0, 0)), &bytes);
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    // The first 16 hex digits are the first 8 of the digest's 32 bytes.
    return QString::fromLatin1(digest.toHex().left(16));
}

QString StationLog::planLabel(const QString &fileName, const RadioData &plan)
{
    // Both arguments go in with one arg() call, so a percent sign and digit in a file name are not
    // taken for a place to fill.
    return QStringLiteral("%1 (sha256 %2)").arg(planName(fileName), planChecksum(plan));
}

// The device must be open for reading before the first next() and must outlive the reader.
StationLog::Reader::Reader(QIODevice *device) : m_device(device)
{}

// Always returns false, so that a caller can note the problem and leave in one statement.
bool StationLog::Reader::fail(ParseProblem::Kind kind, int line, const QString &text,
                              const QString &said)
{
    m_error = said;
    m_problem = {kind, line, text};
    return false;
}

// A record is complete when its quotes are even in number. A line with one quote is held open, and
// the next line with one more brings the count to two and ends it; a doubled quote inside a field
// adds two and changes nothing.
bool StationLog::Reader::readRecord(QString *text, int *line)
{
    // One record: a line, and the lines after it while a quoted field is open.
    text->clear();
    while (!m_device->atEnd()) {
        QByteArray bytes = m_device->readLine();
        ++m_line;
        // The text is empty only at a record's start, so the number reported is that of its first
        // line, with blank lines before it passed over.
        if (text->isEmpty())
            *line = m_line;
        // Decoding line by line splits no character, since a line feed byte never occurs inside a
        // longer UTF-8 sequence.
        text->append(QString::fromUtf8(bytes));
        if (text->count(u'"') % 2 == 0) {
            while (text->endsWith(u'\n') || text->endsWith(u'\r'))
                text->chop(1);
            if (text->isEmpty())
                continue; // a line with nothing on it is no record
            return true;
        }
    }
    // Text left at the end of the device means a quote was opened and never closed.
    if (!text->isEmpty())
        m_openQuote = true;
    return false;
}

// False means either the end or a failure, and the caller has to ask which. The row may be partly
// filled by then, so use it only after true.
bool StationLog::Reader::next(Row *row)
{
    using Kind = ParseProblem::Kind;
    QString text;
    int line = 0;
    // The first call reads the header as well as a row. An empty file fails here, as it has no
    // header.
    if (!m_headerRead) {
        m_headerRead = true;
        const bool any = readRecord(&text, &line);
        QList<CsvRecord> records;
        CsvRecords::split(text, u',', CsvRecords::QuoteStart::FirstCharacter, &records);
        if (!any || records.isEmpty() || records.first().fields != columns()) {
            const QString first = records.isEmpty() ? QString() : records.first().fields.join(u',');
            return fail(Kind::Header, 1, first,
                        QStringLiteral("line 1 is not a station log's header: %1").arg(first));
        }
    }
    if (!readRecord(&text, &line)) {
        // A file cut off inside a quoted field is a failure, not a normal end, so this is asked
        // before the reader is marked done.
        if (m_openQuote)
            return fail(Kind::OpenQuote, 0, QString(),
                        QStringLiteral("the file ends inside a quoted field"));
        m_done = true;
        return false;
    }
    QList<CsvRecord> records;
    CsvRecords::split(text, u',', CsvRecords::QuoteStart::FirstCharacter, &records);
    const QStringList cells = records.isEmpty() ? QStringList() : records.first().fields;
    // The line number is filled in first, then the reason and the cells in one pass, so that
    // percent signs in the row's own text are not filled.
    auto refuse = [&](const QString &why) {
        return fail(Kind::Row, line, cells.join(u','),
                    QStringLiteral("line %1 is not a station log's row (%2): %3")
                        .arg(line)
                        .arg(why, cells.join(u',')));
    };
    // Must come before any cell is used: the code below reads up to cells[11].
    if (cells.size() != columns().size())
        return refuse(QStringLiteral("%1 columns, not %2").arg(cells.size()).arg(columns().size()));
    // Every time carries its offset from UTC: a time without one is no time this program wrote.
    static const QRegularExpression withOffset(QStringLiteral("(Z|[+-]\\d{2}:\\d{2})$"));
    row->time = QDateTime::fromString(cells[0], Qt::ISODate);
    // Qt takes "2024-05-01T10:00:00" as a valid local time, so validity alone would let a time
    // without an offset through.
    if (!row->time.isValid() || !withOffset.match(cells[0]).hasMatch())
        return refuse(
            QStringLiteral("Time \"%1\" is no time with its offset from UTC").arg(cells[0]));
    // Only the check matters here; the row keeps the word itself.
    RadioOutcome::Result result;
    if (!RadioOutcome::resultOf(cells[3], &result))
        return refuse(QStringLiteral("Result \"%1\" is no result").arg(cells[3]));
    if (cells[5] != QLatin1String("yes") && cells[5] != QLatin1String("no"))
        return refuse(QStringLiteral("Verified \"%1\" is neither yes nor no").arg(cells[5]));
    bool secondsOk = false;
    row->seconds = cells[6].toDouble(&secondsOk);
    if (!secondsOk || !std::isfinite(row->seconds) || row->seconds < 0)
        return refuse(QStringLiteral("Seconds \"%1\" is no length of time").arg(cells[6]));
    row->line = line;
    row->port = unprotectedText(cells[1]);
    row->model = unprotectedText(cells[2]);
    row->result = cells[3];
    row->reason = unprotectedText(cells[4]);
    row->verified = cells[5] == QLatin1String("yes");
    row->plan = unprotectedText(cells[7]);
    row->checksum = cells[8];
    row->bench = unprotectedText(cells[9]);
    row->messageB = unprotectedText(cells[10]);
    row->backup = unprotectedText(cells[11]);
    return true;
}

// Stops at the first bad record; the rows before it stay in *rows even though false is returned.
// Both error and problem may be null.
bool StationLog::parse(const QByteArray &bytes, QList<Row> *rows, QString *error,
                       ParseProblem *problem)
{
    QBuffer buffer;
    // QBuffer takes its data only while it is closed, so this comes before open().
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    Reader reader(&buffer);
    Row row;
    rows->clear();
    while (reader.next(&row))
        rows->append(row);
    if (reader.failed()) {
        if (error)
            *error = reader.error();
        if (problem)
            *problem = reader.problem();
        return false;
    }
    return true;
}

StationLogFile::StationLogFile(const QString &path) : m_path(path)
{}

// A data file is known by its first five bytes: a P and a four-character code the model catalogue
// has. A file that is shorter or cannot be opened is not one.
bool StationLogFile::isDataFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = file.read(5);
    return start.size() == 5 && start[0] == 'P' &&
           ModelCatalogue::findByCode(QString::fromLatin1(start.mid(1, 4))) != nullptr;
}

StationLogFile::Record StationLogFile::recordAt(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return Record::None;
    if (isDataFile(path))
        return Record::DataFile;
    QFile file(path);
    // The limit keeps a large file without line ends from being read whole just to look at its
    // first line.
    if (file.open(QIODevice::ReadOnly) &&
        file.readLine(4096).trimmed() == StationLog::header().toUtf8())
        return Record::StationLog;
    return Record::None;
}

// "bench.log.csv" gives "bench-2.log.csv", or "bench-3.log.csv" when that exists. Only a name is
// found; no file is made.
QString StationLogFile::numberedPath(const QString &path)
{
    const QFileInfo info(path);
    QString base = info.fileName();
    QString suffix;
    // The longer ending is tried first, because a name ending in .log.csv also ends in .csv and
    // would get its number in the wrong place.
    for (const char *ending : {".log.csv", ".csv"}) {
        if (base.endsWith(QLatin1String(ending))) {
            suffix = QLatin1String(ending);
            base.chop(suffix.size());
            break;
        }
    }
    for (int n = 2;; ++n) {
        const QString candidate =
            info.dir().filePath(QStringLiteral("%1-%2%3").arg(base).arg(n).arg(suffix));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

// Every check that can refuse the file comes before the first write, so a refused file is left as
// it was. The file is not held open afterwards; each append opens it again.
bool StationLogFile::open(const QString &planPath, QString *error, QString *firstLine)
{
    m_refusal = Refusal::None;
    auto refuse = [&](const QString &why, Refusal refusal = Refusal::System) {
        m_refusal = refusal;
        if (error)
            *error = why;
        return false;
    };
    if (!planPath.isEmpty() && FileAccess::isSameFile(m_path, planPath))
        return refuse(QStringLiteral("this is the plan itself, not a log"), Refusal::ThePlan);
    // Asked before the file is opened, since opening a named pipe can block until something opens
    // its other end.
    if (FileAccess::isSpecialFile(m_path))
        return refuse(QStringLiteral("not a regular file"), Refusal::NotRegular);
    if (QFileInfo::exists(m_path)) {
        if (isDataFile(m_path))
            return refuse(QStringLiteral("this is a data file, not a log"), Refusal::DataFile);
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return refuse(file.errorString());
        const QByteArray line = file.readLine(4096);
        QString first = QString::fromUtf8(line);
        while (first.endsWith(u'\n') || first.endsWith(u'\r'))
            first.chop(1);
        // An empty file passes and is given its header below; *firstLine is set only when another
        // first line is the cause.
        if (!line.isEmpty() && first != StationLog::header()) {
            if (firstLine)
                *firstLine = first;
            return refuse(QStringLiteral("its first line is not this log's header: %1").arg(first),
                          Refusal::OtherFirstLine);
        }
        // A log made read-only is kept as it is, whoever runs the station.
        const QFileDevice::Permissions writable =
            QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        if (!(QFileInfo(m_path).permissions() & writable))
            return refuse(QStringLiteral("the file is read-only"), Refusal::ReadOnly);
        // The bits above may allow writing to someone else only, or the file system may be mounted
        // read-only; this asks for the user running the program.
        if (::access(QFile::encodeName(m_path).constData(), W_OK) != 0)
            return refuse(systemError());
    }
    // A new or empty log gets its header, on disk before any radio is touched.
    return appendBytes(QByteArray(), error);
}

// With no bytes it only makes sure the log exists and has its header. Otherwise the bytes must be
// whole rows with their line ends.
bool StationLogFile::appendBytes(const QByteArray &bytes, QString *error)
{
    const QByteArray path = QFile::encodeName(m_path);
    // O_APPEND puts the bytes after whatever other stations have added. O_CLOEXEC keeps a started
    // program from inheriting the descriptor, and with it the lock.
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error)
            *error = systemError();
        return false;
    }
    // Another station may share the file: one whole append at a time.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat status
    {
    };
    ::fstat(fd, &status);
    // The size is taken under the lock, because it decides who writes the header and where a
    // failed write is cut back to. Of two stations starting on an empty log, the second finds the
    // first one's header.
    const off_t before = status.st_size;
    QByteArray all = bytes;
    if (before == 0)
        all.prepend(StationLog::header().toUtf8() + '\n');
    QString why;
    bool ok = all.isEmpty() || FileAccess::writeAll(fd, all, &why);
    if (ok && ::fsync(fd) != 0) {
        why = systemError();
        ok = false;
    }
    // The lock is still held, so no other station's row can lie beyond the old size.
    if (!ok) {
        // A row half written is no row: the file goes back to what it held.
        if (::ftruncate(fd, before) == 0)
            ::fsync(fd);
    }
    ::flock(fd, LOCK_UN);
    // close() can report a failure too; an earlier cause already in why is not replaced.
    if (::close(fd) != 0 && ok) {
        why = systemError();
        ok = false;
    }
    if (!ok && error)
        *error = why;
    return ok;
}

// The row is queued before it is written, so false does not mean it is lost: it stays in m_kept
// and goes out, in order, with the next append() or flush() that succeeds.
bool StationLogFile::append(const QString &row, QString *error)
{
    m_kept.append(row);
    return flush(error);
}

bool StationLogFile::flush(QString *error)
{
    if (m_kept.isEmpty())
        return true;
    QByteArray bytes;
    for (const QString &row : std::as_const(m_kept))
        bytes += row.toUtf8() + '\n';
    // All queued rows go in one append and are forgotten only once it succeeds.
    if (!appendBytes(bytes, error))
        return false;
    m_kept.clear();
    return true;
}
