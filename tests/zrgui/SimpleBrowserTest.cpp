/*
 * Runs the browser widget inside a parent that records its notifications and can veto a
 * navigation, with a URL opener that stores targets and opens nothing. The fixture's makeBrowser
 * puts the widget in place of a label; tests then write HTML, click or navigate, and compare the
 * recorded codes, the document's plain text and the location. The opener is installed globally for
 * the life of the fixture. The decoding test stands apart and needs no widget.
 */
#include "zrgui/SimpleBrowser.h"
#include "zrgui/ZRUrlOpener.h"

#include "tests/support/GuiTestApp.h"
#include "tests/support/TemporaryFolder.h"

#include <QLabel>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

using namespace zrgui;

class ListeningParent : public QWidget, public BrowserNotificationListener {
public:
    // Only BeforeNavigate2 gets the configured answer, where 1 cancels the navigation. Other codes
    // get 0, so setting an answer can't disturb them.
    long onBrowserNotify(const BrowserNotification& notification) override
    {
        received.push_back(notification);
        return notification.code == BrowserNotification::BeforeNavigate2 ? answer : 0;
    }
    std::vector<BrowserNotification> received;
    long answer = 0;
};

class RecordingOpener : public ZRUrlOpener {
public:
    int open(const QString& target) override
    {
        opened.append(target);
        return OPEN_SUCCEEDED;
    }
    QStringList opened;
};

class SimpleBrowserTest : public fwktest::GuiTest {
protected:
    SimpleBrowserTest() { ZRUrlOpener::install(&opener); }
    // This body runs before the members are destroyed, so the installed pointer never outlives the
    // opener it points to.
    ~SimpleBrowserTest() override { ZRUrlOpener::install(nullptr); }

    SimpleBrowser* makeBrowser()
    {
        parent.resize(300, 160);
        auto* placeholder = new QLabel(&parent);
        placeholder->setGeometry(10, 10, 280, 140);
        // Made without a parent: CreateFromControl gives it the placeholder's parent and geometry.
        // The parent then owns it, so tests must not delete the returned pointer.
        auto* browser = new SimpleBrowser();
        EXPECT_TRUE(browser->CreateFromControl(placeholder, 1025));
        parent.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&parent));
        return browser;
    }
    std::vector<int> codes() const
    {
        std::vector<int> result;
        for (const auto& n : parent.received)
            result.push_back(n.code);
        return result;
    }

    RecordingOpener opener;
    ListeningParent parent;
};

TEST_F(SimpleBrowserTest, CreatedInPlaceOfThePlaceholderOnABlankPage)
{
    SimpleBrowser* browser = makeBrowser();
    EXPECT_EQ(browser->parentWidget(), &parent);
    EXPECT_EQ(browser->geometry(), QRect(10, 10, 280, 140));
    EXPECT_EQ(browser->getId(), 1025u);
    EXPECT_EQ(browser->GetLocationURL(), QStringLiteral("about:blank"));
    // Creation alone already sends these three notifications, in this order. Tests that count
    // later ones have to clear the record first.
    EXPECT_EQ(codes(), (std::vector<int>{0, 5, 1}));
    EXPECT_EQ(parent.received.back().URL, QStringLiteral("about:blank"));
    EXPECT_EQ(parent.received.back().id, 1025u);
    // The placeholder is deleted, not just hidden, so no label is left among the children.
    EXPECT_EQ(parent.findChildren<QLabel*>().size(), 0);
}

TEST_F(SimpleBrowserTest, WriteBeforeCreateDoesNothingAndClearLeavesOnlyTheNewText)
{
    // Never created, so the text written to it is dropped, not kept for later.
    SimpleBrowser unmade;
    unmade.Write(QStringLiteral("<p>lost</p>"));
    EXPECT_TRUE(unmade.document()->toPlainText().isEmpty());

    SimpleBrowser* browser = makeBrowser();
    browser->Write(QStringLiteral("<html><head><title>First</title></head><body><p>old text</p>"));
    // Continues the page begun by the first call: the two pieces form one document, and the title
    // from the first piece stays in force.
    browser->Write(QStringLiteral("<p>more</p></body></html>"));
    EXPECT_TRUE(browser->document()->toPlainText().contains(QStringLiteral("more")));
    EXPECT_EQ(browser->GetLocationName(), QStringLiteral("First"));
    EXPECT_EQ(parent.received.back().code, BrowserNotification::TitleChange);
    EXPECT_EQ(parent.received.back().text, QStringLiteral("First"));

    browser->Clear();
    browser->Write(QStringLiteral("<p>new text</p>"));
    EXPECT_EQ(browser->document()->toPlainText().trimmed(), QStringLiteral("new text"));
    fwktest::grabWidget(parent, QStringLiteral("browser_after_clear"));
}

TEST_F(SimpleBrowserTest, ScriptsAndOutsideResourcesDoNothing)
{
    SimpleBrowser* browser = makeBrowser();
    fwktest::TemporaryFolder folder;
    const QString imagePath = QString::fromStdString((folder.path() / "red.png").string());
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    // The image must really exist on disk; otherwise its absence from the page would prove nothing
    // about the refusal to load it.
    ASSERT_TRUE(red.save(imagePath));
    browser->Write(QStringLiteral("<script>document.write('injected')</script><p>text</p>"
                                  "<img src=\"file://%1\"><img src=\"http://example.invalid/a.png\">")
                       .arg(imagePath));
    EXPECT_FALSE(browser->document()->toPlainText().contains(QStringLiteral("injected")));
    EXPECT_TRUE(browser->document()->toPlainText().contains(QStringLiteral("text")));
    // Asks for the very URL used in the img tag. An invalid variant means the document holds no
    // data for it.
    EXPECT_FALSE(browser->document()->resource(QTextDocument::ImageResource,
                                                QUrl(QStringLiteral("file://") + imagePath)).isValid());
    // Nothing red is drawn.
    const QImage shown = fwktest::grabWidget(parent, QStringLiteral("browser_refused_image"));
    bool anyRed = false;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            anyRed = anyRed || shown.pixelColor(x, y) == QColor(Qt::red);
    EXPECT_FALSE(anyRed);
    browser->Navigate(QStringLiteral("file:///etc/passwd"));
    EXPECT_EQ(browser->GetLocationURL(), QStringLiteral("about:blank"));
    EXPECT_FALSE(browser->document()->toPlainText().contains(QStringLiteral("root:")));
}

TEST_F(SimpleBrowserTest, AnchorClickGoesToTheParentWhichMayCancel)
{
    SimpleBrowser* browser = makeBrowser();
    browser->Write(QStringLiteral("<p><a href=\"https://example.org/x\">link link link</a></p>"));
    // The cursor rectangle at the document's start marks the left edge of the first letter; 10
    // pixels further right lies within the link text.
    const QPoint onLink = browser->cursorRect(QTextCursor(browser->document())).center() + QPoint(10, 0);
    // The cancelled click must come first. The opener's list isn't cleared between passes, so it
    // holds 0 entries after answer 1 and 1 entry after answer 0.
    for (const long answer : {1L, 0L}) {
        parent.received.clear();
        parent.answer = answer;
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, onLink);
        ASSERT_EQ(codes(), std::vector<int>{0});
        EXPECT_EQ(parent.received[0].URL, QStringLiteral("https://example.org/x"));
        EXPECT_EQ(opener.opened.size(), answer == 0 ? 1 : 0);
    }
    EXPECT_TRUE(browser->document()->toPlainText().contains(QStringLiteral("link")));
    EXPECT_EQ(browser->GetLocationURL(), QStringLiteral("about:blank"));
}

TEST_F(SimpleBrowserTest, ParentWithoutListenerCancelsNothing)
{
    QWidget plain;
    SimpleBrowser browser;
    ASSERT_TRUE(browser.Create(QRect(0, 0, 100, 50), &plain, 7));
    // Called directly, without a click. False means not cancelled, which is the outcome when the
    // parent can't be asked.
    EXPECT_FALSE(browser.OnBeforeNavigate2(QStringLiteral("https://example.org"), {}, {}, {}));
    browser.setParent(nullptr);
}

TEST(SimpleBrowserDecoding, ResourceFormsGiveTheSameText)
{
    const QString page = QStringLiteral("<HtMl><body>Caf\u00e9</body></html>");
    // Writes each character low byte first, optionally after the mark FF FE. The accented letter
    // U+00E9 becomes E9 00.
    auto utf16 = [](const QString& text, bool mark) {
        QByteArray bytes;
        if (mark)
            bytes.append("\xFF\xFE", 2);
        for (const QChar c : text) {
            bytes.append(static_cast<char>(c.unicode() & 0xFF));
            bytes.append(static_cast<char>(c.unicode() >> 8));
        }
        return bytes;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        QString expected;
    };
    // Without a mark, only text that begins with the html tag, in either letter case, counts as
    // UTF-16. The same encoding of a body tag is read as 8-bit. Input of two bytes or none must
    // also decode without reading past its end.
    const Case cases[] = {
        {"utf16 with mark", utf16(page, true), page},
        {"utf16 starting with html", utf16(page, false), page},
        {"8-bit", page.toLocal8Bit(), page},
        {"utf16 of another tag is 8-bit", utf16(QStringLiteral("<body>x</body>"), false),
         QString::fromLocal8Bit(utf16(QStringLiteral("<body>x</body>"), false))},
        {"short", QByteArray("<h"), QStringLiteral("<h")},
        {"empty", QByteArray(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SimpleBrowser::decodeHtmlResource(c.bytes), c.expected);
    }
}

} // namespace
