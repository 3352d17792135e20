/*
 * Copies the shared document parts out and writes them back.
 */
#include "core/DocumentSnapshot.h"

#include "core/Program.h"
#include "core/SharedState.h"
#include "core/Catalogue.h"

DocumentSnapshot DocumentSnapshot::take()
{
    DocumentSnapshot s;
    const SharedState &all = All();
    s.m_model = all.CurrentModel;
    s.m_modelCode = all.ModelCode;
    s.m_band = all.BandLabel;
    s.m_fun = Fun();
    s.m_messages = EnMsg();
    return s;
}

void DocumentSnapshot::restore() const
{
    SelectModel(m_model);
    // Follows SelectModel so that the saved code has the last word over anything that call sets.
    All().ModelCode = m_modelCode;
    SelectBand(m_band);
    Fun() = m_fun;
    EnMsg() = m_messages;
}
