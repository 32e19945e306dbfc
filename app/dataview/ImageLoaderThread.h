#pragma once
// Reads one stored picture on a worker thread and hands it to the picture box by a sent message. A load
// that was asked to stop discards its picture and sends nothing.
#include "dataview/ImageFieldCtrl.h"

#include "common/ZRThread.h"
#include "platform/MessageTypes.h"

#include <memory>

namespace dataengine {
class Data;
class Image;
} // namespace dataengine

namespace dataview {

class ImageFieldCtrl::ImageLoaderThread : public zrcommon::ZRThread {
public:
    ImageLoaderThread(dataengine::Data* data, zrplatform::HWND target);
    ~ImageLoaderThread() override;

    // Starts reading the picture; false while a load runs or when no thread could be started.
    bool load(int imageId);
    // While a load is under way and until its picture has been taken.
    bool isLoading();
    // The picture of the last load; null when it failed or was empty.
    std::unique_ptr<dataengine::Image> takeResult();

    // Runs on the worker thread; the parameter is the loader.
    static unsigned loaderBody(void* parameter);

private:
    std::unique_ptr<dataengine::Image> readPicture();
    void deliver(std::unique_ptr<dataengine::Image> picture);

    bool m_bLoading = false;
    bool m_bDelivered = false;
    int m_nImageId = 0;
    std::unique_ptr<dataengine::Image> m_pResult;
    dataengine::Data* m_pData;
    zrplatform::HWND m_hTarget;
};

} // namespace dataview
