#pragma once
// A picture in any format Qt's image readers know, loaded from a resource, a file or memory, and drawn
// into a painter. Copies share the picture. Failures answer false and, where the user must know (a file
// that cannot be read or written, a missing resource), show an error box; data that is no picture
// answers false quietly.
#include "zrgui/ZRResources.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;
class QPaintDevice;

namespace zrgui {

class ZRPicture {
public:
    ZRPicture();
    ZRPicture(const ZRPicture&) = default;
    ZRPicture& operator=(const ZRPicture&) = default;
    virtual ~ZRPicture();

    bool Load(unsigned id, ResourceType type = ResourceType::Bitmap);
    bool Load(const QString& path);
    // True unless the bytes could not be taken at all; whether they held a picture is isImageLoaded.
    bool LoadPictureData(const unsigned char* data, int size);

    // Stretched into the rectangle.
    bool Show(QPainter* painter, const QRect& rect) const;
    // At leftTop, widthHeight plus magnify times the picture's own size.
    bool Show(QPainter* painter, const QPoint& leftTop, const QPoint& widthHeight, int magnifyX,
              int magnifyY) const;
    // A bitmap resource at its own size.
    static bool ShowBitmapResource(QPainter* painter, unsigned bitmapId, const QPoint& leftTop);
    // The size in the device's pixels (96 dots per inch on a printer, as the picture's own size is kept).
    bool UpdateSizeOnDC(const QPaintDevice* device);
    // Writes the bytes the picture was loaded from.
    bool SaveAsBitmap(const QString& path) const;

    bool isImageLoaded() const;
    void FreePictureData();

    long getWidth() const { return m_Width; }
    long getHeight() const { return m_Height; }
    // The size in bytes of the data the picture was loaded from.
    long getWeight() const { return m_Weight; }
    const QImage& image() const { return m_Image; }

private:
    bool takeLoadedSize();

    QImage m_Image;
    QByteArray m_Data;
    long m_Height = 0;
    long m_Width = 0;
    long m_Weight = 0;
};

} // namespace zrgui
