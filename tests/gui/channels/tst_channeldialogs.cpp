/*
 * Drives the channel dialog, the batch fill dialog and the tone picker through the widgets a user
 * would touch, found by object name and fed with keys and clicks. The two channel dialogs write
 * through a DocumentHistory into a Document, and a ChannelTableModel on the same document turns
 * the outcome into cell texts, so a check can read the stored channel as well as its display.
 * Message boxes are caught by a MessageRecorder, which is cleared between entries wherever the
 * exact list of messages matters. The picker tests use just the configuration and read back the
 * picker's result.
 */
#include "support/GuiSupport.h"
#include "support/TestSupport.h"

#include "core/image/Document.h"
#include "core/values/ChannelChoice.h"
#include "gui/channels/BatchEditDialog.h"
#include "gui/channels/ChannelDialog.h"
#include "gui/channels/ChannelTableModel.h"
#include "gui/channels/TonePickerDialog.h"
#include "gui/main/DocumentHistory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

using Field = Channel::Field;
using Message = MessageCatalog::Message;
// Lets QTest carry a Message in a data column and QFETCH read it back. The macro specializes a Qt
// template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Message)

namespace {

// Replaces the whole text of a field as a user would, key by key, so that filters and key handling
// in the field take part. An empty text leaves the field emptied.
void enter(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    // Typing an empty text sends no keys at all, so the old text has to be removed by a key of its
    // own.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    // Return ends the entry. The tests read the channel directly after this call, so a dialog has
    // to store before the key event is done.
    QTest::keyClick(field, Qt::Key_Return);
}

// The keys go to the line edit inside the combo box, which exists only while the box is editable.
void enterTone(QComboBox *field, const QString &text)
{
    enter(field->lineEdit(), text);
}

} // namespace

class TestChannelDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    // Channel Edit
    void newChannelInDialog();
    void rxAndTxChecks();
    void emptyingTxAndRx();
    void flagsAndTones();
    void steppingChannels();
    // Batch Channel Edit
    void batchFill_data();
    void batchFill();
    void batchRangeChecks();
    void batchRangeOnly();
    void batchValuesOutsideTheRanges_data();
    void batchValuesOutsideTheRanges();
    // Tone picker
    void splitEntry();
    void pickerChoices();
    void channelNumberAboveTheLastIsTheLast();
    void batchRangeLabelsAreMnemonics();

private:
    // What the grid would show for a channel's field.
    QString shown(int channel, Field field) const
    {
        return m_grid->data(m_grid->indexOf(channel, field)).toString();
    }
    Channel channel(int number) const { return m_document->channel(number); }
    // Prepares a channel behind the back of the history and then clears the modified flag, so a
    // later isModified() tells of what the dialog did and not of this setup.
    void setChannel(int number, const Channel &c)
    {
        m_document->setChannel(number, c);
        m_document->setModified(false);
    }
    QString message(Message m) const { return m_fixture->config()->message(m); }

    // Later members hold pointers to earlier ones: the history and the grid to the document, and
    // the dialogs of a test to the history and the configuration. Keep the order when adding a
    // member.
    std::unique_ptr<ProgramFixture> m_fixture;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<Document> m_document;
    std::unique_ptr<DocumentHistory> m_history;
    std::unique_ptr<ChannelTableModel> m_grid;
};

// QTest runs this before each test function and before each row of a data-driven one, so no row
// sees channels or messages left by the row before.
void TestChannelDialogs::init()
{
    m_fixture = std::make_unique<ProgramFixture>();
    m_messages = std::make_unique<MessageRecorder>();
    m_document = std::make_unique<Document>();
    m_history = std::make_unique<DocumentHistory>(m_document.get());
    m_grid = std::make_unique<ChannelTableModel>(m_document.get());
}

// Takes the objects down from the last built to the first. Left to the assignments in init(), the
// old document would go while the old history and grid still pointed to it.
void TestChannelDialogs::cleanup()
{
    m_grid.reset();
    m_history.reset();
    m_document.reset();
    m_messages.reset();
    m_fixture.reset();
}

// A valid RX typed for an empty channel creates the channel with its defaults and opens the rest
// of the dialog for editing.
void TestChannelDialogs::newChannelInDialog()
{
    ChannelDialog dialog(m_history.get(), m_fixture->config());
    dialog.setStartChannel(3);
    dialog.setChannelLimit(16);
    dialog.show();
    auto *panel = dialog.findChild<QWidget *>("pMain");
    // Channel 3 is still empty, so the panel with the other fields stays disabled until an RX is
    // stored.
    QVERIFY(!panel->isEnabled());
    QCOMPARE(dialog.findChild<QSpinBox *>("sexd")->value(), 3);

    enter(dialog.findChild<QLineEdit *>("eReceive"), "460.0125");
    QVERIFY(m_messages->shown().isEmpty());
    QVERIFY(panel->isEnabled());
    const QStringList texts{"460.01250", "460.01250", "None", "None", "High",
                            "Wide",      "No",        "No",   "No"};
    // Walks the grid columns in enum order, with texts[0] belonging to Rx. TX takes the typed RX,
    // so the first two texts are the same.
    for (int f = int(Field::Rx); f <= int(Field::BusyLockout); ++f)
        QCOMPARE(shown(3, Field(f)), texts[f - int(Field::Rx)]);
    QCOMPARE(channel(3), Channel::withDefaults(frequencyOf("460.01250")));
    // For the yes/no fields position 0 is Yes and position 1 is No, so a fresh channel is not in
    // the scan list.
    QCOMPARE(QString::number(ChannelChoice::position(channel(3), Field::ScanAdd)),
             QStringLiteral("1"));
    QVERIFY(channel(3).isUsed());
    QVERIFY((m_grid->flags(m_grid->indexOf(3, Field::Tx)) & Qt::ItemIsEditable));
    QVERIFY(m_document->isModified());
}

// Three outcomes of a frequency entry: outside the model's range it is replaced, inside the model
// but outside the band it is kept with a warning, and text that is no number is dropped.
void TestChannelDialogs::rxAndTxChecks()
{
    ChannelDialog dialog(m_history.get(), m_fixture->config());
    dialog.setStartChannel(1);
    dialog.setChannelLimit(16);
    dialog.show();
    auto *rx = dialog.findChild<QLineEdit *>("eReceive");
    auto *tx = dialog.findChild<QLineEdit *>("eSend");
    // The model ends at 650 MHz, so 700 is replaced by the upper edge of the 450 to 470 band, both
    // in the field and in the table.
    enter(rx, "700");
    QCOMPARE(m_messages->texts(), QStringList{message(Message::FrequencyError)});
    QCOMPARE(rx->text(), QStringLiteral("470.00000"));
    QCOMPARE(shown(1, Field::Rx), QStringLiteral("470.00000"));

    m_messages->clear();
    // 440 lies within the model's 300 to 650 MHz but below the band, so it is stored as typed and
    // the message is just a warning.
    enter(tx, "440");
    QCOMPARE(m_messages->texts(), QStringList{message(Message::FrequencyOutOfRange)});
    QCOMPARE(shown(1, Field::Tx), QStringLiteral("440.00000"));

    // Not a number: a message, and nothing of it reaches the table.
    m_messages->clear();
    enter(rx, "1.2.3");
    QCOMPARE(m_messages->texts(), QStringList{message(Message::FrequencyError)});
    QCOMPARE(rx->text(), QStringLiteral("470.00000"));
    enter(tx, "4..5");
    QCOMPARE(shown(1, Field::Tx), QStringLiteral("440.00000"));
}

// Emptying TX leaves a channel that only receives; emptying RX removes the channel altogether.
void TestChannelDialogs::emptyingTxAndRx()
{
    Channel c = Channel::withDefaults(frequencyOf("460.00000"));
    c.setEncodeTone(toneOf("D023N"));
    setChannel(1, c);
    ChannelDialog dialog(m_history.get(), m_fixture->config());
    dialog.setStartChannel(1);
    dialog.setChannelLimit(16);
    dialog.show();
    QCOMPARE(dialog.findChild<QComboBox *>("cbDQT")->currentText(), QStringLiteral("D023N"));

    // With no TX there is nothing to send a tone with, so the encode tone must read None along
    // with the empty TX cell.
    enter(dialog.findChild<QLineEdit *>("eSend"), "");
    QCOMPARE(shown(1, Field::Tx), QString());
    QCOMPARE(shown(1, Field::EncodeTone), QStringLiteral("None"));

    // RX decides whether a channel is in use. Once it is gone, the TX cell is locked again and the
    // panel is disabled as for a channel that was never filled.
    enter(dialog.findChild<QLineEdit *>("eReceive"), "");
    QVERIFY(!channel(1).isUsed());
    QVERIFY(!channel(1).isUsed());
    QVERIFY(!(m_grid->flags(m_grid->indexOf(1, Field::Tx)) & Qt::ItemIsEditable));
    QVERIFY(!dialog.findChild<QWidget *>("pMain")->isEnabled());
}

void TestChannelDialogs::flagsAndTones()
{
    setChannel(1, Channel::withDefaults(frequencyOf("460.00000")));
    ChannelDialog dialog(m_history.get(), m_fixture->config());
    dialog.setStartChannel(1);
    dialog.setChannelLimit(16);
    dialog.show();

    // The channel starts with No, position 1, so one click on the box brings it to Yes, position
    // 0.
    dialog.findChild<QCheckBox *>("chsmtj")->click();
    QCOMPARE(QString::number(ChannelChoice::position(channel(1), Field::ScanAdd)),
             QStringLiteral("0"));
    QCOMPARE(shown(1, Field::ScanAdd), QStringLiteral("Yes"));

    // A typed tone is stored as the one tone it names, or refused in words
    // with the field keeping the text: never made into another tone.
    auto *encode = dialog.findChild<QComboBox *>("cbDQT");
    auto *decode = dialog.findChild<QComboBox *>("cbQT");
    enterTone(encode, "88.5");
    QCOMPARE(shown(1, Field::EncodeTone), QStringLiteral("88.5"));
    const struct
    {
        const char *typed;
        // A null pointer marks a text that has to be refused; "None" is a real outcome, the one
        // for an emptied field.
        const char *stored;
    } typed[] = {{"d023n", "D023N"}, {"D023", "D023N"}, {"023", "D023N"}, {"23N", "D023N"},
                 {"67", "67.0"},     {"", "None"},      {"8", nullptr},   {"88.54", nullptr},
                 {"300", nullptr},   {"D093", nullptr}};
    for (const auto &t : typed) {
        m_messages->clear();
        // A refusal is measured against the tone shown just before, whatever the earlier rows left
        // there, so rows can be added without reckoning with their order.
        const QString before = shown(1, Field::DecodeTone);
        enterTone(decode, QString::fromLatin1(t.typed));
        if (t.stored) {
            QCOMPARE(shown(1, Field::DecodeTone), QString::fromLatin1(t.stored));
            QVERIFY(m_messages->shown().isEmpty());
        } else {
            QCOMPARE(shown(1, Field::DecodeTone), before);
            QCOMPARE(m_messages->texts(), QStringList{m_fixture->config()
                                                          ->message(Message::ToneRefused)
                                                          .arg(QString::fromLatin1(t.typed))});
            QCOMPARE(decode->currentText(), QString::fromLatin1(t.typed));
        }
    }
    // The last row was refused and its text is still in the field. Emptying the field must get out
    // of that state without another refusal.
    enterTone(decode, "");
    QCOMPARE(shown(1, Field::DecodeTone), QStringLiteral("None"));

    // Setting the index from code emits currentIndexChanged but not activated, so the dialog has
    // to store on a change of the index and not just on a user's pick.
    dialog.findChild<QComboBox *>("cbkz")->setCurrentIndex(1);
    QCOMPARE(QString::number(ChannelChoice::position(channel(1), Field::Bandwidth)),
             QStringLiteral("1"));
    QCOMPARE(shown(1, Field::Bandwidth), QStringLiteral("Narrow"));
}

// Moves the dialog from channel to channel with the number field. The fields must follow the
// channel, and filling them must not be taken for an edit.
void TestChannelDialogs::steppingChannels()
{
    Channel c = Channel::withDefaults(frequencyOf("462.50000"));
    ChannelChoice::setPosition(&c, Field::Power, 0);
    setChannel(5, c);
    ChannelDialog dialog(m_history.get(), m_fixture->config());
    dialog.setStartChannel(1);
    dialog.setChannelLimit(16);
    dialog.show();
    auto *number = dialog.findChild<QSpinBox *>("sexd");
    number->setValue(5);
    QCOMPARE(dialog.findChild<QLineEdit *>("eReceive")->text(), QStringLiteral("462.50000"));
    QCOMPARE(dialog.findChild<QComboBox *>("cbfsgl")->currentText(), QStringLiteral("Low"));
    // 40 is above the limit of 16 set earlier, so the number stops at 16. That channel is empty,
    // which also shows that the texts of channel 5 are cleared.
    number->setValue(40);
    QCOMPARE(number->value(), 16);
    QVERIFY(dialog.findChild<QLineEdit *>("eReceive")->text().isEmpty());
    // Stepping only shows; it changes nothing.
    QVERIFY(!m_document->isModified());
}

void TestChannelDialogs::batchFill_data()
{
    QTest::addColumn<QString>("rx");
    QTest::addColumn<QString>("tx");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QStringList>("expectedRx");
    QTest::addColumn<QString>("lastTx");

    QTest::newRow("12.5 up") << "450"
                             << "455" << 1 << false << QStringList{"450.00000", "450.01250"}
                             << "455.18750";
    QTest::newRow("25 down") << "450"
                             << "450" << 0 << true
                             << QStringList{"450.00000", "449.97500", "449.95000"} << "449.62500";
    QTest::newRow("6.25 up") << "446.00625"
                             << "446.00625" << 2 << false
                             << QStringList{"446.00625", "446.01250", "446.01875", "446.02500"}
                             << "446.10000";
    QTest::newRow("TX left at 0 follows RX")
        << "463.5"
        << "0" << 1 << false << QStringList{"463.50000", "463.51250"} << "463.68750";
    QTest::newRow("TX left empty follows RX")
        << "463.5"
        << "" << 1 << true << QStringList{"463.50000", "463.48750"} << "463.31250";
    // Steps add up before rounding, and each value is then taken down to a multiple of 6.25 kHz.
    // Channel 2 is 446.01125, shown as 446.00625 again, and channel 3 is 446.01625, shown as
    // 446.01250. Rounding first would leave the fill stuck at its start value.
    QTest::newRow("5 kHz from a 6.25 value")
        << "446.00625"
        << "446.00625" << 3 << false
        << QStringList{"446.00625", "446.00625", "446.01250", "446.01875", "446.02500", "446.03125"}
        << "446.08125";
}

// Fills all 16 channels from one start value each for RX and TX, then checks the first rows, the
// last TX and the settings shared by the whole batch.
void TestChannelDialogs::batchFill()
{
    QFETCH(QString, rx);
    QFETCH(QString, tx);
    QFETCH(int, step);
    QFETCH(bool, descending);
    QFETCH(QStringList, expectedRx);
    QFETCH(QString, lastTx);
    // A band that holds every value of the table.
    RadioData wide = m_document->data();
    // The 446 and 449 MHz rows lie below the 450 to 470 band the document starts with. Without the
    // wider band they would raise a question and the check for no messages would fail.
    wide.setBand(QStringLiteral("400 - 470MHz"));
    m_document->setData(wide);

    BatchEditDialog dialog(m_history.get(), m_fixture->config());
    dialog.setChannelLimit(16);
    dialog.show();
    enter(dialog.findChild<QLineEdit *>("eReceive"), rx);
    enter(dialog.findChild<QLineEdit *>("eSend"), tx);
    dialog.findChild<QComboBox *>("cbStep")->setCurrentIndex(step);
    if (descending)
        dialog.findChild<QRadioButton *>("rdesc")->setChecked(true);
    enterTone(dialog.findChild<QComboBox *>("cbQT"), "67");
    enterTone(dialog.findChild<QComboBox *>("cbDQT"), "d754i");
    dialog.findChild<QCheckBox *>("chfm")->click();
    dialog.findChild<QComboBox *>("cbfsgl")->setCurrentIndex(0);
    dialog.findChild<QPushButton *>("btnOk")->click();

    QVERIFY(m_messages->shown().isEmpty());
    for (int i = 0; i < expectedRx.size(); ++i)
        QCOMPARE(shown(i + 1, Field::Rx), expectedRx[i]);
    QCOMPARE(shown(16, Field::Tx), lastTx);
    // Both "0" and an empty text convert to 0.0, so this covers the two rows where TX follows RX.
    // Channel 2 is compared because it already includes one step.
    if (tx.toDouble() == 0.0)
        QCOMPARE(shown(2, Field::Tx), expectedRx[1]);
    for (int n = 1; n <= 16; ++n) {
        QVERIFY(channel(n).isUsed());
        QCOMPARE(shown(n, Field::DecodeTone), QStringLiteral("67.0"));
        QCOMPARE(shown(n, Field::EncodeTone), QStringLiteral("D754I"));
        QCOMPARE(ChannelChoice::position(channel(n), Field::Power), 0);
        QCOMPARE(shown(n, Field::BusyLockout), QStringLiteral("Yes"));
        // Nothing in this test touches the scan setting, so the batch has to write its default,
        // No.
        QCOMPARE(ChannelChoice::position(channel(n), Field::ScanAdd), ChannelChoice::No);
    }
    QVERIFY(m_document->isModified());
    // The dialog stays open after OK, so a second batch can be filled without opening it again.
    QVERIFY(dialog.isVisible());
}

// Two refusals on OK: a range whose start lies after its end, and a frequency the model cannot
// take. Neither may touch a channel.
void TestChannelDialogs::batchRangeChecks()
{
    BatchEditDialog dialog(m_history.get(), m_fixture->config());
    dialog.setChannelLimit(16);
    dialog.show();
    dialog.findChild<QRadioButton *>("rOne")->setChecked(true);
    QVERIFY(dialog.findChild<QWidget *>("pPd")->isEnabled());
    dialog.findChild<QSpinBox *>("seFrom")->setValue(5);
    dialog.findChild<QSpinBox *>("seTo")->setValue(3);
    // The frequencies are valid here, so the reversed range 5 to 3 is the sole reason for the
    // message.
    enter(dialog.findChild<QLineEdit *>("eReceive"), "460");
    enter(dialog.findChild<QLineEdit *>("eSend"), "460");
    dialog.findChild<QPushButton *>("btnOk")->click();
    QCOMPARE(m_messages->texts(), QStringList{message(Message::BatchStartAfterEnd)});
    QCOMPARE(m_messages->shown().first().caption, message(Message::Confirmation));

    m_messages->clear();
    dialog.findChild<QSpinBox *>("seTo")->setValue(8);
    // Unlike in the channel dialog, typing 700 raises no message by itself: exactly one is
    // counted, and it comes with OK.
    enter(dialog.findChild<QLineEdit *>("eReceive"), "700");
    dialog.findChild<QPushButton *>("btnOk")->click();
    QCOMPARE(m_messages->shown().size(), 1);
    QCOMPARE(m_messages->shown().first().caption, message(Message::Caution));
    QVERIFY(m_messages->texts().first().startsWith(message(Message::BatchOutsideModel)));
    for (int n = 1; n <= 16; ++n)
        QVERIFY(!channel(n).isUsed());
    QVERIFY(!m_document->isModified());
}

// Each row gives the first named value, the tenth named value and the closing count. Rows use the
// default step of 25 kHz, so channel 10 of the first row is 9 times 0.025, or 0.22500.
void TestChannelDialogs::batchValuesOutsideTheRanges_data()
{
    QTest::addColumn<QString>("rx");
    QTest::addColumn<QString>("tx");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<Message>("question");
    QTest::addColumn<QStringList>("lines");
    const QString model = QStringLiteral(" (300.0 – 650.0 MHz)");
    const QString band = QStringLiteral(" (450.00000 – 470.00000 MHz)");
    // The untouched dialog: every RX at 0 and above, TX as RX, so only RX is named.
    QTest::newRow("untouched dialog")
        << "0"
        << "0" << false << Message::BatchOutsideModel
        << QStringList{"Channel 1, RX Frequency: \"0.00000\"" + model,
                       "Channel 10, RX Frequency: \"0.22500\"" + model, "… (+6)"};
    // Channel 5 reaches 650.00000, which still counts as inside. Channels 6 to 16 are outside,
    // eleven values, of which ten are named and one is counted.
    QTest::newRow("steps past the top")
        << "649.9"
        << "" << false << Message::BatchOutsideModel
        << QStringList{"Channel 6, RX Frequency: \"650.02500\"" + model,
                       "Channel 15, RX Frequency: \"650.25000\"" + model, "… (+1)"};
    // RX runs down from 460 to 459.62500 and stays in the band, so TX alone is named, down to
    // 699.77500 at channel 10.
    QTest::newRow("only TX outside")
        << "460"
        << "700" << true << Message::BatchOutsideModel
        << QStringList{"Channel 1, TX Frequency: \"700.00000\"" + model,
                       "Channel 10, TX Frequency: \"699.77500\"" + model, "… (+6)"};
    // Channel 5 is exactly 450.00000 and passes. Channel 6 is the first one below the band, and
    // ten of the eleven values are named.
    QTest::newRow("below the band")
        << "450.1"
        << "" << true << Message::BatchOutsideBand
        << QStringList{"Channel 6, RX Frequency: \"449.97500\"" + band,
                       "Channel 15, RX Frequency: \"449.75000\"" + band, "… (+1)"};
}

// Before any channel changes, every value outside the model's range is named
// and nothing is filled; values outside only the band are named in a question.
void TestChannelDialogs::batchValuesOutsideTheRanges()
{
    QFETCH(QString, rx);
    QFETCH(QString, tx);
    QFETCH(bool, descending);
    QFETCH(Message, question);
    QFETCH(QStringList, lines);
    BatchEditDialog dialog(m_history.get(), m_fixture->config());
    dialog.setChannelLimit(16);
    dialog.show();
    enter(dialog.findChild<QLineEdit *>("eReceive"), rx);
    enter(dialog.findChild<QLineEdit *>("eSend"), tx);
    dialog.findChild<QRadioButton *>(descending ? "rdesc" : "rasc")->setChecked(true);
    // The answer is laid in before the click, because the question is asked and answered before
    // click() returns.
    m_messages->answer({BoxAnswer::No});
    dialog.findChild<QPushButton *>("btnOk")->click();
    QCOMPARE(m_messages->shown().size(), 1);
    const QStringList text = m_messages->texts().first().split(u'\n');
    // One line for the question, ten for named values and one for the count of the rest.
    QCOMPARE(text.size(), 12);
    QCOMPARE(text.first(), message(question));
    QCOMPARE(text[1], lines[0]);
    QCOMPARE(text[10], lines[1]);
    QCOMPARE(text[11], lines[2]);
    // Values outside the model leave nothing to decide, so that box just informs. Values outside
    // the band may be wanted, so the user is asked, with No as the default.
    QCOMPARE(m_messages->shown().first().kind,
             question == Message::BatchOutsideBand ? BoxKind::YesNoDefaultNo : BoxKind::Info);
    QVERIFY(!m_document->isModified());
    if (question != Message::BatchOutsideBand)
        return;
    // Yes fills the channels as asked.
    m_messages->answer({BoxAnswer::Yes});
    // The dialog still holds the values typed before the No, so OK asks about the same batch.
    // Channel 16 is 450.1 less 15 times 0.025, or 449.72500, and the empty TX follows it.
    dialog.findChild<QPushButton *>("btnOk")->click();
    QCOMPARE(shown(16, Field::Rx), QStringLiteral("449.72500"));
    QCOMPARE(shown(16, Field::Tx), QStringLiteral("449.72500"));
}

void TestChannelDialogs::batchRangeOnly()
{
    BatchEditDialog dialog(m_history.get(), m_fixture->config());
    dialog.setChannelLimit(16);
    dialog.show();
    dialog.findChild<QRadioButton *>("rOne")->setChecked(true);
    // Start and end may be the same number: the range includes both, so 3 to 3 fills exactly one
    // channel.
    dialog.findChild<QSpinBox *>("seFrom")->setValue(3);
    dialog.findChild<QSpinBox *>("seTo")->setValue(3);
    enter(dialog.findChild<QLineEdit *>("eReceive"), "460");
    enter(dialog.findChild<QLineEdit *>("eSend"), "465");
    dialog.findChild<QPushButton *>("btnOk")->click();
    QCOMPARE(shown(3, Field::Rx), QStringLiteral("460.00000"));
    QCOMPARE(shown(3, Field::Tx), QStringLiteral("465.00000"));
    QVERIFY(!channel(2).isUsed());
    QVERIFY(!channel(4).isUsed());
    // TX is typed only into a channel in use; the fill adds no TX to empty rows.
    QVERIFY(m_grid->flags(m_grid->indexOf(3, Field::Tx)) & Qt::ItemIsEditable);
    QVERIFY(!(m_grid->flags(m_grid->indexOf(9, Field::Tx)) & Qt::ItemIsEditable));
}

// A picker entry is cut at its hyphens into up to three parts.
void TestChannelDialogs::splitEntry()
{
    QString a, b, c;
    TonePickerDialog::splitEntry("0D-100.0-1Z", &a, &b, &c);
    QCOMPARE(QStringList({a, b, c}), QStringList({"0D", "100.0", "1Z"}));
    // With two parts the last one serves for the third as well, so a caller can read c without
    // asking how many parts there were.
    TonePickerDialog::splitEntry("47-D351", &a, &b, &c);
    QCOMPARE(QStringList({a, b, c}), QStringList({"47", "D351", "D351"}));
    TonePickerDialog::splitEntry("", &a, &b, &c);
    QVERIFY(a.isEmpty() && b.isEmpty() && c.isEmpty());
}

// The grids lay their entries out in groups side by side. CTCSS groups have three columns with the
// tone in the middle, so group g has its tone in column 3(g-1)+1. DCS groups have two, with the
// code in column 2(g-1)+1.
void TestChannelDialogs::pickerChoices()
{
    // The radio button comes first because it brings the matching grid into view. A failed QVERIFY
    // in here leaves just the lambda, and the test goes on after the call.
    auto choose = [](TonePickerDialog &picker, const char *radio, int tag, int row, int column) {
        picker.findChild<QRadioButton *>(radio)->click();
        QTableWidget *grid = picker.grid(tag);
        QVERIFY(grid->isVisible());
        grid->setCurrentCell(row, column);
        emit grid->cellDoubleClicked(row, column);
    };
    {
        TonePickerDialog picker(m_fixture->config());
        picker.show();
        QCOMPARE(picker.findChild<QGroupBox *>("gbList")->title(), QStringLiteral("CTCSS"));
        // Index and code columns cannot be chosen.
        choose(picker, "rCTCSS", 0, 3, 3);
        choose(picker, "rCTCSS", 0, 3, 5);
        QVERIFY(picker.isVisible());
        // Rows and columns count from 0: row 4 is index 3, and the tone column of group 2 is 3 + 1
        // = 4.
        choose(picker, "rCTCSS", 0, 3, 4); // group 2, row 4: tone 0D
        QCOMPARE(picker.result(), QStringLiteral("100.0"));
        QVERIFY(!picker.isVisible());
    }
    {
        TonePickerDialog picker(m_fixture->config());
        picker.show();
        choose(picker, "rCTCSS", 0, 5, 13); // group 5, row 6: 2A
        QCOMPARE(picker.result(), QStringLiteral("254.1"));
    }
    {
        TonePickerDialog picker(m_fixture->config());
        picker.show();
        // Tag 2 is the DCS-I grid and tag 1 the DCS-N grid. A group holds 11 rows, so group 8, row
        // 8 is entry 7 times 11 plus 8, or 85.
        choose(picker, "rDCSI", 2, 7, 15); // group 8, row 8: code 85
        QCOMPARE(picker.findChild<QGroupBox *>("gbList")->title(), QStringLiteral("DCS-I"));
        QCOMPARE(picker.result(), QStringLiteral("D754I"));
    }
    {
        TonePickerDialog picker(m_fixture->config());
        picker.show();
        choose(picker, "rDCSN", 1, 8, 11); // group 6, row 9: code 64
        QCOMPARE(picker.result(), QStringLiteral("D525N"));
        QCOMPARE(picker.grid(1)->item(8, 11)->background().color(), QColor(Qt::white));
        // Column 10 is the index column of the same group and has its own colour, which sets it
        // off from the white codes.
        QCOMPARE(picker.grid(1)->item(8, 10)->background().color(), QColor(47, 231, 220));
    }
    {
        // An empty slot of a selectable column closes with nothing chosen.
        TonePickerDialog picker(m_fixture->config());
        picker.show();
        choose(picker, "rCTCSS", 0, 8, 13);
        QVERIFY(!picker.isVisible());
        QCOMPARE(picker.result(), QString());
    }
}

// Typing a number above the last channel gives the last channel while the digits go in. A plain
// QSpinBox turns away a digit that takes it past its maximum, so "20" would stop at 2.
void TestChannelDialogs::channelNumberAboveTheLastIsTheLast()
{
    ChannelDialog dialog(m_history.get(), m_fixture->config());
    dialog.setChannelLimit(16);
    dialog.show();
    auto *number = dialog.findChild<QSpinBox *>("sexd");
    QLineEdit *text = number->findChild<QLineEdit *>();
    for (const char *typed : {"20", "99", "17"}) {
        text->selectAll();
        QTest::keyClicks(text, typed);
        // The value is already 16 before Return; the key then brings the text in line with it.
        QCOMPARE(number->value(), 16);
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(text->text(), QStringLiteral("16"));
    }
    text->selectAll();
    QTest::keyClicks(text, "7");
    QCOMPARE(number->value(), 7);
    text->selectAll();
    // A letter is refused as a whole, selection included, so the number stays 7.
    QTest::keyClicks(text, "x");
    QCOMPARE(number->value(), 7);
}

// The shortcut letter of a label moves the focus to the label's buddy, so each range label must be
// tied to its own number field.
void TestChannelDialogs::batchRangeLabelsAreMnemonics()
{
    BatchEditDialog dialog(m_history.get(), m_fixture->config());
    dialog.show();
    QCOMPARE(dialog.findChild<QLabel *>("Label8")->buddy(), dialog.findChild<QSpinBox *>("seFrom"));
    QCOMPARE(dialog.findChild<QLabel *>("Label9")->buddy(), dialog.findChild<QSpinBox *>("seTo"));
}

// Writes main() with a QApplication and runs the slots. The class is declared in a source file, so
// its moc output has to be included after it.
QTEST_MAIN(TestChannelDialogs)
#include "tst_channeldialogs.moc"
