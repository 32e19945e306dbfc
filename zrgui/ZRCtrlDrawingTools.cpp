/*
 * Draws an unticked check box with its caption in the widget style, and splits words of a caption
 * that are too wide for word wrapping. No state is kept between calls; the fitting changes the
 * caller's text and rectangle in place.
 */
#include "zrgui/ZRCtrlDrawingTools.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>

namespace zrgui {

void ZRCtrlDrawingTools::drawCheckBox(QPainter* painter, const QRect& rect, const QString& text, const QWidget* wnd)
{
    QStyle* style = wnd ? wnd->style() : QApplication::style();
    const int side = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, wnd);
    QStyleOptionButton box;
    if (wnd)
        box.initFrom(wnd);
    // In a rectangle 20 high, an indicator of 14 starts 3 pixels below the top.
    box.rect = QRect(rect.left(), rect.top() + (rect.height() - side) / 2, side, side);
    box.state |= QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, wnd);
    QRect caption = rect;
    caption.setLeft(box.rect.left() + side + 2);
    painter->drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

ZRCtrlDrawingTools::AlignEnum ZRCtrlDrawingTools::fitTextToRect(QString& text, QRect& rect, const QFontMetrics& metrics)
{
    AlignEnum result = ALIGN_CENTER;
    if (text.isEmpty())
        return result;
    if (metrics.boundingRect(rect, Qt::TextWordWrap, text).width() > rect.width()) {
        result = ALIGN_LEFT;
        QString rebuilt;
        QString remaining = text;
        QString collected;
        qsizetype position = 0;
        // With room for four equally wide characters, "abcdefghij" overflows at position 4 and is
        // cut after 3, "defghij" likewise, and "ghij" fits: the result is "abc def ghij".
        while (position < remaining.size()) {
            collected += remaining[position];
            if (metrics.horizontalAdvance(collected) <= rect.width()) {
                ++position;
                continue;
            }
            // The line ends one character before the one that overflowed, but holds at least one; the
            // next line is measured from its first character.
            const qsizetype taken = std::max<qsizetype>(position - 1, 1);
            // Reached only when a single character is left and is itself too wide; cutting it off
            // would just add a space at the end.
            if (taken >= remaining.size())
                break;
            rebuilt += remaining.left(taken) + QLatin1Char(' ');
            remaining = remaining.mid(taken);
            collected.clear();
            position = 0;
        }
        text = rebuilt + remaining;
    }
    const QRect measured = metrics.boundingRect(rect, Qt::TextWordWrap, text);
    // Only the width is tested, so a caption wrapped to several lines can make the rectangle
    // higher than it came in.
    if (measured.width() <= rect.width()) {
        rect.setWidth(measured.width());
        rect.setHeight(measured.height());
    }
    return result;
}

} // namespace zrgui
