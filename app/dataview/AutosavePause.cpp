/*
 * Sets the pause on construction and lifts it on destruction, through a reference that must stay
 * valid until then.
 */
#include "dataview/AutosavePause.h"

#include "dataengine/Data.h"

namespace dataview {

AutosavePause::AutosavePause(dataengine::Data& data) : m_Data(data)
{
    m_Data.setAutosavePaused(true);
}

AutosavePause::~AutosavePause()
{
    m_Data.setAutosavePaused(false);
}

} // namespace dataview
