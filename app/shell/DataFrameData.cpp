/*
 * Answers the frame's questions by asking the database object and its update, sort/filter and
 * export threads anew at each call; nothing is cached here.
 */
#include "shell/DataFrameData.h"

#include "dataengine/Data.h"

bool DataFrameData::isOpen() { return m_Data.isOpen(); }

std::wstring DataFrameData::getFilePath() { return m_Data.getFilePath(true); }

bool DataFrameData::isUpdateRunning() { return m_Data.getUpdateThread().isRunning(); }

// updateStore tells a save from a load, but it describes a request, so it counts only while the
// thread is running.
bool DataFrameData::isSaving()
{
    dataengine::Data::UpdateThread& worker = m_Data.getUpdateThread();
    return worker.isRunning() && worker.updateStore;
}

// Makes no difference between a load and a save; a caller that must spare a save has to ask
// isSaving first.
void DataFrameData::stopUpdate() { m_Data.getUpdateThread().terminate(true, true); }

bool DataFrameData::isSortFilterRunning() { return m_Data.getSortFilterThread().isRunning(); }

bool DataFrameData::isSortFilterStopping() { return m_Data.getSortFilterThread().isStopping(); }

bool DataFrameData::isExportRunning() { return m_Data.getExportThread().isRunning(); }

std::vector<dataengine::Entity> DataFrameData::getDueAlarmItems(const SYSTEMTIME& now)
{
    return m_Data.getDueAlarmItems(now);
}

void DataFrameData::addListener(zrplatform::HWND window, int eventMask) { m_Data.addListener(window, eventMask); }

void DataFrameData::removeListener(zrplatform::HWND window) { m_Data.removeListener(window); }
