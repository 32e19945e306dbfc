/*
 * Turns picture bytes into a held QImage and paints it. A stored format code selects one named Qt
 * codec with no fallback, while Unknown goes by content: Qt first, then JPEG-2000, then raw photo.
 * The held image is cleared before decoding and replaced after a decoder succeeds, so after a
 * failure drawing does nothing.
 */
#include "platform/qt/DecodedImage.h"

#include "platform/qt/Jpeg2000Decoder.h"
#include "platform/qt/QtImageDecoder.h"
#include "platform/qt/RawPhotoDecoder.h"

#include <QPainter>

#include <limits>

namespace zrplatform {

namespace {

const char* qtFormatOf(int format)
{
    switch (format) {
    case DecodedImage::Bmp:
        return "bmp";
    case DecodedImage::Gif:
        return "gif";
    case DecodedImage::Jpg:
        return "jpeg";
    case DecodedImage::Png:
        return "png";
    }
    return nullptr;
}

bool decodeInto(const QByteArray& bytes, int format, QImage& image)
{
    if (format != DecodedImage::Unknown) {
        // A code outside the enum gives null here and fails, rather than falling through to
        // recognition by content.
        const char* qtFormat = qtFormatOf(format);
        return qtFormat != nullptr && QtImageDecoder::decodeAs(bytes, qtFormat, image);
    }
    if (QtImageDecoder::decodeRecognised(bytes, image))
        return true;
    if (Jpeg2000Decoder::recognises(bytes))
        return Jpeg2000Decoder::decode(bytes, image);
    return RawPhotoDecoder::decode(bytes, image);
}

} // namespace

bool DecodedImage::decode(const unsigned char* data, std::size_t size, int format)
{
    m_Image = QImage();
    // The upper bound keeps the length within int, so a larger buffer is refused before a decoder
    // sees it.
    if (data == nullptr || size == 0 || size > std::size_t(std::numeric_limits<int>::max()))
        return false;
    // The codecs only read; the bytes stay the caller's for the time of the call.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QImage decoded;
    // An exception from a decoder becomes an ordinary false.
    try {
        if (!decodeInto(bytes, format, decoded))
            return false;
    } catch (...) {
        return false;
    }
    m_Image = std::move(decoded);
    return true;
}

void DecodedImage::drawStretched(QPainter& painter, const QRect& rect) const
{
    if (isValid())
        painter.drawImage(rect, m_Image);
}

} // namespace zrplatform
