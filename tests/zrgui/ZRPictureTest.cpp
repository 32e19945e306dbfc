/*
 * Runs ZRPicture on real files in a temporary folder and reads back its sizes, its saved bytes and
 * the pixels it paints. Several cases encode a small one-colour PNG in memory, write it out and
 * load it, so the expected result is known exactly. Message boxes are recorded, not shown, which
 * lets the tests tell a quiet false from a reported error: undecodable content stays quiet, an
 * unreadable path or unknown resource number is reported.
 */
#include "zrgui/ZRPicture.h"

#include "tests/support/GuiTestApp.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/TemporaryFolder.h"

#include <QBuffer>
#include <QFile>
#include <QPaintEngine>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using namespace zrgui;

// PNG is lossless, so the colour painted later can be compared exactly with the one given here.
QByteArray pngBytes(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    // The buffer writes straight into bytes, so the array holds the whole file when save returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A device that reports itself as a printer at 600 dots per inch.
class FakePrinter : public QPaintDevice {
public:
    int devType() const override { return QInternal::Printer; }
    // Null is enough because nothing paints on this device; only its type and metrics are asked
    // for.
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 600;
        default:
            return 1000;
        }
    }
};

class ZRPictureTest : public fwktest::GuiTest {
protected:
    // Returns the full path of the new file. The std::string carries its length, so zero bytes
    // within a PNG survive the conversion.
    QString write(const std::string& name, const QByteArray& bytes)
    {
        return QString::fromStdWString(folder.writeFile(name, bytes.toStdString()));
    }
    fwktest::TemporaryFolder folder;
    // Collects title, text and icon of each box; an empty list of texts is the proof that nothing
    // was reported.
    fwktest::ScriptedAnswerer boxes;
};

TEST_F(ZRPictureTest, LoadsAFileDrawsItAndSavesItsBytes)
{
    const QByteArray bytes = pngBytes(QSize(30, 20), Qt::darkRed);
    ZRPicture picture;
    ASSERT_TRUE(picture.Load(write("picture.png", bytes)));
    EXPECT_TRUE(picture.isImageLoaded());
    EXPECT_EQ(picture.getWidth(), 30);
    EXPECT_EQ(picture.getHeight(), 20);
    // The weight is the size of the encoded file, not of the decoded pixels.
    EXPECT_EQ(picture.getWeight(), bytes.size());

    QImage canvas(100, 100, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        // The inner block ends the painter before the canvas is read.
        QPainter painter(&canvas);
        ASSERT_TRUE(picture.Show(&painter, QRect(10, 10, 60, 40)));
        // 5 + 2 x 30 wide, 5 + 1 x 20 high.
        ASSERT_TRUE(picture.Show(&painter, QPoint(0, 60), QPoint(5, 5), 2, 1));
    }
    // The rectangle scales the picture to 60 x 40 from (10, 10), so the last painted pixel is (69,
    // 49) and (70, 50) is the first one outside.
    EXPECT_EQ(canvas.pixelColor(10, 10), QColor(Qt::darkRed));
    EXPECT_EQ(canvas.pixelColor(69, 49), QColor(Qt::darkRed));
    EXPECT_EQ(canvas.pixelColor(70, 50), QColor(Qt::white));
    // The second drawing starts at (0, 60) and is 65 x 25, so it ends at (64, 84).
    EXPECT_EQ(canvas.pixelColor(64, 84), QColor(Qt::darkRed));
    EXPECT_EQ(canvas.pixelColor(65, 85), QColor(Qt::white));

    const QString copy = QString::fromStdWString(folder.wide("copy.bin"));
    // Despite the method's name the loaded bytes are written unchanged: the copy is still the PNG.
    ASSERT_TRUE(picture.SaveAsBitmap(copy));
    QFile saved(copy);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), bytes);
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(ZRPictureTest, BytesThatAreNoPictureAnswerFalseQuietly)
{
    ZRPicture picture;
    ASSERT_TRUE(picture.Load(write("picture.png", pngBytes(QSize(8, 8), Qt::blue))));
    // A failed load also drops the picture held before, so 8 x 8 becomes 0 x 0.
    EXPECT_FALSE(picture.Load(write("notes.png", "These are not the bytes of a picture.")));
    EXPECT_FALSE(picture.isImageLoaded());
    EXPECT_EQ(picture.getWidth(), 0);
    EXPECT_EQ(picture.getHeight(), 0);

    // Twenty bytes keep the 8-byte PNG signature but end inside the header chunk, before the
    // height.
    const QByteArray truncated = pngBytes(QSize(8, 8), Qt::blue).left(20);
    // True only says that the bytes were taken; isImageLoaded tells whether they could be decoded.
    EXPECT_TRUE(picture.LoadPictureData(reinterpret_cast<const unsigned char*>(truncated.constData()),
                                        static_cast<int>(truncated.size())));
    EXPECT_FALSE(picture.isImageLoaded());

    QImage canvas(10, 10, QImage::Format_RGB32);
    QPainter painter(&canvas);
    EXPECT_FALSE(picture.Show(&painter, canvas.rect()));
    EXPECT_FALSE(picture.SaveAsBitmap(QString::fromStdWString(folder.wide("none.bin"))));
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(ZRPictureTest, AFileThatCannotBeReadIsReported)
{
    ZRPicture picture;
    EXPECT_FALSE(picture.Load(QString::fromStdWString(folder.wide("missing.png"))));
    // Fatal on purpose: the lines below index the first box and must not run on an empty list.
    ASSERT_EQ(boxes.titles.size(), 1);
    EXPECT_EQ(boxes.titles[0], QStringLiteral("CPicture Error"));
    EXPECT_FALSE(boxes.texts[0].isEmpty());
    EXPECT_EQ(boxes.icons[0], QMessageBox::Critical);
    EXPECT_EQ(picture.getWeight(), 0);
}

TEST_F(ZRPictureTest, LoadsResourcesByNumber)
{
    ZRPicture picture;
    ASSERT_TRUE(picture.Load(2000, ResourceType::Bitmap));
    EXPECT_EQ(picture.getWidth(), 13);
    EXPECT_EQ(picture.getHeight(), 12);
    EXPECT_TRUE(boxes.texts.isEmpty());

    EXPECT_FALSE(picture.Load(4242, ResourceType::Bitmap));
    // The trailing tab is part of the text and is compared too.
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("FindResource() Failed\t")});

    QImage canvas(20, 20, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    EXPECT_TRUE(ZRPicture::ShowBitmapResource(&painter, 2000, QPoint(3, 3)));
    EXPECT_FALSE(ZRPicture::ShowBitmapResource(&painter, 4242, QPoint(3, 3)));
    painter.end();
    // The 13 x 12 bitmap drawn at (3, 3) covers up to (15, 14), so (16, 15) still shows the white
    // canvas.
    EXPECT_EQ(canvas.pixelColor(3, 3), QColor(Qt::black));
    EXPECT_EQ(canvas.pixelColor(16, 15), QColor(Qt::white));
}

TEST_F(ZRPictureTest, SizeOnADeviceFollowsItsResolutionExceptOnAPrinter)
{
    ZRPicture picture;
    ASSERT_TRUE(picture.Load(write("picture.png", pngBytes(QSize(30, 20), Qt::blue))));
    FakePrinter printer;
    // At 600 dots per inch scaling would enlarge the picture several times; a printer leaves it at
    // its pixel size.
    ASSERT_TRUE(picture.UpdateSizeOnDC(&printer));
    EXPECT_EQ(picture.getWidth(), 30);
    EXPECT_EQ(picture.getHeight(), 20);

    QImage sharp(10, 10, QImage::Format_RGB32);
    // QImage takes dots per metre, hence the division by 0.0254. At 192 dots per inch, twice 96,
    // the 30 x 20 picture becomes 60 x 40.
    sharp.setDotsPerMeterX(qRound(192 / 0.0254));
    sharp.setDotsPerMeterY(qRound(192 / 0.0254));
    ASSERT_TRUE(picture.UpdateSizeOnDC(&sharp));
    EXPECT_EQ(picture.getWidth(), 60);
    EXPECT_EQ(picture.getHeight(), 40);

    // A null device fails and also clears the size worked out before.
    EXPECT_FALSE(picture.UpdateSizeOnDC(nullptr));
    EXPECT_EQ(picture.getWidth(), 0);
}

TEST_F(ZRPictureTest, CopiesShareThePicture)
{
    ZRPicture picture;
    ASSERT_TRUE(picture.Load(write("picture.png", pngBytes(QSize(4, 4), Qt::green))));
    // The copy is taken before the original is freed, so it shows that freeing one object leaves
    // the data of the other usable.
    const ZRPicture copy = picture;
    picture.FreePictureData();
    EXPECT_FALSE(picture.isImageLoaded());
    EXPECT_TRUE(copy.isImageLoaded());
    EXPECT_EQ(copy.getWidth(), 4);
}

} // namespace
