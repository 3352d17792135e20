#include "support/TestSupport.h"

#include "core/image/DataFile.h"
#include "core/image/MemoryMap.h"
#include "core/values/ModelCatalogue.h"
#include "core/values/RadioModel.h"

#include <QtTest>

using Content = MemoryMap::Content;

namespace {

// A model of 32 channels, laid out as the file format allows: its channel
// flags are kept in their own blocks.
const RadioModel &wideModel()
{
    static const RadioModel model(QStringLiteral("5532"), QStringLiteral("Wide"), 32, 400.0, 470.0,
                                  4, {QStringLiteral("400 - 470MHz")},
                                  QStringLiteral("400 - 470MHz"));
    return model;
}

// The sample's channels, spread over every model's range of channel numbers.
RadioData dataOf(const RadioModel &model)
{
    const RadioData sample = sampleData(QStringLiteral("5520"));
    RadioData data(model, model.defaultBand());
    for (int n = 1; n <= model.channelCount(); ++n)
        data.setChannel(n, sample.channel((n - 1) % 16 + 1));
    data.setMessages(sample.messages());
    data.setSettings(sample.settings());
    return data;
}

Block recordOf(const QByteArray &file, int record)
{
    Block block;
    const QByteArray bytes = file.mid(record * DataFile::RecordSize, DataFile::RecordSize);
    std::copy(bytes.begin(), bytes.end(), block.begin());
    return block;
}

} // namespace

class TestMemoryMap : public QObject
{
    Q_OBJECT

private slots:
    void everyBlockOnceAndInOrder_data();
    void everyBlockOnceAndInOrder();
    void unencodableChannelIsNamed();
    void dataFileHoldsTheRadiosBlocks();
};

void TestMemoryMap::everyBlockOnceAndInOrder_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("flagBlocks");
    QTest::newRow("UHF") << "5520" << 0;
    QTest::newRow("VHF") << "5510" << 0;
    QTest::newRow("32 channels") << "5532" << 4;
}

void TestMemoryMap::everyBlockOnceAndInOrder()
{
    QFETCH(QString, code);
    QFETCH(int, flagBlocks);
    const RadioModel &model =
        code == wideModel().code() ? wideModel() : *ModelCatalogue::findByCode(code);
    const QList<int> reads = MemoryMap::readOrder(model);
    const QList<int> writes = MemoryMap::writeOrder(model);
    // A write stores what a read brings, in the same order, and the flags after.
    QCOMPARE(writes.mid(0, reads.size()), reads);
    QCOMPARE(writes.size(), reads.size() + flagBlocks);
    QCOMPARE(QSet<int>(writes.cbegin(), writes.cend()).size(), writes.size());

    QMap<Content, int> parts;
    for (const int address : writes)
        ++parts[MemoryMap::contentAt(model, address)];
    const QMap<Content, int> expected{
        {Content::Filler, 1},           {Content::Channel, model.channelCount()},
        {Content::MessageA, 2},         {Content::MessageB, 2},
        {Content::BasicSettings, 1},    {Content::Identity, 1},
        {Content::ExtendedSettings, 1}, {Content::ChannelFlags, flagBlocks}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(parts.value(it.key()), it.value());

    // The blocks of a document are exactly the ones a write stores, and they give it back.
    const RadioData data = dataOf(model);
    QMap<int, Block> blocks;
    QVERIFY(MemoryMap::blocksOf(data, &blocks));
    const QList<int> held = blocks.keys();
    QCOMPARE(QSet<int>(held.cbegin(), held.cend()), QSet<int>(writes.cbegin(), writes.cend()));
    QCOMPARE(MemoryMap::dataFrom(model, blocks), data);
}

void TestMemoryMap::unencodableChannelIsNamed()
{
    RadioData data = sampleData(QStringLiteral("5520"));
    Channel wide = data.channel(5);
    wide.setRx(frequencyOf("1000.0"));
    data.setChannel(7, wide);
    QMap<int, Block> blocks;
    QString error;
    QVERIFY(!MemoryMap::blocksOf(data, &blocks, &error));
    QVERIFY2(error.startsWith(QLatin1String("Channel 7: ")), qPrintable(error));
    // The rest is laid out all the same, for a caller that looks.
    QCOMPARE(blocks.size(), MemoryMap::writeOrder(data.model()).size());
}

void TestMemoryMap::dataFileHoldsTheRadiosBlocks()
{
    // A model with channel flags keeps them after the identity; the extended
    // settings take the blank block before the messages.
    const RadioModel &model = wideModel();
    const RadioData data = dataOf(model);
    QMap<int, Block> blocks;
    QVERIFY(MemoryMap::blocksOf(data, &blocks));
    QByteArray file;
    QVERIFY(DataFile::encode(data, QDateTime::currentDateTime(), &file));
    QCOMPARE(file.size(), DataFile::recordCount(model) * DataFile::RecordSize);

    const int firstMessage = MemoryMap::messageAddress(model, 0) / MemoryMap::BlockSize;
    const int identity = MemoryMap::identityAddress(model) / MemoryMap::BlockSize;
    QCOMPARE(recordOf(file, 32), blocks.value(MemoryMap::channelAddress(32)));
    QCOMPARE(recordOf(file, firstMessage - 1), blocks.value(MemoryMap::ExtendedSettingsAddress));
    QCOMPARE(recordOf(file, firstMessage + 3), blocks.value(MemoryMap::messageAddress(model, 3)));
    QCOMPARE(recordOf(file, identity), blocks.value(MemoryMap::identityAddress(model)));
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(recordOf(file, identity + 1 + i),
                 blocks.value(MemoryMap::FlagBitmapAddress + MemoryMap::BlockSize * i));
    }
    QCOMPARE(identity + 5, DataFile::recordCount(model));
}

QTEST_GUILESS_MAIN(TestMemoryMap)
#include "tst_memorymap.moc"
