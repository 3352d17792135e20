/*
 * Stands in for the user in GUI tests: message boxes are answered and recorded, and a differences
 * window is inspected and then accepted.
 */
#include "support/GuiSupport.h"

#include "gui/fleet/DifferencesDialog.h"

#include "gui/text/MessageBox.h"

MessageRecorder::MessageRecorder()
{
    MessageBox::setHandler([this](const QString &caption, const QString &text, BoxKind kind) {
        m_shown.append({caption, text, kind});
        // Queued answers are used up first, one per box.
        if (!m_answers.isEmpty())
            return m_answers.takeFirst();
        switch (kind) {
        case BoxKind::YesNo:
        case BoxKind::YesNoDefaultNo:
        case BoxKind::YesNoCancel:
            return BoxAnswer::Yes;
        case BoxKind::RetryCancel:
            return BoxAnswer::Retry;
        case BoxKind::Info:
            break;
        }
        return BoxAnswer::Ok;
    });
}

MessageRecorder::~MessageRecorder()
{
    // The handler captures this object, so it must not outlive it.
    MessageBox::setHandler({});
}

QStringList MessageRecorder::texts() const
{
    QStringList list;
    for (const ShownMessage &m : m_shown)
        list.append(m.text);
    return list;
}

void inspectNextDifferences(std::function<void(DifferencesDialog *)> check)
{
    // Has no parent and deletes itself once the window is found.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, check] {
        auto *dialog = qobject_cast<DifferencesDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before the check, which may itself process events.
        poll->stop();
        poll->deleteLater();
        check(dialog);
        dialog->accept();
    });
    poll->start(5);
}
