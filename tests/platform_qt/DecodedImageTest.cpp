/*
 * Decodes small pictures in many formats, draws them stretched on a canvas and compares pixels
 * with the colours put in. The fixtures are pictures of four coloured quadrants, so scaling,
 * orientation and colour can be judged from a few points. Other tests feed wrong formats,
 * oversized dimensions and damaged bytes, after which a picture is either within the limits or not
 * valid at all. The last test applies the same drawing to the built-in loading frames.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <random>
#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "platform/qt/DecodedImage.h"
#include "platform/qt/LoadingFrames.h"

using namespace zrplatform;
using namespace imagefixtures;

namespace {

// The tolerance is the difference allowed per colour channel. It is 0 except for JPEG, whose lossy
// compression shifts colours.
struct Fixture {
    std::string name;
    QByteArray bytes;
    int format;
    Quadrants colours;
    int tolerance;
};

// Passes the bytes on unchanged. The image may already hold a picture, and the tests rely on a
// failed call clearing it.
bool decode(DecodedImage& image, const QByteArray& bytes, int format)
{
    return image.decode(reinterpret_cast<const unsigned char*>(bytes.constData()), std::size_t(bytes.size()),
                        format);
}

// What the picture looks like drawn stretched over a grey canvas of the given size.
QImage drawnStretched(const DecodedImage& image, int width, int height)
{
    QImage canvas(width, height, QImage::Format_RGB32);
    // The grey background shows through wherever the picture draws nothing, which the tests use to
    // detect gaps and empty pictures.
    canvas.fill(Qt::gray);
    QPainter painter(&canvas);
    image.drawStretched(painter, QRect(0, 0, width, height));
    // The painter must let go of the canvas before it is returned, as a QImage should not be
    // handed on while it is being painted.
    painter.end();
    return canvas;
}

// All three channels must lie within the tolerance, bounds included. Alpha is not compared.
bool near(QColor seen, QColor wanted, int tolerance)
{
    return std::abs(seen.red() - wanted.red()) <= tolerance && std::abs(seen.green() - wanted.green()) <= tolerance
        && std::abs(seen.blue() - wanted.blue()) <= tolerance;
}

std::vector<Fixture> fixtures()
{
    const QImage colour = quadrantPicture(colourQuadrants());
    const QImage mono = quadrantPicture(monoQuadrants());
    // The entries marked Unknown have to be recognised from their content. PNG appears both ways,
    // so the named and the recognising route are compared on the same bytes. WBMP holds only black
    // and white, which is why it uses the mono picture.
    return {
        {"bmp", qtWritten(colour, "bmp"), DecodedImage::Bmp, colourQuadrants(), 0},
        {"gif", gif(colour), DecodedImage::Gif, colourQuadrants(), 0},
        {"jpg", qtWritten(colour, "jpeg"), DecodedImage::Jpg, colourQuadrants(), 40},
        {"png", qtWritten(colour, "png"), DecodedImage::Png, colourQuadrants(), 0},
        {"png recognised", qtWritten(colour, "png"), DecodedImage::Unknown, colourQuadrants(), 0},
        {"tiff", qtWritten(colour, "tiff"), DecodedImage::Unknown, colourQuadrants(), 0},
        {"tga", tga(colour), DecodedImage::Unknown, colourQuadrants(), 0},
        {"wbmp", qtWritten(mono, "wbmp"), DecodedImage::Unknown, monoQuadrants(), 0},
        {"mng", mng(colour), DecodedImage::Unknown, colourQuadrants(), 0},
        {"jpeg-2000", jpeg2000(colour), DecodedImage::Unknown, colourQuadrants(), 0},
    };
}

TEST(DecodedImageTest, EachFormatDecodesAndDrawsStretchedOverTheWholeRectangle)
{
    for (const Fixture& fixture : fixtures()) {
        SCOPED_TRACE(fixture.name);
        // Stops at a fixture that could not be written, so that it is not mistaken for a decoding
        // failure.
        ASSERT_FALSE(fixture.bytes.isEmpty());
        DecodedImage image;
        ASSERT_TRUE(decode(image, fixture.bytes, fixture.format));
        EXPECT_TRUE(image.isValid());
        EXPECT_EQ(image.width(), 8);
        EXPECT_EQ(image.height(), 8);

        // No aspect ratio is kept: each quadrant of the picture covers a quadrant of the rectangle.
        const QImage drawn = drawnStretched(image, 100, 60);
        // On 100 by 60 pixels a quadrant measures 50 by 30, so its centre lies 25 and 15 from its
        // corner. The points stay clear of the borders, where scaling may blend colours.
        const QPoint centres[] = {{25, 15}, {75, 15}, {25, 45}, {75, 45}};
        for (std::size_t i = 0; i < 4; ++i) {
            const QColor seen = drawn.pixelColor(centres[i]);
            EXPECT_TRUE(near(seen, fixture.colours[i], fixture.tolerance))
                << "quadrant " << i << ": " << seen.name().toStdString();
        }
        // The outermost pixels prove that the picture reaches the edges: a gap of one pixel would
        // show the grey of the canvas.
        EXPECT_TRUE(near(drawn.pixelColor(0, 0), fixture.colours[0], fixture.tolerance));
        EXPECT_TRUE(near(drawn.pixelColor(99, 59), fixture.colours[3], fixture.tolerance));
    }
}

TEST(DecodedImageTest, RawPhotographIsRecognisedFromItsContent)
{
    DecodedImage image;
    ASSERT_TRUE(decode(image, dng(), DecodedImage::Unknown));
    EXPECT_GT(image.width(), 0);
    EXPECT_GT(image.height(), 0);
    // Under a known type only that type is tried.
    EXPECT_FALSE(decode(image, dng(), DecodedImage::Png));
}

TEST(DecodedImageTest, BytesOfAnotherFormatFailAndLeaveNothingShown)
{
    const QImage colour = quadrantPicture(colourQuadrants());
    // Valid pictures under another type's name must fail, not be recognised anyway. So must plain
    // text, and a good PNG given with the format 5.
    const struct {
        QByteArray bytes;
        int format;
    } cases[] = {
        {qtWritten(colour, "png"), DecodedImage::Bmp},
        {qtWritten(colour, "bmp"), DecodedImage::Png},
        {qtWritten(colour, "jpeg"), DecodedImage::Gif},
        {gif(colour), DecodedImage::Jpg},
        {qtWritten(colour, "tiff"), DecodedImage::Jpg},
        {jpeg2000(colour), DecodedImage::Png},
        {QByteArray("plain text, not a picture"), DecodedImage::Unknown},
        {qtWritten(colour, "png"), 5},
    };
    for (const auto& entry : cases) {
        DecodedImage image;
        // A good picture is loaded first, so the check for an invalid image proves that the failed
        // call removed it.
        ASSERT_TRUE(decode(image, qtWritten(colour, "png"), DecodedImage::Png));
        EXPECT_FALSE(decode(image, entry.bytes, entry.format)) << entry.format;
        EXPECT_FALSE(image.isValid());
        // An empty picture draws nothing.
        EXPECT_EQ(drawnStretched(image, 4, 4).pixelColor(1, 1), QColor(Qt::gray));
    }
    DecodedImage image;
    // No data at all is a plain failure, with a null pointer and a size of 0.
    EXPECT_FALSE(image.decode(nullptr, 0, DecodedImage::Png));
}

TEST(DecodedImageTest, DeclaredSizesBeyondTheLimitsAreRefused)
{
    // At four bytes per pixel such a picture would need 40 GB, so it has to be refused from its
    // declared size.
    const QByteArray huge = pngHeaderOnly(100000, 100000);
    DecodedImage image;
    EXPECT_FALSE(decode(image, huge, DecodedImage::Png));
    EXPECT_FALSE(decode(image, huge, DecodedImage::Unknown));

    // The limit is a side of 16,384 px, beneath what the readers would allow on their own.
    EXPECT_TRUE(decode(image, qtWritten(QImage(16384, 1, QImage::Format_RGB32), "bmp"), DecodedImage::Bmp));
    // One pixel past the limit on one side is refused even though the picture is a single row, so
    // the side counts and not the area. TGA is tried as well, under Unknown.
    EXPECT_FALSE(decode(image, qtWritten(QImage(16385, 1, QImage::Format_RGB32), "bmp"), DecodedImage::Bmp));
    EXPECT_FALSE(decode(image, tga(QImage(16385, 1, QImage::Format_RGB32)), DecodedImage::Unknown));
}

TEST(DecodedImageTest, DamagedCopiesNeverCrashAndNeverExceedTheLimits)
{
    // The fixed seed makes the same damage come up again on the next run, so a failure can be
    // repeated.
    std::mt19937 random(20261214);
    std::vector<Fixture> all = fixtures();
    // The colours stay empty because this test never compares any.
    all.push_back({"dng", dng(), DecodedImage::Unknown, {}, 0});
    for (const Fixture& fixture : all) {
        SCOPED_TRACE(fixture.name);
        for (int round = 0; round < 60; ++round) {
            QByteArray damaged = fixture.bytes;
            // Even rounds cut the copy to a random length, from nothing up to one byte short. Odd
            // rounds keep the length and flip between one and eight bits.
            if (round % 2 == 0) {
                damaged.truncate(std::uniform_int_distribution<qsizetype>(0, damaged.size() - 1)(random));
            } else {
                const int flips = std::uniform_int_distribution<int>(1, 8)(random);
                for (int i = 0; i < flips; ++i) {
                    const auto at = std::uniform_int_distribution<qsizetype>(0, damaged.size() - 1)(random);
                    // The shift gives a mask with one bit set, so exactly one bit of the byte
                    // changes: 0x41 with bit 5 becomes 0x61.
                    damaged[at] = char(damaged[at] ^ (1 << std::uniform_int_distribution<int>(0, 7)(random)));
                }
            }
            // A fixture with a named type is also tried as Unknown, since recognition may hand
            // damaged bytes to a different reader.
            std::vector<int> formats{fixture.format};
            if (fixture.format != DecodedImage::Unknown)
                formats.push_back(DecodedImage::Unknown);
            for (int format : formats) {
                DecodedImage image;
                // Slight damage may still leave a readable picture, so both outcomes are allowed.
                // Success must respect the limits, and failure must leave nothing behind.
                if (decode(image, damaged, format)) {
                    EXPECT_GT(image.width(), 0);
                    EXPECT_LE(image.width(), 16384);
                    EXPECT_LE(image.height(), 16384);
                } else {
                    EXPECT_FALSE(image.isValid());
                }
            }
        }
        // A copy cut within its header is never a picture.
        DecodedImage image;
        // The first six bytes are too few to describe a picture in any of these formats.
        EXPECT_FALSE(decode(image, fixture.bytes.left(6), fixture.format));
    }
}

TEST(DecodedImageTest, TheFourLoadingFramesDecode)
{
    const LoadingFrames frames;
    // Keeps frame 0 as drawn. The later frames are compared with it alone, not with one another.
    QImage first;
    for (int i = 0; i < LoadingFrames::count; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(frames.frame(i).isValid());
        // Drawn at its own size, so that scaling cannot blur the differences between the frames.
        const QImage drawn = drawnStretched(frames.frame(i), frames.frame(i).width(), frames.frame(i).height());
        if (i == 0)
            first = drawn;
        else
            EXPECT_NE(drawn, first); // each frame shows a step of its own
    }
}

} // namespace
