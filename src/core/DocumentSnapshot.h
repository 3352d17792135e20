#pragma once

#include "core/EmbeddedMessages.h"
#include "core/RadioSettings.h"

#include <QString>

class RadioModel;

// The shared parts of the document (model, band, settings, messages) as they
// stand, to be put back when a read from the radio does not complete.
class DocumentSnapshot
{
public:
    static DocumentSnapshot take();
    void restore() const;

private:
    const RadioModel *m_model = nullptr;
    QString m_modelCode;
    QString m_band;
    RadioSettings m_fun;
    EmbeddedMessages m_messages;
};
