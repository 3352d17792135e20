#pragma once

#include <QList>
#include <QMap>
#include <QString>

class RadioData;
class RadioModel;

// What the radio would not accept in the document: a model and band it does
// not know, frequencies outside the model's range, tones and messages it
// cannot hold, function settings outside their ranges.
struct DocumentProblem
{
    enum class Field
    {
        Model,
        Band,
        Rx,
        Tx,
        Decode,
        Encode,
        Setting,
        MessageA,
        MessageB,
    };

    Field field = Field::Model;
    int channel = 0;  // for the channel fields
    QString setting;  // for Setting: the setting's key, such as "Squelch"
    QString value;    // as the document holds it
    QString accepted; // what the radio accepts
};

// The words a problem is told in; English unless a front end gives its own.
struct ProblemWords
{
    QString model = QStringLiteral("Model");
    QString band = QStringLiteral("Band");
    QString channel = QStringLiteral("Channel ");
    // Channel fields by DocumentProblem::Field (Rx, Tx, Decode, Encode).
    QMap<DocumentProblem::Field, QString> fields{
        {DocumentProblem::Field::Rx, QStringLiteral("RX Frequency")},
        {DocumentProblem::Field::Tx, QStringLiteral("TX Frequency")},
        {DocumentProblem::Field::Decode, QStringLiteral("QT/DQT Dec")},
        {DocumentProblem::Field::Encode, QStringLiteral("QT/DQT Enc")},
        {DocumentProblem::Field::MessageA, QStringLiteral("Message A")},
        {DocumentProblem::Field::MessageB, QStringLiteral("Message B")}};
    // Settings by key; a key missing here is told by its key.
    QMap<QString, QString> settings;
};

namespace DocumentCheck {

// Every problem of the data, channels in order. noneText is how "no tone" is
// shown in the list of accepted tones.
QList<DocumentProblem> check(const RadioData &data,
                             const QString &noneText = QStringLiteral("None"));

// The frequencies a model accepts, as a problem names them ("300.0 – 650.0 MHz").
QString modelRange(const RadioModel &model);

// One line for a problem: where, the value, and what is accepted.
QString describe(const DocumentProblem &problem, const ProblemWords &words = {});

} // namespace DocumentCheck
