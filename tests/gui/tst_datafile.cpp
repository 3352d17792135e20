/*
 * Checks saving and loading of the 992-byte data file, partly through SaveDataFile() and
 * LoadDataFile() directly and partly through MainWindow with its dialogs and messages. Expected
 * bytes come from emptyUhfFile(), which tests patch at fixed offsets to build odd files, and
 * fillSample() puts known channels into the table. The document lives in shared state (Channels(),
 * Fun(), EnMsg() and All()), so a test alters that state between saving and loading to prove that
 * the values came from the file. An answer to a dialog must be prepared before the command that
 * opens it.
 */
#include "support/TestSupport.h"

#include "core/DataFile.h"
#include "core/Program.h"
#include "core/SharedState.h"
#include "gui/MainWindow.h"
#include "gui/MessageBox.h"
#include "core/MessageCatalog.h"
#include "core/ChannelTable.h"
#include "core/EmbeddedMessages.h"
#include "core/RadioSettings.h"

#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

using CT = ChannelTable;

namespace {

// The 992-byte file of an empty UHF document in "450 - 470MHz", built from the layout.
QByteArray emptyUhfFile()
{
    // The blocks add up to the offsets used below: channels start at 0x10, the gap at 0x110,
    // extended settings at 0x370, messages at 0x380, basic settings at 0x3C0 and the last block at
    // 0x3D0. 16 + 256 + 608 + 16 + 64 + 32 gives 992 bytes.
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

// Works on its own copy and zeroes bytes 8 to 15, so files saved at different moments can be
// compared. The replacements are as long as what they replace; otherwise later offsets would
// shift.
QByteArray withoutDate(QByteArray file)
{
    file.replace(8, 6, QByteArray(6, '\0'));
    file.replace(14, 2, QByteArray(2, '\0'));
    return file;
}

// Fills the first, third and last channel, which are rows 2, 4 and 17, and leaves row 3 free for
// tests that need an unused one. Row 4 has no TX frequency, and its bandwidth needs both the index
// and the text, since the two are stored separately.
void fillSample(CT &table)
{
    table.setForeDirect(2, CT::ColRx, "462.56250");
    table.SetChannelUsed(2);
    table.setForeDirect(2, CT::ColTx, "467.56250");
    table.setForeDirect(2, CT::ColEncode, "D023N");
    table.setForeDirect(4, CT::ColRx, "446.00625");
    table.SetChannelUsed(4);
    table.setForeDirect(4, CT::ColTx, "");
    table.setForeDirect(4, CT::ColDecode, "67.0");
    table.setBack(4, CT::ColBandwidth, "1");
    table.setForeDirect(4, CT::ColBandwidth, "Narrow");
    table.setForeDirect(17, CT::ColRx, "470.00000");
    table.SetChannelUsed(17);
    table.setForeDirect(17, CT::ColEncode, "D754I");
}

// Call this before the command that opens the file dialog. The path is captured by value because
// the answer runs later, when this function has already returned.
void chooseFile(const QString &path)
{
    onNextDialog([path](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        QVERIFY(files);
        files->selectFile(path);
        dialog->accept();
    });
}

} // namespace

// Unlike a test that needs a window throughout, those that use MainWindow create it locally, so it
// is gone before cleanup() removes the recorder and the fixture.
class TestDataFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void emptyDocumentMatchesLayout();
    void roundTrip();
    void messagesSplitIntoParts();
    void identityBandWinsOverHeader();
    void oddBytesDecodeByTheRules();
    void unknownModelIsRefused();
    void corruptedFileSaysWhatTheRadioRefuses();
    void shortOrMissingFileIsRefused();
    void failedSaveKeepsOldFileAndModified();
    void newAndOpenAndSaveFromMainWindow();
    void saveAsCancelledLeavesNoFileName();

private:
    std::unique_ptr<ProgramFixture> m_fixture;
    std::unique_ptr<MessageRecorder> m_messages;
};

void TestDataFile::init()
{
    m_fixture = std::make_unique<ProgramFixture>();
    m_messages = std::make_unique<MessageRecorder>();
}

void TestDataFile::cleanup()
{
    m_messages.reset();
    m_fixture.reset();
}

// Relies on the fixture starting with an empty document for the band "450 - 470MHz". Modified is
// set first so that the successful save can be seen to clear it.
void TestDataFile::emptyDocumentMatchesLayout()
{
    All().Modified = true;
    QString error;
    QVERIFY2(SaveDataFile(m_fixture->path("empty.dat"), Channels(), &error), qPrintable(error));
    const QByteArray file = m_fixture->readFile("empty.dat");
    QCOMPARE(file.size(), 992);
    QCOMPARE(withoutDate(file).toHex(), emptyUhfFile().toHex());
    QVERIFY(!All().Modified);
    // The date of saving, year low byte first.
    const QDate today = QDate::currentDate();
    // A year such as 2024 is 0x07E8 and is stored as E8 07. The casts matter: where char is
    // signed, E8 would be negative and spoil the sum.
    QCOMPARE(quint8(file[8]) | quint8(file[9]) << 8, today.year());
    QCOMPARE(int(file[10]), today.month());
    QCOMPARE(All().UsedFlags, QString(16, u'0'));
}

void TestDataFile::roundTrip()
{
    // Model and band differ from those selected before loading, so the load must bring both back
    // from the file.
    m_fixture->selectModel("5510", "136 - 174MHz");
    Channels().ResetRows(16);
    fillSample(Channels());
    RadioSettings &fun = Fun();
    fun.Squelch = 9;
    fun.SideKey = 3;
    fun.TxTimeout = 0;
    fun.Vox = 1;
    fun.VoxLevel = 2;
    fun.BeepTone = 0;
    fun.FmRadio = 0;
    EnMsg().MessageA = "HELLO DEALER";
    EnMsg().MessageB = "B";
    // A copy taken before saving, since the table itself is reset and refilled below.
    const TextGrid before = Channels().grid();
    QVERIFY(SaveDataFile(m_fixture->path("doc.dat"), Channels(), nullptr));

    // Another document in memory, then open the file again.
    m_fixture->selectModel("5520");
    Channels().ResetRows(16);
    ResetFunctionData();
    All().Modified = true;
    QString error;
    QCOMPARE(LoadDataFile(m_fixture->path("doc.dat"), Channels(), &error),
             DataFile::LoadResult::Loaded);
    QCOMPARE(All().ModelCode, QStringLiteral("5510"));
    QCOMPARE(All().ModelName, QStringLiteral("Veltrax(VHF)"));
    QCOMPARE(All().BandLabel, QStringLiteral("136 - 174MHz"));
    QCOMPARE(All().BandHigh, 174.0);
    QVERIFY(!All().Modified);
    for (int r = 2; r < 18; ++r) {
        for (int c = 1; c < CT::ColumnCount; ++c) {
            QCOMPARE(Channels().fore(r, c), before.fore(r, c));
            // fillSample() sets tones as text only, so the back value of the two tone columns is
            // left out of the comparison.
            if (c != CT::ColDecode && c != CT::ColEncode)
                QCOMPARE(Channels().back(r, c), before.back(r, c));
        }
        QCOMPARE(Channels().isReadOnly(r, CT::ColTx), before.isReadOnly(r, CT::ColTx));
    }
    QCOMPARE(Fun().Squelch, 9);
    QCOMPARE(Fun().SideKey, 3);
    QCOMPARE(Fun().TxTimeout, 0);
    QCOMPARE(Fun().Vox, 1);
    QCOMPARE(Fun().VoxLevel, 2);
    QCOMPARE(Fun().BeepTone, 0);
    QCOMPARE(Fun().FmRadio, 0);
    QCOMPARE(EnMsg().MessageA, QStringLiteral("HELLO DEALER"));
    QCOMPARE(EnMsg().MessageB, QStringLiteral("B"));
    QVERIFY(All().FileDate.startsWith(QDate::currentDate().toString("yyyy-MM-dd")));
}

// Each message fills two parts of 16 bytes: A at 0x380 and 0x390, B at 0x3A0 and 0x3B0. The 20
// characters of B leave four for its second part, followed by twelve FF bytes, which must not come
// back as text on loading.
void TestDataFile::messagesSplitIntoParts()
{
    EnMsg().MessageA = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    EnMsg().MessageB = "twenty characters ab";
    QVERIFY(SaveDataFile(m_fixture->path("msg.dat"), Channels(), nullptr));
    const QByteArray f = m_fixture->readFile("msg.dat");
    QCOMPARE(f.mid(0x380, 16), QByteArray("ABCDEFGHIJKLMNOP"));
    QCOMPARE(f.mid(0x390, 16), QByteArray("QRSTUVWXYZ012345"));
    QCOMPARE(f.mid(0x3B0, 16), QByteArray("s ab") + QByteArray(12, char(0xFF)));
    EnMsg().Clear();
    QCOMPARE(LoadDataFile(m_fixture->path("msg.dat"), Channels(), nullptr),
             DataFile::LoadResult::Loaded);
    QCOMPARE(EnMsg().MessageA, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"));
    QCOMPARE(EnMsg().MessageB, QStringLiteral("twenty characters ab"));
}

// The band is held twice, as digits in the header and as a code at 0x3D2. Only the code is changed
// here, and the loaded band follows it even though the header still says otherwise.
void TestDataFile::identityBandWinsOverHeader()
{
    QByteArray f = emptyUhfFile();
    f[0x3D2] = char(0xF0);
    m_fixture->writeFile("band.dat", f);
    QCOMPARE(LoadDataFile(m_fixture->path("band.dat"), Channels(), nullptr),
             DataFile::LoadResult::Loaded);
    QCOMPARE(All().BandLabel, QStringLiteral("150 - 174MHz"));
    QCOMPARE(All().BandLow, 150.0);
    // A band code that is not in the table gives the fallback band.
    f[0x3D2] = char(0x00);
    m_fixture->writeFile("band.dat", f);
    QCOMPARE(LoadDataFile(m_fixture->path("band.dat"), Channels(), nullptr),
             DataFile::LoadResult::Loaded);
    QCOMPARE(All().BandLabel, QStringLiteral(" 27 -  72MHz"));
}

// Loading judges each field by itself. A bad RX makes the channel unused, while a bad TX or tone
// empties just that cell, and the file still counts as loaded.
void TestDataFile::oddBytesDecodeByTheRules()
{
    QByteArray f = emptyUhfFile();
    f.replace(0x10, 16, QByteArray::fromHex("0000a046ffffffffffffffff08ffffff")); // RX not decimal
    // Frequency bytes are stored lowest first with two decimal digits each: 50 62 25 46 reads
    // backwards as 46 25 62 50, which is 462.56250.
    f.replace(0x20, 16, QByteArray::fromHex("50622546ff00ffff1f06ffff1fffffff")); // TX and tone odd
    // The setting is taken over as it stands, without limiting it; the allowed range is reported
    // only when the main window opens a file.
    f[0x3C1] = char(200);                                                         // squelch 200
    m_fixture->writeFile("odd.dat", f);
    QCOMPARE(LoadDataFile(m_fixture->path("odd.dat"), Channels(), nullptr),
             DataFile::LoadResult::Loaded);
    QVERIFY(!Channels().isUsed(2));
    QCOMPARE(Channels().fore(3, CT::ColRx), QStringLiteral("462.56250"));
    QCOMPARE(Channels().fore(3, CT::ColTx), QString());
    QCOMPARE(Channels().fore(3, CT::ColDecode), QStringLiteral("None"));
    QCOMPARE(Channels().back(3, CT::ColScanAdd), QStringLiteral("1"));
    QCOMPARE(Fun().Squelch, 200);
}

// A refused model leaves the channels and the current model alone but drops the file name and the
// caption. This differs from an unreadable file, which keeps the name as well.
void TestDataFile::unknownModelIsRefused()
{
    MainWindow window;
    window.show();
    fillSample(Channels());
    window.FileName = m_fixture->path("previous.dat");
    QByteArray f = emptyUhfFile();
    // Overwrites the model digits in the header with a model that does not exist; the length stays
    // 992, so the size cannot be the reason for the refusal.
    f.replace(1, 4, "9999");
    m_fixture->writeFile("other.dat", f);
    QVERIFY(!window.OpenFile(m_fixture->path("other.dat")));
    QCOMPARE(m_messages->texts(), QStringList{Lang().ModError});
    QCOMPARE(window.FileName, QString());
    QCOMPARE(window.windowTitle(), QStringLiteral("Veltrax"));
    QCOMPARE(Channels().fore(2, CT::ColRx), QStringLiteral("462.56250"));
    QCOMPARE(All().ModelCode, QStringLiteral("5520"));
}

void TestDataFile::corruptedFileSaysWhatTheRadioRefuses()
{
    MainWindow window;
    window.show();
    // A valid header, then bytes no radio would hold.
    QByteArray f = emptyUhfFile();
    // Channel 15 begins at 0x10 + 14 * 16 = 0xF0. Its bytes 78 14 11 27 read backwards give
    // 271.11478 for both RX and TX.
    f.replace(0xF0, 16, QByteArray::fromHex("78141127781411270000a0ff00ffffff")); // channel 15
    f.replace(0x3C1, 1, "\x9e");                                                  // squelch 158
    // Assigned as a single byte because replace() with the C string "\0" would insert nothing and
    // shorten the file by one byte.
    f[0x3D2] = '\0';                                                              // band code 0
    m_fixture->writeFile("odd.dat", f);
    m_messages->clear();
    // Bad values do not stop the file from opening. The complaints are gathered into a single
    // message after the load.
    QVERIFY(window.OpenFile(m_fixture->path("odd.dat")));
    QCOMPARE(m_messages->shown().size(), 1);
    const QString text = m_messages->shown().first().text;
    QVERIFY(text.startsWith(Lang().BadValues));
    // fromUtf8() is needed further down because the range "0 – 9" contains a dash outside ASCII.
    for (const char *expected : {"Frequency: \"27 -  72MHz\"", "15, RX Frequency: \"271.11478\"",
                                 "15, TX Frequency: \"271.11478\"", "15, QT/DQT Dec: \"0.0\"",
                                 "Squelch level: \"158\" (0 – 9)"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(text));
    // A file the radio would take says nothing.
    m_fixture->writeFile("fine.dat", emptyUhfFile());
    m_messages->clear();
    QVERIFY(window.OpenFile(m_fixture->path("fine.dat")));
    QVERIFY(m_messages->shown().isEmpty());
}

void TestDataFile::shortOrMissingFileIsRefused()
{
    MainWindow window;
    window.show();
    fillSample(Channels());
    All().Modified = true;
    window.FileName = m_fixture->path("previous.dat");
    // 991 bytes is one short of a full file, the closest case that must be refused. The third name
    // in the loop is never written at all.
    m_fixture->writeFile("short.dat", emptyUhfFile().left(991));
    m_fixture->writeFile("tiny.dat", "P55");
    for (const char *name : {"short.dat", "tiny.dat", "missing.dat"}) {
        m_messages->clear();
        QVERIFY(!window.OpenFile(m_fixture->path(name)));
        QCOMPARE(m_messages->shown().size(), 1);
        QVERIFY(m_messages->shown().first().text.startsWith(Lang().BadFile));
        QCOMPARE(window.FileName, m_fixture->path("previous.dat"));
        // Row 17 is the last one fillSample() sets, so finding it intact shows that the table was
        // not cleared before the file was checked.
        QCOMPARE(Channels().fore(17, CT::ColRx), QStringLiteral("470.00000"));
        QVERIFY(All().Modified);
    }
}

// Everything has to be encoded before the old file is touched. Otherwise one bad cell would cost
// the user the previous version on disk.
void TestDataFile::failedSaveKeepsOldFileAndModified()
{
    QVERIFY(SaveDataFile(m_fixture->path("keep.dat"), Channels(), nullptr));
    const QByteArray old = m_fixture->readFile("keep.dat");
    fillSample(Channels());
    // A cell that cannot be encoded: nothing is written.
    Channels().setForeDirect(4, CT::ColTx, "4.4.4");
    All().Modified = true;
    QString error;
    QVERIFY(!SaveDataFile(m_fixture->path("keep.dat"), Channels(), &error));
    // The error must quote the text that could not be encoded, so the user can find the cell.
    QVERIFY(error.contains("4.4.4"));
    QCOMPARE(m_fixture->readFile("keep.dat"), old);
    QVERIFY(All().Modified);
    // A folder that does not exist.
    Channels().setForeDirect(4, CT::ColTx, "");
    // The bad cell was emptied just above, which leaves the absent folder as the only cause of
    // failure.
    QVERIFY(!SaveDataFile(m_fixture->path("none/keep.dat"), Channels(), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(All().Modified);
}

void TestDataFile::newAndOpenAndSaveFromMainWindow()
{
    MainWindow window;
    window.show();
    fillSample(Channels());
    All().Modified = true;

    // Save asks for a path, writes the file and names it in the caption.
    const QString path = m_fixture->path("radio.dat");
    // No file name is set yet, so command 3 has to ask for one.
    chooseFile(path);
    window.DispatchCommand(3);
    QVERIFY(QFile::exists(path));
    QCOMPARE(window.FileName, path);
    QCOMPARE(window.windowTitle(), "Veltrax [" + path + "]");
    QVERIFY(!All().Modified);

    // New with changes, answered No: emptied without saving.
    Channels().setForeDirect(3, CT::ColRx, "450.00000");
    All().Modified = true;
    // The answer is queued first because command 1 asks its question at once. No file dialog is
    // prepared, since No must not lead to saving.
    m_messages->answer({MsgNo});
    window.DispatchCommand(1);
    QCOMPARE(m_messages->texts(), QStringList{Lang().SaveProgram});
    QVERIFY(!Channels().isUsed(2));
    QCOMPARE(window.windowTitle(), QStringLiteral("Veltrax"));
    QVERIFY(!All().Modified);

    // Open brings the saved channels back.
    m_messages->clear();
    chooseFile(path);
    window.DispatchCommand(2);
    QVERIFY(m_messages->shown().isEmpty());
    QCOMPARE(Channels().fore(2, CT::ColEncode), QStringLiteral("D023N"));
    // Row 3 was filled after the save and dropped by answering No, so it must be missing from the
    // file.
    QVERIFY(!Channels().isUsed(3));
    QCOMPARE(window.FileName, path);
}

// The name is given up even when the dialog is cancelled, so the caption loses it as well and
// nothing is written to disk.
void TestDataFile::saveAsCancelledLeavesNoFileName()
{
    MainWindow window;
    window.show();
    window.FileName = m_fixture->path("named.dat");
    onNextDialog([](QDialog *dialog) { dialog->reject(); });
    window.DispatchCommand(4);
    QCOMPARE(window.FileName, QString());
    QCOMPARE(window.windowTitle(), QStringLiteral("Veltrax"));
    QVERIFY(!QFile::exists(m_fixture->path("named.dat")));
}

QTEST_MAIN(TestDataFile)
#include "tst_datafile.moc"
