/*
 * Shows the program's modal boxes and turns the button pressed into a BoxAnswer. The entry points
 * look at the handler first: when one is set, it gets the caption, text and kind, and no box is
 * built. Otherwise a QMessageBox is made on the stack, filled in and run with exec, so the call
 * returns only once the box is closed. The handler and the button texts are shared by the whole
 * process, and new button texts reach the boxes opened after them.
 */
#include "gui/text/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

// Built on first use, so it is ready even for a caller that runs during static initialisation.
MessageBox::Handler &handler()
{
    static MessageBox::Handler h;
    return h;
}

MessageBox::ButtonTexts &texts()
{
    static MessageBox::ButtonTexts t;
    return t;
}

// Over the dialog that asks, else over the window in front.
QWidget *boxParent()
{
    // Both may be null, when none of our windows is active; the box then opens without a parent.
    QWidget *parent = QApplication::activeModalWidget();
    return parent ? parent : QApplication::activeWindow();
}

// Call it after setStandardButtons: button() gives null for a button the box lacks, and such a row
// is skipped. An empty text leaves Qt's label.
void nameButtons(QMessageBox *box)
{
    const MessageBox::ButtonTexts &t = texts();
    const std::pair<QMessageBox::StandardButton, const QString *> buttons[] = {
        {QMessageBox::Yes, &t.yes}, {QMessageBox::No, &t.no}, {QMessageBox::Cancel, &t.cancel}};
    for (const auto &[which, text] : buttons) {
        if (QAbstractButton *button = box->button(which); button && !text->isEmpty())
            button->setText(*text);
    }
}

} // namespace

void MessageBox::setButtonTexts(const ButtonTexts &t)
{
    texts() = t;
}

MessageBox::ButtonTexts MessageBox::buttonTexts()
{
    return texts();
}

void MessageBox::setHandler(Handler h)
{
    handler() = std::move(h);
}

BoxAnswer MessageBox::show(const QString &caption, const QString &text, BoxKind kind)
{
    if (handler())
        return handler()(caption, text, kind);

    QMessageBox box(boxParent());
    box.setWindowTitle(caption);
    // A long list shows its beginning; the whole of it is under the details.
    constexpr int MaxLines = 20;
    // A text of 25 lines shows its first 20 and an ellipsis, with all 25 under the details; one of
    // exactly 20 is shown whole.
    const QStringList lines = text.split(u'\n');
    if (lines.size() > MaxLines) {
        box.setText(lines.mid(0, MaxLines).join(u'\n') + QStringLiteral("\n…"));
        box.setDetailedText(text);
    } else {
        box.setText(text);
    }
    switch (kind) {
    case BoxKind::Info:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        // The result is not looked at: however the box is closed, the answer is Ok.
        box.exec();
        return BoxAnswer::Ok;
    case BoxKind::YesNo:
    case BoxKind::YesNoDefaultNo:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(kind == BoxKind::YesNo ? QMessageBox::Yes : QMessageBox::No);
        // Escape and the window's close button count as No, so dismissing the box does not
        // confirm.
        box.setEscapeButton(QMessageBox::No);
        nameButtons(&box);
        return box.exec() == QMessageBox::Yes ? BoxAnswer::Yes : BoxAnswer::No;
    case BoxKind::YesNoCancel: {
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        // Here dismissing the box is Cancel, which the caller can tell from No.
        box.setEscapeButton(QMessageBox::Cancel);
        nameButtons(&box);
        const int pressed = box.exec();
        return pressed == QMessageBox::Yes  ? BoxAnswer::Yes
               : pressed == QMessageBox::No ? BoxAnswer::No
                                            : BoxAnswer::Cancel;
    }
    case BoxKind::RetryCancel:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        // Only Cancel is renamed; Retry is not in the table and keeps Qt's label.
        nameButtons(&box);
        return box.exec() == QMessageBox::Retry ? BoxAnswer::Retry : BoxAnswer::Cancel;
    }
    return BoxAnswer::Ok;
}

BoxAnswer MessageBox::ask(const QString &caption, const std::function<QString()> &text,
                          BoxKind kind)
{
    if (handler())
        return handler()(caption, text(), kind);
    QMessageBox box(boxParent());
    box.setWindowTitle(caption);
    box.setText(text());
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // The box has Yes and No whatever the kind, which only picks the default button.
    box.setDefaultButton(kind == BoxKind::YesNo ? QMessageBox::Yes : QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    nameButtons(&box);
    QTimer follow;
    // exec runs an event loop, so the timer fires while the box is open. The lambda holds
    // references to box and text, which is sound because both outlive exec. Setting the text only
    // when it differs spares the box a new layout at each tick.
    QObject::connect(&follow, &QTimer::timeout, &box, [&box, &text] {
        const QString now = text();
        if (now != box.text())
            box.setText(now);
    });
    follow.start(200);
    return box.exec() == QMessageBox::Yes ? BoxAnswer::Yes : BoxAnswer::No;
}

void MessageBox::showPath(const QString &caption, const QString &text, const QString &path,
                          const QString &copyButton)
{
    const QString shown = text + u'\n' + QDir::toNativeSeparators(path);
    if (handler()) {
        handler()(caption, shown, BoxKind::Info);
        return;
    }
    QMessageBox box(boxParent());
    box.setWindowTitle(caption);
    box.setText(shown);
    box.setIcon(QMessageBox::Information);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.setStandardButtons(QMessageBox::Ok);
    QPushButton *copy = box.addButton(copyButton, QMessageBox::ActionRole);
    box.exec();
    // Any button ends exec, this one too, so the path is copied after the box has closed. An added
    // button has no StandardButton value to compare with, hence clickedButton.
    if (box.clickedButton() == copy)
        QApplication::clipboard()->setText(QDir::toNativeSeparators(path));
}
