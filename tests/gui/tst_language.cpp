/*
 * Checks the three uses of language files: message texts for Lang(), the list of languages, and
 * the translation of a window's components. Each of these tests creates its own ProgramFixture and
 * writes the .Ini file through it before calling the loader that should find it. SampleForm
 * supplies a window whose object names serve as the keys. The last test needs no file and answers
 * real message boxes from a timer.
 */
#include "support/TestSupport.h"

#include "core/Program.h"
#include "core/SharedState.h"
#include "gui/Localizer.h"
#include "gui/MessageBox.h"
#include "core/MessageCatalog.h"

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

class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    void builtInMessagesWhenNoFile();
    void messagesFromFileAndEmptyValue();
    void listLanguagesDefaultsAndFile();
    void localizeFormComponents();
    void localizeFormComboFlagOff();
    void localizeFormFileWithOnlyMessagesKeepsWindow();
    void msgBoxKinds();
};

// With no file of that name, every message checked here falls back to its built-in Chinese text.
// The count of 23 has to be raised whenever a message is added to the catalog.
void TestLanguage::builtInMessagesWhenNoFile()
{
    ProgramFixture fixture;
    LoadLanguage(QStringLiteral("Nowhere"));
    QCOMPARE(Lang().Confirmation, QString::fromUtf8("提示"));
    QCOMPARE(Lang().ModError, QString::fromUtf8("机型错误，是否强写？"));
    QCOMPARE(Lang().LPortError, QString::fromUtf8("无法打开端口！"));
    QCOMPARE(MessageCatalog::entries().size(), 23);
    QCOMPARE(Lang().BadFile, QString::fromUtf8("不是有效的数据文件！"));
}

void TestLanguage::messagesFromFileAndEmptyValue()
{
    ProgramFixture fixture;
    // Section and key are found despite their different case, and quotes around a value are
    // removed. A key with an empty value replaces the built-in text by nothing, whereas an absent
    // key, such as WriteOk, leaves it in place.
    fixture.writeFile("English.Ini",
                      "[language]\nconfirmation=Notice\nReadOk=\"Read complete!\"\nInfo=\n");
    LoadLanguage(QStringLiteral("English"));
    QCOMPARE(Lang().Confirmation, QStringLiteral("Notice"));
    QCOMPARE(Lang().ReadOk, QStringLiteral("Read complete!"));
    QCOMPARE(Lang().Info, QString());
    QCOMPARE(Lang().WriteOk, QString::fromUtf8("写入完成！"));
}

void TestLanguage::listLanguagesDefaultsAndFile()
{
    ProgramFixture fixture;
    All().LanguageName = QStringLiteral("Chinese");
    // ListLanguages() appends to both lists, which is why "kept" survives here and why the lists
    // are cleared before the second call; files would otherwise end with five entries.
    QStringList names{QStringLiteral("kept")}, files;
    ListLanguages(&names, &files);
    QCOMPARE(names, QStringList({"kept", QString::fromUtf8("中文"), QString::fromUtf8("英文")}));
    QCOMPARE(files, QStringList({"Chinese", "English"}));

    fixture.writeFile("SysInfo.Ini", "[SysInfo]\nLanguage=Chinese|English|German\n"
                                     "English=Chinese|English|German\n");
    All().LanguageName = QStringLiteral("English");
    names.clear();
    files.clear();
    ListLanguages(&names, &files);
    QCOMPARE(names, QStringList({"Chinese", "English", "German"}));
    QCOMPARE(files.size(), 3);
}

namespace {

// A small window with one component of every kind the localiser knows.
struct SampleForm
{
    SampleForm()
    {
        // Object names are part of the file format: the window's name selects the section and a
        // component's name begins its keys, as in "fSample" and "btnOk.Caption".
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
        // Not the first entry, so the test can see whether translating the items moves the
        // selection.
        tones->setCurrentIndex(2);
        // The tag decides how much of a combo box is translated. With -3 only entry 0 changes and
        // the tone values stay; with -2 nothing changes; without a tag every entry with a key is
        // replaced.
        SetComponentTag(tones, -3);
        data = new QComboBox(&window);
        data->setObjectName("cbCom");
        data->addItems({"COM1"});
        SetComponentTag(data, -2);
        list = new QComboBox(&window);
        list->setObjectName("cbkz");
        list->addItems({"Wide", "Narrow"});
        group = new QGroupBox("VOX", &window);
        group->setObjectName("GroupBox1");
        grid = new QTableWidget(3, 11, &window);
        grid->setObjectName("gvTest");
        hidden = new QListWidget(&window);
        hidden->setObjectName("lbSel");
        hidden->addItems({"CTCSS", "DCS-N"});
    }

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
};

} // namespace

void TestLanguage::localizeFormComponents()
{
    ProgramFixture fixture;
    // Some keys are here to be ignored: cbQT.1 and cbCom.0 because of the tags, and N1.Hint
    // because an action keeps its own tool tip. The empty lbName.Caption, on the other hand, must
    // clear the label.
    QByteArray file =
        "[fSample]\nfSample.Caption=Muster\nlbName.Caption=\nbtnOk.Caption=&Gut\n"
        "tbNew.Caption=Neu\ntbNew.Hint=Neues Dokument\nN1.Caption=&Neu\nN1.Hint=ignored\n"
        "cbQT.0=Keiner\ncbQT.1=99.9\ncbCom.0=X\ncbkz.0=Breit\ncbkz.1=Schmal\n"
        "GroupBox1.Caption=Sprachsteuerung\nlbSel.1=DCS normal\n";
    // Writes keys 0 to 11 for a grid of 11 columns. Key n names header section n - 1, so H11 ends
    // up in section 10 and H0 is used nowhere.
    for (int c = 0; c <= 11; ++c)
        file += "gvTest." + QByteArray::number(c) + "=H" + QByteArray::number(c) + "\n";
    fixture.writeFile("Deutsch.Ini", file);

    SampleForm form;
    LocalizeForm(&form.window, QStringLiteral("Deutsch"), true);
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
    QCOMPARE(form.hidden->item(0)->text(), QStringLiteral("CTCSS"));
    QCOMPARE(form.hidden->item(1)->text(), QStringLiteral("DCS normal"));
    // Grid headings are columns 1 to 11; there is no column 0.
    QCOMPARE(form.grid->horizontalHeaderItem(0)->text(), QStringLiteral("H1"));
    QCOMPARE(form.grid->horizontalHeaderItem(10)->text(), QStringLiteral("H11"));
}

// With the last argument false, combo boxes keep their entries while captions are still
// translated.
void TestLanguage::localizeFormComboFlagOff()
{
    ProgramFixture fixture;
    fixture.writeFile("Deutsch.Ini", "[fSample]\ncbkz.0=Breit\nbtnOk.Caption=&Gut\n");
    SampleForm form;
    LocalizeForm(&form.window, QStringLiteral("Deutsch"), false);
    QCOMPARE(form.list->itemText(0), QStringLiteral("Wide"));
    QCOMPARE(form.button->text(), QStringLiteral("&Gut"));
}

// An absent section is not the same as empty values: the window keeps its texts, though the same
// file still supplies messages to LoadLanguage().
void TestLanguage::localizeFormFileWithOnlyMessagesKeepsWindow()
{
    ProgramFixture fixture;
    fixture.writeFile("Deutsch.Ini", "[Language]\nConfirmation=Hinweis\n");
    SampleForm form;
    LocalizeForm(&form.window, QStringLiteral("Deutsch"), true);
    LoadLanguage(QStringLiteral("Deutsch"));
    QCOMPARE(form.window.windowTitle(), QStringLiteral("Sample"));
    QCOMPARE(form.label->text(), QStringLiteral("Label"));
    QCOMPARE(Lang().Confirmation, QStringLiteral("Hinweis"));
}

void TestLanguage::msgBoxKinds()
{
    // An unknown kind shows nothing and reads as OK.
    QCOMPARE(MsgBox("c", "t", 5), int(MsgOk));

    // The real box: answer it the way a user would.
    auto press = [](QMessageBox::StandardButton button) {
        // MsgBox() blocks until the box closes, so press() must be called before it. The timer
        // then fires inside the box's own event loop. The button is captured by value because
        // press() has returned by then.
        QTimer::singleShot(0, [button] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            box->button(button)->click();
        });
    };
    // button() returns null for a button the box does not have, so each pair also depends on the
    // kind showing the right buttons. The int casts give QCOMPARE the same type on both sides.
    press(QMessageBox::No);
    QCOMPARE(MsgBox("c", "t", MsgYesNo), int(MsgNo));
    press(QMessageBox::Yes);
    QCOMPARE(MsgBox("c", "t", MsgYesNo), int(MsgYes));
    press(QMessageBox::Retry);
    QCOMPARE(MsgBox("c", "t", MsgRetryCancel), int(MsgRetry));
    press(QMessageBox::Cancel);
    QCOMPARE(MsgBox("c", "t", MsgRetryCancel), int(MsgCancel));
    press(QMessageBox::Ok);
    QCOMPARE(MsgBox("c", "t", MsgInfo), int(MsgOk));
}

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
