/*
 * Checks that language texts reach the widgets of a window and that message boxes return the
 * answer that was clicked. The localising tests each build a fresh sample window, parse an INI
 * text held in memory, apply it and compare captions, so they share no state. In the INI text the
 * section is the window's object name, and a key is a component's object name followed by Caption,
 * Hint or an item number. The message box test opens real modal boxes and answers them from timers
 * queued beforehand.
 */
#include "support/GuiSupport.h"
#include "support/TestSupport.h"

#include "core/files/IniFile.h"
#include "gui/text/LocalizedTexts.h"
#include "gui/text/Localizer.h"
#include "gui/text/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

class TestLocalizer : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the tests as private slots and runs them in the order declared here.
    void localizeComponents();
    void combosOnlyWhenAsked();
    void fileWithOnlyMessagesKeepsWindow();
    void messageBoxKinds();
};

namespace {

IniFile iniOf(const QByteArray &content)
{
    IniFile ini;
    ini.parse(content);
    return ini;
}

// A small window with one component of every kind the localiser knows.
struct SampleForm
{
    SampleForm()
    {
        // Object names, not member names, tie a component to its texts, so renaming one here means
        // changing the keys in the tests too.
        window.setObjectName("fSample");
        window.setWindowTitle("Sample");
        label = new QLabel("Label", &window);
        label->setObjectName("lbName");
        button = new QPushButton("&Ok", &window);
        button->setObjectName("btnOk");
        tool = new QToolButton(&window);
        tool->setObjectName("tbNew");
        tool->setToolTip("New");
        action = new QAction("&New", &window);
        action->setObjectName("N1");
        action->setToolTip("menu hint");
        tones = new QComboBox(&window);
        tones->setObjectName("cbQT");
        tones->addItems({"None", "67.0", "71.9"});
        // The last item is selected so that a change of selection while item 0 is being renamed
        // would show.
        tones->setCurrentIndex(2);
        Localizer::setTag(tones, Localizer::FirstItemOnly);
        data = new QComboBox(&window);
        data->setObjectName("cbCom");
        data->addItems({"COM1"});
        Localizer::setTag(data, Localizer::NeverLocalised);
        list = new QComboBox(&window);
        list->setObjectName("cbkz");
        list->addItems({"Wide", "Narrow"});
        group = new QGroupBox("VOX", &window);
        group->setObjectName("GroupBox1");
        // No heading items are set here, so horizontalHeaderItem() returns null until localising
        // has created them.
        grid = new QTableWidget(3, 11, &window);
        grid->setObjectName("gvTest");
        hidden = new QListWidget(&window);
        hidden->setObjectName("lbSel");
        hidden->addItems({"CTCSS", "DCS-N"});
        captions = new LocalizedTexts("lbCaptions", QStringList{"One", "Two"}, &window);
        reminder = new LocalizedTexts("Label1", QString("Remember"), &window);
    }

    // The window owns the child widgets and the action, so the raw pointers below are valid only
    // as long as the form lives.
    QDialog window;
    QLabel *label;
    QPushButton *button;
    QToolButton *tool;
    QAction *action;
    QComboBox *tones;
    QComboBox *data;
    QComboBox *list;
    QGroupBox *group;
    QTableWidget *grid;
    QListWidget *hidden;
    LocalizedTexts *captions;
    LocalizedTexts *reminder;
};

} // namespace

void TestLocalizer::localizeComponents()
{
    // Some entries must have no effect: N1.Hint, cbQT.1 on a combo tagged FirstItemOnly, and
    // cbCom.0 on one tagged NeverLocalised. The empty lbName.Caption does count and clears the
    // label.
    QByteArray file =
        "[fSample]\nfSample.Caption=Muster\nlbName.Caption=\nbtnOk.Caption=&Gut\n"
        "tbNew.Caption=Neu\ntbNew.Hint=Neues Dokument\nN1.Caption=&Neu\nN1.Hint=ignored\n"
        "cbQT.0=Keiner\ncbQT.1=99.9\ncbCom.0=X\ncbkz.0=Breit\ncbkz.1=Schmal\n"
        "GroupBox1.Caption=Sprachsteuerung\nlbSel.1=DCS normal\nlbCaptions.1=Zwei\n"
        "Label1.Caption=Erinnerung\n";
    // Key n names heading item n - 1: gvTest.1 gives item 0 the text H1 and gvTest.11 gives item
    // 10 the text H11. The entry for 0 must not shift the others.
    for (int c = 0; c <= 11; ++c)
        file += "gvTest." + QByteArray::number(c) + "=H" + QByteArray::number(c) + "\n";
    SampleForm form;
    Localizer::localize(&form.window, iniOf(file), true);
    QCOMPARE(form.window.windowTitle(), QStringLiteral("Muster"));
    QCOMPARE(form.label->text(), QString());
    QCOMPARE(form.button->text(), QStringLiteral("&Gut"));
    QCOMPARE(form.tool->text(), QStringLiteral("Neu"));
    QCOMPARE(form.tool->toolTip(), QStringLiteral("Neues Dokument"));
    QCOMPARE(form.action->text(), QStringLiteral("&Neu"));
    QCOMPARE(form.action->toolTip(), QStringLiteral("menu hint"));
    QCOMPARE(form.tones->itemText(0), QStringLiteral("Keiner"));
    QCOMPARE(form.tones->itemText(1), QStringLiteral("67.0"));
    QCOMPARE(form.tones->currentIndex(), 2);
    QCOMPARE(form.data->itemText(0), QStringLiteral("COM1"));
    QCOMPARE(form.list->itemText(1), QStringLiteral("Schmal"));
    QCOMPARE(form.group->title(), QStringLiteral("Sprachsteuerung"));
    // The text has no lbSel.0, so the first item keeps what it had while the second changes.
    QCOMPARE(form.hidden->item(0)->text(), QStringLiteral("CTCSS"));
    QCOMPARE(form.hidden->item(1)->text(), QStringLiteral("DCS normal"));
    QCOMPARE(form.captions->items(), QStringList({"One", "Zwei"}));
    QCOMPARE(form.reminder->text(), QStringLiteral("Erinnerung"));
    // Grid headings are columns 1 to 11; there is no column 0.
    QCOMPARE(form.grid->horizontalHeaderItem(0)->text(), QStringLiteral("H1"));
    QCOMPARE(form.grid->horizontalHeaderItem(10)->text(), QStringLiteral("H11"));
}

void TestLocalizer::combosOnlyWhenAsked()
{
    SampleForm form;
    // With false as the last argument the combo keeps its items although the file has a text for
    // them; other components still change.
    Localizer::localize(&form.window, iniOf("[fSample]\ncbkz.0=Breit\nbtnOk.Caption=&Gut\n"),
                        false);
    QCOMPARE(form.list->itemText(0), QStringLiteral("Wide"));
    QCOMPARE(form.button->text(), QStringLiteral("&Gut"));
}

void TestLocalizer::fileWithOnlyMessagesKeepsWindow()
{
    SampleForm form;
    // There is no [fSample] section here. A missing key leaves a text alone, unlike a key with an
    // empty value.
    Localizer::localize(&form.window, iniOf("[Language]\nConfirmation=Hinweis\n"), true);
    QCOMPARE(form.window.windowTitle(), QStringLiteral("Sample"));
    QCOMPARE(form.label->text(), QStringLiteral("Label"));
    QCOMPARE(form.reminder->text(), QStringLiteral("Remember"));
}

void TestLocalizer::messageBoxKinds()
{
    // The real box: answer it the way a user would.
    auto press = [](QMessageBox::StandardButton button) {
        // show() blocks until the box closes, so the click is queued first and runs inside the
        // box's own event loop. The button is captured by value because press() has returned by
        // then.
        QTimer::singleShot(0, [button] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            box->button(button)->click();
        });
    };
    press(QMessageBox::No);
    QCOMPARE(MessageBox::show("c", "t", BoxKind::YesNo), BoxAnswer::No);
    press(QMessageBox::Yes);
    QCOMPARE(MessageBox::show("c", "t", BoxKind::YesNo), BoxAnswer::Yes);
    press(QMessageBox::Retry);
    QCOMPARE(MessageBox::show("c", "t", BoxKind::RetryCancel), BoxAnswer::Retry);
    press(QMessageBox::Cancel);
    QCOMPARE(MessageBox::show("c", "t", BoxKind::RetryCancel), BoxAnswer::Cancel);
    press(QMessageBox::Ok);
    QCOMPARE(MessageBox::show("c", "t", BoxKind::Info), BoxAnswer::Ok);

    // A long list shows its beginning, and all of it under the details.
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines << QStringLiteral("line %1").arg(i);
    QString shown, details;
    // Capturing by reference works because show() returns only after this has clicked Ok. The
    // texts are copied before the click, while the box still exists.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        shown = box->text();
        details = box->detailedText();
        box->button(QMessageBox::Ok)->click();
    });
    MessageBox::show("c", lines.join(u'\n'), BoxKind::Info);
    QVERIFY(shown.contains("line 20") && !shown.contains("line 21"));
    QCOMPARE(details, lines.join(u'\n'));
}

QTEST_MAIN(TestLocalizer)
#include "tst_localizer.moc"
