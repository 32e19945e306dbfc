/*
 * Turns the bytes of a raw photograph into an RGB QImage with LibRaw. The steps build on one
 * another: open, check the sizes, unpack, process, then copy the finished bitmap line by line. Any
 * failing step returns false and leaves the caller's image as it was.
 */
#include "platform/qt/RawPhotoDecoder.h"

#include "platform/qt/ImageLimits.h"

#include <libraw/libraw.h>

#include <cstring>
#include <memory>

namespace zrplatform {

namespace {

// The bitmap from dcraw_make_mem_image belongs to the caller and has to go back through LibRaw's
// own release function, not delete.
struct ProcessedImageDeleter {
    void operator()(libraw_processed_image_t* image) const { LibRaw::dcraw_clear_mem(image); }
};

QImage toQImage(const libraw_processed_image_t& processed)
{
    if (processed.type != LIBRAW_IMAGE_BITMAP || processed.bits != 8 || processed.colors != 3
        || !ImageLimits::fits(processed.width, processed.height)
        || std::size_t(processed.width) * processed.height * 3 > processed.data_size)
        return {};
    QImage image(processed.width, processed.height, QImage::Format_RGB888);
    if (image.isNull())
        return {};
    // LibRaw packs its lines, while QImage pads each to a multiple of four bytes: a width of 5
    // gives 15 bytes here but 16 there, so one copy of the whole block would skew the picture.
    const std::size_t lineBytes = std::size_t(processed.width) * 3;
    for (int y = 0; y < processed.height; ++y)
        std::memcpy(image.scanLine(y), processed.data + y * lineBytes, lineBytes);
    return image;
}

} // namespace

bool RawPhotoDecoder::decode(const QByteArray& bytes, QImage& image)
{
    auto raw = std::make_unique<LibRaw>(LIBRAW_OPIONS_NO_DATAERR_CALLBACK);
    raw->imgdata.params.max_raw_memory_mb = ImageLimits::allocationLimitMB;
    // The buffer is only read; the library's interface is not const.
    if (raw->open_buffer(const_cast<char*>(bytes.constData()), std::size_t(bytes.size())) != LIBRAW_SUCCESS)
        return false;
    const libraw_image_sizes_t& sizes = raw->imgdata.sizes;
    if (!ImageLimits::fits(sizes.raw_width, sizes.raw_height) || !ImageLimits::fits(sizes.width, sizes.height))
        return false;
    if (raw->unpack() != LIBRAW_SUCCESS || raw->dcraw_process() != LIBRAW_SUCCESS)
        return false;
    int error = LIBRAW_SUCCESS;
    std::unique_ptr<libraw_processed_image_t, ProcessedImageDeleter> processed(raw->dcraw_make_mem_image(&error));
    if (!processed || error != LIBRAW_SUCCESS)
        return false;
    QImage converted = toQImage(*processed);
    if (converted.isNull())
        return false;
    image = std::move(converted);
    return true;
}

} // namespace zrplatform
