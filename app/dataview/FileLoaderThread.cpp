/*
 * Reads one attached file on a worker thread and passes it to a window. startLoading runs
 * fileLoaderProc, which calls load; load stores the result and then sends a message, after which
 * takeResult gives the file away once. The data lock guards the flags, the result and the target
 * window, so a takeover falls either before or after the worker's decision to deliver.
 */
#include "dataview/FileLoaderThread.h"

#include "common/ZRLog.h"
#include "common/ZRLogCategories.h"
#include "dataengine/Data.h"
#include "dataengine/File2.h"
#include "dataview/LoaderHook.h"
#include "platform/ExceptionGuard.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"

namespace dataview {

FileLoaderThread::FileLoaderThread(dataengine::Data* data, zrplatform::HWND target, int fileId)
    : m_pData(data), m_hTarget(target), m_nFileId(fileId)
{
}

FileLoaderThread::~FileLoaderThread()
{
    // The worker reads the members below: it ends before they go.
    requestStop();
    waitForUnlock(false);
}

bool FileLoaderThread::startLoading()
{
    {
        const DataLocker lock(*this);
        // Set before the start, since a quick worker may clear the flag before start returns.
        m_bLoading = true;
    }
    if (start(fileLoaderProc, this))
        return true;
    const DataLocker lock(*this);
    m_bLoading = false;
    return false;
}

bool FileLoaderThread::isLoading()
{
    const DataLocker lock(*this);
    return m_bLoading;
}

int FileLoaderThread::getFileId()
{
    const DataLocker lock(*this);
    return m_nFileId;
}

FileLoaderThread::TakeOverEnum FileLoaderThread::takeOver(zrplatform::HWND target)
{
    const DataLocker lock(*this);
    // A discarded load leaves m_bLoading true, so m_bDiscarded has to be tested as well. A failed
    // load has neither the flag nor a result and is replaced too.
    if (m_bDiscarded || (!m_bLoading && !m_pResult))
        return TAKEOVER_REPLACE;
    terminate(false, false);
    m_hTarget = target;
    return m_bLoading ? TAKEOVER_WAIT : TAKEOVER_DELIVER;
}

std::unique_ptr<dataengine::File2> FileLoaderThread::takeResult()
{
    const DataLocker lock(*this);
    return std::move(m_pResult);
}

void FileLoaderThread::load()
{
    dataengine::Data* data = nullptr;
    int fileId = 0;
    {
        const DataLocker lock(*this);
        data = m_pData;
        fileId = m_nFileId;
    }
    // A file that cannot be read, or reads empty, is delivered as a failure (no result), never left loading.
    std::unique_ptr<dataengine::File2> file;
    if (data != nullptr) {
        try {
            auto read = std::make_unique<dataengine::File2>(dataengine::File2::FLAG_CONTENT);
            if (data->getFile(fileId, read.get()) && read->getData() != nullptr)
                file = std::move(read);
        } catch (...) {
            ZRLogPrint(zrcommon::LOG_ERROR, "Loading the attached file %d failed: %s", fileId,
                       zrplatform::exceptionText(std::current_exception()).c_str());
        }
    }
    LoaderHook::pass();

    zrplatform::HWND target = nullptr;
    {
        const DataLocker lock(*this);
        // A takeover that got the lock first has withdrawn the stop, so the file is delivered;
        // otherwise m_bDiscarded tells a later takeover to replace this loader.
        if (isTerminating()) {
            m_bDiscarded = true;
            threadKilled();
            return;
        }
        m_pResult = std::move(file);
        m_bLoading = false;
        threadDone();
        target = m_hTarget;
    }
    // Sent outside the lock: the window's thread takes it to hand over the result.
    if (target != nullptr)
        zrplatform::sendMessage(target, zrplatform::WM_APP_FILE_LOADED, 0, 0);
}

unsigned fileLoaderProc(void* parameter)
{
    if (parameter == nullptr)
        return 0;
    auto* loader = static_cast<FileLoaderThread*>(parameter);
    loader->load();
    // The last use of the loader: the destructor waits for this unlock, and the members may go
    // right after it.
    loader->unlock();
    return 0;
}

} // namespace dataview
