// The form window's geometry rules: handle hit tests, move and resize steps, scroll ranges and where
// dropped files go. All in form coordinates, right and bottom edges exclusive.
#include "dataview/DataDialog.h"
#include "dataview/FieldCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using dataview::DataDialog;
using dataview::FieldCtrl;
using zrplatform::POINT;
using zrplatform::RECT;

// The cases below use this as the rectangle a field has before a drag, and handle positions follow
// from its middle: (100 + 200) / 2 = 150 and (100 + 120) / 2 = 110.
const RECT kField{100, 100, 200, 120}; // middle at (150, 110)

// The expected codes are 1 for inside, 2 for the left handle, 4 top, 8 right, 16 bottom and 0 for
// nothing. The left handle covers x 88 to 95 and y 106 to 113, so (88, 106) and (95, 113) hit it,
// while (96, 110) and (88, 114) just miss.
TEST(FieldCtrlGeometry, HitTestsFindHalfOpenHandlesOnlyOnSelectedResizableFields)
{
    struct Case {
        bool selected;
        bool resizable;
        int x, y;
        int expected;
    } cases[] = {
        {true, true, 150, 110, 1},   {true, true, 100, 100, 1},   {false, true, 200, 110, 0},
        {false, true, 150, 120, 0},  {true, true, 88, 106, 2},    {true, true, 95, 113, 2},
        {true, true, 96, 110, 0},    {true, true, 88, 114, 0},    {true, true, 204, 110, 8},
        {true, true, 212, 110, 0},   {true, true, 146, 88, 4},    {true, true, 153, 95, 4},
        {true, true, 150, 124, 16},  {true, true, 150, 132, 0},   {false, true, 88, 106, 0},
        // A label: selected, not resizable: inside is a move, the handles are nothing.
        {true, false, 88, 106, 0},   {true, false, 204, 110, 0},  {true, false, 150, 110, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldCtrl::hitTestRect(kField, c.selected, c.resizable, c.x, c.y), c.expected)
            << c.x << "," << c.y << " selected " << c.selected << " resizable " << c.resizable;
}

// The middle of 5 by 7 is truncated to (2, 3). The left handle is 8 pixels square around y 3, so
// it runs from -1 to 7, and it ends at x -4. The bottom right one starts at 5 + 4 = 9 and 7 + 4 =
// 11.
TEST(FieldCtrlGeometry, HandlesSitFourOutsideTheRectangleWithTruncatedMiddles)
{
    const auto handles = FieldCtrl::handleRects(RECT{0, 0, 5, 7});
    EXPECT_EQ(handles[0], (RECT{-12, -1, -4, 7}));
    EXPECT_EQ(handles[2], (RECT{-2, -12, 6, -4}));
    EXPECT_EQ(handles[4], (RECT{-12, -12, -4, -4}));
    EXPECT_EQ(handles[7], (RECT{9, 11, 17, 19}));
}

// Each step is computed from the rectangle at the start of the drag, not from the last step:
// moving by (5, 7) gives 105, 107, 205, 127. A refused step returns `current`, and an unknown mode
// returns the start rectangle. Empty bounds do not limit the step.
TEST(FieldCtrlGeometry, MoveAndResizeStepsAndTheStepsThatAreRefused)
{
    const RECT none{};
    // The right edge differs from kField's 200, so a result shows which of the two rectangles was
    // returned.
    const RECT current{100, 100, 210, 120}; // where the last accepted step left the field
    struct Case {
        const char* what;
        POINT d;
        int mode;
        RECT bounds;
        bool resizable;
        std::vector<RECT> obstacles;
        RECT expected;
    } cases[] = {
        {"move", {5, 7}, 1, none, true, {}, {105, 107, 205, 127}},
        {"left edge in", {50, 0}, 2, none, true, {}, {150, 100, 200, 120}},
        {"left edge onto the right edge", {100, 0}, 2, none, true, {}, current},
        {"left edge past the right edge", {120, 0}, 2, none, true, {}, current},
        {"right edge", {-30, 0}, 8, none, true, {}, {100, 100, 170, 120}},
        {"top edge", {0, 5}, 4, none, true, {}, {100, 105, 200, 120}},
        {"bottom edge above the top", {0, -25}, 16, none, true, {}, current},
        {"resize of a label", {10, 0}, 8, none, false, {}, current},
        {"move of a label", {10, 0}, 1, none, false, {}, {110, 100, 210, 120}},
        {"pushed against the bounds", {0, 0}, 1, {0, 0, 180, 300}, true, {}, {100, 100, 180, 120}},
        {"clipped away by the bounds", {0, 0}, 1, {0, 0, 90, 300}, true, {}, current},
        {"onto an obstacle", {0, 30}, 1, none, true, {{150, 140, 160, 160}}, current},
        {"beside an obstacle", {0, 30}, 1, none, true, {{200, 140, 260, 160}}, {100, 130, 200, 150}},
        {"no mode", {9, 9}, 3, none, true, {}, kField},
    };
    for (const Case& c : cases) {
        // Rectangles that only touch have an empty intersection: moved to 100..200, the field may
        // stand beside an obstacle that starts at x 200.
        const auto meetsObstacle = [&c](const RECT& candidate) {
            return std::any_of(c.obstacles.begin(), c.obstacles.end(), [&](const RECT& obstacle) {
                return !zrplatform::isRectEmpty(zrplatform::intersectRect(obstacle, candidate));
            });
        };
        EXPECT_EQ(FieldCtrl::moveRect(kField, current, c.d, c.mode, c.bounds, RECT{}, c.resizable, meetsObstacle),
                  c.expected)
            << c.what;
    }
}

TEST(FormWindowGeometry, ScrollBarsReachThirtyBeyondTheRightmostAndTwentyBelowTheLowestField)
{
    // The leftmost edge 0 and the rightmost edge 500 each gain 10, while the top 30 and the bottom
    // 480 are taken as they are.
    const RECT bounds = DataDialog::computeFieldBounds({RECT{40, 30, 500, 60}, RECT{0, 200, 100, 480}});
    EXPECT_EQ(bounds, (RECT{10, 30, 510, 480}));
    EXPECT_EQ(DataDialog::computeFieldBounds({}), RECT{});

    // The range ends 20 past the edge, so an edge of 510 and a client of 509 leave 530 - 509 = 21
    // to scroll. Whether the bar is shown depends on the edge alone: at 510 it disappears and the
    // maximum drops to 0.
    struct Case {
        int client, edge;
        bool shown;
        int maximum, page;
    } cases[] = {
        {400, 510, true, 130, 400}, // range 0..530, one page 400
        {509, 510, true, 21, 509},
        {510, 510, false, 0, 0},
        {800, 480, false, 0, 0},
    };
    for (const Case& c : cases) {
        const DataDialog::ScrollSetup setup = DataDialog::computeScrollSetup(c.client, c.edge);
        EXPECT_EQ(setup.shown, c.shown) << c.client;
        EXPECT_EQ(setup.maximum, c.maximum) << c.client;
        EXPECT_EQ(setup.pageStep, c.page) << c.client;
    }
}

TEST(FormWindowGeometry, ADroppedFileMovesRightInStepsOfTwentyUntilItOverlapsNoField)
{
    // From x 50 the file passes 70 and 90, which still overlap the first field, then 110 to 190,
    // which overlap the low second field ending at 200. At 210 it is free. The y position never
    // changes.
    const std::vector<RECT> fields{{0, 0, 100, 100}, {125, 90, 200, 95}};
    EXPECT_EQ(DataDialog::findFreeFileRect(RECT{50, 10, 178, 111}, fields), (RECT{210, 10, 338, 111}));
    EXPECT_EQ(DataDialog::findFreeFileRect(RECT{300, 0, 428, 101}, fields), (RECT{300, 0, 428, 101}));
    // Touching edges do not overlap.
    EXPECT_EQ(DataDialog::findFreeFileRect(RECT{100, 0, 228, 101}, {{0, 0, 100, 100}}), (RECT{100, 0, 228, 101}));
}

} // namespace
