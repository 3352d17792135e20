#include "gui/channels/ChannelEditorCase.h"

#include "core/values/ChannelChoice.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

// The channel window's tone and list cells: the editor that opens over the
// cell, what it stores and when, its undo steps, and the tone picker.
class TestChoiceEditors : public ChannelEditorCase
{
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    void toneEditor_data();
    void toneEditor();
    void toneStoredOnlyWhole();
    void refusedToneEditorOutlivesTheMessageBox();
    void listEditorsWriteIndexAndText();
    void oneStepPerEditor();
    void enterHidesEditor();
    void pickerFillsToneCell();
};

void TestChoiceEditors::toneEditor_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // "refused": nothing stored, the editor stays
    QTest::newRow("D and three digits") << "D023"
                                        << "D023N";
    QTest::newRow("lower-case d read as D") << "d023"
                                            << "D023N";
    QTest::newRow("three digits with a leading zero") << "023"
                                                      << "D023N";
    QTest::newRow("two digits and a polarity") << "23N"
                                               << "D023N";
    QTest::newRow("lower-case polarity in upper case") << "D023i"
                                                       << "D023I";
    QTest::newRow("CTCSS number") << "67"
                                  << "67.0";
    QTest::newRow("other letters dropped") << "D0X2Y3N"
                                           << "D023N";
    QTest::newRow("cleared") << ""
                             << "";
    QTest::newRow("one digit") << "8"
                               << "refused";
    QTest::newRow("not octal") << "d093n"
                               << "refused";
    QTest::newRow("CTCSS too high") << "300"
                                    << "refused";
    QTest::newRow("CTCSS too low") << "29.9"
                                   << "refused";
    QTest::newRow("between tenths") << "67.05"
                                    << "refused";
}

// A typed tone is stored only as the one tone it names; anything else is
// refused in words, the editor stays with the text, and Esc gives back the
// cell's tone. Leaving the cell with it by a click refuses it too.
void TestChoiceEditors::toneEditor()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    typeFrequency(1, Field::Rx, "460");
    Channel c = channel(1);
    c.setDecodeTone(toneOf("100.0"));
    setChannel(1, c);
    click(1, Field::DecodeTone);
    QComboBox *editor = m_window->visibleEditor();
    QVERIFY(editor);
    QCOMPARE(editor->currentText(), QStringLiteral("100.0"));
    editor->lineEdit()->selectAll();
    QTest::keyClick(editor->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(editor->lineEdit(), typed);
    QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
    if (stored != QLatin1String("refused")) {
        QCOMPARE(channel(1).decodeTone().toString(), stored);
        QCOMPARE(shown(1, Field::DecodeTone), stored.isEmpty() ? QStringLiteral("None") : stored);
        QVERIFY(m_messages->shown().isEmpty());
        return;
    }
    // Only whole tones met on the way were stored while typing: the emptied
    // cell's none, "67.0" on the way to "67.05"; never a tone made of the text.
    const QString onTheWay =
        typed.startsWith(QLatin1String("67.0")) ? QStringLiteral("67.0") : QString();
    QCOMPARE(channel(1).decodeTone().toString(), onTheWay);
    QCOMPARE(m_messages->texts(), QStringList{message(Message::ToneRefused).arg(typed)});
    QCOMPARE(m_window->visibleEditor(), editor);
    QCOMPARE(editor->currentText(), typed);
    // Tab is refused the same way.
    QTest::keyClick(editor->lineEdit(), Qt::Key_Tab);
    QCOMPARE(m_messages->shown().size(), 2);
    QCOMPARE(channel(1).decodeTone().toString(), onTheWay);
    // A click on another cell stores nothing either, and the editor comes back with the text.
    click(2, Field::Rx);
    QCoreApplication::processEvents();
    QCOMPARE(m_messages->shown().size(), 3);
    QCOMPARE(channel(1).decodeTone().toString(), onTheWay);
    editor = m_window->visibleEditor();
    QVERIFY(editor);
    QCOMPARE(editor->currentText(), typed);
    // Esc puts back what the cell held.
    QTest::keyClick(editor->lineEdit(), Qt::Key_Escape);
    QCOMPARE(shown(1, Field::DecodeTone), QStringLiteral("100.0"));
}

// A tone being typed is stored once it is whole, and Esc puts back what the
// cell had: no 30.0 for a "8" on its way to "88.5", no D777N for "D75".
void TestChoiceEditors::toneStoredOnlyWhole()
{
    typeFrequency(8, Field::Rx, "460");
    m_document->setModified(false);
    const int steps = m_history->stack()->count();
    click(8, Field::DecodeTone);
    QComboBox *editor = m_window->visibleEditor();
    QVERIFY(editor);
    QTest::keyClicks(editor->lineEdit(), "8");
    QVERIFY(channel(8).decodeTone().isNone());
    QTest::keyClick(editor->lineEdit(), Qt::Key_Escape);
    QVERIFY(!editor->isVisible());
    QVERIFY(channel(8).decodeTone().isNone());
    QCOMPARE(shown(8, Field::DecodeTone), QStringLiteral("None"));
    QVERIFY(!m_document->isModified());

    // Each keystroke of a DCS code: nothing stored until the code is whole,
    // then one step for the whole edit.
    click(8, Field::EncodeTone);
    editor = m_window->visibleEditor();
    QStringList stored;
    for (const QChar c : QStringLiteral("D754I")) {
        QTest::keyClicks(editor->lineEdit(), QString(c));
        stored << channel(8).encodeTone().toString();
    }
    QCOMPARE(stored, QStringList({"", "", "", "", "D754I"}));
    QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
    QCOMPARE(m_history->stack()->count(), steps + 1);

    // Delete inside an open 67.0 editor leaves "7.0", no tone the radio
    // holds: nothing stored, and Esc gives 67.0 back.
    Channel c = channel(8);
    c.setDecodeTone(toneOf("67.0"));
    setChannel(8, c);
    click(8, Field::DecodeTone);
    editor = m_window->visibleEditor();
    QCOMPARE(editor->currentText(), QStringLiteral("67.0"));
    QTest::keyClick(editor->lineEdit(), Qt::Key_Home);
    QTest::keyClick(editor->lineEdit(), Qt::Key_Delete);
    QCOMPARE(editor->currentText(), QStringLiteral("7.0"));
    QCOMPARE(channel(8).decodeTone().toString(), QStringLiteral("67.0"));
    QTest::keyClick(editor->lineEdit(), Qt::Key_Escape);
    QCOMPARE(channel(8).decodeTone().toString(), QStringLiteral("67.0"));
    QVERIFY(!m_document->isModified());
}

// The real message box takes the focus from the editor, which closes it as a
// click elsewhere would: the editor is back with the text once it is read.
void TestChoiceEditors::refusedToneEditorOutlivesTheMessageBox()
{
    typeFrequency(4, Field::Rx, "460");
    m_window->window()->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window->window()));
    m_messages.reset();
    click(4, Field::DecodeTone);
    QComboBox *editor = m_window->visibleEditor();
    QVERIFY(editor);
    QTest::keyClicks(editor->lineEdit(), "8");
    bool shown = false;
    onNextDialog([&shown](QDialog *box) {
        shown = true;
        box->accept();
    });
    QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
    QVERIFY(shown);
    QTRY_VERIFY(m_window->visibleEditor());
    QCOMPARE(m_window->visibleEditor()->currentText(), QStringLiteral("8"));
    QVERIFY(channel(4).decodeTone().isNone());
}

void TestChoiceEditors::listEditorsWriteIndexAndText()
{
    typeFrequency(1, Field::Rx, "460");
    click(1, Field::Power);
    QComboBox *power = m_window->visibleEditor();
    QCOMPARE(power->objectName(), QStringLiteral("cbfsgl"));
    QCOMPARE(power->currentIndex(), 1);
    power->setCurrentIndex(0);
    QCOMPARE(shown(1, Field::Power), QStringLiteral("Low"));
    QCOMPARE(ChannelChoice::position(channel(1), Field::Power), 0);

    // The yes/no editor serves three columns, each written on its own.
    click(1, Field::BeatShift);
    QComboBox *yesNo = m_window->visibleEditor();
    QCOMPARE(yesNo->objectName(), QStringLiteral("cbHave"));
    QTest::keyClick(yesNo, Qt::Key_Up);
    QCOMPARE(shown(1, Field::BeatShift), QStringLiteral("Yes"));
    QCOMPARE(ChannelChoice::position(channel(1), Field::BeatShift), ChannelChoice::Yes);
    QCOMPARE(ChannelChoice::position(channel(1), Field::ScanAdd), ChannelChoice::No);
    QCOMPARE(ChannelChoice::position(channel(1), Field::BusyLockout), ChannelChoice::No);
}

// Everything one editor changes is one step; Esc gives back what the cell
// held when the editor opened, and Undo under an open editor shows in it.
void TestChoiceEditors::oneStepPerEditor()
{
    typeFrequency(4, Field::Rx, "460");
    m_history->markSaved();
    QUndoStack *stack = m_history->stack();
    const int steps = stack->count();

    click(4, Field::Power);
    QPointer<QComboBox> power = m_window->visibleEditor();
    QVERIFY(power);
    power->setCurrentIndex(0);
    power->setCurrentIndex(1);
    power->setCurrentIndex(0);
    QCOMPARE(ChannelChoice::position(channel(4), Field::Power), 0);
    QCOMPARE(stack->count(), steps + 1);
    QTest::keyClick(power, Qt::Key_Escape);
    QVERIFY(!m_window->visibleEditor());
    QCOMPARE(shown(4, Field::Power), QStringLiteral("High"));
    QCOMPARE(stack->count(), steps);
    QVERIFY(!m_document->isModified());

    // A second editor on the same cell is a second step.
    click(4, Field::Power);
    m_window->visibleEditor()->setCurrentIndex(0);
    QTest::keyClick(m_window->visibleEditor(), Qt::Key_Return);
    click(4, Field::Power);
    m_window->visibleEditor()->setCurrentIndex(1);
    QCOMPARE(stack->count(), steps + 2);

    // Undo while a tone editor stays open: the editor shows the undone tone
    // and goes on editing from there.
    click(4, Field::DecodeTone);
    QPointer<QComboBox> tone = m_window->visibleEditor();
    QTest::keyClicks(tone->lineEdit(), "88.5");
    QCOMPARE(channel(4).decodeTone().toString(), QStringLiteral("88.5"));
    stack->undo();
    QVERIFY(tone && tone->isVisible());
    QCOMPARE(tone->currentText(), QStringLiteral("None"));
    QVERIFY(channel(4).decodeTone().isNone());
    tone->lineEdit()->selectAll();
    QTest::keyClicks(tone->lineEdit(), "D023N");
    QTest::keyClick(tone->lineEdit(), Qt::Key_Return);
    QCOMPARE(channel(4).decodeTone().toString(), QStringLiteral("D023N"));
    QCOMPARE(stack->count(), steps + 3);
}

void TestChoiceEditors::enterHidesEditor()
{
    typeFrequency(1, Field::Rx, "460");
    click(1, Field::Bandwidth);
    QComboBox *editor = m_window->visibleEditor();
    QVERIFY(editor && editor->hasFocus());
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(!editor->isVisible());
    QVERIFY(m_window->grid()->hasFocus());
}

void TestChoiceEditors::pickerFillsToneCell()
{
    typeFrequency(1, Field::Rx, "460");
    click(1, Field::DecodeTone);
    QComboBox *editor = m_window->visibleEditor();
    QTimer::singleShot(0, [] {
        QWidget *picker = QApplication::activeModalWidget();
        QVERIFY(picker);
        picker->findChild<QRadioButton *>("rDCSN")->click();
        auto *grid = picker->findChild<QTableWidget *>("gvDcsN");
        grid->setCurrentCell(0, 1);
        emit grid->cellDoubleClicked(0, 1);
    });
    QTest::mouseDClick(editor->lineEdit(), Qt::LeftButton);
    QCOMPARE(channel(1).decodeTone().toString(), QStringLiteral("D023N"));
    QCOMPARE(editor->currentText(), QStringLiteral("D023N"));
}

QTEST_MAIN(TestChoiceEditors)
#include "tst_choiceeditors.moc"
