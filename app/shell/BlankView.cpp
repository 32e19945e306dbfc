/*
 * Loads the picture once and paints the whole area of the widget from it, filling what the picture
 * leaves free.
 */
#include "shell/BlankView.h"

#include <QPainter>

#include "zrgui/ZRResources.h"

namespace {

constexpr unsigned IDB_BLANK_VIEW = 154;

} // namespace

// The attribute tells Qt not to erase the background, so paintEvent has to cover every pixel.
BlankView::BlankView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

bool BlankView::create()
{
    m_Picture = zrgui::ZRResources::loadBitmap(IDB_BLANK_VIEW);
    return !m_Picture.isNull();
}

void BlankView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_Picture);
    const QRect client = rect();
    // With a 300x200 picture in an 800x600 view, this strip is 500x600 at x 300 and the next one
    // 300x400 at y 200, so they do not overlap.
    painter.fillRect(QRect(m_Picture.width(), 0, client.width() - m_Picture.width(), client.height()), Qt::white);
    painter.fillRect(QRect(0, m_Picture.height(), m_Picture.width(), client.height() - m_Picture.height()),
                     Qt::white);
}
