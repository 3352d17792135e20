/*
 * Drives a ChannelEditor through real mouse and key events and reads the outcome back in two ways:
 * shown() takes the text the grid displays, channel() the value the document holds. A derived test
 * calls setUp() before and tearDown() after each test function, so no document or history is
 * carried over. typeFrequency() builds on click(), which finds its cell through cell().
 */
#pragma once

#include "support/GuiSupport.h"
#include "support/TestSupport.h"

#include "core/image/Document.h"
#include "gui/channels/ChannelEditor.h"
#include "gui/channels/ChannelGridView.h"
#include "gui/main/DocumentHistory.h"

#include <QLineEdit>
#include <QtTest>

#include <memory>

// The channel window on a document of its own, its message boxes answered
// by the test: what the tests of its cells and of its editors share.
class ChannelEditorCase : public QObject
{
protected:
    using Field = Channel::Field;
    using Message = MessageCatalog::Message;

    void setUp();
    void tearDown();

    // Channels count from 1 and model rows from 0, so channel 3 is row 2; the Field value serves
    // as the column.
    QModelIndex cell(int channel, Field field) const
    {
        return m_window->grid()->model()->index(channel - 1, int(field));
    }
    // What the grid shows in a cell.
    QString shown(int channel, Field field) const { return cell(channel, field).data().toString(); }
    Channel channel(int number) const { return m_document->channel(number); }
    // Stores without an editor, then clears the modified flag, so that a later isModified() tells
    // only of what the test does next.
    void setChannel(int number, const Channel &c)
    {
        m_document->setChannel(number, c);
        m_document->setModified(false);
    }
    QString message(Message m) const { return m_fixture->config()->message(m); }
    void click(int channel, Field field);
    void typeFrequency(int channel, Field field, const QString &text);

    // Declared in the order they are built: the history is given a raw pointer to the document,
    // the window one to the history.
    std::unique_ptr<ProgramFixture> m_fixture;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<Document> m_document;
    std::unique_ptr<DocumentHistory> m_history;
    std::unique_ptr<ChannelEditor> m_window;
};

inline void ChannelEditorCase::setUp()
{
    m_fixture = std::make_unique<ProgramFixture>();
    m_messages = std::make_unique<MessageRecorder>();
    m_document = std::make_unique<Document>();
    m_history = std::make_unique<DocumentHistory>(m_document.get());
    m_window = std::make_unique<ChannelEditor>(m_history.get(), m_fixture->config());
    m_window->resize(870, 521);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

inline void ChannelEditorCase::tearDown()
{
    // Reverse order of setUp(), so the window goes while what it points to still exists.
    m_window.reset();
    m_history.reset();
    m_document.reset();
    m_messages.reset();
    m_fixture.reset();
}

inline void ChannelEditorCase::click(int channel, Field field)
{
    ChannelGridView *grid = m_window->grid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(cell(channel, field)).center());
}

inline void ChannelEditorCase::typeFrequency(int channel, Field field, const QString &text)
{
    click(channel, field);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    // A failed check returns from this helper only; the calling test goes on with its next line.
    QVERIFY2(editor, "no text editor opened");
    // The old text is removed first, so an empty text leaves the cell empty and Return commits
    // that: this is how the tests delete a frequency.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits an edit ended with Enter from the event loop.
    QCoreApplication::processEvents();
}
