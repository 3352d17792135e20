#include "gui/text/Localizer.h"

#include "core/files/IniFile.h"
#include "gui/text/LocalizedTexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVariant>

int Localizer::tag(const QObject *component)
{
    return component->property("tag").toInt();
}

void Localizer::setTag(QObject *component, int tag)
{
    component->setProperty("tag", tag);
}

namespace {

// Calls `text(key, current)` for every localisable text of a component and
// puts back what it returns.
template <typename TextFn> void visitComponent(QObject *object, bool combos, TextFn &&text)
{
    const QString name = object->objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
        return; // Qt's own parts of a widget
    const QString caption = name + QStringLiteral(".Caption");
    // The name a screen reader says for a control no label names.
    if (auto *widget = qobject_cast<QWidget *>(object);
        widget && !widget->accessibleName().isEmpty() &&
        !widget->property("namedByLabel").toBool() && !widget->property("staticText").toBool())
        widget->setAccessibleName(
            text(name + QStringLiteral(".AccessibleName"), widget->accessibleName()));
    if (auto *texts = qobject_cast<LocalizedTexts *>(object)) {
        if (!texts->isList()) {
            texts->setText(text(caption, texts->text()));
            return;
        }
        const QStringList items = texts->items();
        for (int i = 0; i < items.size(); ++i)
            texts->setItem(i, text(name + u'.' + QString::number(i), items[i]));
    } else if (auto *label = qobject_cast<QLabel *>(object)) {
        if (label->property("staticText").toBool())
            return; // a static text shows data, not a caption
        label->setText(text(caption, label->text()));
    } else if (auto *menu = qobject_cast<QMenu *>(object)) {
        menu->setTitle(text(caption, menu->title()));
    } else if (auto *action = qobject_cast<QAction *>(object)) {
        if (Localizer::tag(action) != Localizer::NeverLocalised)
            action->setText(text(caption, action->text()));
    } else if (auto *tool = qobject_cast<QToolButton *>(object)) {
        // A tool bar's button shows its action: the texts go there.
        if (QAction *shown = tool->defaultAction()) {
            shown->setText(text(caption, shown->text()));
            shown->setToolTip(text(name + QStringLiteral(".Hint"), shown->toolTip()));
        } else {
            tool->setText(text(caption, tool->text()));
            tool->setToolTip(text(name + QStringLiteral(".Hint"), tool->toolTip()));
        }
    } else if (auto *button = qobject_cast<QAbstractButton *>(object)) {
        // Push buttons, check boxes and radio buttons all show a caption,
        // unless they show data (a port's name).
        if (button->property("staticText").toBool())
            return;
        button->setText(text(caption, button->text()));
        // A tooltip the language file words (a button whose tooltip says what it does).
        if (button->property("localizedHint").toBool())
            button->setToolTip(text(name + QStringLiteral(".Hint"), button->toolTip()));
    } else if (auto *table = qobject_cast<QTableWidget *>(object)) {
        if (Localizer::tag(table) == Localizer::NeverLocalised)
            return;
        for (int c = 0; c < table->columnCount(); ++c) {
            QTableWidgetItem *item = table->horizontalHeaderItem(c);
            if (!item) {
                item = new QTableWidgetItem;
                table->setHorizontalHeaderItem(c, item);
            }
            item->setText(text(name + u'.' + QString::number(c + 1), item->text()));
        }
    } else if (auto *combo = qobject_cast<QComboBox *>(object)) {
        const int tag = Localizer::tag(combo);
        if (!combos || tag == Localizer::NeverLocalised)
            return;
        const int selected = combo->currentIndex();
        const int last =
            tag == Localizer::FirstItemOnly ? std::min(combo->count(), 1) : combo->count();
        for (int i = 0; i < last; ++i)
            combo->setItemText(i, text(name + u'.' + QString::number(i), combo->itemText(i)));
        combo->setCurrentIndex(selected);
    } else if (auto *group = qobject_cast<QGroupBox *>(object)) {
        group->setTitle(text(caption, group->title()));
    } else if (auto *tabs = qobject_cast<QTabWidget *>(object)) {
        for (int i = 0; i < tabs->count(); ++i) {
            const QString page = tabs->widget(i)->objectName();
            if (!page.isEmpty())
                tabs->setTabText(i, text(page + QStringLiteral(".Caption"), tabs->tabText(i)));
        }
    } else if (auto *list = qobject_cast<QListWidget *>(object)) {
        if (Localizer::tag(list) == Localizer::NeverLocalised)
            return;
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem *item = list->item(i);
            item->setText(text(name + u'.' + QString::number(i), item->text()));
        }
    }
}

// Whether a widget is a window of its own, with its own section: the channel
// window inside the main window, or a dialog.
bool isOtherWindow(const QObject *object)
{
    static const QStringList sections = {
        QStringLiteral("fMainFrm"),         QStringLiteral("fChInfo"),
        QStringLiteral("fBInfoEdit"),       QStringLiteral("fBBatchEdit"),
        QStringLiteral("fToneOption"),      QStringLiteral("fBFunSet"),
        QStringLiteral("fEmbeddedMessage"), QStringLiteral("fSetPort"),
        QStringLiteral("fReadRadio"),       QStringLiteral("fWriteRadio"),
        QStringLiteral("fTestFrequency"),   QStringLiteral("fModel"),
        QStringLiteral("fSetLanguage"),     QStringLiteral("fFrmAbout"),
        QStringLiteral("fImport"),          QStringLiteral("fBackups")};
    const auto *widget = qobject_cast<const QWidget *>(object);
    const bool popupMenu = qobject_cast<const QMenu *>(object) != nullptr;
    return widget &&
           ((widget->isWindow() && !popupMenu) || sections.contains(widget->objectName()));
}

template <typename TextFn> void visitChildren(QObject *parent, bool combos, TextFn &&text)
{
    for (QObject *child : parent->children()) {
        if (isOtherWindow(child))
            continue;
        visitComponent(child, combos, text);
        visitChildren(child, combos, text);
    }
}

// The window's caption, then its components in creation order, depth first:
// the order of the window's own layout.
template <typename TextFn> void visitWindow(QWidget *window, bool combos, TextFn &&text)
{
    window->setWindowTitle(
        text(window->objectName() + QStringLiteral(".Caption"), window->windowTitle()));
    visitChildren(window, combos, text);
}

} // namespace

void Localizer::localize(QWidget *window, const IniFile &languageFile, bool localiseCombos)
{
    if (!window)
        return;
    const QString section = window->objectName();
    visitWindow(window, localiseCombos, [&](const QString &key, const QString &current) {
        return languageFile.value(section, key, current);
    });
    nameListsByLabels(window);
}

QString Localizer::spokenCaption(const QString &caption)
{
    QString spoken;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i; // "&&" is one ampersand; "&R" marks the mnemonic
        spoken += caption[i];
    }
    // A Chinese caption's mnemonic stands in brackets after it: "对讲机(&R)".
    static const QRegularExpression mnemonic(QStringLiteral("\\([A-Za-z]\\)"));
    spoken.remove(mnemonic);
    while (spoken.endsWith(u':') || spoken.endsWith(QChar(0xFF1A)) || spoken.endsWith(u' '))
        spoken.chop(1);
    return spoken;
}

void Localizer::nameListsByLabels(QWidget *window)
{
    // Qt names a line edit or a box by the label whose buddy it is, but not
    // a list or a table: those take the label's words as their name.
    const QList<QLabel *> labels = window->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        // An editable box's text field is a control of its own on the bus.
        if (auto *box = qobject_cast<QComboBox *>(label->buddy()); box && box->lineEdit())
            box->lineEdit()->setAccessibleName(spokenCaption(label->text()));
        auto *view = qobject_cast<QAbstractItemView *>(label->buddy());
        if (view && (view->property("namedByLabel").toBool() || view->accessibleName().isEmpty())) {
            view->setAccessibleName(spokenCaption(label->text()));
            view->setProperty("namedByLabel", true);
        }
    }
}

QList<std::pair<QString, QString>> Localizer::localizableTexts(QWidget *window, bool localiseCombos)
{
    QList<std::pair<QString, QString>> texts;
    visitWindow(window, localiseCombos, [&](const QString &key, const QString &current) {
        texts.append({key, current});
        return current;
    });
    return texts;
}
