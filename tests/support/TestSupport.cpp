/*
 * Gives tests their surroundings and their data: a program folder with its configuration, a cap on
 * file size, a wait that keeps the event loop running, and ready-made radio documents.
 * sampleData() builds on emptyData() and turns its tables into values with frequencyOf() and
 * toneOf(), which end the test program on text that does not parse. The toString() overloads turn
 * values back into text for failure reports.
 */
#include "support/TestSupport.h"

#include "core/values/ChannelChoice.h"
#include "core/values/ModelCatalogue.h"
#include "core/values/RadioModel.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <csignal>
#include <span>
#include <sys/resource.h>

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Kept for the destructor. On 64-bit Linux "unlimited" has all bits set, becomes -1 here and
    // turns back into the same value there.
    m_previous = qint64(limit.rlim_cur);
    applyInChild(bytes);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(m_previous);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

void FileSizeLimit::applyInChild(qint64 bytes)
{
    // Ignored, SIGXFSZ turns into a write that fails, as on a full disk.
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit changes. The hard one stays as it was, since a process without
    // privileges could not raise the soft limit again past a lowered hard one.
    limit.rlim_cur = rlim_t(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    // A condition that already holds returns without handling any event.
    if (done())
        return true;
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    look.start(1);
    // With the loop as its context, this timer is dropped if the loop is gone before the time is
    // up.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    // Either timer may have ended the loop, so the condition decides the result. done() is called
    // many times and must bear that.
    return done();
}

QStringList folderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

ProgramFixture::ProgramFixture()
{
    // The folder is still empty here. A test that writes settings or language files calls reload()
    // afterwards to have them read.
    reload();
}

void ProgramFixture::reload()
{
    // The former configuration is destroyed here, so a pointer taken from config() before a reload
    // must be fetched again.
    m_config = std::make_unique<AppConfig>(dir());
    // A desktop in English, whatever this machine's locale: a first run speaks English.
    m_config->load(QStringLiteral("en_US"));
    // Copies of reads and the preferences go into the test's folder, never the user's.
    m_config->setBackupFolder(dir() + QStringLiteral("backups"));
    m_config->setPreferencesPath(dir() + QStringLiteral("Preferences.ini"));
    m_config->preferences().setValue(Preferences::RecordsUrl, QStringLiteral("sqlite:") + dir() +
                                                                  QStringLiteral("records.sqlite"));
    // A simulated radio needs no time between bytes; the deadlines stay real.
    m_config->setSessionWaitScale(0.0);
}

void ProgramFixture::writeFile(const QString &name, const QByteArray &content) const
{
    QFile file(path(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

QByteArray ProgramFixture::readFile(const QString &name) const
{
    QFile file(path(name));
    // An empty result stands both for an empty file and for one that cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

RadioData emptyData(const QString &code, const QString &band)
{
    const RadioModel *model = ModelCatalogue::findByCode(code);
    // qFatal() does not return, so the model is never null below.
    if (!model)
        qFatal("no model %s", qPrintable(code));
    return RadioData(*model, band.isEmpty() ? model->defaultBand() : band);
}

RadioData sampleData(const QString &code, const QString &band)
{
    RadioData data = emptyData(code, band);
    struct Row
    {
        int channel;
        const char *rx, *tx, *decode, *encode;
        // One digit for each field, '0' or '1', read by position in the loop below.
        const char *flags; // power, bandwidth, scan add, beat shift, busy lockout
    };
    // Frequencies the radio of the model accepts, its edges included.
    const Row uhf[] = {
        {1, "462.56250", "467.56250", "", "D023N", "10010"},
        {2, "446.00625", "", "67.0", "", "01101"},
        {5, "470.00000", "450.00000", "D754I", "254.1", "11111"},
        {16, "300.00000", "650.00000", "D023N", "88.5", "00000"},
    };
    const Row vhf[] = {
        {1, "146.52000", "151.62500", "", "D023N", "10010"},
        {2, "144.00625", "", "67.0", "", "01101"},
        {5, "174.00000", "150.00000", "D754I", "254.1", "11111"},
        {16, "67.00000", "300.00000", "D023N", "88.5", "00000"},
    };
    // Every code but 5510 takes the uhf rows, so a model added to the tests must accept those
    // frequencies.
    const bool isVhf = code == QLatin1String("5510");
    for (const Row &r : isVhf ? std::span<const Row>(vhf) : std::span<const Row>(uhf)) {
        Channel c;
        c.setRx(frequencyOf(QString::fromLatin1(r.rx)));
        if (*r.tx)
            c.setTx(frequencyOf(QString::fromLatin1(r.tx)));
        // Empty texts reach toneOf() too, so Tone::parse() has to accept an empty text as a tone.
        c.setDecodeTone(toneOf(QString::fromLatin1(r.decode)));
        c.setEncodeTone(toneOf(QString::fromLatin1(r.encode)));
        // Relies on the five fields following one another in Channel::Field, from Power on, in the
        // order of the digits. For "10010", i = 0 sets Power to 1 and i = 3 sets BeatShift to 1,
        // while the other three get 0.
        for (int i = 0; i < 5; ++i)
            ChannelChoice::setPosition(&c, Channel::Field(int(Channel::Field::Power) + i),
                                       r.flags[i] - '0');
        data.setChannel(r.channel, c);
    }
    EmbeddedMessages messages;
    // 32 characters against five in message B, so a text cut short or two messages swapped will
    // show.
    messages.setMessageA(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ 12345"));
    messages.setMessageB(QStringLiteral("Hello"));
    data.setMessages(messages);
    RadioSettings settings;
    using S = RadioSettings::Setting;
    settings.setValue(S::Squelch, 2);
    settings.setValue(S::Vox, 1);
    settings.setValue(S::VoxLevel, 1);
    settings.setValue(S::TxTimeout, 10);
    settings.setValue(S::FmRadio, 0);
    data.setSettings(settings);
    return data;
}

Frequency frequencyOf(const QString &mhz)
{
    const std::optional<Frequency> frequency = Frequency::parse(mhz);
    if (!frequency)
        qFatal("not a frequency: %s", qPrintable(mhz));
    return *frequency;
}

Tone toneOf(const QString &text)
{
    const std::optional<Tone> tone = Tone::parse(text);
    if (!tone)
        qFatal("not a tone: %s", qPrintable(text));
    return *tone;
}

QString frequencyText(Frequency frequency)
{
    return frequency.isNull() ? QString() : frequency.toString();
}

char *toString(const Frequency &frequency)
{
    // QTest::toString() allocates the text, and QCOMPARE frees it after the report.
    return QTest::toString(frequencyText(frequency));
}

char *toString(const Tone &tone)
{
    return QTest::toString(tone.toString());
}

char *toString(const Channel &channel)
{
    if (!channel.isUsed())
        return QTest::toString(QStringLiteral("unused"));
    QString flags;
    using F = Channel::Field;
    // The same order as the flags in sampleData(), so a printed channel can be matched with its
    // row.
    for (F f : {F::Power, F::Bandwidth, F::ScanAdd, F::BeatShift, F::BusyLockout})
        flags += QString::number(ChannelChoice::position(channel, f));
    return QTest::toString(QStringLiteral("%1/%2 %3/%4 %5")
                               .arg(frequencyText(channel.rx()), frequencyText(channel.tx()),
                                    channel.decodeTone().toString(),
                                    channel.encodeTone().toString(), flags));
}
