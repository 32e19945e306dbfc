/*
 * Turns an arrange command and the selected rectangles into displacements; the rectangles
 * themselves are not changed. computeMoves compares every rectangle with the first one for
 * aligning, centring and sizing, and hands the two spacing kinds to evenSpacing, which sorts the
 * fields along the axis before it measures the room between them.
 */
#include "dataview/ArrangeGeometry.h"

#include <algorithm>
#include <numeric>

namespace dataview {

using zrplatform::RECT;

namespace {

constexpr int MODE_MOVE = 1;
constexpr int MODE_RIGHT = 8;
constexpr int MODE_BOTTOM = 16;

// Even spacing along one axis: the first field stays, each later one starts `gap` after the previous one
// ends. Divisions truncate toward zero.
std::vector<ArrangeGeometry::Move> evenSpacing(const std::vector<RECT>& selection, bool vertical)
{
    // Indices are sorted instead of rectangles, so that a move can still name its field's place in
    // the selection.
    std::vector<std::size_t> order(selection.size());
    std::iota(order.begin(), order.end(), 0);
    const auto key = [&](std::size_t i) { return vertical ? selection[i].top : selection[i].right; };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });

    const RECT& first = selection[order.front()];
    const RECT& last = selection[order.back()];
    int between = 0;
    for (std::size_t k = 1; k + 1 < order.size(); ++k) {
        const RECT& r = selection[order[k]];
        between += vertical ? zrplatform::rectHeight(r) : zrplatform::rectWidth(r);
    }
    const int span = vertical ? last.top - first.bottom : last.left - first.right;
    // Extents 0-20, 30-50 and 100-120 give (80 - 20) / 2 = 30, so the middle field moves by 20 and
    // the last by 0. A span of 81 gives 30 as well, and the last field then moves by -1. The gap
    // is negative when the fields need more room than there is.
    const int gap = (span - between) / static_cast<int>(order.size() - 1);

    std::vector<ArrangeGeometry::Move> moves;
    RECT previous = first;
    moves.push_back({order.front(), {}, MODE_MOVE});
    for (std::size_t k = 1; k < order.size(); ++k) {
        RECT r = selection[order[k]];
        ArrangeGeometry::Move move{order[k], {}, MODE_MOVE};
        if (vertical)
            move.displacement.y = previous.bottom + gap - r.top;
        else
            move.displacement.x = previous.right + gap - r.left;
        // The next gap is measured from where this field will end, not from where it ends now.
        zrplatform::offsetRect(r, move.displacement.x, move.displacement.y);
        previous = r;
        moves.push_back(move);
    }
    return moves;
}

} // namespace

std::vector<ArrangeGeometry::Move> ArrangeGeometry::computeMoves(int kind, const std::vector<RECT>& selection)
{
    // Two rectangles are the least that front() and the divisor in evenSpacing can do with.
    if (selection.size() < 2 || kind < ALIGN_LEFT || kind > EVEN_HEIGHTS)
        return {};
    if (kind == EVEN_VERTICAL_SPACING || kind == EVEN_HORIZONTAL_SPACING)
        return evenSpacing(selection, kind == EVEN_VERTICAL_SPACING);

    const RECT& reference = selection.front();
    std::vector<Move> moves;
    // The reference gets a move too, with a displacement of zero.
    for (std::size_t i = 0; i < selection.size(); ++i) {
        const RECT& r = selection[i];
        Move move{i, {}, MODE_MOVE};
        switch (kind) {
        case ALIGN_LEFT:
            move.displacement.x = reference.left - r.left;
            break;
        case ALIGN_TOP:
            move.displacement.y = reference.top - r.top;
            break;
        case ALIGN_RIGHT:
            move.displacement.x = reference.right - r.right;
            break;
        case ALIGN_BOTTOM:
            move.displacement.y = reference.bottom - r.bottom;
            break;
        case CENTER_HORIZONTALLY:
            // Each width is halved on its own: a reference at 0 with width 101 and a field at 10
            // with width 40 give 0 + 50 - 20 - 10 = 20.
            move.displacement.x = reference.left + zrplatform::rectWidth(reference) / 2 -
                                  zrplatform::rectWidth(r) / 2 - r.left;
            break;
        case CENTER_VERTICALLY:
            move.displacement.y = reference.top + zrplatform::rectHeight(reference) / 2 -
                                  zrplatform::rectHeight(r) / 2 - r.top;
            break;
        case EVEN_WIDTHS:
            // This is the difference of the widths: a field from 10 to 70 beside a reference 100
            // wide gives 10 + 100 - 70 = 40 for its right edge.
            move.displacement.x = r.left + zrplatform::rectWidth(reference) - r.right;
            move.mode = MODE_RIGHT;
            break;
        // Only EVEN_HEIGHTS gets here, as the range check and the spacing branch took the other
        // values.
        default:
            move.displacement.y = r.top + zrplatform::rectHeight(reference) - r.bottom;
            move.mode = MODE_BOTTOM;
            break;
        }
        moves.push_back(move);
    }
    return moves;
}

} // namespace dataview
