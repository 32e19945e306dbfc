/*
 * A link widget is tested together with the opener that its clicks go to. The fixture installs a
 * recording opener, so a click ends in a list of targets and a result chosen by the test, not in a
 * browser. Looks are judged from grabbed images by counting the pixels close to a colour, over the
 * whole image or in the fullest row. The desktop opener is tested apart from the widget, with
 * handlers that catch the URLs it passes on.
 */
#include "zrgui/ZRDesktopUrlOpener.h"
#include "zrgui/ZRHyperLink.h"
#include "zrgui/ZRUrlOpener.h"

#include "tests/support/GuiTestApp.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/TemporaryFolder.h"

#include <QDesktopServices>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using namespace zrgui;

class RecordingOpener : public ZRUrlOpener {
public:
    int open(const QString& target) override
    {
        // The target is recorded whatever the result, so failed attempts are listed too.
        targets.append(target);
        return result;
    }
    QStringList targets;
    int result = OPEN_SUCCEEDED;
};

class ZRHyperLinkTest : public fwktest::GuiTest {
protected:
    ZRHyperLinkTest() { ZRUrlOpener::install(&opener); }
    // The destructor body runs before the members are destroyed, so the shared pointer is reset
    // while opener still exists.
    ~ZRHyperLinkTest() override { ZRUrlOpener::install(nullptr); }

    // Shows the link alone in a window, at (10, 10).
    ZRHyperLink* showLink(const QString& text, const QString& url)
    {
        window.resize(300, 60);
        // The window owns the link as its child, so the tests never delete the returned pointer.
        auto* link = new ZRHyperLink(text, &window);
        // With an empty url SetURL is not called, and the link has only its text to open.
        if (!url.isEmpty())
            link->SetURL(url);
        link->move(10, 10);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return link;
    }
    static void pointAt(QWidget* widget, QPoint pos)
    {
        // Moves the cursor itself and also sends a move event, so code that asks for the cursor
        // position and code that waits for the event see the same place.
        QCursor::setPos(widget->mapToGlobal(pos));
        QTest::mouseMove(widget, pos);
    }
    // Text is smoothed at its edges: pixels close to the colour count.
    static bool near(QColor pixel, QColor colour)
    {
        // The three channel differences are added up. For the colour (0, 0, 238) a pixel of (30,
        // 30, 240) gives 30 + 30 + 2 = 62 and counts, while white gives 255 + 255 + 17 = 527 and
        // does not.
        return std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                   std::abs(pixel.blue() - colour.blue()) <
               90;
    }
    static int pixelsOf(const QImage& image, QColor colour)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += near(image.pixelColor(x, y), colour);
        return count;
    }
    // The most pixels of the colour in one row: a full underline is a row as wide as the text.
    static int longestRowOf(const QImage& image, QColor colour)
    {
        int longest = 0;
        for (int y = 0; y < image.height(); ++y) {
            int count = 0;
            for (int x = 0; x < image.width(); ++x)
                count += near(image.pixelColor(x, y), colour);
            longest = std::max(longest, count);
        }
        return longest;
    }

    RecordingOpener opener;
    QWidget window;
};

TEST_F(ZRHyperLinkTest, AnEmptyTextShowsTheUrlAndAnEmptyUrlOpensTheText)
{
    ZRHyperLink* byUrl = showLink(QString(), QStringLiteral("https://example.org/fernwick"));
    EXPECT_EQ(byUrl->text(), QStringLiteral("https://example.org/fernwick"));
    EXPECT_EQ(byUrl->toolTip(), QStringLiteral("https://example.org/fernwick"));
    // The window fits its text.
    EXPECT_EQ(byUrl->width(), QFontMetrics(byUrl->font()).horizontalAdvance(byUrl->text()));

    // SetURL is never called on this link, so the click has to fall back on the text.
    auto* byText = new ZRHyperLink(QStringLiteral("mailto:support@example.org"), &window);
    byText->move(10, 30);
    byText->show();
    QTest::mouseClick(byText, Qt::LeftButton, {}, QPoint(3, 3));
    // The first link was not clicked, so this is the only entry. The opener reported success,
    // which is what marks the link as visited.
    EXPECT_EQ(opener.targets, QStringList{QStringLiteral("mailto:support@example.org")});
    EXPECT_TRUE(byText->GetVisited());
}

TEST_F(ZRHyperLinkTest, LinkVisitedAndHoverColoursInAGrab)
{
    ZRHyperLink* link = showLink(QStringLiteral("Visit the home page"), QStringLiteral("https://example.org"));
    // The test sets no colours, so these are the defaults the widget must bring along.
    const QColor linkColour(0, 0, 238);
    const QColor visitedColour(85, 26, 139);
    const QColor hoverColour(255, 0, 0);

    QImage grab = fwktest::grabWidget(*link, QStringLiteral("hyperlink_normal"));
    EXPECT_GT(pixelsOf(grab, linkColour), 20);
    EXPECT_EQ(grab.pixelColor(0, 0), link->palette().color(QPalette::Button));
    // Not underlined while the pointer is elsewhere.
    EXPECT_LT(longestRowOf(grab, linkColour), link->width() / 2);

    link->SetVisited(true);
    grab = fwktest::grabWidget(*link, QStringLiteral("hyperlink_visited"));
    EXPECT_GT(pixelsOf(grab, visitedColour), 20);
    EXPECT_EQ(pixelsOf(grab, linkColour), 0);

    // The link is still marked as visited here, so this also shows that the hover colour goes
    // before the visited one.
    pointAt(link, QPoint(5, 5));
    grab = fwktest::grabWidget(*link, QStringLiteral("hyperlink_hover"));
    EXPECT_GT(pixelsOf(grab, hoverColour), 20);
    // A tenth is allowed for pixels at the edges that miss the colour: a link 120 pixels wide
    // needs a row of 108.
    EXPECT_GE(longestRowOf(grab, hoverColour), link->width() * 9 / 10);

    // Once the pointer has left, which the link sees on its timer, the underline and the hover colour are gone.
    pointAt(&window, QPoint(250, 50));
    // Grabs the link afresh on each try, for up to five seconds, because the moment the timer
    // fires is not known.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pixelsOf(link->grab().toImage(), hoverColour) == 0; }, 5000));
    grab = fwktest::grabWidget(*link, QStringLiteral("hyperlink_left"));
    EXPECT_EQ(pixelsOf(grab, hoverColour), 0);
    // The link goes back to the visited colour, not to the colour it had at first.
    EXPECT_LT(longestRowOf(grab, visitedColour), link->width() / 2);
}

TEST_F(ZRHyperLinkTest, AlwaysUnderlinedStaysUnderlinedAfterHover)
{
    ZRHyperLink* link = showLink(QStringLiteral("Always"), QStringLiteral("https://example.org"));
    link->SetUnderline(1);
    EXPECT_TRUE(link->font().underline());
    pointAt(link, QPoint(3, 3));
    pointAt(&window, QPoint(250, 50));
    // Gives the link's timer time to notice that the pointer has gone; checked at once, the font
    // might still be in its hover state.
    QTest::qWait(250);
    EXPECT_TRUE(link->font().underline());
    link->SetUnderline(0);
    EXPECT_FALSE(link->font().underline());
}

TEST_F(ZRHyperLinkTest, AnInvalidHoverColourIsTheHighlightColour)
{
    ZRHyperLink link;
    // Without a third argument no hover colour is given, and the palette's highlight colour takes
    // its place.
    link.SetColours(Qt::darkGreen, Qt::darkCyan);
    EXPECT_EQ(link.GetHoverColour(), QApplication::palette().color(QPalette::Highlight));
    EXPECT_EQ(link.GetLinkColour(), QColor(Qt::darkGreen));
    link.SetColours(Qt::darkGreen, Qt::darkCyan, Qt::yellow);
    EXPECT_EQ(link.GetHoverColour(), QColor(Qt::yellow));
}

TEST_F(ZRHyperLinkTest, AFailedOpenWarnsWithTheReasonAndLeavesTheLinkUnvisited)
{
    ZRHyperLink* link = showLink(QStringLiteral("Help"), QStringLiteral("help:contents"));
    // Must be set before the click, since the opener returns it while the click is being handled.
    opener.result = ZRUrlOpener::ERROR_NO_ASSOCIATION;
    // Has to exist before the click, because the message box comes up during it.
    fwktest::ScriptedAnswerer boxes;
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(3, 3));
    // Fatal on a mismatch, so that the index accesses below stay within the lists.
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], QStringLiteral("Unable to open hyperlink:\n\nThere is no application associated\n"
                                             "with the given filename extension."));
    EXPECT_EQ(boxes.icons[0], QMessageBox::Warning);
    EXPECT_FALSE(link->GetVisited());
}

TEST(ZRHyperLinkErrors, EveryCodeHasItsText)
{
    EXPECT_EQ(ZRHyperLink::errorText(2), QStringLiteral("The specified file was not found."));
    // The space at the end belongs to the expected text.
    EXPECT_EQ(ZRHyperLink::errorText(26), QStringLiteral("A sharing violation occurred. "));
    // A code without a text of its own is shown by its number.
    EXPECT_EQ(ZRHyperLink::errorText(7), QStringLiteral("Unknown Error (7) occurred."));
}

// QDesktopServices calls the handler by the name of its slot, so the class needs Q_OBJECT. As it
// is declared in a source file, the moc include at the end of the file supplies its meta-object
// code.
class UrlCatcher : public QObject {
    Q_OBJECT
public slots:
    void catchUrl(const QUrl& url) { urls.append(url); }

public:
    QList<QUrl> urls;
};

TEST(ZRDesktopUrlOpener, OpensOnlyWebMailAndExistingFiles)
{
    fwktest::guiTestApp();
    fwktest::TemporaryFolder folder;
    const QString file = QString::fromStdWString(folder.writeFile("notes.txt", "x"));
    UrlCatcher catcher;
    // ftp and javascript get a handler too: if the opener let one of them through, the URL would
    // be caught and the count below would be wrong.
    for (const char* scheme : {"http", "https", "mailto", "file", "ftp", "javascript"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "catchUrl");

    ZRDesktopUrlOpener opener;
    struct Case {
        QString target;
        int result;
    };
    // The order matters, because the check after the loop picks a caught URL by its position. The
    // bare name notes.txt is refused as having no association, although a file of that name lies
    // in the temporary folder.
    const QList<Case> cases{
        {QStringLiteral("https://example.org/a b"), ZRUrlOpener::OPEN_SUCCEEDED},
        {QStringLiteral("http://example.org"), ZRUrlOpener::OPEN_SUCCEEDED},
        {QStringLiteral("mailto:someone@example.org"), ZRUrlOpener::OPEN_SUCCEEDED},
        {file, ZRUrlOpener::OPEN_SUCCEEDED},
        {QUrl::fromLocalFile(file).toString(), ZRUrlOpener::OPEN_SUCCEEDED},
        {file + QStringLiteral(".missing"), ZRUrlOpener::ERROR_FILE_NOT_FOUND},
        {QStringLiteral("ftp://example.org"), ZRUrlOpener::ERROR_NO_ASSOCIATION},
        {QStringLiteral("javascript:alert(1)"), ZRUrlOpener::ERROR_NO_ASSOCIATION},
        {QStringLiteral("notes.txt"), ZRUrlOpener::ERROR_NO_ASSOCIATION},
    };
    for (const Case& c : cases)
        EXPECT_EQ(opener.open(c.target), c.result) << c.target.toStdString();
    // One URL for each of the five successful cases; a refused target must not reach a handler.
    // Index 3 is the plain path, which has to arrive as a file URL.
    ASSERT_EQ(catcher.urls.size(), 5);
    EXPECT_EQ(catcher.urls[3], QUrl::fromLocalFile(file));
    // The handlers point to the local catcher, so they are removed before it goes out of scope.
    for (const char* scheme : {"http", "https", "mailto", "file", "ftp", "javascript"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

} // namespace

#include "ZRHyperLinkTest.moc"
