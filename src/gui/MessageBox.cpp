/*
 * Shows a modal message and returns the button chosen as a code, unless an installed handler
 * answers in its place without opening a window.
 */
#include "gui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace {

MsgBoxHandler &handler()
{
    // Constructed on the first call, so it exists however early a handler is set.
    static MsgBoxHandler h;
    return h;
}

} // namespace

void SetMsgBoxHandler(MsgBoxHandler h)
{
    handler() = std::move(h);
}

int MsgBox(const QString &caption, const QString &text, int kind)
{
    // An unknown kind returns here without reaching the handler or the screen, which leaves only
    // MsgRetryCancel for the default case below.
    if (kind != MsgInfo && kind != MsgYesNo && kind != MsgRetryCancel)
        return MsgOk;
    if (handler())
        return handler()(caption, text, kind);

    QWidget *parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    QMessageBox box(parent);
    box.setWindowTitle(caption);
    // A long list shows its beginning; the whole of it is under the details.
    constexpr int MaxLines = 20;
    const QStringList lines = text.split(u'\n');
    // 20 lines show whole; 21 show the first 20 and an ellipsis.
    if (lines.size() > MaxLines) {
        box.setText(lines.mid(0, MaxLines).join(u'\n') + QStringLiteral("\n…"));
        box.setDetailedText(text);
    } else {
        box.setText(text);
    }
    switch (kind) {
    case MsgInfo:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return MsgOk;
    case MsgYesNo:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Anything but Yes, including closing the box, counts as No.
        return box.exec() == QMessageBox::Yes ? MsgYes : MsgNo;
    default:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        return box.exec() == QMessageBox::Retry ? MsgRetry : MsgCancel;
    }
}
