#include "dataview/ImageLoaderThread.h"

#include "common/ZRLog.h"
#include "dataengine/Data.h"
#include "dataengine/Image.h"
#include "dataview/LoaderHook.h"
#include "platform/ExceptionGuard.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"

namespace dataview {

namespace {
// The log category of errors.
constexpr int kErrorCategory = 10002;
} // namespace

ImageFieldCtrl::ImageLoaderThread::ImageLoaderThread(dataengine::Data* data, zrplatform::HWND target)
    : m_pData(data), m_hTarget(target)
{
}

ImageFieldCtrl::ImageLoaderThread::~ImageLoaderThread()
{
    // The worker uses the members below; it has to end before they go.
    terminate(true, false);
}

bool ImageFieldCtrl::ImageLoaderThread::load(int imageId)
{
    if (isRunning())
        return false;
    {
        const DataLocker lock(*this);
        m_bLoading = true;
        m_bDelivered = false;
        m_nImageId = imageId;
        m_pResult.reset();
    }
    if (start(&loaderBody, this))
        return true;
    const DataLocker lock(*this);
    m_bLoading = false;
    return false;
}

bool ImageFieldCtrl::ImageLoaderThread::isLoading()
{
    const DataLocker lock(*this);
    // The box goes on showing the frames until it has the picture, not only until it has been read.
    return m_bLoading || m_bDelivered;
}

std::unique_ptr<dataengine::Image> ImageFieldCtrl::ImageLoaderThread::takeResult()
{
    const DataLocker lock(*this);
    m_bDelivered = false;
    return std::move(m_pResult);
}

unsigned ImageFieldCtrl::ImageLoaderThread::loaderBody(void* parameter)
{
    if (parameter == nullptr)
        return 0;
    auto* loader = static_cast<ImageLoaderThread*>(parameter);
    std::unique_ptr<dataengine::Image> picture = loader->readPicture();
    LoaderHook::pass();
    loader->deliver(std::move(picture));
    loader->unlock();
    return 0;
}

std::unique_ptr<dataengine::Image> ImageFieldCtrl::ImageLoaderThread::readPicture()
{
    // Nothing may leave the worker: a failed read is delivered as no picture.
    try {
        int id = 0;
        dataengine::Data* data = nullptr;
        {
            const DataLocker lock(*this);
            id = m_nImageId;
            data = m_pData;
        }
        auto picture = std::make_unique<dataengine::Image>();
        if (data != nullptr && data->getImage(id, picture.get()) && picture->getSize() > 0)
            return picture;
    } catch (...) {
        ZRLogPrint(kErrorCategory, "Loading a picture failed: %s",
                   zrplatform::exceptionText(std::current_exception()).c_str());
    }
    return nullptr;
}

void ImageFieldCtrl::ImageLoaderThread::deliver(std::unique_ptr<dataengine::Image> picture)
{
    zrplatform::HWND target = nullptr;
    {
        // Decided under the lock, under which the control asks a load to stop.
        const DataLocker lock(*this);
        if (isTerminating()) {
            threadKilled();
            return;
        }
        m_pResult = std::move(picture);
        m_bLoading = false;
        m_bDelivered = true;
        threadDone();
        target = m_hTarget;
    }
    // Sent without the lock: the box takes the picture under it on its own thread.
    if (target != nullptr)
        zrplatform::sendMessage(target, zrplatform::WM_APP_PICTURE_LOADED, 0, 0);
}

} // namespace dataview
