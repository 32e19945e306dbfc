#pragma once
// Keeps the database's automatic saving paused while it lives: a sheet that changes the database or the
// settings runs under it, so that no save runs halfway through its changes.
#include "dataengine/Data.h"

class AutosavePause {
public:
    explicit AutosavePause(dataengine::Data* data) : m_pData(data)
    {
        if (m_pData)
            m_pData->setAutosavePaused(true);
    }
    ~AutosavePause()
    {
        if (m_pData)
            m_pData->setAutosavePaused(false);
    }
    AutosavePause(const AutosavePause&) = delete;
    AutosavePause& operator=(const AutosavePause&) = delete;

private:
    dataengine::Data* m_pData;
};
