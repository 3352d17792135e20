#include "gui/dialogs/AboutDialog.h"

#include "core/settings/AppConfig.h"
#include "core/values/ModelCatalogue.h"
#include "gui/text/LocalizedTexts.h"
#include "gui/text/Localizer.h"

#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

AboutDialog::AboutDialog(const AppConfig *config, QWidget *parent)
    : QDialog(parent), m_config(config)
{
    setObjectName(QStringLiteral("fFrmAbout"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(408, 304);
    QFont font(QStringLiteral("SimSun"));
    font.setPixelSize(13);
    setFont(font);

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("ImApp"));
    icon->setGeometry(35, 33, 32, 32);
    icon->setPixmap(QIcon(QStringLiteral(":/images/veltrax.png")).pixmap(32, 32));
    icon->setProperty("staticText", true);
    icon->installEventFilter(this);

    const std::pair<const char *, int> lines[] = {{"Label1", 10}, {"Label2", 32}, {"Label3", 54},
                                                  {"Label8", 76}, {"Label4", 99}, {"Label9", 120}};
    int n = 1;
    for (const auto &[name, top] : lines)
        makeLabel(name, QByteArray::number(n++).constData(), top);

    m_memoFirstText = new LocalizedTexts(QStringLiteral("Label5"), QStringLiteral("7"), this);
    m_memoSecondText = new LocalizedTexts(QStringLiteral("Label6"), QStringLiteral("8"), this);
    m_memoClosingText = new LocalizedTexts(QStringLiteral("Label7"), QStringLiteral("9"), this);

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setAccessibleName(QStringLiteral("About the program"));
    m_memo->setGeometry(5, 140, 398, 125);
    m_memo->setReadOnly(true);

    // A button for keyboards and screen readers; a click anywhere still closes.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->setObjectName(QStringLiteral("btnClose"));
    buttons->setGeometry(5, 270, 398, 30);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    buttons->button(QDialogButtonBox::Close)->setDefault(true);
    buttons->button(QDialogButtonBox::Close)->setFocus();
}

QLabel *AboutDialog::makeLabel(const char *name, const char *caption, int top)
{
    auto *label = new QLabel(QString::fromLatin1(caption), this);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(97, top, 300, 20);
    label->installEventFilter(this);
    return label;
}

QString AboutDialog::memoText() const
{
    return m_memo->toPlainText();
}

void AboutDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    Localizer::localize(this, m_config->languageFile(), false);
    setWindowTitle(ModelCatalogue::productName());
    m_memo->setPlainText(m_memoFirstText->text() + u'\n' + m_memoSecondText->text() +
                         QStringLiteral("\n\n") + m_memoClosingText->text());
}

void AboutDialog::mousePressEvent(QMouseEvent *event)
{
    QDialog::mousePressEvent(event);
    accept();
}

bool AboutDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && qobject_cast<QLabel *>(watched)) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
