/*
 * Types, clicks and pastes into a ZRRichEditCtrl placed between two line edits and checks its
 * text, caret, focus and links. For links, a test finds a word in the text, turns its position
 * into a viewport point and clicks there; the control passes the target to the installed opener,
 * where a spy records it. Other cases check that line breaks leave the control as CR LF and that
 * pasted data arrives as plain text. The highlighter's search is also tested alone, without a
 * widget.
 */
#include "zrgui/ZRLinkHighlighter.h"
#include "zrgui/ZRRichEditCtrl.h"
#include "zrgui/ZRUrlOpener.h"

#include "tests/support/GuiTestApp.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace zrgui;

// Keeps what it is asked to open instead of opening it.
class OpenerSpy : public ZRUrlOpener {
public:
    // Reports success, so the control sees a link that was opened.
    int open(const QString& target) override
    {
        opened.append(target);
        return OPEN_SUCCEEDED;
    }
    QStringList opened;
};

class RichEdit : public fwktest::GuiTest {
protected:
    void SetUp() override
    {
        // The opener is installed for the whole process by pointer, so TearDown must take it out
        // before the spy is destroyed.
        ZRUrlOpener::install(&spy);
        window.resize(320, 140);
        // Qt's Tab order follows the order of creation, so the three widgets must be made as
        // before, edit, after.
        before = new QLineEdit(&window);
        before->setGeometry(5, 5, 100, 20);
        edit = new ZRRichEditCtrl(&window);
        edit->setGeometry(5, 30, 300, 80);
        after = new QLineEdit(&window);
        after->setGeometry(5, 115, 100, 20);
        window.show();
        window.activateWindow();
        // Only an active window gives its widgets the keyboard focus, so setFocus has to wait for
        // it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
    }
    void TearDown() override
    {
        ZRUrlOpener::install(nullptr);
        // The clipboard is shared by the process, so text left there would reach later tests.
        QGuiApplication::clipboard()->clear();
    }

    // The middle of the character at the position, in the viewport.
    QPoint pointOf(int position) const
    {
        // A cursor of its own measures positions without moving the control's caret.
        QTextCursor cursor(edit->document());
        cursor.setPosition(position);
        const QRect left = edit->cursorRect(cursor);
        // Halfway between the carets on both sides: edges at x = 20 and x = 28 give 24. The next
        // position must lie on the same visual line.
        cursor.setPosition(position + 1);
        return QPoint((left.x() + edit->cursorRect(cursor).x()) / 2, left.center().y());
    }
    // The plain text has one character for each document position, paragraph breaks included, so
    // the index serves as a cursor position. It is -1 if the text is absent.
    int find(const QString& text) const { return static_cast<int>(edit->toPlainText().indexOf(text)); }
    void clickAt(int position) { QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, pointOf(position)); }
    // The clipboard takes ownership of the data, so callers create it with new and do not delete
    // it.
    void paste(QMimeData* data)
    {
        QGuiApplication::clipboard()->setMimeData(data);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }

    // Declared before the window, so it is destroyed after the control that reports to it.
    OpenerSpy spy;
    // Refers into the spy, so it must be declared after it.
    QStringList& opened = spy.opened;
    QWidget window;
    QLineEdit* before = nullptr;
    ZRRichEditCtrl* edit = nullptr;
    QLineEdit* after = nullptr;
};

TEST(LinkHighlighter, FindsWebAndEmailAddressesInUtf16Positions)
{
    // The emoji takes two UTF-16 units, as the document counts.
    const QString line = QStringLiteral("\U0001F600 see www.example.com or mail x.y@example.org.");
    const std::vector<ZRLinkHighlighter::Link> links = ZRLinkHighlighter::findLinks(line);
    ASSERT_EQ(links.size(), 2u);
    // The address starts at 7: two units for the emoji and five for " see ". Counting whole
    // characters would give 6 and cut the text wrongly.
    EXPECT_EQ(line.mid(links[0].start, links[0].length), QStringLiteral("www.example.com"));
    EXPECT_EQ(links[0].text, QStringLiteral("www.example.com"));
    EXPECT_EQ(line.mid(links[1].start, links[1].length), links[1].text);
    // Only the beginning is checked, so the test leaves open whether the final full stop belongs
    // to the link.
    EXPECT_TRUE(links[1].text.startsWith(QStringLiteral("x.y@example.org")));
    EXPECT_TRUE(ZRLinkHighlighter::findLinks(QStringLiteral("file:///etc/passwd and ftp://host")).empty());
}

TEST_F(RichEdit, ATypedAddressBecomesALinkThatOpensAsMailto)
{
    QTest::keyClicks(edit, QStringLiteral("Write to anna.berg@example.org now"));
    const int caret = edit->textCursor().position();
    EXPECT_EQ(caret, edit->toPlainText().size());
    EXPECT_EQ(edit->linkAt(pointOf(find(QStringLiteral("@")))), QStringLiteral("anna.berg@example.org"));
    EXPECT_TRUE(edit->linkAt(pointOf(find(QStringLiteral("Write")))).isEmpty());

    clickAt(find(QStringLiteral("berg")));
    // linkAt gives the bare address; the mailto scheme is added only on opening.
    EXPECT_EQ(opened, QStringList{QStringLiteral("mailto:anna.berg@example.org")});
    // The click on the link opened it and left the caret where it was.
    EXPECT_EQ(edit->textCursor().position(), caret);

    // A click on plain text opens nothing and places the caret.
    QTextCursor third(edit->document());
    third.setPosition(2);
    // One pixel right of the caret's place is still nearest to position 2, so the click puts the
    // caret there.
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, edit->cursorRect(third).center() + QPoint(1, 0));
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(edit->textCursor().position(), 2);
    // The link is drawn in the link colour, the plain words are not.
    const QImage grab = fwktest::grabWidget(window, QStringLiteral("rich_edit_links"));
    const auto hasLinkColour = [&](int from, int to) {
        // The picture shows the whole window, so viewport points must be shifted to window
        // coordinates.
        const QPoint origin = edit->viewport()->mapTo(&window, QPoint(0, 0));
        // A band of four pixels above and below the line's middle, wide enough to cross the
        // letters.
        const QRect span = QRect(pointOf(from), pointOf(to)).adjusted(0, -4, 0, 4).translated(origin);
        for (int x = span.left(); x <= span.right(); ++x)
            for (int y = span.top(); y <= span.bottom(); ++y) {
                const QColor colour = grab.pixelColor(x, y);
                // Black, white and grey have about equal blue and red, so a clear surplus of blue
                // marks the link colour even on softened edges.
                if (colour.blue() > colour.red() + 80)
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(hasLinkColour(find(QStringLiteral("anna")), find(QStringLiteral("@"))));
    EXPECT_FALSE(hasLinkColour(find(QStringLiteral("Write")), find(QStringLiteral(" to"))));
}

TEST_F(RichEdit, TheContextMenuOffersWhatCanBeDoneAndTheRightClickLeavesTheCaret)
{
    edit->setWindowText(L"some text");
    edit->moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    QStringList enabled;
    // Set up before the click, so that it fires while the menu is open, notes the enabled entries
    // and closes the menu. If no menu came up the list stays empty and the comparison below fails.
    QTimer::singleShot(0, [&enabled] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions())
                if (!action->isSeparator() && action->isEnabled())
                    enabled.append(action->text());
            menu->close();
        }
    });
    // Press and menu as the window system gives them.
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, edit->viewport()->mapTo(&window, pointOf(2)));
    // Nothing is selected, so there is nothing to cut or copy, while the clipboard holds text to
    // paste.
    EXPECT_EQ(enabled, QStringList{QStringLiteral("Paste")});
    // Still at the end of the nine characters, although the click fell on the third.
    EXPECT_EQ(edit->textCursor().position(), 9);
}

TEST_F(RichEdit, WebAddressesOpenWithTheirSchemeAndOtherSchemesAreNoLinks)
{
    edit->setWindowText(L"www.example.com/a\r\nfile:///etc/passwd\r\nhttps://example.org/b");
    clickAt(find(QStringLiteral("example.com")));
    clickAt(find(QStringLiteral("passwd")));
    clickAt(find(QStringLiteral("example.org")));
    EXPECT_EQ(opened, (QStringList{QStringLiteral("http://www.example.com/a"), QStringLiteral("https://example.org/b")}));
}

TEST_F(RichEdit, PastedHtmlArrivesPlainWithLinksAndTheCaretAfterIt)
{
    edit->setWindowText(L"Before: ");
    edit->moveCursor(QTextCursor::End);
    auto* data = new QMimeData;
    // The shown text and the anchor's target differ on purpose, so the click below reveals which
    // of them is opened.
    data->setHtml(QStringLiteral("<b>Bold</b> <a href=\"file:///etc/passwd\">anna@example.org</a>"));
    data->setText(QStringLiteral("Bold anna@example.org"));
    paste(data);

    EXPECT_EQ(edit->getWindowText(), L"Before: Bold anna@example.org");
    EXPECT_EQ(edit->textCursor().position(), edit->toPlainText().size());
    // One format for all of it: no bold, no anchor from the HTML.
    for (QTextBlock::iterator it = edit->document()->begin().begin(); !it.atEnd(); ++it) {
        EXPECT_NE(it.fragment().charFormat().fontWeight(), QFont::Bold);
        EXPECT_FALSE(it.fragment().charFormat().isAnchor());
    }
    clickAt(find(QStringLiteral("anna")));
    // The link comes from the visible text; the file target in the HTML is gone.
    EXPECT_EQ(opened, QStringList{QStringLiteral("mailto:anna@example.org")});

    // Data without plain text is not taken.
    auto* image = new QMimeData;
    image->setImageData(QImage(4, 4, QImage::Format_RGB32));
    paste(image);
    EXPECT_EQ(edit->getWindowText(), L"Before: Bold anna@example.org");
}

TEST_F(RichEdit, TextGoesInAndOutWithCrLf)
{
    edit->setWindowText(L"first\r\nsecond\nthird\u00a0end");
    EXPECT_EQ(edit->getWindowText(), L"first\r\nsecond\r\nthird\u00a0end");
    // Setting an empty text changes nothing, as the next line shows. Emptying the control takes
    // clear(), used further down.
    edit->setWindowText(L"");
    EXPECT_EQ(edit->getWindowText(), L"first\r\nsecond\r\nthird\u00a0end");
    // Every kind of line break comes back as one CR LF; other characters stay as they are.
    const std::pair<std::wstring, std::wstring> breaks[] = {
        {L"a\rb", L"a\r\nb"},
        {L"a\r\r\nb\n\rc", L"a\r\n\r\nb\r\n\r\nc"},
        {L"a\u2028b\u2029c", L"a\r\nb\r\nc"},
        {L"end\r", L"end\r\n"},
        {L"\r\n\r\n", L"\r\n\r\n"},
        {L"\U0001F600 \u00e9\t", L"\U0001F600 \u00e9\t"},
    };
    // CR LF counts as one break only in that order: "\r\r\n" is CR and then CR LF, two breaks, and
    // "\n\r" is two as well.
    for (const auto& [given, taken] : breaks) {
        edit->setWindowText(given);
        EXPECT_EQ(edit->getWindowText(), taken);
    }
    // Typed breaks too: Return starts a paragraph, Shift+Return a line within it.
    edit->clear();
    QTest::keyClicks(edit, "a");
    QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(edit, "b");
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, "c");
    // Read from the raw text, because toPlainText turns the line separator into an ordinary
    // newline.
    EXPECT_TRUE(edit->document()->toRawText().contains(QChar::LineSeparator));
    EXPECT_EQ(edit->getWindowText(), L"a\r\nb\r\nc");

    // With a single line, set and pasted text is cut at its first break and Return adds nothing:
    // "one" plus " more" gives "one more".
    edit->setMultiLine(false);
    edit->setWindowText(L"one\r\ntwo");
    EXPECT_EQ(edit->getWindowText(), L"one");
    edit->moveCursor(QTextCursor::End);
    QTest::keyClick(edit, Qt::Key_Return);
    auto* twoLines = new QMimeData;
    twoLines->setText(QStringLiteral(" more\nlines"));
    paste(twoLines);
    EXPECT_EQ(edit->getWindowText(), L"one more");
}

TEST_F(RichEdit, TabMovesTheFocusAlongTheSiblingsUnlessTheControlIsNoTabStop)
{
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    edit->setFocus();
    // Qt delivers Shift+Tab as the separate key Backtab.
    QTest::keyClick(edit, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);
    EXPECT_TRUE(edit->toPlainText().isEmpty());

    // This policy lacks the Tab focus bit, so the control is no tab stop and the key is typed into
    // the text instead.
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(edit->getWindowText(), L"\t");
}

} // namespace
