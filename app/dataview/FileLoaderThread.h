#pragma once
// Loads one attached file with its content on a worker thread and hands it to the icon window of its file
// field. The owner (the file field control) may go while it loads: the loader then stays with the thread
// pool under its file id, discards what it read and sends nothing, unless a new control takes it back first.
#include "common/ZRThread.h"
#include "platform/MessageTypes.h"

#include <memory>
#include <string>

namespace dataengine {
class Data;
class File2;
} // namespace dataengine

namespace dataview {

class FileLoaderThread : public zrcommon::ZRThread {
public:
    // What a control that takes the loader over from the pool has to do.
    enum TakeOverEnum {
        TAKEOVER_WAIT = 0,       // still loading: the result reaches the new target window
        TAKEOVER_DELIVER = 1,    // done, its result still there: the new owner delivers it to its own window
        TAKEOVER_REPLACE = 2,    // it discarded its result on a stop request, or gave it away: a fresh loader is needed
    };

    FileLoaderThread(dataengine::Data* data, zrplatform::HWND target, int fileId);
    ~FileLoaderThread() override;

    std::wstring getRuntimeClassName() const override { return L"FileLoaderThread"; }

    // Sets the loading flag and starts the worker; false when no thread could be started.
    [[nodiscard]] bool startLoading();
    // From the moment it was started until the worker stored its result (or its failure).
    bool isLoading();
    int getFileId();
    // Withdraws a stop request and sends the result to the window from now on, both under the data lock, under
    // which the worker decides to discard or to deliver.
    TakeOverEnum takeOver(zrplatform::HWND target);
    // The loaded file; null after a failed load or when it was taken already.
    std::unique_ptr<dataengine::File2> takeResult();

private:
    friend unsigned fileLoaderProc(void* parameter);
    void load();

    bool m_bLoading = false;
    bool m_bDiscarded = false;
    std::unique_ptr<dataengine::File2> m_pResult;
    dataengine::Data* m_pData;
    zrplatform::HWND m_hTarget;
    int m_nFileId;
};

// The loader body: reads the file of the loader given as parameter.
unsigned fileLoaderProc(void* parameter);

} // namespace dataview
