/*
 * Keeps the sort column and order for the list and turns the drag of a column border into one
 * endTrack signal. A press clears the tracking flag, a section resize while the button is down
 * sets it, and the release reads and clears it.
 */
#include "zrgui/ZRSortedListHeader.h"

#include <QFontMetrics>

namespace zrgui {

ZRSortedListHeader::ZRSortedListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSectionsMovable(false);
    setHighlightSections(false);
    setStretchLastSection(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSortIndicatorShown(false);
    // Widths set by code with no button down do not count as tracking.
    connect(this, &QHeaderView::sectionResized, this, [this] {
        if (m_bPressed)
            m_bTracking = true;
    });
}

ZRSortedListHeader::~ZRSortedListHeader() = default;

int ZRSortedListHeader::SetSortImage(int column, int ascending)
{
    const int previous = m_nSortColumn;
    m_nSortColumn = column;
    m_nAscending = ascending != 0 ? 1 : 0;
    setSortIndicatorShown(column >= 0);
    // Qt's marks: AscendingOrder draws the arrow pointing up in the styles we use.
    setSortIndicator(column, m_nAscending != 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    viewport()->update();
    return previous;
}

void ZRSortedListHeader::mousePressEvent(QMouseEvent* event)
{
    m_bPressed = true;
    m_bTracking = false;
    QHeaderView::mousePressEvent(event);
}

void ZRSortedListHeader::mouseReleaseEvent(QMouseEvent* event)
{
    // The base ends its own drag first, so a listener of endTrack finds the final widths and the
    // flags are read after the last resize.
    QHeaderView::mouseReleaseEvent(event);
    m_bPressed = false;
    if (m_bTracking) {
        m_bTracking = false;
        emit endTrack();
    }
}

QSize ZRSortedListHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    const QFontMetrics metrics(font());
    size.setHeight(metrics.height() + metrics.leading() + 4 + 2 * frameWidth());
    return size;
}

} // namespace zrgui
