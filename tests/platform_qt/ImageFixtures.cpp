/*
 * Builds small picture files in memory for the image tests. Most of the formats are assembled byte
 * by byte from little-endian or big-endian append helpers, while PNG, JPEG and the like go through
 * Qt's writers and JPEG 2000 goes through OpenJPEG into a growing buffer. The MNG wraps the chunks
 * of a PNG that Qt wrote, and the raw photograph is laid out by a small TIFF writer. Each function
 * returns the whole file as a byte array; where a library does the encoding, an empty array means
 * that it failed.
 */
#include "ImageFixtures.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>

#include <openjpeg.h>

#include <cstring>
#include <vector>

namespace imagefixtures {

namespace {

// The low byte goes first: 0x1234 is stored as 34 12.
void appendLE16(QByteArray& out, quint16 value)
{
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

// The low half goes first and each half is itself little-endian, so 0x12345678 becomes 78 56 34
// 12.
void appendLE32(QByteArray& out, quint32 value)
{
    appendLE16(out, quint16(value & 0xFFFF));
    appendLE16(out, quint16(value >> 16));
}

// PNG and MNG store their numbers with the highest byte first, so the shift runs down from 24 to
// 0.
void appendBE32(QByteArray& out, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xFF));
}

// The chunk checksum of PNG and MNG files.
quint32 crc32Of(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : bytes) {
        // Without the cast, a byte of 0x80 or more would be sign-extended where char is signed and
        // would flip the upper 24 bits as well.
        crc ^= quint8(byte);
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is mixed in only when the bit shifted out was 1.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void appendChunk(QByteArray& out, const char* type, const QByteArray& data)
{
    // The length counts the data alone, while the checksum covers the type and the data. An empty
    // chunk therefore has length 0 and still carries a checksum over its four letters.
    appendBE32(out, quint32(data.size()));
    QByteArray typed(type, 4);
    typed += data;
    out += typed;
    appendBE32(out, crc32Of(typed));
}

// LZW codes of a fixed width: a clear code before every pixel keeps the decoder's table from growing.
QByteArray gifImageData(const QImage& indexed)
{
    // Two bits per pixel allow the indices 0 to 3, and the next two codes are the clear and the
    // end code. Codes are thus three bits wide, and a pixel index of 4 or more would be read as
    // one of those two.
    constexpr int minimumCodeSize = 2;
    constexpr unsigned clearCode = 4, endCode = 5, codeBits = 3;
    QByteArray packed;
    unsigned accumulator = 0, bits = 0;
    // Codes are packed from the lowest bit up. For a clear code (4) and pixel 1 the accumulator
    // holds 4 + 1*8 = 12 in 6 bits; the next clear code adds 4*64, giving 268 in 9 bits, so the
    // byte 12 goes out and a single bit with value 1 stays behind.
    auto put = [&](unsigned code) {
        accumulator |= code << bits;
        bits += codeBits;
        while (bits >= 8) {
            packed.append(char(accumulator & 0xFF));
            accumulator >>= 8;
            bits -= 8;
        }
    };
    for (int y = 0; y < indexed.height(); ++y) {
        for (int x = 0; x < indexed.width(); ++x) {
            put(clearCode);
            put(indexed.pixelIndex(x, y));
        }
    }
    put(endCode);
    // The last code seldom ends on a byte boundary. An 8x8 picture has 64 * 2 + 1 = 129 codes, or
    // 387 bits: 48 full bytes and 3 bits that need a 49th.
    if (bits > 0)
        packed.append(char(accumulator & 0xFF));
    QByteArray out(1, char(minimumCodeSize));
    // A sub-block states its length in one byte, so it can hold at most 255 bytes; longer data is
    // split.
    for (qsizetype i = 0; i < packed.size(); i += 255) {
        const QByteArray block = packed.mid(i, 255);
        out.append(char(block.size()));
        out += block;
    }
    // A sub-block of length zero ends the image data.
    out.append('\0');
    return out;
}

} // namespace

Quadrants colourQuadrants()
{
    return {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 255, 255)};
}

// The two colours lie on the diagonals, so a picture that is mirrored or turned by a quarter
// differs from the right one.
Quadrants monoQuadrants()
{
    return {QColor(0, 0, 0), QColor(255, 255, 255), QColor(255, 255, 255), QColor(0, 0, 0)};
}

// The index into the colours is 2 for the lower half plus 1 for the right half: in an 8x8 picture,
// pixel (5, 2) takes colour 1 and pixel (2, 5) takes colour 2. With an odd side the right and
// lower quadrants are one pixel larger.
QImage quadrantPicture(const Quadrants& colours, int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    const int half = side / 2;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, colours[std::size_t((y >= half ? 2 : 0) + (x >= half ? 1 : 0))].rgb());
    }
    return image;
}

QByteArray qtWritten(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // JPEG loses detail, so the highest quality keeps the decoded colours close to those of the
    // source.
    if (QByteArray(format) == "jpeg")
        writer.setQuality(100);
    // WBMP holds one bit per pixel, so the picture is reduced to two colours before it is written.
    const QImage written = QByteArray(format) == "wbmp" ? image.convertToFormat(QImage::Format_Mono) : image;
    // A failed write returns an empty array, even if some bytes had already reached the buffer.
    return writer.write(written) ? bytes : QByteArray();
}

QByteArray gif(const QImage& image)
{
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    QByteArray out("GIF89a");
    appendLE16(out, quint16(image.width()));
    appendLE16(out, quint16(image.height()));
    // The low three bits hold n for a table of 2^(n+1) colours, so 1 gives 4; the top bit
    // announces the table.
    out.append(char(0x81)); // global colour table of 4 entries
    out.append('\0');
    out.append('\0');
    // The table must have exactly the four entries that the flags announce, or the reader would
    // take the following bytes for colours. A picture with two colours gets black for the other
    // two.
    for (int i = 0; i < 4; ++i) {
        const QRgb rgb = i < indexed.colorCount() ? indexed.color(i) : 0;
        out.append(char(qRed(rgb)));
        out.append(char(qGreen(rgb)));
        out.append(char(qBlue(rgb)));
    }
    // The comma opens the one image, which starts at (0, 0) and fills the whole screen area. The
    // zero flags after its size mean that it has no colour table of its own and is not interlaced.
    out.append(',');
    appendLE16(out, 0);
    appendLE16(out, 0);
    appendLE16(out, quint16(image.width()));
    appendLE16(out, quint16(image.height()));
    out.append('\0');
    out += gifImageData(indexed);
    out.append(';');
    return out;
}

QByteArray tga(const QImage& image)
{
    QByteArray out;
    // The fields up to the 0x20 flag byte must add up to the fixed header of 18 bytes, as the
    // pixels follow it directly.
    out.append(3, '\0');    // no id, no colour map
    out[2] = 2;             // uncompressed true colour
    out.append(5, '\0');    // colour map fields, unused
    appendLE16(out, 0);     // x origin
    appendLE16(out, 0);     // y origin
    appendLE16(out, quint16(image.width()));
    appendLE16(out, quint16(image.height()));
    out.append(char(24));
    out.append(char(0x20)); // first row at the top
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb rgb = image.pixel(x, y);
            // TGA stores a pixel as blue, green, red.
            out.append(char(qBlue(rgb)));
            out.append(char(qGreen(rgb)));
            out.append(char(qRed(rgb)));
        }
    }
    // The footer of the format's second version, which Qt's reader requires.
    appendLE32(out, 0);
    // The two zero offsets say that the file has neither an extension area nor a developer
    // directory.
    appendLE32(out, 0);
    // The text has 17 characters; the length of 18 takes in the terminating zero, which belongs to
    // the signature.
    out += QByteArray("TRUEVISION-XFILE.", 18);
    return out;
}

QByteArray mng(const QImage& image)
{
    const QByteArray png = qtWritten(image, "png");
    // The explicit length makes the array exactly the 8 signature bytes.
    QByteArray out("\x8AMNG\r\n\x1A\n", 8);
    QByteArray header;
    appendBE32(header, quint32(image.width()));
    appendBE32(header, quint32(image.height()));
    appendBE32(header, 1);  // ticks per second
    appendBE32(header, 0);  // layers
    appendBE32(header, 0);  // frames
    appendBE32(header, 0);  // play time
    appendBE32(header, 1);  // simplicity: valid profile
    appendChunk(out, "MHDR", header);
    out += png.mid(8); // the PNG's chunks, IHDR to IEND, form the one embedded image
    appendChunk(out, "MEND", {});
    return out;
}

namespace {

// Stands for a file that the encoder writes at a movable position. The position can lie before the
// end, as the encoder goes back to fill in lengths it learns late.
struct GrowingBuffer {
    QByteArray bytes;
    qsizetype position = 0;
};

OPJ_SIZE_T writeBuffer(void* data, OPJ_SIZE_T count, void* user)
{
    // Grows the array only when the write passes its end. With 100 bytes held and the position at
    // 10, writing 20 bytes replaces bytes 10 to 29 and the size stays 100.
    auto* buffer = static_cast<GrowingBuffer*>(user);
    if (buffer->position + qsizetype(count) > buffer->bytes.size())
        buffer->bytes.resize(buffer->position + qsizetype(count));
    std::memcpy(buffer->bytes.data() + buffer->position, data, count);
    buffer->position += qsizetype(count);
    return count;
}

OPJ_OFF_T skipBuffer(OPJ_OFF_T count, void* user)
{
    auto* buffer = static_cast<GrowingBuffer*>(user);
    // Skipping past the end enlarges the array, so the gap counts as part of the file. Its bytes
    // have no set value until the encoder returns and writes them.
    buffer->position += count;
    if (buffer->position > buffer->bytes.size())
        buffer->bytes.resize(buffer->position);
    return count;
}

OPJ_BOOL seekBuffer(OPJ_OFF_T position, void* user)
{
    // Only the position moves. If it lies past the end, the next write enlarges the array.
    static_cast<GrowingBuffer*>(user)->position = qsizetype(position);
    return OPJ_TRUE;
}

} // namespace

QByteArray jpeg2000(const QImage& image)
{
    std::vector<opj_image_cmptparm_t> parameters(3);
    for (auto& component : parameters) {
        // Fields not set below, such as the offsets and the sign flag, must be zero: the samples
        // are unsigned and start at the origin.
        std::memset(&component, 0, sizeof component);
        component.dx = component.dy = 1;
        component.w = OPJ_UINT32(image.width());
        component.h = OPJ_UINT32(image.height());
        component.prec = 8;
    }
    opj_image_t* raw = opj_image_create(3, parameters.data(), OPJ_CLRSPC_SRGB);
    // opj_image_create makes the component planes but leaves the image's own extent at zero, and
    // the encoder works from that extent.
    raw->x1 = OPJ_UINT32(image.width());
    raw->y1 = OPJ_UINT32(image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb rgb = image.pixel(x, y);
            // Each plane is stored row by row: in a picture 8 wide, pixel (3, 2) is sample 2 * 8 +
            // 3 = 19.
            const int at = y * image.width() + x;
            raw->comps[0].data[at] = qRed(rgb);
            raw->comps[1].data[at] = qGreen(rgb);
            raw->comps[2].data[at] = qBlue(rgb);
        }
    }
    opj_cparameters_t settings;
    opj_set_default_encoder_parameters(&settings);
    settings.numresolution = 2; // an 8x8 picture allows few levels
    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_JP2);
    opj_setup_encoder(codec, &settings, raw);
    GrowingBuffer buffer;
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
    // The buffer is a local variable, so no function to free it is passed. It must outlive the
    // stream, which keeps a pointer to it.
    opj_stream_set_user_data(stream, &buffer, nullptr);
    opj_stream_set_write_function(stream, writeBuffer);
    opj_stream_set_skip_function(stream, skipBuffer);
    opj_stream_set_seek_function(stream, seekBuffer);
    // The three calls must run in this order, and the first failure skips the rest. The clean-up
    // below runs in either case.
    const bool written = opj_start_compress(codec, raw, stream) && opj_encode(codec, stream)
        && opj_end_compress(codec, stream);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(raw);
    return written ? buffer.bytes : QByteArray();
}

namespace {

// A little-endian TIFF with one directory; values longer than four bytes go after it.
class TiffWriter {
public:
    // Entries are written in the order they are added and are not sorted, so the caller adds tags
    // in ascending order, as TIFF requires. The count is in values, not bytes, and the value is
    // already little-endian.
    void add(quint16 tag, quint16 type, quint32 count, const QByteArray& value)
    {
        m_Entries.push_back({tag, type, count, value});
    }
    void addShort(quint16 tag, quint16 value)
    {
        QByteArray bytes;
        appendLE16(bytes, value);
        add(tag, 3, 1, bytes);
    }
    void addLong(quint16 tag, quint32 value)
    {
        QByteArray bytes;
        appendLE32(bytes, value);
        add(tag, 4, 1, bytes);
    }
    // The terminating zero is part of a TIFF text and of its count, so "Test" counts 5 bytes and
    // no longer fits into the entry.
    void addText(quint16 tag, const char* text) { add(tag, 2, quint32(std::strlen(text) + 1), QByteArray(text, qsizetype(std::strlen(text) + 1))); }

    // The pixel data follows the directory and its values; its offset is written into the strip tag.
    QByteArray write(quint16 stripOffsetsTag, const QByteArray& pixels) const
    {
        // A directory is its entry count (2 bytes), 12 bytes per entry and the offset of the next
        // directory (4 bytes). The 20 entries of dng() give 2 + 240 + 4 = 246, so the long values
        // start at 8 + 246 = 254.
        const quint32 directorySize = 2 + quint32(m_Entries.size()) * 12 + 4;
        quint32 extraOffset = 8 + directorySize;
        QByteArray directory, extra;
        appendLE16(directory, quint16(m_Entries.size()));
        quint32 pixelOffset = extraOffset;
        // The long values must be added up beforehand, because the strip entry is written before
        // some of them are placed. In dng() they take 9 + 5 + 14 + 72 = 100 bytes, so the pixels
        // start at 354.
        for (const Entry& entry : m_Entries) {
            if (entry.value.size() > 4)
                pixelOffset += quint32(entry.value.size());
        }
        for (const Entry& entry : m_Entries) {
            appendLE16(directory, entry.tag);
            appendLE16(directory, entry.type);
            appendLE32(directory, entry.count);
            // This test comes first, so whatever value was added for the strip tag is only a
            // placeholder.
            if (entry.tag == stripOffsetsTag) {
                appendLE32(directory, pixelOffset);
            } else if (entry.value.size() > 4) {
                appendLE32(directory, extraOffset + quint32(extra.size()));
                extra += entry.value;
            } else {
                // A value of up to four bytes sits in the entry itself, at its low end, and is
                // padded with zeros.
                directory += entry.value.leftJustified(4, '\0');
            }
        }
        // A next-directory offset of zero ends the chain.
        appendLE32(directory, 0);
        QByteArray out("II*\0", 4);
        appendLE32(out, 8);
        return out + directory + extra + pixels;
    }

private:
    struct Entry {
        quint16 tag;
        quint16 type;
        quint32 count;
        QByteArray value;
    };
    std::vector<Entry> m_Entries;
};

} // namespace

// Describes the picture as a single strip of 32 rows with one 16-bit sample per pixel, 2048 bytes
// in all. Tags are added in ascending order, because TiffWriter keeps the order of the calls.
QByteArray dng()
{
    constexpr int side = 32;
    QByteArray pixels;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            appendLE16(pixels, 2000);
    }
    QByteArray matrix;
    // Nine fractions, each a numerator and a denominator of 4 bytes. The indices 0, 4 and 8 are
    // divisible by 4 and lie on the diagonal, so this is the 3x3 identity matrix.
    for (int i = 0; i < 9; ++i) {
        appendLE32(matrix, i % 4 == 0 ? 1 : 0);
        appendLE32(matrix, 1);
    }
    TiffWriter tiff;
    tiff.addLong(254, 0);
    tiff.addLong(256, side);
    tiff.addLong(257, side);
    tiff.addShort(258, 16);
    tiff.addShort(259, 1);
    tiff.addShort(262, 32803); // colour filter array
    tiff.addText(271, "Fernwick");
    tiff.addText(272, "Test");
    // The zero only reserves the entry; write() puts the offset of the pixels here.
    tiff.addLong(273, 0);
    tiff.addShort(277, 1);
    tiff.addLong(278, side);
    tiff.addLong(279, quint32(pixels.size()));
    tiff.addShort(284, 1);
    // The length is given because the value contains zero bytes, at which a plain C string would
    // end.
    tiff.add(33421, 3, 2, QByteArray("\x02\x00\x02\x00", 4));
    tiff.add(33422, 1, 4, QByteArray("\x00\x01\x01\x02", 4));
    tiff.add(50706, 1, 4, QByteArray("\x01\x04\x00\x00", 4));
    tiff.addText(50708, "Fernwick Test");
    tiff.addLong(50717, 4095);
    tiff.add(50721, 10, 9, matrix);
    tiff.addShort(50778, 21);
    return tiff.write(273, pixels);
}

// The size goes into the header unchecked, so a test can declare a huge picture in a file that has
// 57 bytes whatever the size. The chunk checksums are correct, so a reader gets as far as the
// declared size.
QByteArray pngHeaderOnly(quint32 width, quint32 height)
{
    QByteArray out("\x89PNG\r\n\x1A\n", 8);
    QByteArray header;
    appendBE32(header, width);
    appendBE32(header, height);
    header.append(char(8)); // bit depth
    header.append(char(6)); // RGBA
    // Compression, filter and interlace methods, all zero, complete the 13 bytes of the header.
    header.append(3, '\0');
    appendChunk(out, "IHDR", header);
    appendChunk(out, "IDAT", {});
    appendChunk(out, "IEND", {});
    return out;
}

} // namespace imagefixtures
