#include "support/TestSupport.h"

#include "core/image/DataFile.h"
#include "core/values/ChannelChoice.h"
#include "core/values/RadioModel.h"

#include <QtTest>

#include <sys/stat.h>

namespace {

// The 992-byte file of an empty UHF document in "450 - 470MHz", built from the layout.
QByteArray emptyUhfFile()
{
    QByteArray f;
    f += QByteArray::fromHex("5035353230450470");                 // header: model, band digits
    f += QByteArray(8, '\0');                                     // date bytes, compared apart
    f += QByteArray(16 * 16, char(0xFF));                         // sixteen empty channels
    f += QByteArray(38 * 16, char(0xFF));                         // the gap
    f += QByteArray::fromHex("01010000040001010001ffffffffffff"); // extended settings
    f += QByteArray(4 * 16, char(0xFF));                          // two empty messages
    f += QByteArray::fromHex("03050106ffffffffffffffffffffffff"); // basic settings
    f += QByteArray::fromHex("0000f43032353550ffffffffffffffff");
    return f;
}

QByteArray withoutDate(QByteArray file)
{
    file.replace(8, 6, QByteArray(6, '\0'));
    file.replace(14, 2, QByteArray(2, '\0'));
    return file;
}

DataFile::Loaded decode(const QByteArray &bytes)
{
    return DataFile::decode(bytes);
}

} // namespace

class TestDataFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void emptyDocumentMatchesLayout();
    void roundTrip_data();
    void roundTrip();
    void messagesSplitIntoParts();
    void identityBandWinsOverHeader();
    void oddBytesDecodeByTheRules();
    void unknownModelIsRefused();
    void shortLargeOrSpecialFilesAreRefused();
    void failedSaveKeepsOldFile();

private:
    std::unique_ptr<ProgramFixture> m_fixture;
};

void TestDataFile::init()
{
    m_fixture = std::make_unique<ProgramFixture>();
}

void TestDataFile::cleanup()
{
    m_fixture.reset();
}

void TestDataFile::emptyDocumentMatchesLayout()
{
    QString error;
    const QString path = m_fixture->path("empty.dat");
    QVERIFY2(DataFile::save(path, RadioData(), &error), qPrintable(error));
    const QByteArray file = m_fixture->readFile("empty.dat");
    QCOMPARE(file.size(), 992);
    QCOMPARE(withoutDate(file).toHex(), emptyUhfFile().toHex());
    // The date of saving, year low byte first.
    const QDate today = QDate::currentDate();
    QCOMPARE(quint8(file[8]) | quint8(file[9]) << 8, today.year());
    QCOMPARE(int(file[10]), today.month());
    QCOMPARE(DataFile::recordCount(RadioData().model()), 62);
}

void TestDataFile::roundTrip_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("band");
    QTest::newRow("UHF") << "5520"
                         << "400 - 470MHz";
    QTest::newRow("VHF") << "5510"
                         << "136 - 174MHz";
}

void TestDataFile::roundTrip()
{
    QFETCH(QString, code);
    QFETCH(QString, band);
    RadioData data = sampleData(code, band);
    using S = RadioSettings::Setting;
    RadioSettings settings = data.settings();
    settings.setValue(S::SideKey, 3);
    settings.setValue(S::TxTimeout, 0);
    settings.setValue(S::BeepTone, 0);
    data.setSettings(settings);
    const QString path = m_fixture->path("doc.dat");
    QVERIFY(DataFile::save(path, data));
    const DataFile::Loaded loaded = DataFile::load(path);
    QCOMPARE(loaded.status, DataFile::Loaded::Status::Loaded);
    QCOMPARE(loaded.data, data);
    QCOMPARE(loaded.data.model().code(), code);
    QCOMPARE(loaded.data.band(), band);
    QVERIFY(loaded.savedAt.startsWith(QDate::currentDate().toString("yyyy-MM-dd")));
}

void TestDataFile::messagesSplitIntoParts()
{
    RadioData data;
    EmbeddedMessages messages;
    messages.setMessageA("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    messages.setMessageB("twenty characters ab");
    data.setMessages(messages);
    QByteArray f;
    QVERIFY(DataFile::encode(data, QDateTime::currentDateTime(), &f));
    QCOMPARE(f.mid(0x380, 16), QByteArray("ABCDEFGHIJKLMNOP"));
    QCOMPARE(f.mid(0x390, 16), QByteArray("QRSTUVWXYZ012345"));
    QCOMPARE(f.mid(0x3B0, 16), QByteArray("s ab") + QByteArray(12, char(0xFF)));
    QCOMPARE(decode(f).data.messages(), messages);
}

void TestDataFile::identityBandWinsOverHeader()
{
    QByteArray f = emptyUhfFile();
    f[0x3D2] = char(0xF0);
    QCOMPARE(decode(f).data.band(), QStringLiteral("150 - 174MHz"));
    QCOMPARE(decode(f).data.bandEdges().low, Frequency::fromMHz(150.0));
    // A band code that is not in the table gives the fallback band.
    f[0x3D2] = char(0x00);
    QCOMPARE(decode(f).data.band(), QStringLiteral(" 27 -  72MHz"));
}

void TestDataFile::oddBytesDecodeByTheRules()
{
    QByteArray f = emptyUhfFile();
    f.replace(0x10, 16, QByteArray::fromHex("0000a046ffffffffffffffff08ffffff")); // RX not decimal
    f.replace(0x20, 16, QByteArray::fromHex("50622546ff00ffff1f06ffff1fffffff")); // TX and tone odd
    f[0x3C1] = char(200);                                                         // squelch 200
    const DataFile::Loaded loaded = decode(f);
    QCOMPARE(loaded.status, DataFile::Loaded::Status::Loaded);
    QVERIFY(!loaded.data.channel(1).isUsed());
    const Channel c = loaded.data.channel(2);
    QCOMPARE(c.rx().toString(), QStringLiteral("462.56250"));
    QCOMPARE(c.tx(), Frequency());
    QCOMPARE(c.decodeTone(), Tone());
    QCOMPARE(ChannelChoice::position(c, Channel::Field::ScanAdd), 1);
    // Function settings from a file are kept as stored.
    QCOMPARE(loaded.data.settings().value(RadioSettings::Setting::Squelch), 200);
}

void TestDataFile::unknownModelIsRefused()
{
    QByteArray f = emptyUhfFile();
    f.replace(1, 4, "9999");
    QCOMPARE(decode(f).status, DataFile::Loaded::Status::ModelUnknown);
}

void TestDataFile::shortLargeOrSpecialFilesAreRefused()
{
    m_fixture->writeFile("short.dat", emptyUhfFile().left(991));
    m_fixture->writeFile("tiny.dat", "P55");
    m_fixture->writeFile("large.dat", emptyUhfFile() + QByteArray(DataFile::MaxFileSize, '\0'));
    QCOMPARE(::mkfifo(QFile::encodeName(m_fixture->path("fifo.dat")).constData(), 0600), 0);
    for (const char *name : {"short.dat", "tiny.dat", "missing.dat", "large.dat", "fifo.dat"}) {
        const DataFile::Loaded loaded = DataFile::load(m_fixture->path(name));
        QCOMPARE(loaded.status, DataFile::Loaded::Status::NotDataFile);
        QVERIFY2(!loaded.error.isEmpty(), name);
    }
}

void TestDataFile::failedSaveKeepsOldFile()
{
    const QString path = m_fixture->path("keep.dat");
    QVERIFY(DataFile::save(path, RadioData()));
    const QByteArray old = m_fixture->readFile("keep.dat");
    RadioData data = sampleData();
    // A frequency that cannot be encoded: nothing is written.
    Channel c = data.channel(5);
    c.setTx(frequencyOf("1000.00000"));
    data.setChannel(5, c);
    QString error;
    QVERIFY(!DataFile::save(path, data, &error));
    QVERIFY2(error.contains("1000.00000"), qPrintable(error));
    QVERIFY(error.startsWith("Channel 5:"));
    QCOMPARE(m_fixture->readFile("keep.dat"), old);
    // A folder that does not exist.
    QVERIFY(!DataFile::save(m_fixture->path("none/keep.dat"), RadioData(), &error));
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestDataFile)
#include "tst_datafile.moc"
