/*
 * Decodes a byte array into a QImage through QImageReader, trying one named format at a time
 * instead of letting Qt guess. Both entry points go through decodeIn, which opens the bytes as a
 * read-only buffer, and readWith, which applies the size limits. The caller's image is assigned
 * only after a full success.
 */
#include "platform/qt/QtImageDecoder.h"

#include "platform/qt/ImageLimits.h"

#include <QBuffer>
#include <QImageReader>

namespace zrplatform {

namespace {

// The pictures a stored image of no known type may hold; the weakly marked formats come last.
constexpr const char* recognisedFormats[] = {"png", "jpeg", "gif", "bmp", "tiff", "mng", "tga", "wbmp"};

bool readWith(QImageReader& reader, QImage& image)
{
    reader.setAllocationLimit(ImageLimits::allocationLimitMB);
    // A size declared in the header is checked before any pixel is decoded. A format that declares
    // none gives an invalid size and is checked only after the read.
    const QSize declared = reader.size();
    if (declared.isValid() && !ImageLimits::fits(declared.width(), declared.height()))
        return false;
    QImage read;
    if (!reader.read(&read) || read.isNull() || !ImageLimits::fits(read.width(), read.height()))
        return false;
    image = std::move(read);
    return true;
}

bool decodeIn(const QByteArray& bytes, const char* format, bool onlyWhenRecognised, QImage& image)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    if (onlyWhenRecognised && !reader.canRead())
        return false;
    return readWith(reader, image);
}

} // namespace

bool QtImageDecoder::decodeAs(const QByteArray& bytes, const char* format, QImage& image)
{
    return decodeIn(bytes, format, false, image);
}

bool QtImageDecoder::decodeRecognised(const QByteArray& bytes, QImage& image)
{
    for (const char* format : recognisedFormats) {
        if (decodeIn(bytes, format, true, image))
            return true;
    }
    return false;
}

} // namespace zrplatform
