/*
 * Lays out and draws small printouts on a fake device with fixed font metrics, so that positions
 * can be worked out by hand. Typically a test adds a row, then the cells that go into it, calls
 * preapre (or startPreparing and then prepareBodyRows until it returns true) and reads rectangles,
 * page counts or recorded drawing. Pages lie one below the other in a single coordinate space,
 * page 2 of the 1000-dot sheet starting at 1000, while print() records positions relative to the
 * sheet. The tests that call print() prepare with true first.
 */
#include "zrimex/printengine/ZRPageNumberPrintPrimitive.h"
#include "zrimex/printengine/ZRPrintException.h"
#include "zrimex/printengine/ZRPrintout.h"

#include "tests/zrimex/FixedMetricsDevice.h"
#include "tests/zrimex/PrintTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace printengine;
using namespace fwktest;
using zrplatform::RECT;

namespace {

// A 1000 x 1000-dot page at 100 dpi; without margins the body is the whole page.
struct Sheet {
    // Declared before printout, whose initializer takes its address; members are destroyed in
    // reverse order, so the device also outlives the printout.
    FixedMetricsDevice dc;
    ZRPrintout printout{&dc};
    Sheet() { printout.setMargins(0, 0, 0, 0); }

    // Puts the cell in a new row of its own; cells that are to share a row go through addPrintRow
    // and addPrintItem directly. The typed pointer comes back so that a test can read the cell's
    // layout after preapre.
    template <typename Cell> Cell* add(Cell* cell, PrintRowTypeEnum type = PRINT_ROW_BODY)
    {
        printout.addPrintRow(type);
        printout.addPrintItem(cell);
        return cell;
    }
};

} // namespace

struct ColumnCase {
    std::vector<double> ratios;
    std::vector<int> widths;
};

class ColumnRuleTest : public ::testing::TestWithParam<ColumnCase> {};

// Positive ratios that sum to at most 1 are divided by their sum, so 0.2 and 0.3 become 400 and
// 600 of the 1000 dots. A sum above 1 drops the ratios and splits the row evenly.
TEST_P(ColumnRuleTest, CellsShareTheRowWidth)
{
    Sheet sheet;
    sheet.printout.addPrintRow(PRINT_ROW_BODY);
    std::vector<BlockCell*> cells;
    for (double ratio : GetParam().ratios) {
        cells.push_back(new BlockCell(10, ratio));
        sheet.printout.addPrintItem(cells.back());
    }
    sheet.printout.preapre(false);
    std::vector<int> widths;
    int x = 0;
    for (BlockCell* cell : cells) {
        // Each cell must start where the one before it ended, so rounding may leave neither gap
        // nor overlap: three equal cells take 333, 333 and 334.
        EXPECT_EQ(cell->getPrimitiveRect().left, x);
        widths.push_back(zrplatform::rectWidth(cell->getPrimitiveRect()));
        x = cell->getPrimitiveRect().right;
    }
    EXPECT_EQ(widths, GetParam().widths);
}

INSTANTIATE_TEST_SUITE_P(Ratios, ColumnRuleTest,
                         ::testing::Values(ColumnCase{{0.8, 0.2}, {800, 200}},
                                           ColumnCase{{0.2, 0.3}, {400, 600}},   // scaled to fill the row
                                           ColumnCase{{0.0, 0.0}, {500, 500}},   // no share given
                                           ColumnCase{{0.7, 0.7}, {500, 500}},   // more than the row
                                           ColumnCase{{1.5, 0.2}, {500, 500}},   // one above the whole
                                           ColumnCase{{-0.5, 0.5}, {500, 500}},  // below 0 gives no share
                                           ColumnCase{{0, 0, 0}, {333, 333, 334}})); // last takes the rest

TEST(ZRPrintoutTest, PageCountFollowsWhereTheLastRowEnds)
{
    struct Case {
        std::vector<int> heights;
        int pages;
    };
    // The count is the end of the last row divided by the page height and rounded up. Two rows of
    // 650 end at 1300 and need 2 pages; two of 1000 end at 2000, exactly on an edge, and must not
    // add a third.
    for (const Case& c : {Case{{650, 650}, 2}, Case{{1000, 1000}, 2}, Case{{300}, 1}, Case{{1000, 1}, 2}}) {
        Sheet sheet;
        for (int h : c.heights)
            sheet.add(new BlockCell(h));
        sheet.printout.preapre(false);
        EXPECT_EQ(sheet.printout.getTotalPagesCount(), c.pages) << c.heights.size() << " rows";
        EXPECT_TRUE(sheet.printout.isPrepared());
    }
}

TEST(ZRPrintoutTest, HeaderOnlyPrintoutHasOnePage)
{
    Sheet sheet;
    sheet.add(new InspectableText(L"Header"), PRINT_ROW_HEADER);
    sheet.printout.preapre(false);
    EXPECT_EQ(sheet.printout.getTotalPagesCount(), 1);
}

TEST(ZRPrintoutTest, RowsWithoutCellsAreNothingToPrint)
{
    Sheet sheet;
    sheet.printout.addPrintRow(PRINT_ROW_BODY);
    sheet.printout.addPrintRow(PRINT_ROW_HEADER);
    EXPECT_EQ(messageOf([&] { sheet.printout.preapre(false); }), L"There is nothing to print/preview.");
    EXPECT_FALSE(sheet.printout.isPrepared());
}

TEST(ZRPrintoutTest, RowEndingOnTheBodyBottomSendsTheNextRowToTheNextBody)
{
    Sheet sheet;
    sheet.printout.setMargins(0, 10, 0, 10); // body from 39 to 960 on each page
    // 10 mm at 100 dpi are 39.4 dots, and the bottom edge lies at 244 of 254 mm, 960.6 dots. Both
    // lose the fraction, so 921 fills the body to the last dot and the next row finds no room.
    sheet.add(new BlockCell(921));
    BlockCell* next = sheet.add(new BlockCell(10));
    sheet.printout.preapre(false);
    EXPECT_EQ(next->getPrimitiveRect().top, 1000 + 39);
    EXPECT_EQ(sheet.printout.getTotalPagesCount(), 2);
}

TEST(ZRPrintoutTest, EmptyRowDoesNotMoveTheLayout)
{
    Sheet sheet;
    sheet.add(new BlockCell(300));
    sheet.printout.addPrintRow(PRINT_ROW_BODY);
    BlockCell* after = sheet.add(new BlockCell(300));
    sheet.printout.addPrintRow(PRINT_ROW_BODY);
    sheet.printout.preapre(false);
    EXPECT_EQ(after->getPrimitiveRect().top, 300);
    EXPECT_EQ(sheet.printout.getTotalPagesCount(), 1);
}

TEST(ZRPrintoutTest, ZeroPageHeightIsRefusedBeforeAnyDivision)
{
    FixedMetricsDevice dc(1000, 0, 100);
    ZRPrintout printout(&dc);
    printout.addPrintRow(PRINT_ROW_BODY);
    printout.addPrintItem(new BlockCell(10));
    EXPECT_EQ(messageOf([&] { printout.preapre(false); }), L"Page height is invalid.");
    EXPECT_FALSE(printout.isPrepared());
}

TEST(ZRPrintoutTest, CurrentPageAndPrintInfoStayInRange)
{
    Sheet sheet;
    for (int i = 0; i < 3; ++i)
        sheet.add(new BlockCell(1000));
    sheet.printout.preapre(false);
    ASSERT_EQ(sheet.printout.getTotalPagesCount(), 3);
    // setCurrentPage clamps to 1..3 silently, but getPrintInfo throws for a page out of range,
    // with a different message below 1 than above the count.
    sheet.printout.setCurrentPage(0);
    EXPECT_EQ(sheet.printout.getCurrentPage(), 1);
    sheet.printout.setCurrentPage(99);
    EXPECT_EQ(sheet.printout.getCurrentPage(), 3);
    EXPECT_EQ(messageOf([&] { sheet.printout.getPrintInfo(4, false); }),
              L"Critial error: page 4 is out of range (1-3). Please contact technical support.");
    EXPECT_EQ(messageOf([&] { sheet.printout.getPrintInfo(0, false); }),
              L"Critical error during printout generation. Please contact technical support.");
    EXPECT_EQ(sheet.printout.getPrintInfo(2, false).origin, (zrplatform::POINT{0, 1000}));
}

TEST(ZRPrintoutTest, CellsGoToTheRowOfTheirKind)
{
    FixedMetricsDevice dc;
    ZRPrintout printout(&dc);
    EXPECT_EQ(messageOf([&] { printout.addPrintItem(new BlockCell(1)); }),
              L"No print row defined so far. Cannot add print item to the printout.");
    EXPECT_EQ(messageOf([&] { printout.addBorder(BORDER_LEFT, 0.3); }),
              L"Critical problem - trying to add border to not existing item.");
    // An item joins the row added last. The footer row stays without cells, the 40-dot cell lands
    // in the header, and a border asked for while the new body row is still empty must not fall
    // back to the header's cell.
    printout.addPrintRow(PRINT_ROW_FOOTER);
    printout.addPrintRow(PRINT_ROW_HEADER);
    printout.addPrintItem(new BlockCell(40));
    printout.addPrintRow(PRINT_ROW_BODY);
    EXPECT_EQ(messageOf([&] { printout.addBorder(BORDER_LEFT, 0.3); }),
              L"Critical problem - trying to add border to not existing item.");
    printout.addPrintItem(new BlockCell(10));
    printout.setMargins(0, 0, 0, 0);
    printout.preapre(false);
    // The header row took 40 dots above the body.
    EXPECT_EQ(printout.getPrintInfo(1, false).bodyRect.top, 40);
}

TEST(ZRPrintoutTest, BordersKeepTheFirstPerSideUntilAllAreReplaced)
{
    BlockCell cell(10);
    cell.addBorder({0.3, BORDER_LEFT, 0});
    // A second border on a side already taken is ignored, so the width stays 0.3. addAllBorders
    // overwrites instead, leaving one border of 0.5 on each of the four sides.
    cell.addBorder({0.5, BORDER_LEFT, 0});
    ASSERT_NE(cell.getBorders().find(BORDER_LEFT), nullptr);
    EXPECT_EQ(cell.getBorders().find(BORDER_LEFT)->widthMM, 0.3);
    cell.addAllBorders(0.5);
    ASSERT_EQ(cell.getBorders().size(), 4u);
    for (const PrimitiveBorderStruct& border : cell.getBorders())
        EXPECT_EQ(border.widthMM, 0.5);
}

TEST(ZRPrintoutTest, BordersAreKeptInSideOrderWhateverTheOrderTheyCameIn)
{
    BlockCell cell(10);
    cell.addBorder({0.5, BORDER_BOTTOM, 0});
    cell.addBorder({0.3, BORDER_LEFT, 0});
    cell.addBorder({0.4, BORDER_RIGHT, 0});
    std::vector<BorderSideEnum> sides;
    for (const PrimitiveBorderStruct& border : cell.getBorders())
        sides.push_back(border.side);
    EXPECT_EQ(sides, (std::vector<BorderSideEnum>{BORDER_LEFT, BORDER_RIGHT, BORDER_BOTTOM}));
    EXPECT_EQ(cell.getBorders().find(BORDER_TOP), nullptr);
}

// ---- text cells ----

namespace {

// Words without a line break, as a list prints a note whose line breaks it shows as blanks.
std::wstring words(int count)
{
    // Every word is five characters and a blank, so the text has 6 x count characters and ends in
    // a blank, which the layout must keep for joined() to match.
    std::wstring text;
    for (int i = 0; i < count; ++i)
        text += L"word" + std::to_wstring(i % 10) + L" ";
    return text;
}

std::wstring lines(int count)
{
    std::wstring text;
    for (int i = 1; i <= count; ++i)
        text += L"line " + std::to_wstring(i) + (i < count ? L"\r\n" : L"");
    return text;
}

} // namespace

TEST(ZRTextPrintPrimitiveTest, ShortTextIsOneFragmentAndNeighboursShareTheTop)
{
    Sheet sheet;
    sheet.printout.addPrintRow(PRINT_ROW_BODY);
    auto* left = new InspectableText(L"hello");
    auto* right = new InspectableText(L"a\r\nb");
    sheet.printout.addPrintItem(left);
    sheet.printout.addPrintItem(right);
    sheet.printout.preapre(false);
    ASSERT_EQ(left->laidOut().size(), 1u);
    // One line of 50 dots plus a blank's width (10) above and below.
    EXPECT_EQ(left->laidOut()[0].rect, (RECT{0, 0, 500, 70}));
    EXPECT_EQ(right->laidOut()[0].rect, (RECT{500, 0, 1000, 120}));
}

TEST(ZRTextPrintPrimitiveTest, EmptyTextTakesTheHeightOfABlank)
{
    Sheet sheet;
    // Empty text is replaced by a single blank, so it still measures one line, 50 dots plus 20 of
    // padding, rather than collapsing to a row without height.
    auto* cell = sheet.add(new InspectableText(L""));
    sheet.printout.preapre(false);
    ASSERT_EQ(cell->laidOut().size(), 1u);
    EXPECT_EQ(cell->laidOut()[0].text, L" ");
    EXPECT_EQ(zrplatform::rectHeight(cell->laidOut()[0].rect), 70);
}

TEST(ZRTextPrintPrimitiveTest, LongTextBreaksAtTheBodyBottomAndGoesOnAtTheNextBodyTop)
{
    Sheet sheet;
    // Each fragment carries its own 20 dots of padding. 19 lines make 970 dots and a 20th would
    // reach 1020, past the body's 1000, so the other 11 go on at 1000 and take 570.
    const std::wstring text = lines(30);
    auto* cell = sheet.add(new InspectableText(text));
    sheet.printout.preapre(false);
    ASSERT_EQ(cell->laidOut().size(), 2u);
    // 19 lines fit between 10 and 990.
    EXPECT_EQ(cell->laidOut()[0].rect, (RECT{0, 0, 1000, 970}));
    EXPECT_EQ(cell->laidOut()[1].rect, (RECT{0, 1000, 1000, 1000 + 20 + 11 * 50}));
    EXPECT_EQ(cell->laidOut()[1].text.substr(0, 7), L"line 20");
    EXPECT_EQ(cell->joined(), text);
    EXPECT_EQ(sheet.printout.getTotalPagesCount(), 2);
}

TEST(ZRTextPrintPrimitiveTest, TextFillingTheBodyExactlyContinuesOnTheNextPage)
{
    Sheet sheet;
    // The block of 30 leaves 970 dots, just what 19 lines with padding need. The first fragment
    // ends on the page edge and the other 6 lines must start there, at 1000, without an empty
    // fragment between.
    sheet.add(new BlockCell(30));
    const std::wstring text = lines(25);
    auto* cell = sheet.add(new InspectableText(text));
    sheet.printout.preapre(false);
    ASSERT_EQ(cell->laidOut().size(), 2u);
    EXPECT_EQ(cell->laidOut()[0].rect.bottom, 1000);
    EXPECT_EQ(cell->laidOut()[1].rect.top, 1000);
    EXPECT_EQ(cell->joined(), text);
}

TEST(ZRTextPrintPrimitiveTest, CellWithoutRoomForOneLineMovesWholeToTheNextPage)
{
    Sheet sheet;
    sheet.add(new BlockCell(960));
    auto* cell = sheet.add(new InspectableText(L"short"));
    sheet.printout.preapre(false);
    ASSERT_EQ(cell->laidOut().size(), 1u);
    EXPECT_EQ(cell->laidOut()[0].rect, (RECT{0, 1000, 1000, 1070}));
}

TEST(ZRTextPrintPrimitiveTest, WordsWrapAtBlanksAndBlankLinesTakeALine)
{
    Sheet sheet;
    // 98 characters fit in a line (980 dots); the second word would end at 100.
    const std::wstring first(60, L'a');
    const std::wstring second(40, L'b');
    auto* cell = sheet.add(new InspectableText(first + L" " + second + L"\r\n\r\nend"));
    sheet.printout.preapre(false);
    ASSERT_EQ(cell->laidOut().size(), 1u);
    EXPECT_EQ(zrplatform::rectHeight(cell->laidOut()[0].rect), 20 + 4 * 50);
}

// Every fragment lies inside the body of one page and the fragments give back the whole text, however
// the margins, header and footer squeeze the body, and however narrow the column.
struct SqueezeCase {
    double top;
    double bottom;
    bool header;
    double ratio;
    std::wstring text;
};

class SqueezedLayoutTest : public ::testing::TestWithParam<SqueezeCase> {};

TEST_P(SqueezedLayoutTest, LayoutEndsWithEveryFragmentInsideABody)
{
    const SqueezeCase& c = GetParam();
    Sheet sheet;
    sheet.printout.setMargins(0, c.top, 0, c.bottom);
    if (c.header)
        sheet.add(new InspectableText(L"Title"), PRINT_ROW_HEADER);
    sheet.printout.addPrintRow(PRINT_ROW_BODY);
    auto* cell = new InspectableText(c.text, c.ratio);
    sheet.printout.addPrintItem(cell);
    // The block takes the rest of the row, because a lone small ratio would be scaled up to the
    // full width and the column would no longer be narrow.
    sheet.printout.addPrintItem(new BlockCell(10, 1.0 - c.ratio));
    sheet.printout.preapre(false);

    EXPECT_EQ(cell->joined(), c.text);
    int previousPage = 0;
    for (const TextRectStruct& f : cell->laidOut()) {
        int page = 0;
        // A fragment may start exactly on a page edge, so the page is looked up one dot further
        // down.
        ASSERT_TRUE(sheet.printout.getFirstPageFromRect(RECT{0, f.rect.top + 1, 0, 0}, page));
        const RECT body = sheet.printout.getPrintableRect(page, false);
        EXPECT_GE(f.rect.top, body.top) << "page " << page;
        EXPECT_LE(f.rect.bottom, body.bottom) << "page " << page;
        // No page is skipped.
        EXPECT_EQ(page, previousPage + 1);
        previousPage = page;
    }
    EXPECT_EQ(sheet.printout.getTotalPagesCount(), previousPage);
}

// On a page of 254 mm the 240 mm margin leaves 14 mm, 55 dots, less than the 70 of a one-line
// cell. The ratio 0.025 gives 25 dots, 5 of them inside the padding, where a character takes 10.
// In half a row 48 characters fit, so 4000 letters make 84 lines on 5 pages. The layout has to
// place some text on each page even then, or it would never end.
INSTANTIATE_TEST_SUITE_P(
    Squeezes, SqueezedLayoutTest,
    ::testing::Values(SqueezeCase{10, 10, true, 0.5, lines(60)},             // margins and a header
                      SqueezeCase{0, 240, false, 0.5, L"a b c d e f"},        // body lower than one line
                      SqueezeCase{0, 0, false, 0.025, L"abc"},                // column narrower than a character
                      SqueezeCase{0, 0, false, 0.5, std::wstring(400, L'x')}, // one word longer than a line
                      SqueezeCase{0, 0, false, 0.5, std::wstring(4000, L'x')},
                      SqueezeCase{0, 0, false, 0.5, words(3000)})); // one line over many pages

TEST(ZRTextPrintPrimitiveTest, NoRoomForTheBodyIsAnError)
{
    Sheet sheet;
    // The two margins add up to 254 mm, the whole 1000-dot page, so the body has no height. The
    // test checks only that something is thrown, not the wording.
    sheet.printout.setMargins(0, 127, 0, 127);
    sheet.add(new InspectableText(L"text"));
    EXPECT_NE(messageOf([&] { sheet.printout.preapre(false); }), L"(nothing thrown)");
    EXPECT_FALSE(sheet.printout.isPrepared());
}

namespace {

// Rows of one and of many lines, some running over the end of a page, in two columns.
std::vector<InspectableText*> addMixedRows(Sheet& sheet)
{
    std::vector<InspectableText*> cells;
    // Row 0 and every seventh row after it hold 15 lines, 770 dots; the others take 70. Without
    // margins row 4 finds 20 dots left and moves whole to page 2, while row 14 starts at 2420,
    // fits 11 lines on page 3 and leaves 4 for page 4.
    for (int i = 0; i < 40; ++i) {
        sheet.printout.addPrintRow(PRINT_ROW_BODY);
        for (const std::wstring& text : {std::wstring(L"Row ") + std::to_wstring(i), lines(i % 7 == 0 ? 15 : 1)}) {
            cells.push_back(new InspectableText(text));
            sheet.printout.addPrintItem(cells.back());
        }
    }
    return cells;
}

} // namespace

TEST(ZRPrintoutTest, LayoutInPartsEqualsTheLayoutAtOnce)
{
    Sheet whole;
    const std::vector<InspectableText*> expected = addMixedRows(whole);
    whole.printout.preapre(false);
    Sheet parts;
    const std::vector<InspectableText*> actual = addMixedRows(parts);
    parts.printout.startPreparing(false);
    // Starts at 1 because the call that returns true ends the loop uncounted. 13 calls lay out 39
    // of the 40 rows, and the 14th finishes with the last.
    int calls = 1;
    while (!parts.printout.prepareBodyRows(3))
        ++calls;
    EXPECT_EQ(calls, 14);
    ASSERT_TRUE(parts.printout.isPrepared());
    EXPECT_EQ(parts.printout.getTotalPagesCount(), whole.printout.getTotalPagesCount());
    EXPECT_GE(whole.printout.getTotalPagesCount(), 4);
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(actual[i]->laidOut().size(), expected[i]->laidOut().size()) << "cell " << i;
        for (size_t f = 0; f < expected[i]->laidOut().size(); ++f)
            EXPECT_EQ(actual[i]->laidOut()[f].rect, expected[i]->laidOut()[f].rect) << "cell " << i;
    }
}

TEST(ZRPrintoutTest, FailingLayoutInPartsEndsThere)
{
    Sheet sheet;
    sheet.add(new InspectableText(L"fits"));
    sheet.add(new InspectableText(L"fails"));
    sheet.printout.startPreparing(false);
    EXPECT_FALSE(sheet.printout.prepareBodyRows(1));
    // New margins take effect on the rows still to be laid out, so changing them between two calls
    // makes the next one throw.
    sheet.printout.setMargins(0, 127, 0, 127); // no room left for a body
    EXPECT_NE(messageOf([&] { sheet.printout.prepareBodyRows(1); }), L"(nothing thrown)");
    // A failure abandons the layout, and further calls return true because nothing is left to do.
    // True alone therefore does not mean success; isPrepared tells the two apart.
    EXPECT_TRUE(sheet.printout.prepareBodyRows(1)) << "no layout is under way";
    EXPECT_FALSE(sheet.printout.isPrepared());
}

// ---- drawing pages ----

TEST(ZRPrintoutPrintTest, HeadersFootersAndPageNumbersAppearOnEveryPage)
{
    Sheet sheet;
    sheet.add(new InspectableText(L"Report & summary"), PRINT_ROW_HEADER);
    sheet.printout.addPrintRow(PRINT_ROW_FOOTER);
    sheet.printout.addPrintItem(new ZRPageNumberPrintPrimitive(fwktest::font36(), PAGE_NUMBER_OF_TOTAL,
                                                               dataengine::ALIGN_RIGHT, 0.0));
    // Header and footer take 70 dots each, leaving the body 70 to 930. With padding that holds 16
    // lines, so 40 lines split into 16, 16 and 8 on 3 pages. The borders below go to this cell,
    // the last one added.
    sheet.add(new InspectableText(lines(40)));
    sheet.printout.addAllBorders(0.3);
    sheet.printout.preapre(true);
    ASSERT_EQ(sheet.printout.getTotalPagesCount(), 3);

    sheet.printout.print();
    EXPECT_EQ(sheet.dc.documentName, L"Fernwick printout");
    for (int page = 1; page <= 3; ++page) {
        std::vector<std::wstring> texts;
        for (const DrawnText& t : sheet.dc.textsOnSheet(page))
            texts.push_back(t.text);
        ASSERT_GE(texts.size(), 3u) << "page " << page;
        EXPECT_EQ(texts[0], L"Report & summary");
        EXPECT_EQ(texts[1], std::to_wstring(page) + L"/3");
        // Header at the top of the sheet, footer below the body, body text in between.
        const auto drawn = sheet.dc.textsOnSheet(page);
        EXPECT_EQ(drawn[0].rect.top, 10);
        EXPECT_EQ(drawn[1].rect.top, 1000 - 70 + 10);
        EXPECT_EQ(drawn[1].format & zrplatform::DT_RIGHT, zrplatform::DT_RIGHT);
        EXPECT_GE(drawn[2].rect.top, 70);
        EXPECT_LE(drawn[2].rect.bottom, 930);
    }
    // The body cell's box is closed on each page at the body's edges, in the cell's width.
    auto hasLine = [&](int page, zrplatform::POINT from, zrplatform::POINT to) {
        for (const DrawnLine& l : sheet.dc.lines)
            if (l.page == page && l.from == from && l.to == to && l.penWidth == 1)
                return true;
        return false;
    };
    // The ends are compared in order, so the direction of drawing counts. The pen is one dot wide
    // because 0.3 mm are 1.2 dots. The text fragment on page 1 ends at 890, yet its box reaches
    // 930; on page 2 the top is at 70, not 1070, because these are sheet coordinates.
    EXPECT_TRUE(hasLine(1, {0, 70}, {0, 930}));
    EXPECT_TRUE(hasLine(1, {0, 930}, {1000, 930}));
    EXPECT_TRUE(hasLine(2, {0, 70}, {1000, 70}));
}

TEST(ZRPrintoutPrintTest, DeviceThatRefusesTheJobIsAnError)
{
    Sheet sheet;
    sheet.add(new InspectableText(lines(40)));
    sheet.printout.preapre(true);
    sheet.dc.failStartDoc = true;
    EXPECT_EQ(messageOf([&] { sheet.printout.print(); }), L"The print job could not be started.");

    Sheet failingPage;
    failingPage.add(new InspectableText(lines(40)));
    failingPage.printout.preapre(true);
    failingPage.dc.failOnPage = 2;
    EXPECT_EQ(messageOf([&] { failingPage.printout.print(); }), L"Printing page 2 failed.");
    // A job that was started has to be ended even though one of its pages failed.
    EXPECT_EQ(failingPage.dc.documentsEnded, 1);
}

TEST(ZRPrintoutPrintTest, PrinterDrawsFromTheCornerOfItsPrintableArea)
{
    // 50 dots unprintable at the left and top: the default margins start there, and drawing is moved back
    // by them because the printer's origin is that corner.
    FixedMetricsDevice dc(1000, 1000, 100, 50, 50);
    ZRPrintout printout(&dc);
    printout.addPrintRow(PRINT_ROW_BODY);
    printout.addPrintItem(new InspectableText(L"corner"));
    // The text is laid out at 50 + 10 = 60 dots and moved back by 50 when drawn, which leaves the
    // 10 dots of padding.
    printout.preapre(true);
    printout.print();
    ASSERT_EQ(dc.texts.size(), 1u);
    EXPECT_EQ(dc.texts[0].rect.left, 10);
    EXPECT_EQ(dc.texts[0].rect.top, 10);
}

TEST(ZRPrintoutPrintTest, PreviewShowsThePageAtNinetyPercentTimesTheZoom)
{
    FixedMetricsDevice printer(4960, 7016, 600);
    ZRPrintout printout(&printer);
    FixedMetricsDevice screen(800, 600, 96);
    printout.preparePreviewDC(screen);
    EXPECT_EQ(screen.getMapMode(), zrplatform::MM_ANISOTROPIC);
    // A4 is 794 x 1123 pixels at 96 dpi; its 7016 dots become 90 % of 1123 pixels.
    EXPECT_EQ(screen.getWindowExt(), (zrplatform::SIZE{794, 1123}));
    // The factor is 0.9 x 96 / 600 = 0.144: 794 gives 114.3 and 1123 gives 161.7, both taken up to
    // the next whole number. A zoom of 200 doubles these whole numbers, so 230 is expected and not
    // the 229 that 794 x 0.288 would give.
    EXPECT_EQ(screen.getViewportExt(), (zrplatform::SIZE{115, 162}));
    printout.setCurrentPreviewScale(200);
    printout.preparePreviewDC(screen);
    EXPECT_EQ(screen.getViewportExt(), (zrplatform::SIZE{230, 324}));
}

namespace {

// A screen on which every text needs more lines than it has room for.
class CrampedScreen : public FixedMetricsDevice {
public:
    CrampedScreen() : FixedMetricsDevice(800, 600, 96) {}
    int drawText(std::wstring_view text, RECT& rect, unsigned format) override
    {
        // DT_CALCRECT only measures, so the answer is a height that no cell here can hold, which
        // keeps the font shrinking until it meets its limit. Drawing proper goes to the base
        // class, which records the text and its font height.
        if (format & zrplatform::DT_CALCRECT) {
            rect.bottom = rect.top + 10000;
            return 10000;
        }
        return FixedMetricsDevice::drawText(text, rect, format);
    }
};

int previewFontHeight(int points)
{
    Sheet sheet;
    zrplatform::LOGFONTW font;
    font.lfHeight = -points;
    sheet.add(new ZRTextPrintPrimitive(L"some words to show", font, dataengine::ALIGN_LEFT, 0.0));
    sheet.printout.preapre(false);
    CrampedScreen screen;
    sheet.printout.preparePreviewDC(screen);
    sheet.printout.preview(screen);
    // 0 stands for nothing drawn and matches neither expected height, so a missing text fails the
    // test.
    return screen.texts.empty() ? 0 : screen.texts[0].fontHeight;
}

} // namespace

TEST(ZRPrintoutPrintTest, PreviewFontShrinksAtMostFivePixelsAndNeverToNothing)
{
    // The 1000-dot page shows at 829 of 960 pixels: 36 points are 50 dots, 43 pixels; five pixels less
    // are 38 pixels, 44 dots.
    EXPECT_EQ(previewFontHeight(36), -44);
    // 2 points are 3 dots, 3 pixels: the font stops at one pixel.
    EXPECT_EQ(previewFontHeight(2), -1);
}

TEST(ZRPrintoutPrintTest, APageDrawsOnlyTheRowsThatReachIt)
{
    Sheet sheet;
    const std::vector<InspectableText*> cells = addMixedRows(sheet);
    sheet.printout.preapre(true);
    sheet.printout.print();
    const int pages = sheet.printout.getTotalPagesCount();
    size_t onSheets = 0;
    std::vector<std::wstring> printed;
    for (int page = 1; page <= pages; ++page)
        for (const DrawnText& text : sheet.dc.textsOnSheet(page)) {
            ++onSheets;
            printed.push_back(text.text);
        }
    // Every fragment on its sheet once, a row over a page break on both pages.
    std::vector<std::wstring> fragments;
    for (const InspectableText* cell : cells)
        for (const TextRectStruct& fragment : cell->laidOut())
            fragments.push_back(fragment.text);
    // Printing goes page by page while the fragments are gathered cell by cell, so both lists are
    // sorted before they are compared. Repeated texts stay in, so a fragment drawn twice would
    // show.
    std::sort(printed.begin(), printed.end());
    std::sort(fragments.begin(), fragments.end());
    EXPECT_EQ(printed, fragments);
    ASSERT_GT(fragments.size(), cells.size()) << "a row runs over a page break";
    // A page draws only its own fragments: a row over a break is not laid out again on its other page.
    ASSERT_GE(pages, 4);
    EXPECT_EQ(sheet.dc.texts.size(), onSheets) << "a page draws only the fragments that lie on it";
}
