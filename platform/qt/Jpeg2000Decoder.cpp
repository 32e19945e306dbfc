/*
 * Decodes JPEG-2000 bytes from memory into a 32-bit QImage through OpenJPEG. The signature chooses
 * the codec, and three callbacks let the library read, skip and seek in the byte array. The header
 * is read first and its size checked, then the samples are decoded, scaled to 8 bits and written
 * pixel by pixel. The caller's image changes on success alone.
 */
#include "platform/qt/Jpeg2000Decoder.h"

#include "platform/qt/ImageLimits.h"

#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace zrplatform {

namespace {

constexpr unsigned char jp2Signature[] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
constexpr unsigned char codestreamSignature[] = {0xFF, 0x4F, 0xFF, 0x51};

bool startsWith(const QByteArray& bytes, const unsigned char* signature, std::size_t length)
{
    return std::size_t(bytes.size()) >= length && std::memcmp(bytes.constData(), signature, length) == 0;
}

// The stream's cursor. It refers to the caller's bytes without owning them, so they must outlive
// the decoding; position stays between 0 and the size.
struct MemorySource {
    const QByteArray& bytes;
    OPJ_OFF_T position = 0;
};

OPJ_SIZE_T readSource(void* target, OPJ_SIZE_T count, void* data)
{
    auto* source = static_cast<MemorySource*>(data);
    const OPJ_OFF_T left = source->bytes.size() - source->position;
    // OpenJPEG takes -1, cast to its unsigned size type, as the end of the stream; a shorter read
    // than asked is normal near the end.
    if (left <= 0)
        return OPJ_SIZE_T(-1);
    const OPJ_SIZE_T taken = std::min<OPJ_SIZE_T>(count, OPJ_SIZE_T(left));
    std::memcpy(target, source->bytes.constData() + source->position, taken);
    source->position += OPJ_OFF_T(taken);
    return taken;
}

OPJ_OFF_T skipSource(OPJ_OFF_T count, void* data)
{
    auto* source = static_cast<MemorySource*>(data);
    // The move is clamped to the data and the distance really moved is returned: at position 90 of
    // 100, a skip of 20 returns 10.
    const OPJ_OFF_T target = std::clamp<OPJ_OFF_T>(source->position + count, 0, source->bytes.size());
    const OPJ_OFF_T skipped = target - source->position;
    source->position = target;
    return skipped;
}

OPJ_BOOL seekSource(OPJ_OFF_T position, void* data)
{
    auto* source = static_cast<MemorySource*>(data);
    // A position equal to the size is accepted: it is the end, where the next read reports that
    // nothing is left.
    if (position < 0 || position > source->bytes.size())
        return OPJ_FALSE;
    source->position = position;
    return OPJ_TRUE;
}

void ignoreMessage(const char*, void*) {}

struct CodecDeleter {
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct StreamDeleter {
    void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};
struct ImageDeleter {
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};

// These bounds are what sampleAt relies on: a precision of 0 would make its divisor zero, and a
// zero width or height would give an index of -1.
bool componentUsable(const opj_image_comp_t& component)
{
    return component.data != nullptr && component.w > 0 && component.h > 0 && component.prec >= 1
        && component.prec <= 31;
}

// One sample scaled to 8 bits; components may be subsampled, so the position is scaled to the component.
int sampleAt(const opj_image_comp_t& component, std::int64_t x, std::int64_t y, std::int64_t width,
             std::int64_t height)
{
    // Maps an image column to a component column: x = 7 in a width of 16, over a component 8 wide,
    // gives 7 * 8 / 16 = 3. The products are 64-bit.
    const std::int64_t cx = std::min<std::int64_t>(x * component.w / width, component.w - 1);
    const std::int64_t cy = std::min<std::int64_t>(y * component.h / height, component.h - 1);
    std::int64_t value = component.data[cy * component.w + cx];
    // Signed samples are moved up by half their range, so at 8 bits -128 becomes 0 and 127 becomes
    // 255.
    if (component.sgnd)
        value += std::int64_t(1) << (component.prec - 1);
    // Deeper samples lose their low bits: 4095 at 12 bits becomes 255. Shallower ones are
    // stretched over the full range: 8 at 4 bits becomes 8 * 255 / 15 = 136.
    if (component.prec > 8)
        value >>= component.prec - 8;
    else if (component.prec < 8)
        value = value * 255 / ((std::int64_t(1) << component.prec) - 1);
    return int(std::clamp<std::int64_t>(value, 0, 255));
}

QImage toQImage(const opj_image_t& decoded, std::int64_t width, std::int64_t height)
{
    const OPJ_UINT32 count = decoded.numcomps;
    for (OPJ_UINT32 i = 0; i < count; ++i) {
        if (!componentUsable(decoded.comps[i]))
            return {};
    }
    // The component count alone decides the layout: 1 is grey, 2 grey with alpha, 3 colour, 4
    // colour with alpha. Alpha is the last component, and grey is copied to all three channels.
    const bool colour = count >= 3;
    const bool alpha = count == 2 || count == 4;
    QImage image(int(width), int(height), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (std::int64_t y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (std::int64_t x = 0; x < width; ++x) {
            const int first = sampleAt(decoded.comps[0], x, y, width, height);
            const int green = colour ? sampleAt(decoded.comps[1], x, y, width, height) : first;
            const int blue = colour ? sampleAt(decoded.comps[2], x, y, width, height) : first;
            const int opacity = alpha ? sampleAt(decoded.comps[count - 1], x, y, width, height) : 255;
            line[x] = qRgba(first, green, blue, opacity);
        }
    }
    return image;
}

} // namespace

bool Jpeg2000Decoder::recognises(const QByteArray& bytes)
{
    return startsWith(bytes, jp2Signature, sizeof jp2Signature)
        || startsWith(bytes, codestreamSignature, sizeof codestreamSignature);
}

bool Jpeg2000Decoder::decode(const QByteArray& bytes, QImage& image)
{
    if (!recognises(bytes))
        return false;
    const OPJ_CODEC_FORMAT format = startsWith(bytes, jp2Signature, sizeof jp2Signature) ? OPJ_CODEC_JP2
                                                                                          : OPJ_CODEC_J2K;
    std::unique_ptr<opj_codec_t, CodecDeleter> codec(opj_create_decompress(format));
    std::unique_ptr<opj_stream_t, StreamDeleter> stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE));
    if (!codec || !stream)
        return false;
    // The library's message texts are dropped; failures are noticed through the return values
    // below.
    opj_set_error_handler(codec.get(), ignoreMessage, nullptr);
    opj_set_warning_handler(codec.get(), ignoreMessage, nullptr);
    opj_set_info_handler(codec.get(), ignoreMessage, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(codec.get(), &parameters))
        return false;

    // The stream keeps a pointer to this local and gets no function to free it, so it must stay in
    // scope until the decoding below is done.
    MemorySource source{bytes};
    opj_stream_set_user_data(stream.get(), &source, nullptr);
    opj_stream_set_user_data_length(stream.get(), OPJ_UINT64(bytes.size()));
    opj_stream_set_read_function(stream.get(), readSource);
    opj_stream_set_skip_function(stream.get(), skipSource);
    opj_stream_set_seek_function(stream.get(), seekSource);

    opj_image_t* header = nullptr;
    const bool headerRead = opj_read_header(stream.get(), codec.get(), &header);
    // Ownership is taken before the result is checked, so an image made by a failed header read is
    // freed too.
    std::unique_ptr<opj_image_t, ImageDeleter> decoded(header);
    if (!headerRead || !decoded || decoded->numcomps < 1 || decoded->numcomps > 4)
        return false;
    // Widened before subtracting: with x1 = 10 and x0 = 20 the width is -10, which fits refuses,
    // where unsigned arithmetic would wrap to a huge number.
    const std::int64_t width = std::int64_t(decoded->x1) - decoded->x0;
    const std::int64_t height = std::int64_t(decoded->y1) - decoded->y0;
    // Must stand before opj_decode, which allocates the sample buffers for this size.
    if (!ImageLimits::fits(width, height))
        return false;
    if (!opj_decode(codec.get(), stream.get(), decoded.get()) || !opj_end_decompress(codec.get(), stream.get()))
        return false;
    QImage converted = toQImage(*decoded, width, height);
    if (converted.isNull())
        return false;
    image = std::move(converted);
    return true;
}

} // namespace zrplatform
