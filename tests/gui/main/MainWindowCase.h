#pragma once

#include "support/GuiSupport.h"
#include "support/TestSupport.h"

#include "core/image/DataFile.h"
#include "core/image/Document.h"
#include "gui/channels/ChannelEditor.h"
#include "gui/main/DocumentHistory.h"
#include "gui/main/MainWindow.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QUndoStack>
#include <QtTest>

#include <memory>

// A data file's bytes without its save date.
inline QByteArray withoutDate(QByteArray bytes)
{
    return bytes.replace(8, 8, QByteArray(8, '\0'));
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The main window on a program folder of its own, in the shipped English
// texts, its message boxes answered by the test: what the tests of its
// edits, its clipboard and its imports share.
class MainWindowCase : public QObject
{
protected:
    void setUp();
    void tearDown();

    ChannelEditor *editor() const { return m_window->channelEditor(); }
    Document *document() const { return m_window->document(); }
    QUndoStack *stack() const { return m_window->history()->stack(); }
    QString message(MessageCatalog::Message m) const { return m_fixture->config()->message(m); }
    QAction *action(const char *name) const { return m_window->findChild<QAction *>(name); }
    // Opens sampleData from a saved file; returns the file's path.
    QString openSample();

    std::unique_ptr<ProgramFixture> m_fixture;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<MainWindow> m_window;
};

inline void MainWindowCase::setUp()
{
    m_fixture = std::make_unique<ProgramFixture>();
    m_fixture->config()->setPortNames({});
    // The shipped English texts, so that the steps read as a dealer sees them.
    QVERIFY(QFile::copy(QStringLiteral(VELTRAX_LANGUAGE_DIR "/English.Ini"),
                        m_fixture->path("English.Ini")));
    m_fixture->config()->setLanguage(1, QStringLiteral("English"));
    m_messages = std::make_unique<MessageRecorder>();
    m_window = std::make_unique<MainWindow>(m_fixture->config());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QGuiApplication::clipboard()->clear();
}

inline void MainWindowCase::tearDown()
{
    m_window.reset();
    m_messages.reset();
    m_fixture.reset();
}

inline QString MainWindowCase::openSample()
{
    const QString path = m_fixture->path("sample.dat");
    QString error;
    if (!DataFile::save(path, sampleData(), &error))
        qFatal("%s", qPrintable(error));
    if (!m_window->openFile(path))
        qFatal("not opened");
    return path;
}
