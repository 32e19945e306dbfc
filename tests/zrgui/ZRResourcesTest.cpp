/*
 * Checks where ZRResources finds bitmaps, cursors, icons and strings by number. The host's entries
 * win over the library's, and the library fills in what the host lacks. The host root is static
 * state shared by all tests, so the fixture sets it back after each one.
 */
#include "zrgui/ZRResources.h"

#include "tests/support/GuiTestApp.h"
#include "tests/support/TemporaryFolder.h"

#include <QDir>
#include <QIcon>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace zrgui;

class ZRResourcesTest : public fwktest::GuiTest {
protected:
    // Also runs when an assertion ends a test early. Without it a later test would search a
    // temporary folder that is already gone.
    void TearDown() override { ZRResources::setHostRoot(QStringLiteral(":/fwk")); }
};

TEST_F(ZRResourcesTest, TheLibraryCarriesTheCalendarPagesAndTheHandCursor)
{
    for (unsigned id : {2000u, 2001u}) {
        const QImage page = ZRResources::loadBitmap(id);
        EXPECT_EQ(page.size(), QSize(13, 12)) << id;
    }
    // The enabled page is coloured, the disabled one grey.
    const QImage enabled = ZRResources::loadBitmap(2000);
    const QImage disabled = ZRResources::loadBitmap(2001);
    // Grey has equal red and green, so a single pixel tells the two pages apart.
    EXPECT_NE(enabled.pixelColor(5, 1).red(), enabled.pixelColor(5, 1).green());
    EXPECT_EQ(disabled.pixelColor(5, 1).red(), disabled.pixelColor(5, 1).green());

    const QCursor hand = ZRResources::loadCursor(2011);
    EXPECT_EQ(hand.pixmap().size(), QSize(32, 32));
    EXPECT_EQ(hand.hotSpot(), QPoint(18, 7));
}

TEST_F(ZRResourcesTest, MissingResourcesAreNull)
{
    // Each kind has its own way to say "not found". QCursor has no null form, so a missing cursor
    // is the plain arrow.
    EXPECT_TRUE(ZRResources::findResource(ResourceType::Bitmap, 4242).isEmpty());
    EXPECT_TRUE(ZRResources::loadBitmap(4242).isNull());
    EXPECT_TRUE(ZRResources::loadIcon(4242).isNull());
    EXPECT_EQ(ZRResources::loadCursor(4242).shape(), Qt::ArrowCursor);
}

TEST_F(ZRResourcesTest, TheHostIsSearchedFirst)
{
    fwktest::TemporaryFolder host;
    const QString root = QString::fromStdWString(host.wide());
    // Files are looked up as kind, then number, below the root. The folder must exist first, since
    // saving an image does not create it.
    QDir().mkpath(root + QStringLiteral("/bitmap"));
    QImage own(20, 20, QImage::Format_RGB32);
    own.fill(Qt::green);
    ASSERT_TRUE(own.save(root + QStringLiteral("/bitmap/2000.png")));

    ZRResources::setHostRoot(root);
    // The sizes differ, 20 x 20 against 13 x 12, so the size alone tells which file was used.
    EXPECT_EQ(ZRResources::loadBitmap(2000).size(), QSize(20, 20));
    EXPECT_EQ(ZRResources::loadBitmap(2001).size(), QSize(13, 12));
}

TEST_F(ZRResourcesTest, HostStringsWinOverLibraryStrings)
{
    // One number is in both tables, one only in the library's and 61003 in neither, which covers
    // the three outcomes of a lookup.
    ZRResources::addLibraryStrings({{61001, QStringLiteral("library")}, {61002, QStringLiteral("only here")}});
    ZRResources::addHostStrings({{61001, QStringLiteral("host")}});
    QString text;
    ASSERT_TRUE(ZRResources::loadString(61001, text));
    EXPECT_EQ(text, QStringLiteral("host"));
    ASSERT_TRUE(ZRResources::loadString(61002, text));
    EXPECT_EQ(text, QStringLiteral("only here"));
    EXPECT_FALSE(ZRResources::loadString(61003, text));
}

TEST_F(ZRResourcesTest, StandardCommandIconsComeFromTheFallbackTheme)
{
    // fromTheme gives a null icon when no theme has the name.
    for (const char* name : {"document-new", "document-open", "document-save", "edit-copy", "edit-paste"})
        EXPECT_FALSE(QIcon::fromTheme(QString::fromLatin1(name)).isNull()) << name;
}

} // namespace
