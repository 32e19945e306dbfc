// The designer's pure rules: where the arrange commands put fields, how tab-order clicks number them and
// what an insert tool gives a new field.
#include "dataengine/FieldTypes.h"
#include "dataview/ArrangeGeometry.h"
#include "dataview/NewFieldDefaults.h"
#include "dataview/TabOrderNumbering.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using dataview::ArrangeGeometry;
using dataview::NewFieldDefaults;
using dataview::TabOrderNumbering;
using zrplatform::RECT;

// The rectangles after the moves (as FieldCtrl::moveBy applies them without bounds).
std::vector<RECT> arranged(int kind, std::vector<RECT> rects)
{
    for (const ArrangeGeometry::Move& move : ArrangeGeometry::computeMoves(kind, rects)) {
        RECT& r = rects[move.index];
        if (move.mode == 8)
            r.right += move.displacement.x;
        else if (move.mode == 16)
            r.bottom += move.displacement.y;
        else
            zrplatform::offsetRect(r, move.displacement.x, move.displacement.y);
    }
    return rects;
}

TEST(ArrangeGeometry, EveryKindTakesItsValueFromTheFirstSelectedField)
{
    // The reference (first) is neither the left-most nor the top-most.
    const std::vector<RECT> selection = {{100, 50, 201, 71}, {10, 10, 50, 30}, {300, 200, 340, 260}};
    struct Case {
        int kind;
        std::vector<RECT> expected;
    };
    const Case cases[] = {
        {0, {{100, 50, 201, 71}, {100, 10, 140, 30}, {100, 200, 140, 260}}},
        {1, {{100, 50, 201, 71}, {10, 50, 50, 70}, {300, 50, 340, 110}}},
        {2, {{100, 50, 201, 71}, {161, 10, 201, 30}, {161, 200, 201, 260}}},
        {3, {{100, 50, 201, 71}, {10, 51, 50, 71}, {300, 11, 340, 71}}},
        // Centre 150 (101 / 2 truncates); a 40-wide field starts at 130.
        {4, {{100, 50, 201, 71}, {130, 10, 170, 30}, {130, 200, 170, 260}}},
        // Centre 60; 20 high starts at 50, 60 high at 30.
        {5, {{100, 50, 201, 71}, {10, 50, 50, 70}, {300, 30, 340, 90}}},
        // Widths and heights keep the left and top edges.
        {8, {{100, 50, 201, 71}, {10, 10, 111, 30}, {300, 200, 401, 260}}},
        {9, {{100, 50, 201, 71}, {10, 10, 50, 31}, {300, 200, 340, 221}}},
    };
    for (const Case& c : cases) {
        const std::vector<RECT> result = arranged(c.kind, selection);
        for (size_t i = 0; i < result.size(); ++i)
            EXPECT_EQ(result[i], c.expected[i]) << "kind " << c.kind << " field " << i;
    }
}

TEST(ArrangeGeometry, EvenSpacingGivesEqualGapsInTheOrderOfTopsOrRightEdges)
{
    // Gaps of 10 and 30 between three 20-high fields become 20 and 20; the lowest one is first in the
    // selection.
    const std::vector<RECT> vertical = {{0, 80, 50, 100}, {0, 0, 50, 20}, {0, 30, 50, 50}};
    const std::vector<RECT> spaced = arranged(6, vertical);
    EXPECT_EQ(spaced[1], (RECT{0, 0, 50, 20}));
    EXPECT_EQ(spaced[2], (RECT{0, 40, 50, 60}));
    EXPECT_EQ(spaced[0], (RECT{0, 80, 50, 100}));

    // Ordered by right edge: the wide field starts left of the narrow one but ends right of it, so it is
    // last and stays. From 40 to 100 less the narrow field's 20 leaves two gaps of 20.
    const std::vector<RECT> horizontal = {{0, 0, 40, 10}, {100, 0, 250, 10}, {200, 0, 220, 10}};
    const std::vector<RECT> across = arranged(7, horizontal);
    EXPECT_EQ(across[0], (RECT{0, 0, 40, 10}));
    EXPECT_EQ(across[2], (RECT{60, 0, 80, 10}));
    EXPECT_EQ(across[1], (RECT{100, 0, 250, 10}));

    // The gap is computed once and truncated toward zero: 30 less 5 over 2 gaps gives 12 each.
    const std::vector<RECT> odd = arranged(6, {{0, 0, 10, 10}, {0, 20, 10, 25}, {0, 40, 10, 50}});
    EXPECT_EQ(odd[1], (RECT{0, 22, 10, 27}));
    EXPECT_EQ(odd[2], (RECT{0, 39, 10, 49}));
}

TEST(ArrangeGeometry, FewerThanTwoFieldsOrAnUnknownKindMoveNothing)
{
    EXPECT_TRUE(ArrangeGeometry::computeMoves(0, {{1, 2, 3, 4}}).empty());
    EXPECT_TRUE(ArrangeGeometry::computeMoves(10, {{1, 2, 3, 4}, {5, 6, 7, 8}}).empty());
}

TEST(TabOrderNumbering, EachClickTakesTheNextNumberFromTheFieldThatHeldIt)
{
    // Four fields with tab orders 0 to 3 and a label without a tab stop.
    std::vector<TabOrderNumbering::Control> controls = {{0, true}, {1, true}, {-1, false}, {2, true}, {3, true}};
    int cursor = -1;
    const auto click = [&](int index) {
        const TabOrderNumbering::Step step = TabOrderNumbering::click(controls, index, cursor);
        if (step.partner >= 0) {
            controls[step.partner].taborder = controls[index].taborder;
            controls[index].taborder = step.cursor;
        }
        cursor = step.cursor;
        return step;
    };
    // The field with tab order 2 first: it gets 0, the former 0 gets 2.
    EXPECT_EQ(click(3).partner, 0);
    EXPECT_EQ(controls[3].taborder, 0);
    EXPECT_EQ(controls[0].taborder, 2);
    // The label numbers nothing and leaves the cursor.
    EXPECT_EQ(click(2).partner, -1);
    EXPECT_EQ(cursor, 0);
    // The field that already holds the next number keeps it without an exchange.
    EXPECT_EQ(click(1).partner, -1);
    EXPECT_EQ(cursor, 1);
    click(4);
    click(0);
    EXPECT_EQ(controls[3].taborder, 0);
    EXPECT_EQ(controls[1].taborder, 1);
    EXPECT_EQ(controls[4].taborder, 2);
    EXPECT_EQ(controls[0].taborder, 3);
    // After the last number the cursor wraps to 0.
    EXPECT_EQ(click(4).cursor, 0);
    EXPECT_EQ(controls[4].taborder, 0);
}

TEST(TabOrderNumbering, WithoutAHolderOfTheNumberTheHighestGivesWay)
{
    const std::vector<TabOrderNumbering::Control> gaps = {{5, true}, {9, true}, {9, true}};
    const TabOrderNumbering::Step step = TabOrderNumbering::click(gaps, 0, -1);
    EXPECT_EQ(step.cursor, 0);
    EXPECT_EQ(step.partner, 1) << "the first of the highest";
}

TEST(NewFieldDefaults, EachInsertToolNamesTypesAndSizesItsField)
{
    using namespace dataengine;
    struct Case {
        int rep;
        const wchar_t* name;
        int type;
        int style;
        int width;
        int height;
    };
    const Case cases[] = {
        {REP_LABEL, L"Label 7", TYPE_TEXT, 0, 0, 0},
        {REP_EDITBOX, L"Editbox 7", TYPE_TEXT, STYLE_DESCRIPTION, 200, 20},
        {REP_IMAGE, L"Image 7", TYPE_IMAGE, STYLE_DESCRIPTION, 150, 150},
        {REP_ALARM, L"Alarm 7", TYPE_ALARM, 0, 200, 80},
        {REP_FILE, L"File 7", TYPE_FILE, 0, 128, 101},
        {REP_COMBOBOX, L"Combo 7", TYPE_TEXT, STYLE_DESCRIPTION, 200, 20},
        {REP_DATETIME, L"Date/time 7", TYPE_DATETIME, STYLE_DESCRIPTION, 150, 20},
    };
    for (const Case& c : cases) {
        const NewFieldDefaults d = NewFieldDefaults::forRepresentation(c.rep, 7);
        EXPECT_EQ(d.name, c.name);
        EXPECT_EQ(d.type, c.type) << c.rep;
        EXPECT_EQ(d.style, c.style) << c.rep;
        EXPECT_EQ(d.width, c.width) << c.rep;
        EXPECT_EQ(d.height, c.height) << c.rep;
    }
}

} // namespace
