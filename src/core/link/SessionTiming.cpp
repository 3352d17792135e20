#include "core/link/SessionTiming.h"

#include <algorithm>
#include <cmath>

int SessionTiming::realMs(Wait wait)
{
    switch (wait) {
    case Wait::SettleLine:
        return 50;
    case Wait::BeforeWrite:
        return 450;
    case Wait::BeforeReadHandshake:
        return 500;
    case Wait::AfterStx:
        return 200;
    case Wait::BetweenProgramBytes:
        return 2;
    case Wait::AfterAnswer:
        return 5;
    case Wait::BeforeFailureNotice:
        return 2500;
    case Wait::BeforeRetry:
        return 1000;
    case Wait::AfterWrittenBlock:
        return 28;
    }
    return 0;
}

int SessionTiming::realMs(Deadline deadline)
{
    switch (deadline) {
    case Deadline::Handshake:
        return 500;
    case Deadline::Answer:
        return 100;
    case Deadline::ReadRestart:
        return 500;
    case Deadline::EndDrainCheck:
        return 50;
    }
    return 0;
}

void SessionTiming::setWaitScale(double scale)
{
    m_waitScale = std::max(0.0, scale);
}

int SessionTiming::ms(Wait wait) const
{
    return int(std::lround(realMs(wait) * m_waitScale));
}

int SessionTiming::ms(Deadline deadline) const
{
    // Deadlines keep their length whatever the waits' scale: an answer
    // always has its moment to arrive.
    return realMs(deadline);
}

int SessionTiming::take(Wait wait)
{
    m_made.append(wait);
    return ms(wait);
}
