/*
 * Adapter that implements the FrameData interface over one dataengine::Data, so the frame can ask
 * about database and threads without touching the engine's thread objects.
 */
#pragma once
// The main frame's view of the application's open database.
#include "shell/FrameData.h"

namespace dataengine {
class Data;
}

class DataFrameData : public FrameData {
public:
    explicit DataFrameData(dataengine::Data& data) : m_Data(data) {}

    bool isOpen() override;
    std::wstring getFilePath() override;
    bool isUpdateRunning() override;
    bool isSaving() override;
    void stopUpdate() override;
    bool isSortFilterRunning() override;
    bool isSortFilterStopping() override;
    bool isExportRunning() override;
    std::vector<dataengine::Entity> getDueAlarmItems(const SYSTEMTIME& now) override;
    dataengine::Data* getEngine() override { return &m_Data; }
    void addListener(zrplatform::HWND window, int eventMask) override;
    void removeListener(zrplatform::HWND window) override;

private:
    // Held by reference and not owned: the database object must outlive this adapter.
    dataengine::Data& m_Data;
};
