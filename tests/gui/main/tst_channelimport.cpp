#include "gui/main/MainWindowCase.h"
#include "support/GuiSupport.h"
#include "support/TestSupport.h"

#include "core/image/DataFile.h"
#include "core/image/Document.h"
#include "core/report/ReportTables.h"
#include "core/settings/Preferences.h"
#include "core/values/ChannelChoice.h"
#include "core/values/ModelCatalogue.h"
#include "core/values/RadioModel.h"
#include "gui/channels/ChannelChoiceDelegate.h"
#include "gui/channels/ChannelEditor.h"
#include "gui/channels/ChannelGridView.h"
#include "gui/channels/ChannelTableModel.h"
#include "gui/channels/ImportDialog.h"
#include "gui/dialogs/ChannelPlanDialog.h"
#include "gui/main/DocumentHistory.h"
#include "gui/main/MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QUndoStack>
#include <QtTest>

using Field = Channel::Field;
using Message = MessageCatalog::Message;
Q_DECLARE_METATYPE(Field)
Q_DECLARE_METATYPE(Channel)

// Channel lists imported and exported, channel plans and the service rules,
// as the main window's dealer meets them.
class TestChannelImport : public MainWindowCase
{
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    void importPreviewMarksAndApplies();
    void importOfAnotherModelsList();
    void importPreviewPlacesTickedRows();
    void serviceRulesWarnInTheGridAndBeforeWriting();
    void newDocumentFromChannelPlan();
    void exportWritesBothLayouts();
};

void TestChannelImport::importPreviewMarksAndApplies()
{
    openSample();
    const RadioData before = document()->data();
    m_fixture->writeFile(
        "list.csv", "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,"
                    "DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment\n"
                    "1,Gate,451.0031,,0,TSQL,88.5,88.5,023,NN,023,Tone->Tone,NFM,5,,1W,\n"
                    "2,Yard,452,+,5,Tone,67,88.5,023,NN,023,Tone->Tone,AM,5,,5W,\n"
                    "40,Far,453,,0,,88.5,88.5,023,NN,023,Tone->Tone,FM,5,,5W,\n");
    // Cancel changes nothing.
    onNextDialog([](QDialog *dialog) { dialog->reject(); });
    QVERIFY(!m_window->importChannels(m_fixture->path("list.csv")));
    QCOMPARE(document()->data(), before);
    QCOMPARE(stack()->count(), 0);

    bool looked = false;
    onNextDialog([&looked](QDialog *dialog) {
        auto *preview = qobject_cast<ImportDialog *>(dialog);
        QVERIFY(preview);
        QTableWidget *rows = preview->rowTable();
        QCOMPARE(rows->rowCount(), 3);
        // Row 1 stored with its snapped RX marked; row 2 refused for its mode; row 3 skipped.
        // Line, channel, status and the notes first, then the values.
        QCOMPARE(rows->item(0, 2)->text(), QStringLiteral("Stored"));
        QVERIFY(rows->item(0, 3)->text().contains(QStringLiteral("moved to the channel raster")));
        QCOMPARE(rows->item(0, 4)->text(), QStringLiteral("451.00000"));
        QCOMPARE(rows->item(0, 4)->data(Qt::UserRole).toInt(),
                 int(ChannelCsv::Note::Kind::Snapped));
        QCOMPARE(rows->item(0, 13)->text(), QStringLiteral("Gate"));
        QCOMPARE(rows->item(1, 2)->text(), QStringLiteral("Refused"));
        QCOMPARE(rows->item(1, 9)->data(Qt::UserRole).toInt(),
                 int(ChannelCsv::Note::Kind::Unsupported));
        QCOMPARE(rows->item(2, 2)->text(), QStringLiteral("Skipped"));
        // By default only the channels in the list change; the notes wrap in their column.
        QCOMPARE(preview->summary(),
                 QStringLiteral("Channels to store: 1; rows refused: 1; rows skipped: 1. Only "
                                "the channels in the list change; every other channel, and the "
                                "channel of a refused row, stays as it is."));
        QVERIFY(rows->columnWidth(3) <= 320);
        QVERIFY(rows->wordWrap());
        looked = true;
        preview->applyButton()->click();
    });
    QVERIFY(m_window->importChannels(m_fixture->path("list.csv")));
    QVERIFY(looked);
    QCOMPARE(document()->channel(1).rx().toString(), QStringLiteral("451.00000"));
    QCOMPARE(document()->channel(1).decodeTone().toString(), QStringLiteral("88.5"));
    QCOMPARE(ChannelChoice::position(document()->channel(1), Field::Bandwidth), 1);
    QCOMPARE(ChannelChoice::position(document()->channel(1), Field::Power), 0);
    // The exchange layout has no Beat Shift nor Busy Lockout: channel 1 keeps its own.
    QCOMPARE(ChannelChoice::position(document()->channel(1), Field::BusyLockout),
             ChannelChoice::position(before.channel(1), Field::BusyLockout));
    for (int n = 2; n <= 16; ++n)
        QCOMPARE(document()->channel(n), before.channel(n));
    action("actionUndo")->trigger();
    QCOMPARE(document()->data(), before);

    // Replacing the whole list empties every channel it does not fill.
    onNextDialog([](QDialog *dialog) {
        auto *preview = qobject_cast<ImportDialog *>(dialog);
        preview->findChild<QRadioButton *>("rReplaceAll")->click();
        QVERIFY(preview->summary().endsWith("Every channel the list does not fill will be empty."));
        preview->applyButton()->click();
    });
    QVERIFY(m_window->importChannels(m_fixture->path("list.csv")));
    QCOMPARE(document()->channel(1).rx().toString(), QStringLiteral("451.00000"));
    for (int n = 2; n <= 16; ++n)
        QVERIFY(!document()->channel(n).isUsed());
    action("actionUndo")->trigger();

    // A file that is no channel list is refused before any preview.
    m_fixture->writeFile("photo.csv", QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"));
    QVERIFY(!m_window->importChannels(m_fixture->path("photo.csv")));
    QCOMPARE(m_messages->shown().size(), 1);
    QVERIFY(m_messages->shown()[0].text.startsWith(message(Message::ImportFailed)));
    QVERIFY(m_messages->shown()[0].text.endsWith(message(Message::ListNotText)));
}

// A 20-row list numbered from 101 with one VHF row: every row is shown;
// placing in order, skipping what does not fit and unticking rows decide
// what Apply stores.
void TestChannelImport::importPreviewPlacesTickedRows()
{
    QByteArray list = "Location,Frequency\n";
    for (int i = 0; i < 20; ++i)
        list += QStringLiteral("%1,%2\n")
                    .arg(101 + i)
                    .arg(i == 1 ? QStringLiteral("146.52")
                                : QStringLiteral("462.%1").arg(5625 + 250 * i))
                    .toUtf8();
    m_fixture->writeFile("long.csv", list);
    onNextDialog([](QDialog *dialog) {
        auto *preview = qobject_cast<ImportDialog *>(dialog);
        QTableWidget *rows = preview->rowTable();
        QCOMPARE(rows->rowCount(), 20);
        // As listed nothing fits a channel: Apply stays off and says what would
        // store the rows; each row skipped for its Location still shows its values.
        QVERIFY(!preview->applyButton()->isEnabled());
        const QString said = preview->findChild<QLabel *>("stSummary")->text();
        QVERIFY2(said.contains(QStringLiteral("Place the rows in order from channel 1")),
                 qPrintable(said));
        QCOMPARE(rows->item(0, 4)->text(), QStringLiteral("462.56250"));
        preview->renumberBox()->click();
        // The VHF row refuses the list until the rows that do not fit are skipped.
        QCOMPARE(preview->import().refusedRows(), 1);
        preview->takeFittingBox()->click();
        QCOMPARE(preview->import().refusedRows(), 0);
        QCOMPARE(rows->item(0, 1)->text(), QStringLiteral("1"));
        QCOMPARE(rows->item(1, 2)->text(), QStringLiteral("Skipped"));
        // A row the option skipped shows unticked, and only the option takes it back.
        QCOMPARE(rows->item(1, 0)->checkState(), Qt::Unchecked);
        QVERIFY(!(rows->item(1, 0)->flags() & Qt::ItemIsUserCheckable));
        QCOMPARE(rows->item(2, 1)->text(), QStringLiteral("2"));
        // Unticking the first row moves every later row up one channel.
        rows->item(0, 0)->setCheckState(Qt::Unchecked);
        QCOMPARE(rows->item(0, 0)->checkState(), Qt::Unchecked);
        QCOMPARE(rows->item(0, 2)->text(), QStringLiteral("Skipped"));
        QCOMPARE(rows->item(2, 1)->text(), QStringLiteral("1"));
        QCOMPARE(rows->item(17, 1)->text(), QStringLiteral("16"));
        QCOMPARE(rows->item(18, 2)->text(), QStringLiteral("Skipped"));
        QVERIFY(preview->applyButton()->isEnabled());
        preview->applyButton()->click();
    });
    QVERIFY(m_window->importChannels(m_fixture->path("long.csv")));
    QCOMPARE(document()->channel(1).rx().toString(), QStringLiteral("462.61250"));
    QCOMPARE(document()->channel(16).rx().toString(), QStringLiteral("462.98750"));
}

// A wide PMR446 channel under Europe's rules: its cell says why in the
// warning colour, and writing asks first, No being the default. Under the
// US rules, chosen in Setup, the same channel breaks none.
void TestChannelImport::serviceRulesWarnInTheGridAndBeforeWriting()
{
    Channel pmr = Channel::withDefaults(frequencyOf("446.00625"));
    pmr.setBandwidth(Channel::Bandwidth::Wide);
    pmr.setPower(Channel::Power::Low);
    document()->setChannel(2, pmr);
    const ChannelTableModel *model = editor()->tableModel();
    const QModelIndex bandwidth = model->indexOf(2, Field::Bandwidth);
    action("nRegionUs")->trigger();
    QVERIFY(bandwidth.data(Qt::ToolTipRole).isNull());
    action("nRegionEu")->trigger();
    QVERIFY(action("nRegionEu")->isChecked() && !action("nRegionUs")->isChecked());
    QCOMPARE(m_fixture->config()->preferences().value(Preferences::Region), QStringLiteral("eu"));
    const QString said = QStringLiteral(
        "Europe (CEPT) rules: channel 2: 446.00625 MHz belongs to PMR446, which is narrow only");
    QCOMPARE(bandwidth.data(Qt::ToolTipRole).toString(), said);
    QVERIFY(bandwidth.data(Qt::BackgroundRole).value<QBrush>().color().isValid());
    QVERIFY(bandwidth.data(ChannelTableModel::BrokenRuleRole).toBool());
    QCOMPARE(bandwidth.data(Qt::AccessibleDescriptionRole).toString(), said);
    // Beside the colour, the cell shows a sign in text; its value stays as it is.
    QStyleOptionViewItem option;
    auto *view = editor()->findChild<QAbstractItemView *>("gvData");
    qobject_cast<ChannelChoiceDelegate *>(view->itemDelegateForIndex(bandwidth))
        ->initStyleOption(&option, bandwidth);
    QVERIFY2(option.text.startsWith(QChar(0x26A0)), qPrintable(option.text));
    QCOMPARE(bandwidth.data().toString(), QStringLiteral("Wide"));
    QVERIFY(model->indexOf(2, Field::Rx).data(Qt::ToolTipRole).isNull());
    // A cell that breaks nothing takes the palette's colours.
    QVERIFY(model->indexOf(2, Field::Rx).data(Qt::BackgroundRole).isNull());
    QVERIFY(!model->indexOf(2, Field::Rx).data(ChannelTableModel::BrokenRuleRole).toBool());
    QCOMPARE(model->indexOf(3, Field::Rx).data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("empty"));

    m_messages->answer({BoxAnswer::No});
    action("W2")->trigger();
    QCOMPARE(m_messages->shown().size(), 1);
    QCOMPARE(m_messages->shown()[0].kind, BoxKind::YesNoDefaultNo);
    QCOMPARE(
        m_messages->shown()[0].text.split(u'\n'),
        QStringList({message(Message::ServiceBreaksRules), said, message(Message::WriteAnyway)}));
    // Narrow, the channel breaks no rule: Write goes straight to its dialog.
    pmr.setBandwidth(Channel::Bandwidth::Narrow);
    document()->setChannel(2, pmr);
    QVERIFY(bandwidth.data(Qt::ToolTipRole).isNull());
    m_messages->clear();
    bool opened = false;
    onNextDialog([&opened](QDialog *dialog) {
        opened = true;
        dialog->reject();
    });
    action("W2")->trigger();
    QVERIFY(opened);
    for (const ShownMessage &shown : m_messages->shown())
        QVERIFY(shown.kind != BoxKind::YesNoDefaultNo);
}

// File > New From Channel Plan: the plan's channels are previewed, and Ok
// makes an untitled document of its model that asks to be saved.
void TestChannelImport::newDocumentFromChannelPlan()
{
    openSample();
    onNextDialog([](QDialog *dialog) {
        auto *plans = qobject_cast<ChannelPlanDialog *>(dialog);
        QVERIFY(plans);
        QCOMPARE(plans->planTable()->rowCount(), 13);
        plans->choosePlan(QStringLiteral("murs"));
        QCOMPARE(plans->chosenPlan(), QStringLiteral("murs"));
        QCOMPARE(plans->channelTable()->rowCount(), 5);
        QCOMPARE(plans->channelTable()->item(3, 1)->text(), QStringLiteral("154.57000"));
        QCOMPARE(plans->channelTable()->item(3, 4)->text(), QStringLiteral("Wide"));
        dialog->findChild<QPushButton *>("btnOk")->click();
    });
    action("nNewPlan")->trigger();
    QCOMPARE(document()->model().code(), QStringLiteral("5510"));
    QCOMPARE(document()->data().usedChannels(), 5);
    QCOMPARE(document()->channel(1).rx().toString(), QStringLiteral("151.82000"));
    QVERIFY(document()->fileName().isEmpty());
    QVERIFY(document()->isModified());
    QVERIFY(m_messages->shown().isEmpty());

    // Freenet in Europe: the band of the radio read last, said in the status
    // bar, and the notice that only certified radios may use it, once.
    action("nRegionEu")->trigger();
    m_fixture->config()->rememberReadRadio(QStringLiteral("5510"), QStringLiteral("136 - 150MHz"));
    onNextDialog([](QDialog *dialog) {
        auto *plans = qobject_cast<ChannelPlanDialog *>(dialog);
        QVERIFY(plans);
        plans->choosePlan(QStringLiteral("freenet"));
        QCOMPARE(plans->channelTable()->item(0, 5)->text(), QStringLiteral("Freenet 1"));
        dialog->findChild<QPushButton *>("btnOk")->click();
    });
    m_messages->answer({BoxAnswer::No}); // the current document is not saved
    action("nNewPlan")->trigger();
    QCOMPARE(document()->data().band(), QStringLiteral("136 - 150MHz"));
    QCOMPARE(m_window->statusBar()->currentMessage(),
             message(Message::PlanBandOfRadio)
                 .arg(QStringLiteral("Freenet (Germany)"), QStringLiteral("136 - 150MHz")));
    QCOMPARE(m_messages->shown().size(), 2);
    QCOMPARE(m_messages->shown().last().text, message(Message::CertifiedOnly));
    // The report carries the channel card.
    const QList<ReportRecord> records = m_window->reportTables().records();
    QCOMPARE(records.last().aField, QStringLiteral("6 = Freenet 6"));
    QCOMPARE(records.last().section, ReportTables::CardSection);
}

// A list whose frequencies fit only the other model makes a document of that
// model, which one Undo takes back; the preview says so first.
void TestChannelImport::importOfAnotherModelsList()
{
    const QString path = openSample();
    const RadioData before = document()->data();
    m_fixture->writeFile("vhf.csv", "Location,Name,Frequency\n0,Gate,146.52\n1,Yard,151.625\n");
    onNextDialog([this](QDialog *dialog) {
        auto *preview = qobject_cast<ImportDialog *>(dialog);
        QVERIFY(preview);
        QCOMPARE(
            preview->notices().split(u'\n'),
            QStringList({message(Message::ListModelChosen)
                             .arg(QStringLiteral("Veltrax(VHF)"), QStringLiteral("136 - 174MHz")),
                         message(Message::ListZeroBased),
                         message(Message::ListNamesNotKept).arg(QStringLiteral("2"))}));
        QVERIFY(!preview->findChild<QRadioButton *>("rOnlyListed")->isEnabled());
        QCOMPARE(preview->mode(), ChannelCsv::ApplyMode::ReplaceAll);
        preview->applyButton()->click();
    });
    QVERIFY(m_window->importChannels(m_fixture->path("vhf.csv")));
    QCOMPARE(document()->model().code(), QStringLiteral("5510"));
    QCOMPARE(document()->channel(1).rx().toString(), QStringLiteral("146.52000"));
    QCOMPARE(document()->channel(2).rx().toString(), QStringLiteral("151.62500"));
    QVERIFY(!document()->channel(3).isUsed());
    QCOMPARE(document()->data().settings(), before.settings());
    QVERIFY(document()->fileName().isEmpty());
    action("actionUndo")->trigger();
    QCOMPARE(document()->data(), before);
    QCOMPARE(document()->fileName(), path);
}

void TestChannelImport::exportWritesBothLayouts()
{
    openSample();
    const QString grid = m_fixture->path("grid.csv"), other = m_fixture->path("other.csv");
    QVERIFY(m_window->exportChannels(grid, false));
    QVERIFY(m_window->exportChannels(other, true));
    QVERIFY(readAll(grid).startsWith("Channel No.,RX Frequency,"));
    QVERIFY(readAll(other).startsWith("Location,Name,Frequency,Duplex,"));
    // Both read back as the channels exported.
    for (const QString &path : {grid, other}) {
        onNextDialog(
            [](QDialog *dialog) { dialog->findChild<QPushButton *>("btnApply")->click(); });
        QVERIFY(m_window->importChannels(path));
        for (int n = 1; n <= 16; ++n)
            QCOMPARE(document()->channel(n).rx(), sampleData().channel(n).rx());
    }
    // The exchange export said once what it could not carry.
    QCOMPARE(m_messages->texts(),
             QStringList{message(Message::ExportNoFlags).arg(QStringLiteral("1-2, 16"))});
    QVERIFY(!m_window->exportChannels(m_fixture->path("no/such/folder.csv"), false));
    QCOMPARE(m_messages->shown().size(), 2);
    // The open data file is never replaced by its list.
    const QString dataFile = document()->fileName();
    const QByteArray before = readAll(dataFile);
    QVERIFY(!dataFile.isEmpty());
    QVERIFY(!m_window->exportChannels(dataFile, false));
    QCOMPARE(m_messages->texts().last(),
             message(Message::WouldReplaceRecord).arg(QDir::toNativeSeparators(dataFile)));
    QCOMPARE(readAll(dataFile), before);
}

QTEST_MAIN(TestChannelImport)
#include "tst_channelimport.moc"
