#pragma once
// Where each chunk of a cell's text line goes. Painting and the Ctrl+click link test both place chunks
// here, so a click finds the link the user sees.
#include "zrgui/CellData.h"

#include <QRect>

#include <vector>

class QFontMetrics;

namespace zrgui {

// One rectangle per chunk, in chunk order. Left: the run starts at the left edge; centre: the run moves
// right by half the free width when it is narrower than the rectangle; right: the chunks are laid from
// the right edge leftwards, the last chunk first. Alignment is 0, 1 or 2 (CellData::Alignment).
std::vector<QRect> layoutChunks(const std::vector<CellChunk>& chunks, const QFontMetrics& metrics,
                                const QRect& rect, int alignment);

} // namespace zrgui
