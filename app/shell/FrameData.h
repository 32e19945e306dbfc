#pragma once
// What the main frame reads of the open database and its workers: enough to enable commands, choose the cursor,
// title the window and look for due alarms.
#include <string>
#include <vector>

#include "dataengine/Entity.h"
#include "platform/MessageTypes.h"
#include "platform/SystemTime.h"

namespace dataengine {
class Data;
}

class FrameData {
public:
    virtual ~FrameData() = default;

    virtual bool isOpen() = 0;
    // The path of the open database; empty when none is open.
    virtual std::wstring getFilePath() = 0;

    // The load/save worker runs; isSaving: the run is a save.
    virtual bool isUpdateRunning() = 0;
    virtual bool isSaving() = 0;
    // Stops a running load and waits for it, handling this thread's messages meanwhile.
    virtual void stopUpdate() = 0;
    virtual bool isSortFilterRunning() = 0;
    // The sort/filter worker was asked to stop and has not stopped yet.
    virtual bool isSortFilterStopping() = 0;
    virtual bool isExportRunning() = 0;

    virtual std::vector<dataengine::Entity> getDueAlarmItems(const SYSTEMTIME& now) = 0;

    // The data engine itself, for the windows that watch it on their own (the status bar); none in a stand-in.
    virtual dataengine::Data* getEngine() { return nullptr; }

    virtual void addListener(zrplatform::HWND window, int eventMask) = 0;
    virtual void removeListener(zrplatform::HWND window) = 0;
};
