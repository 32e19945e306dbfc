#include "dataview/ImageFieldCtrl.h"

#include "common/DateTimeMasks.h"
#include "common/SystemTimes.h"
#include "common/ThreadPool.h"
#include "common/ZRAppUtils.h"
#include "common/ZRException.h"
#include "common/ZRFileUtils.h"
#include "common/ZRNumbers.h"
#include "dataengine/Data.h"
#include "dataengine/Image.h"
#include "dataengine/ValidationException.h"
#include "dataview/AutosavePause.h"
#include "dataview/DDImage.h"
#include "dataview/DataDialog.h"
#include "dataview/ImageLoaderThread.h"
#include "platform/Format.h"
#include "platform/PrivateTempFolder.h"

#include <climits>
#include <utility>

namespace dataview {

ImageFieldCtrl::ImageFieldCtrl(dataengine::Field field, DataDialog* parent, bool designMode)
    : FieldCtrl(std::move(field), parent, designMode)
{
}

ImageFieldCtrl::~ImageFieldCtrl() = default;

dataengine::Data* ImageFieldCtrl::getData() const
{
    return m_pParent != nullptr ? m_pParent->getData() : nullptr;
}

int ImageFieldCtrl::storedImageId() const
{
    return static_cast<int>(
        zrcommon::ZRNumbers::parseInt(m_Field.getValue(), true, zrcommon::IntOverflow::fail).value_or(0));
}

void ImageFieldCtrl::createWindows()
{
    if (m_bDesignMode || m_pParent == nullptr)
        return;
    m_pBox = new DDImage(this, m_pParent->getClientWindow());
    m_pBox->show();
}

void ImageFieldCtrl::layoutWindows()
{
    if (!m_bDesignMode)
        placeWindow(m_pBox);
}

void ImageFieldCtrl::loadValue()
{
    const int id = storedImageId();
    if (m_bDesignMode || m_pBox == nullptr || id == 0)
        return;
    m_pPicture.reset();
    if (!m_pLoader)
        m_pLoader = std::make_unique<ImageLoaderThread>(getData(), m_pBox->handle());
    m_pLoader->load(id);
    m_pBox->update();
}

void ImageFieldCtrl::storeValue(bool noCheck)
{
    dataengine::Data* data = getData();
    if (m_bDesignMode || !m_bChanged || data == nullptr)
        return;
    const AutosavePause pause(*data);
    try {
        if (!noCheck && hasPicture() && m_pPicture->needsUpdate()) {
            const int id = data->storeImage(*m_pPicture);
            auto stored = std::make_unique<dataengine::Image>();
            if (data->getImage(id, stored.get()))
                m_pPicture = std::move(stored);
        }
        m_Field.setValue(hasPicture() ? zrplatform::formatString(L"%d", m_pPicture->getSQLID()) : std::wstring(),
                         noCheck);
    } catch (const dataengine::ValidationException&) {
    }
}

void ImageFieldCtrl::onItemSaved()
{
    dataengine::Data* data = getData();
    if (m_ReplacedPictures.empty() || data == nullptr)
        return;
    deleteReplacedPictures(*data);
}

void ImageFieldCtrl::deleteReplacedPictures(dataengine::Data& data)
{
    const AutosavePause pause(data);
    while (!m_ReplacedPictures.empty()) {
        const int id = m_ReplacedPictures.front().getSQLID();
        // Each one leaves the list as it is done, so that an error midway repeats none of them.
        m_ReplacedPictures.erase(m_ReplacedPictures.begin());
        if (id == 0)
            continue;
        dataengine::Image stored;
        if (!readStoredPicture(data, id, stored))
            continue;
        stored.setDeleted();
        data.storeImage(stored);
    }
}

bool ImageFieldCtrl::readStoredPicture(dataengine::Data& data, int id, dataengine::Image& out)
{
    // Read first: a picture replaced while it was loading is not in memory yet. One that is not in the
    // database either (the engine reports a missing row as an error) has nothing to delete.
    try {
        return data.getImage(id, &out);
    } catch (const zrcommon::ZRException&) {
        return false;
    }
}

void ImageFieldCtrl::destroyWindows()
{
    if (m_pBox != nullptr) {
        m_pBox->detach();
        destroyWindow(m_pBox);
        m_pBox = nullptr;
    }
    if (!m_pLoader)
        return;
    zrcommon::ThreadPool* pool = m_pParent != nullptr ? m_pParent->getThreadPool() : nullptr;
    if (m_pLoader->isRunning() && pool != nullptr) {
        m_pLoader->requestStop();
        // The pool hands a loader back when it keeps another under that id; it is stopped as it goes here.
        const std::unique_ptr<zrcommon::ZRThread> refused = pool->add(std::move(m_pLoader), storedImageId());
    }
    m_pLoader.reset();
}

QWidget* ImageFieldCtrl::getFocusWindow()
{
    return nullptr;
}

void ImageFieldCtrl::draw(QPainter& painter, const int& currentTool)
{
    drawEditFieldMock(painter, currentTool);
}

bool ImageFieldCtrl::hasPicture() const
{
    return m_pPicture && m_pPicture->getSize() > 0;
}

bool ImageFieldCtrl::isLoading() const
{
    // After an upload or a delete the load is no longer waited for.
    return m_pLoader && !m_bChanged && m_pLoader->isLoading();
}

void ImageFieldCtrl::takeLoadedPicture()
{
    // A load that ends after an upload or a delete is left where it is: a failed upload may take it back.
    if (!m_pLoader || m_bChanged)
        return;
    m_pPicture = m_pLoader->takeResult();
}

void ImageFieldCtrl::setAsideCurrentPicture()
{
    if (m_pPicture)
        m_ReplacedPictures.push_back(*m_pPicture);
    else if (!m_bChanged && storedImageId() != 0) {
        m_ReplacedPictures.push_back(dataengine::Image::placeholder(storedImageId()));
        m_UploadUndo.addedStoredPicture = true;
    }
}

bool ImageFieldCtrl::replacePicture(const std::wstring& path)
{
    m_UploadUndo = UploadUndo{m_pPicture != nullptr, m_bChanged, false};
    setAsideCurrentPicture();
    m_pPicture = std::make_unique<dataengine::Image>();
    m_bChanged = true;
    return m_pPicture->loadFromFile(path);
}

void ImageFieldCtrl::deletePicture()
{
    if (!m_pPicture)
        return;
    m_pPicture->setDeleted();
    m_ReplacedPictures.push_back(*m_pPicture);
    m_pPicture.reset();
    m_bChanged = true;
}

void ImageFieldCtrl::restorePreviousPicture()
{
    if (m_UploadUndo.hadPicture && !m_ReplacedPictures.empty()) {
        m_pPicture = std::make_unique<dataengine::Image>(m_ReplacedPictures.back());
        m_ReplacedPictures.pop_back();
        m_bChanged = m_UploadUndo.changed;
        return;
    }
    m_pPicture.reset();
    m_bChanged = m_UploadUndo.changed;
    if (m_UploadUndo.addedStoredPicture) {
        // The stored picture was still loading or failed to load: the field waits for it again.
        m_ReplacedPictures.pop_back();
        takeLoadedPicture();
    }
}

std::wstring ImageFieldCtrl::saveToTempFolder()
{
    // Without the private folder nothing is written, least of all to a shared place.
    std::wstring folder = zrcommon::ZRAppUtils::getTempDirectory();
    if (!hasPicture() || folder.empty())
        return std::wstring();
    if (folder.back() == L'/')
        folder.pop_back();
    const std::wstring title =
        folder + L"/image" + zrcommon::formatDateTime(L"YmdHis", zrcommon::getCurrentTime());
    const std::wstring extension = zrcommon::ZRFileUtils::getImageExtension(m_pPicture->type);
    for (int n = 0; n < INT_MAX; ++n) {
        const std::wstring path = title + (n == 0 ? std::wstring() : zrplatform::formatString(L"(%d)", n))
                                  + (extension.empty() ? std::wstring() : L"." + extension);
        if (zrcommon::ZRFileUtils::fileExists(path))
            continue;
        const bool written = zrplatform::PrivateTempFolder::writeNewFile(path, m_pPicture->getData(),
                                                                          std::size_t(m_pPicture->getSize()));
        return written ? path : std::wstring();
    }
    return std::wstring();
}

} // namespace dataview
