/*
 * Places a cell's chunks side by side on one line, each as wide as its text measures and as high
 * as the cell. Nothing is clipped: a run that is too wide passes the left edge when right-aligned,
 * else the right edge.
 */
#include "zrgui/ZRChunkLayout.h"

#include <QFontMetrics>

namespace zrgui {

std::vector<QRect> layoutChunks(const std::vector<CellChunk>& chunks, const QFontMetrics& metrics,
                                const QRect& rect, int alignment)
{
    std::vector<QRect> rects;
    rects.reserve(chunks.size());
    if (alignment == CellData::Right) {
        std::vector<QRect> reversed;
        // right() is the last pixel inside: for left 0 and width 100 it is 99, so the run ends at
        // 100 and a last chunk of 30 starts at 70.
        int right = rect.right() + 1;
        for (auto chunk = chunks.rbegin(); chunk != chunks.rend(); ++chunk) {
            const int width = metrics.horizontalAdvance(chunk->text);
            reversed.emplace_back(right - width, rect.top(), width, rect.height());
            right -= width;
        }
        rects.assign(reversed.rbegin(), reversed.rend());
        return rects;
    }
    int runWidth = 0;
    for (const CellChunk& chunk : chunks)
        runWidth += metrics.horizontalAdvance(chunk.text);
    int left = rect.left();
    if (alignment == CellData::Centre && runWidth < rect.width())
        left += (rect.width() - runWidth) / 2;
    for (const CellChunk& chunk : chunks) {
        const int width = metrics.horizontalAdvance(chunk.text);
        rects.emplace_back(left, rect.top(), width, rect.height());
        left += width;
    }
    return rects;
}

} // namespace zrgui
