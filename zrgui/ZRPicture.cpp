/*
 * Loads a picture from a resource, file or memory and keeps both the decoded image and the bytes
 * it came from. Both Load overloads read all bytes and pass them to LoadPictureData, which decodes
 * them and sets the sizes. Drawing uses the image, while saving writes the kept bytes, so a saved
 * file has the format that was loaded.
 */
#include "zrgui/ZRPicture.h"

#include "zrgui/ZRMessageBox.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMessageBox>
#include <QPaintDevice>
#include <QPainter>
#include <QSaveFile>

namespace zrgui {

namespace {

void showError(const QString& text)
{
    showMessageBox(QApplication::activeWindow(), QMessageBox::Critical, QStringLiteral("CPicture Error"), text);
}

QString systemText(const QString& text)
{
    return text.left(255);
}

} // namespace

ZRPicture::ZRPicture() = default;

ZRPicture::~ZRPicture() = default;

bool ZRPicture::Load(unsigned id, ResourceType type)
{
    // Freed first, so a failed load leaves the object empty rather than holding the previous
    // picture.
    FreePictureData();
    const QString path = ZRResources::findResource(type, id);
    if (path.isEmpty()) {
        showError(QStringLiteral("FindResource() Failed\t"));
        return false;
    }
    QFile resource(path);
    if (!resource.open(QIODevice::ReadOnly)) {
        showError(QStringLiteral("LoadResource() Failed\t"));
        return false;
    }
    const QByteArray bytes = resource.readAll();
    LoadPictureData(reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<int>(bytes.size()));
    return isImageLoaded();
}

bool ZRPicture::Load(const QString& path)
{
    FreePictureData();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showError(systemText(file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    // readAll reports no failure itself; a read that broke off shows only in the file's error
    // state.
    if (file.error() != QFileDevice::NoError) {
        showError(systemText(file.errorString()));
        return false;
    }
    LoadPictureData(reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<int>(bytes.size()));
    return isImageLoaded();
}

bool ZRPicture::LoadPictureData(const unsigned char* data, int size)
{
    FreePictureData();
    if (data == nullptr || size < 0)
        return false;
    // This constructor copies the bytes, so the caller's buffer may go once the call returns.
    m_Data = QByteArray(reinterpret_cast<const char*>(data), size);
    QBuffer buffer(&m_Data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Applies the orientation stored in the file, so a photo marked as turned by 90 degrees gets
    // its width and height swapped.
    reader.setAutoTransform(true);
    m_Image = reader.read();
    // Bytes that did not decode are dropped, so m_Data is filled only together with a valid image.
    if (m_Image.isNull())
        m_Data.clear();
    takeLoadedSize();
    return true;
}

bool ZRPicture::takeLoadedSize()
{
    if (!isImageLoaded()) {
        m_Width = m_Height = 0;
        return false;
    }
    m_Weight = static_cast<long>(m_Data.size());
    m_Width = m_Image.width();
    m_Height = m_Image.height();
    return true;
}

bool ZRPicture::Show(QPainter* painter, const QRect& rect) const
{
    if (painter == nullptr || !isImageLoaded())
        return false;
    painter->drawImage(rect, m_Image);
    return true;
}

bool ZRPicture::Show(QPainter* painter, const QPoint& leftTop, const QPoint& widthHeight, int magnifyX,
                     int magnifyY) const
{
    // A 20 x 10 picture with widthHeight (4, 4) and magnify 2 and 3 is drawn 44 x 34. Magnify 0
    // makes widthHeight the whole size. After UpdateSizeOnDC the scaled size counts here.
    const QSize size(widthHeight.x() + magnifyX * static_cast<int>(m_Width),
                     widthHeight.y() + magnifyY * static_cast<int>(m_Height));
    return Show(painter, QRect(leftTop, size));
}

bool ZRPicture::ShowBitmapResource(QPainter* painter, unsigned bitmapId, const QPoint& leftTop)
{
    const QImage bitmap = ZRResources::loadBitmap(bitmapId);
    if (painter == nullptr || bitmap.isNull())
        return false;
    painter->drawImage(leftTop, bitmap);
    return true;
}

bool ZRPicture::UpdateSizeOnDC(const QPaintDevice* device)
{
    if (device == nullptr || !isImageLoaded()) {
        m_Width = m_Height = 0;
        return false;
    }
    const bool printing = device->devType() == QInternal::Printer;
    const int dpiX = printing ? 96 : device->logicalDpiX();
    const int dpiY = printing ? 96 : device->logicalDpiY();
    // Computed from the image, not from the last m_Width, so repeated calls do not add up.
    // Multiplying first keeps the precision: 100 pixels at 144 dpi give 150.
    m_Width = static_cast<long>(m_Image.width()) * dpiX / 96;
    m_Height = static_cast<long>(m_Image.height()) * dpiY / 96;
    return true;
}

bool ZRPicture::SaveAsBitmap(const QString& path) const
{
    if (!isImageLoaded())
        return false;
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failure
    // leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        showError(systemText(file.errorString()));
        return false;
    }
    if (file.write(m_Data) != m_Data.size() || !file.commit()) {
        showError(systemText(file.errorString()));
        return false;
    }
    return true;
}

bool ZRPicture::isImageLoaded() const
{
    return !m_Image.isNull();
}

void ZRPicture::FreePictureData()
{
    m_Image = QImage();
    m_Data.clear();
    m_Width = m_Height = m_Weight = 0;
}

} // namespace zrgui
