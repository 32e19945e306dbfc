/*
 * Paints one cell at a time from the record the list supplies: background, optional image, then
 * either link-aware chunks or one plain text, and a line along the bottom. Colours, padding and
 * alignment come from the list, whose urlTest() repeats this geometry to find links, so a change
 * of layout here needs the same change there.
 */
#include "zrgui/ZRSortedListDelegate.h"

#include "zrgui/CellData.h"
#include "zrgui/ZRChunkLayout.h"
#include "zrgui/ZRSortedListBase.h"

#include <QPainter>

namespace zrgui {

namespace {
constexpr int IMAGE_WIDTH = 16;
}

ZRSortedListDelegate::ZRSortedListDelegate(ZRSortedListBase& list) : QStyledItemDelegate(&list), m_List(list) {}

ZRSortedListDelegate::~ZRSortedListDelegate() = default;

void ZRSortedListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    // The active colours are used throughout, so a selected row looks the same when the window
    // loses focus.
    const bool highlighted = option.state.testFlag(QStyle::State_Selected);
    const QPalette& palette = m_List.palette();
    const QColor background = highlighted ? palette.color(QPalette::Active, QPalette::Highlight)
                                          : m_List.getNormalBackgroundColor();
    const QColor text = highlighted ? palette.color(QPalette::Active, QPalette::HighlightedText)
                                    : m_List.getNormalTextColor();
    painter->save();
    painter->fillRect(option.rect, background);
    const int pad = m_List.getPad(option.fontMetrics);
    QRect cell = option.rect.adjusted(pad, 0, 0, 0);

    const CellData data = m_List.getCellForDrawing(index.row(), index.column());
    if (data.image >= 0) {
        const QPixmap image = m_List.getSmallImage(data.image);
        // Centred by height: an image 16 high in a cell 20 high starts 2 below the top.
        if (!image.isNull())
            painter->drawPixmap(cell.left(), cell.top() + (cell.height() - image.height()) / 2, image);
        // The room is taken even when the pixmap is null, because urlTest() goes by the image
        // index alone.
        cell.setLeft(cell.left() + IMAGE_WIDTH);
    }
    if (!data.chunks.empty() || !data.text.isEmpty()) {
        const int alignment = m_List.resolveAlignment(data, index.column());
        const QRect textRect(QPoint(cell.left() + pad, cell.top()), QPoint(option.rect.right() - pad, cell.bottom()));
        painter->setFont(option.font);
        // Chunks are not shortened with an ellipsis as plain text is, so the clip keeps them out
        // of the next cell.
        painter->setClipRect(option.rect);
        if (!data.chunks.empty()) {
            // Yellow on a selected row, blue otherwise.
            const QColor link = highlighted ? QColor(255, 255, 0) : QColor(0, 0, 255);
            const std::vector<QRect> rects = layoutChunks(data.chunks, option.fontMetrics, textRect, alignment);
            for (size_t i = 0; i < rects.size(); ++i) {
                painter->setPen(data.chunks[i].link ? link : text);
                // Drawn from the left because layoutChunks() has already been given the cell's
                // alignment.
                painter->drawText(rects[i], Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                                  data.chunks[i].text);
            }
        } else {
            const Qt::Alignment horizontal = alignment == CellData::Right    ? Qt::AlignRight
                                             : alignment == CellData::Centre ? Qt::AlignHCenter
                                                                             : Qt::AlignLeft;
            painter->setPen(text);
            painter->drawText(textRect, horizontal | Qt::AlignVCenter | Qt::TextSingleLine,
                              option.fontMetrics.elidedText(data.text, Qt::ElideRight, textRect.width()));
        }
    }
    painter->setClipping(false);
    painter->setPen(palette.color(QPalette::Inactive, QPalette::Window).darker(115));
    // Each cell draws its own piece, on the last pixel row inside its rectangle; side by side they
    // form the row's line.
    painter->drawLine(option.rect.left(), option.rect.bottom(), option.rect.right(), option.rect.bottom());
    painter->restore();
}

// Height depends on the font alone, so a taller image does not enlarge the row. The list has
// uniform row heights, so the view applies one row's height to all.
QSize ZRSortedListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(index);
    return QSize(option.rect.width(), option.fontMetrics.height() + option.fontMetrics.leading());
}

} // namespace zrgui
