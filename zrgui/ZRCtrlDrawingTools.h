#pragma once
// Drawing helpers of the form controls: a check box with its caption drawn without a check box window, and
// the fitting of a caption into a rectangle.
#include <QString>

class QFontMetrics;
class QPainter;
class QRect;
class QWidget;

namespace zrgui {

class ZRCtrlDrawingTools {
public:
    enum AlignEnum { ALIGN_LEFT = 0, ALIGN_RIGHT = 1, ALIGN_CENTER = 2 };

    // An unchecked box at the rectangle's left edge, centred vertically, the caption 2 pixels right of it.
    static void drawCheckBox(QPainter* painter, const QRect& rect, const QString& text, const QWidget* wnd);

    // Breaks words wider than the rectangle with spaces so that the caption wraps inside it, and returns
    // how to align it: centred when it fitted as it was, else left. When the result fits, the rectangle
    // shrinks to it. Every line keeps at least one character, so a glyph wider than the rectangle ends up
    // alone on its line.
    static AlignEnum fitTextToRect(QString& text, QRect& rect, const QFontMetrics& metrics);
};

} // namespace zrgui
