#pragma once

#include "core/SerialPortAdapter.h"
#include "core/SerialSession.h"
#include "sim/SimulatedRadio.h"
#include "support/TestSupport.h"

#include <QList>
#include <functional>

// What the session told its front end.
struct ToldNotice
{
    SessionNotice notice;
    QString text; // in the words of the built-in message texts
};

// A session of the program against a simulated radio on a pseudo-terminal,
// through the real port adapter; notices are recorded and answered here.
class LinkFixture
{
public:
    LinkFixture(SerialSession::Kind kind, const QByteArray &radioImage);

    SimulatedRadio radio;
    SerialPortAdapter port;
    SerialSession session;
    QList<SessionNotice> notices;
    // Answers a notice; by default OK, Yes, Cancel.
    std::function<BoxAnswer(const SessionNotice &)> answer;
    int closeRequests = 0;

    // The notices in the built-in message texts.
    QStringList texts() const;
    bool start(); // opens the port and presses Ok
};

// The radio image that holds the data.
QByteArray ImageOf(const RadioData &data);
// The message text of a notice type, as the built-in texts have it.
QString TextOf(SessionNotice::Type type, bool partlyWritten = false);
