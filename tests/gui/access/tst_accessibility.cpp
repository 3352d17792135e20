#include "support/GuiSupport.h"
#include "support/TestSupport.h"

#include "core/exchange/ChannelCsv.h"
#include "core/image/Document.h"
#include "core/plans/ServiceCheck.h"
#include "core/settings/AppConfig.h"
#include "core/settings/Preferences.h"
#include "gui/channels/ChannelEditor.h"
#include "gui/channels/ChannelTableModel.h"
#include "gui/channels/ImportDialog.h"
#include "gui/channels/TonePickerDialog.h"
#include "gui/fleet/CloneStationDialog.h"
#include "gui/fleet/PortTile.h"
#include "gui/main/DocumentHistory.h"
#include "gui/main/MainWindow.h"
#include "gui/main/ProgramDialogs.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

namespace {

const QString Shipped = QStringLiteral(VELTRAX_LANGUAGE_DIR);

// The focusable controls of a window a screen reader would meet with no
// name: "class objectName" of each.
QStringList unnamedControls(QWidget *window)
{
    QStringList unnamed;
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    for (QWidget *widget : children) {
        // A control that hands its focus on is named where the focus lands
        // (an editable box's text field is a control of its own on the bus).
        if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(window) ||
            widget->focusProxy())
            continue;
        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(widget);
        if (!access || access->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << QStringLiteral("%1 %2").arg(
                QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
    }
    return unnamed;
}

// The contrast of two colours as WCAG 2 counts it: 1 to 21.
double contrast(const QColor &a, const QColor &b)
{
    auto luminance = [](const QColor &c) {
        auto channel = [](double v) {
            v /= 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Each cell's text and background as a view paints them: the model's
// colours, else the palette's.
QStringList lowContrastCells(const QAbstractItemModel *model, const QPalette &palette,
                             const QString &where)
{
    QStringList low;
    for (int r = 0; r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex index = model->index(r, c);
            if (index.data().toString().isEmpty())
                continue;
            const QVariant fg = index.data(Qt::ForegroundRole);
            const QVariant bg = index.data(Qt::BackgroundRole);
            const QColor text =
                fg.isValid() ? fg.value<QBrush>().color() : palette.color(QPalette::Text);
            const QColor back =
                bg.isValid() ? bg.value<QBrush>().color() : palette.color(QPalette::Base);
            if (contrast(text, back) < 4.5)
                low << QStringLiteral("%1 %2,%3 %4 on %5 (%6)")
                           .arg(where)
                           .arg(r)
                           .arg(c)
                           .arg(text.name(), back.name())
                           .arg(contrast(text, back), 0, 'f', 2);
        }
    }
    return low;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyControlHasAName_data();
    void everyControlHasAName();
    void gridCellsSayValueAndWarning_data();
    void gridCellsSayValueAndWarning();
    void tileSaysItsStateInWords();
    void textKeepsItsContrast_data();
    void textKeepsItsContrast();
    void zoomSizesGridAndTilesAndIsKept();
    void everyLabelAndMenuHasAKey_data();
    void everyLabelAndMenuHasAKey();

private:
    std::unique_ptr<ProgramFixture> m_fixture;
    std::unique_ptr<MessageRecorder> m_messages;
};

void TestAccessibility::init()
{
    m_fixture = std::make_unique<ProgramFixture>();
    m_fixture->config()->setPortNames({"ttyS0"});
    m_messages = std::make_unique<MessageRecorder>();
    for (const char *name : {"English.Ini", "Chinese.Ini"})
        QVERIFY(QFile::copy(Shipped + u'/' + QLatin1String(name), m_fixture->path(name)));
}

void TestAccessibility::cleanup()
{
    m_messages.reset();
    m_fixture.reset();
}

void TestAccessibility::everyControlHasAName_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("name");
    QTest::newRow("English") << 1 << "English";
    QTest::newRow("Chinese") << 0 << "Chinese";
}

// A screen reader says what every control is: by its label, which is its
// buddy, or by the name the language file gives it.
void TestAccessibility::everyControlHasAName()
{
    QFETCH(int, language);
    QFETCH(QString, name);
    AppConfig *config = m_fixture->config();
    config->setLanguage(language, name);
    MainWindow main(config);
    main.show();
    std::vector<QWidget *> windows{&main, main.channelEditor()};
    Document document;
    document.setData(sampleData());
    DocumentHistory history(&document);
    const std::vector<ProgramDialog> dialogs = createProgramDialogs(&history, config);
    for (const ProgramDialog &d : dialogs)
        windows.push_back(d.window.get());
    QStringList unnamed;
    for (QWidget *window : windows) {
        window->show();
        for (const QString &control : unnamedControls(window))
            unnamed << window->objectName() + u' ' + control;
        window->hide();
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
}

void TestAccessibility::gridCellsSayValueAndWarning_data()
{
    everyControlHasAName_data();
}

// The grid as a screen reader walks it: named, each cell its value or
// "empty", and a cell that breaks its service's rule says why in words.
void TestAccessibility::gridCellsSayValueAndWarning()
{
    QFETCH(int, language);
    QFETCH(QString, name);
    AppConfig *config = m_fixture->config();
    config->setLanguage(language, name);
    config->setRegion(ServiceCheck::Region::Europe);
    MainWindow main(config);
    main.show();
    Channel pmr = Channel::withDefaults(frequencyOf("446.00625"));
    pmr.setBandwidth(Channel::Bandwidth::Wide);
    main.document()->setChannel(1, pmr);
    QWidget *grid = main.channelEditor()->findChild<QWidget *>("gvData");
    QAccessibleInterface *access = QAccessible::queryAccessibleInterface(grid);
    QVERIFY(access && access->tableInterface());
    QCOMPARE(access->text(QAccessible::Name),
             config->languageFile().value("fChInfo", "gvData.AccessibleName"));
    QAccessibleTableInterface *table = access->tableInterface();
    auto cell = [table](int row, Channel::Field field) { return table->cellAt(row, int(field)); };
    QCOMPARE(cell(0, Channel::Field::Rx)->text(QAccessible::Name), QStringLiteral("446.00625"));
    QCOMPARE(cell(1, Channel::Field::Rx)->text(QAccessible::Name),
             config->languageFile().value("fChInfo", "EmptyCell.Caption"));
    QCOMPARE(cell(0, Channel::Field::DecodeTone)->text(QAccessible::Name),
             main.channelEditor()->tableModel()->texts().none);
    const QString why = cell(0, Channel::Field::Bandwidth)->text(QAccessible::Description);
    QVERIFY2(why.contains(QStringLiteral("PMR446")), qPrintable(why));
    QVERIFY(cell(0, Channel::Field::Rx)->text(QAccessible::Description).isEmpty());
}

// A Clone Station tile is a group named by its port and bench; how its
// last radio ended is words in its description, not its colour alone.
void TestAccessibility::tileSaysItsStateInWords()
{
    SerialPorts::Port port;
    port.name = QStringLiteral("ttyUSB0");
    PortTile tile(port);
    tile.setBenchName(QStringLiteral("Slot 1"));
    tile.show(QStringLiteral("Failed"), QStringLiteral("the radio did not answer"),
              QStringLiteral("Waiting for a radio"), PortTile::Colour::Failed);
    tile.QWidget::show();
    QAccessibleInterface *access = QAccessible::queryAccessibleInterface(&tile);
    QVERIFY(access);
    QCOMPARE(access->role(), QAccessible::Grouping);
    QCOMPARE(access->text(QAccessible::Name), QStringLiteral("ttyUSB0, Slot 1"));
    QCOMPARE(access->text(QAccessible::Description),
             QStringLiteral("Failed. the radio did not answer. Waiting for a radio"));
    // The tick, which Tab reaches, says the same.
    QAccessibleInterface *tick =
        QAccessible::queryAccessibleInterface(tile.findChild<QWidget *>("port:ttyUSB0"));
    QCOMPARE(tick->text(QAccessible::Name), QStringLiteral("ttyUSB0, Slot 1"));
    QVERIFY(tick->text(QAccessible::Description).startsWith(QStringLiteral("Failed")));
}

void TestAccessibility::textKeepsItsContrast_data()
{
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("button");
    QTest::newRow("light") << QColor(Qt::white) << QColor(Qt::black) << QColor(0xef, 0xef, 0xef);
    QTest::newRow("dark") << QColor(0x1e, 0x1e, 0x1e) << QColor(0xee, 0xee, 0xee)
                          << QColor(0x35, 0x35, 0x35);
    QTest::newRow("high contrast") << QColor(Qt::black) << QColor(Qt::white) << QColor(Qt::black);
}

// Under the desktop's light, dark or high-contrast palette every text of
// the grid, the import preview, the tone lists and the tiles keeps a
// contrast of at least 4.5:1 with what is behind it.
void TestAccessibility::textKeepsItsContrast()
{
    QFETCH(QColor, base);
    QFETCH(QColor, text);
    QFETCH(QColor, button);
    const QPalette before = QApplication::palette();
    QPalette palette = before;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::Window, base);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Button, button);
        palette.setColor(group, QPalette::ButtonText, text);
    }
    QApplication::setPalette(palette);
    AppConfig *config = m_fixture->config();
    config->setRegion(ServiceCheck::Region::Europe);
    QStringList low;
    {
        MainWindow main(config);
        main.show();
        main.document()->setData(sampleData());
        Channel pmr = Channel::withDefaults(frequencyOf("446.00625"));
        pmr.setBandwidth(Channel::Bandwidth::Wide);
        main.document()->setChannel(3, pmr);
        low << lowContrastCells(main.channelEditor()->tableModel(), palette, "grid");

        // A list with a changed value, a refused row and a skipped one.
        const QByteArray list = "Channel,RX Frequency,TX Frequency,QT/DQT Dec\n"
                                "1,462.5625,462.5625,67.0\n2,462.58751,,\n3,999,,\n";
        const ChannelCsv::Import import =
            ChannelCsv::read(list, main.document()->model(), main.document()->data().bandEdges(),
                             {main.channelEditor()->vocabulary()});
        ImportDialog preview(QStringLiteral("list.csv"), import, main.channelEditor()->vocabulary(),
                             config);
        low << lowContrastCells(preview.findChild<QTableWidget *>("gvRows")->model(), palette,
                                "import");
    }
    TonePickerDialog tones(config);
    tones.show();
    for (const char *name : {"gvCtcss", "gvDcsN", "gvDcsI"})
        low << lowContrastCells(tones.findChild<QTableWidget *>(name)->model(), palette,
                                QString::fromLatin1(name));
    tones.hide();
    SerialPorts::Port port;
    port.name = QStringLiteral("ttyUSB0");
    for (const auto colour : {PortTile::Colour::Neutral, PortTile::Colour::Done,
                              PortTile::Colour::Warning, PortTile::Colour::Failed}) {
        PortTile tile(port);
        tile.show(QStringLiteral("Done"), QStringLiteral("why"), QStringLiteral("now"), colour);
        tile.QWidget::show();
        QApplication::processEvents();
        auto *result = tile.findChild<QWidget *>("state:ttyUSB0");
        const QImage shot = tile.grab().toImage();
        const QColor behind = shot.pixelColor(2 + tile.frameWidth(), shot.height() - 3);
        const QColor ink = result->palette().color(QPalette::WindowText);
        if (contrast(ink, behind) < 4.5)
            low << QStringLiteral("tile %1: %2 on %3")
                       .arg(int(colour))
                       .arg(ink.name(), behind.name());
    }
    QApplication::setPalette(before);
    QVERIFY2(low.isEmpty(), qPrintable(low.join(u'\n')));
}

// Ctrl+= and Ctrl+- size the grid and Clone Station's tiles, Ctrl+0 takes
// them back; the size is kept for the next start.
void TestAccessibility::zoomSizesGridAndTilesAndIsKept()
{
    AppConfig *config = m_fixture->config();
    qreal normal = 0;
    {
        MainWindow main(config);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        auto *grid = main.channelEditor()->findChild<QTableView *>("gvData");
        normal = grid->font().pointSizeF();
        const int row = grid->verticalHeader()->defaultSectionSize();
        QTest::keyClick(grid, Qt::Key_Equal, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(grid->font().pointSizeF(), normal * 1.25);
        QVERIFY(grid->verticalHeader()->defaultSectionSize() > row);
        QCOMPARE(config->preferences().value(Preferences::Zoom), QStringLiteral("125"));
    }
    MainWindow again(config);
    again.show();
    QCOMPARE(again.channelEditor()->findChild<QTableView *>("gvData")->font().pointSizeF(),
             normal * 1.25);

    again.hide();
    CloneStationDialog station(sampleData(), QString(), config);
    station.show();
    QApplication::setActiveWindow(&station);
    QVERIFY(QTest::qWaitForWindowActive(&station));
    PortTile *tile = station.findChildren<PortTile *>().value(0);
    QVERIFY(tile);
    const int tall = tile->height();
    QTest::keyClick(&station, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(station.tilesZoom(), 110);
    QVERIFY(tile->height() < tall);
    QTest::keyClick(&station, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(config->preferences().value(Preferences::Zoom), QStringLiteral("100"));
}

void TestAccessibility::everyLabelAndMenuHasAKey_data()
{
    everyControlHasAName_data();
}

// Alt and a letter reach every labelled field, check box, button and menu
// command, and no two in one window or menu share the letter.
void TestAccessibility::everyLabelAndMenuHasAKey()
{
    QFETCH(int, language);
    QFETCH(QString, name);
    AppConfig *config = m_fixture->config();
    config->setLanguage(language, name);
    MainWindow main(config);
    main.show();
    Document document;
    document.setData(sampleData());
    DocumentHistory history(&document);
    const std::vector<ProgramDialog> dialogs = createProgramDialogs(&history, config);
    auto mnemonic = [](const QString &text) {
        const qsizetype at = text.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
        return at < 0 ? QChar() : text.at(at + 1).toUpper();
    };
    QStringList missing;
    auto checkMenu = [&](QMenu *menu) {
        QHash<QChar, QString> taken;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            const QChar key = mnemonic(action->text());
            if (key.isNull())
                missing << menu->objectName() + u' ' + action->text();
            else if (taken.contains(key))
                missing << QStringLiteral("%1: %2 and %3")
                               .arg(menu->objectName(), taken[key], action->text());
            else
                taken.insert(key, action->text());
        }
    };
    for (QMenu *menu : main.menuBar()->findChildren<QMenu *>())
        checkMenu(menu);
    std::vector<QWidget *> windows;
    for (const ProgramDialog &d : dialogs)
        windows.push_back(d.window.get());
    for (QWidget *window : windows) {
        window->show();
        // Labelled fields, check boxes and buttons; radio buttons go by
        // their group's arrows, data (a port's tick) has no key.
        QHash<QChar, QString> taken;
        auto take = [&](QWidget *control, const QString &text) {
            if (!control->isVisibleTo(window) || control->property("staticText").toBool())
                return;
            const QChar key = mnemonic(text);
            const QString what = window->objectName() + u' ' + control->objectName();
            if (key.isNull())
                missing << what + u' ' + text;
            else if (taken.contains(key))
                missing << QStringLiteral("%1: %2 and %3 share %4")
                               .arg(window->objectName(), taken[key], control->objectName())
                               .arg(key);
            else
                taken.insert(key, control->objectName());
        };
        for (QLabel *label : window->findChildren<QLabel *>()) {
            if (label->buddy())
                take(label, label->text());
        }
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
            // A standard button of a button box is reached by Enter or Esc.
            auto *box = qobject_cast<QDialogButtonBox *>(button->parentWidget());
            if (box && box->standardButton(button) != QDialogButtonBox::NoButton)
                continue;
            if (qobject_cast<QCheckBox *>(button) || qobject_cast<QPushButton *>(button))
                take(button, button->text());
        }
        window->hide();
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
