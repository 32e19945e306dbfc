#pragma once
// Text in the standard GUI font (the application font) and themed text.
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <QString>

class QPaintDevice;
class QPainter;
class QWidget;

namespace zrgui {

// Width and height of the whole text in the application font, measured for the device (the screen when
// null). An empty text is 0 wide and one line high.
QSize getDefGUITextExtent(const QString& text, const QPaintDevice* device);
// The same in the given font; a null font means the application font.
QSize getGUITextExtent(const QString& text, const QPaintDevice* device, const QFont* font);
// Selects the application font into the painter and returns the font it had, for the caller to restore.
QFont selectDefaultGUIFont(QPainter* painter);
// Draws the text as the widget's style draws item text (the colour role, the widget's palette and
// enabled state); false when there is nothing to draw on.
bool drawThemeText(const QWidget* widget, QPainter* painter, QPalette::ColorRole role, const QString& text,
                   int alignment, const QRect& rect);

} // namespace zrgui
