/*
 * Measures text with Qt's font metrics and draws it through the widget's style. Nothing is kept
 * between calls: the application font is read each time it is needed, so a changed font counts
 * from the next call on.
 */
#include "zrgui/ZRGUIText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>
#include <QWidget>

namespace zrgui {

QSize getDefGUITextExtent(const QString& text, const QPaintDevice* device)
{
    return getGUITextExtent(text, device, nullptr);
}

QSize getGUITextExtent(const QString& text, const QPaintDevice* device, const QFont* font)
{
    const QFontMetrics metrics(font != nullptr ? *font : QApplication::font(), device);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

int getCaptionWidth(const QWidget& window)
{
    QFont title = QApplication::font();
    title.setBold(true);
    const int bar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    // Multiplying before dividing keeps the rounding loss below one pixel: a caption 90 wide and a
    // bar 30 high give 90 * 4 / 3 + 4 * 30 = 240.
    return QFontMetrics(title).horizontalAdvance(window.windowTitle()) * 4 / 3 + 4 * bar;
}

QString plainToolTip(const QString& text)
{
    // An empty tip stays empty, so that none is shown.
    return text.isEmpty() ? text : Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap);
}

QFont selectDefaultGUIFont(QPainter* painter)
{
    const QFont previous = painter->font();
    painter->setFont(QApplication::font());
    return previous;
}

bool drawThemeText(const QWidget* widget, QPainter* painter, QPalette::ColorRole role, const QString& text,
                   int alignment, const QRect& rect)
{
    // An inactive painter has no device to draw on.
    if (widget == nullptr || painter == nullptr || !painter->isActive())
        return false;
    widget->style()->drawItemText(painter, rect, alignment, widget->palette(), widget->isEnabled(), text, role);
    return true;
}

} // namespace zrgui
