#pragma once

#include "support/GuiSupport.h"
#include "support/LinkFixture.h"

#include "gui/main/MainWindow.h"

#include <QtTest>

#include <functional>
#include <memory>

// The read and write windows on a program folder of their own, their radio
// on a cable in memory answering at its own pace in virtual time, which runs
// whenever the windows wait; message boxes are answered by the test.
class TransferCase : public QObject
{
protected:
    void setUp();
    void tearDown();

    QString message(MessageCatalog::Message m) const { return m_fixture->config()->message(m); }
    std::unique_ptr<MainWindow> openWindow();
    // The radio on the dealer's cable, in memory; its port is the one chosen.
    void plug(SimulatedRadio &radio);

    std::unique_ptr<MemoryLinks> m_links;
    std::unique_ptr<ProgramFixture> m_fixture;
    std::unique_ptr<MessageRecorder> m_messages;
    // What a test does between two of the clock's timers.
    std::function<void()> m_meanwhile;
};

inline void TransferCase::setUp()
{
    m_links = std::make_unique<MemoryLinks>();
    m_fixture = std::make_unique<ProgramFixture>();
    AppConfig *config = m_fixture->config();
    config->setPortNames({});
    config->setLinks(m_links.get());
    config->setSessionWaitScale(1.0);
    m_links->virtualClock().setRunningOnItsOwn(true, [this] {
        if (m_meanwhile)
            m_meanwhile();
    });
    m_messages = std::make_unique<MessageRecorder>();
}

inline void TransferCase::tearDown()
{
    m_links->virtualClock().setRunningOnItsOwn(false);
    m_meanwhile = {};
    m_messages.reset();
    m_fixture.reset();
    m_links.reset();
}

inline void TransferCase::plug(SimulatedRadio &radio)
{
    m_links->plug(QStringLiteral("ttyMEM0"), &radio);
    m_fixture->config()->setPortName(QStringLiteral("ttyMEM0"));
}

inline std::unique_ptr<MainWindow> TransferCase::openWindow()
{
    auto window = std::make_unique<MainWindow>(m_fixture->config());
    window->show();
    return window;
}
