#pragma once
// What the preview mode's windows need of the application around them: the list of windows that hear of
// changed settings (WM_APP_SETTINGS_CHANGED), and the pool that keeps the field loaders a closed form left running.
#include "platform/MessageTypes.h"

namespace zrcommon {
class ThreadPool;
}

namespace preview_mode {

class PreviewHost {
public:
    virtual ~PreviewHost() = default;
    virtual void addSettingsListener(zrplatform::HWND window) = 0;
    virtual void removeSettingsListener(zrplatform::HWND window) = 0;
    virtual zrcommon::ThreadPool* getThreadPool() const = 0;
};

} // namespace preview_mode
