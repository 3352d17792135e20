#pragma once

#include "core/text/BoxKind.h"

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include <functional>

class DifferencesDialog;

// What a message box was asked to show.
struct ShownMessage
{
    QString caption;
    QString text;
    BoxKind kind = BoxKind::Info;
};

// Answers message boxes without showing them and remembers what they said.
// Answers are taken in order; when none is left, Yes/Retry/Ok is given.
class MessageRecorder
{
public:
    MessageRecorder();
    ~MessageRecorder();

    void answer(std::initializer_list<BoxAnswer> answers) { m_answers.append(answers); }
    const QList<ShownMessage> &shown() const { return m_shown; }
    QStringList texts() const;
    void clear() { m_shown.clear(); }

private:
    QList<ShownMessage> m_shown;
    QList<BoxAnswer> m_answers;
};

// Runs `act` on the next modal dialog that opens.
template <typename Act> void onNextDialog(Act act)
{
    QTimer::singleShot(0, [act] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY2(dialog, "no modal dialog");
        act(dialog);
        // A check that failed inside leaves no dialog waiting for ever.
        if (QTest::currentTestFailed() && dialog->isVisible())
            dialog->reject();
    });
}

// Once a differences window is up, hands it to `check` and closes it.
void inspectNextDifferences(std::function<void(DifferencesDialog *)> check);
