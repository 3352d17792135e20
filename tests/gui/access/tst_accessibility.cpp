#include "support/GuiSupport.h"
#include "support/TestSupport.h"

#include "core/files/AppConfig.h"
#include "core/image/Document.h"
#include "gui/channels/ChannelEditor.h"
#include "gui/main/DocumentHistory.h"
#include "gui/main/MainWindow.h"
#include "gui/main/ProgramDialogs.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QFile>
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
        if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(window) ||
            widget->focusProxy())
            continue;
        // The inner parts of a control are named by the control.
        if (widget->parentWidget() && widget->parentWidget()->focusProxy() == widget)
            continue;
        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(widget);
        if (!access || access->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << QStringLiteral("%1 %2").arg(
                QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
    }
    return unnamed;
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

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
