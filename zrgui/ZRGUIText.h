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
// The width at which a title bar shows the window's caption whole: the caption in a bold font a third larger
// than the application font (as desktops commonly set title bars) beside the window icon and the three
// title-bar buttons, each about as wide as the bar is high.
int getCaptionWidth(const QWidget& window);
// The text as a tool tip shows it as written: Qt reads a tool tip as HTML whenever it looks like markup.
QString plainToolTip(const QString& text);
// Selects the application font into the painter and returns the font it had, for the caller to restore.
QFont selectDefaultGUIFont(QPainter* painter);
// Draws the text as the widget's style draws item text (the colour role, the widget's palette and
// enabled state); false when there is nothing to draw on.
bool drawThemeText(const QWidget* widget, QPainter* painter, QPalette::ColorRole role, const QString& text,
                   int alignment, const QRect& rect);

} // namespace zrgui
