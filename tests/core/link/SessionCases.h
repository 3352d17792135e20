#pragma once

// What the session's tests share: sample images, the notices a session
// reports, and the steps of its progress bar.
#include "support/LinkFixture.h"

#include <QSignalSpy>

namespace SessionCases {

inline constexpr int Patience = 20000;

using Type = SessionNotice::Type;

// The radio image of a sample document of a model.
inline QByteArray sampleImage(const QString &code, const QString &band)
{
    return imageOf(sampleData(code, band));
}

// What the session reports, by kind.
inline const NoticeOutcome ReadDone{Type::ReadComplete};
inline const NoticeOutcome WriteDone{Type::WriteComplete};
inline const NoticeOutcome NoAnswer{Type::NoAnswer};
inline const NoticeOutcome UnknownModel{Type::UnknownModel};
inline const NoticeOutcome OtherModel{Type::OtherModel};
inline const NoticeOutcome OtherBand{Type::OtherBand};
inline const NoticeOutcome PortUnavailable{Type::PortUnavailable};
inline const NoticeOutcome NoAnswerPartlyWritten{Type::NoAnswer, true};

// The values the bar took, with a repeat of one value dropped: every block
// the transfer keeps moves the bar on by one, from 0 to its maximum.
inline QList<int> progressSteps(const QSignalSpy &progress)
{
    QList<int> steps;
    for (const QList<QVariant> &signal : progress) {
        const int value = signal.first().toInt();
        if (steps.isEmpty() || steps.last() != value)
            steps << value;
    }
    return steps;
}

inline QList<int> countTo(int maximum)
{
    QList<int> values;
    for (int value = 0; value <= maximum; ++value)
        values << value;
    return values;
}

} // namespace SessionCases
