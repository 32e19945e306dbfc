#pragma once
// The base of the form window's field controls. A field control is no window: it owns a copy of one field
// and, in preview mode, the child windows that edit its value inside the form window; in design mode it
// draws a mock-up of its control. Geometry stays in form coordinates (the window's plus the scroll
// position); the geometry rules are pure functions so that they can be checked without a window.
#include "dataengine/Field.h"
#include "dataview/DesignTools.h"
#include "platform/Geometry.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class QFont;
class QPainter;
class QMenu;
class QRect;
class QString;
class QStyle;
class QWidget;

namespace dataview {

class DataDialog;

using zrplatform::POINT;
using zrplatform::RECT;

class FieldCtrl {
public:
    enum FlagsEnum { FLAG_RESIZABLE = 1 };
    // What the mouse is on or drags: the drag modes of the form window.
    enum DragModeEnum { DRAG_NONE = 0, DRAG_MOVE = 1, DRAG_LEFT = 2, DRAG_TOP = 4, DRAG_RIGHT = 8, DRAG_BOTTOM = 16 };
    static constexpr int TAB_ORDER_TOOL = TAB_ORDER_TOOL_ID;

    FieldCtrl(dataengine::Field field, DataDialog* parent, bool designMode);
    FieldCtrl(const FieldCtrl&) = delete;
    FieldCtrl& operator=(const FieldCtrl&) = delete;
    virtual ~FieldCtrl() = default;

    virtual void createWindows() = 0;
    // Moves the windows into the field rectangle, shown at form coordinates minus the scroll position.
    virtual void layoutWindows() = 0;
    virtual void destroyWindows() = 0;
    // Writes the control's content into the field; a ValidationException names the window to focus.
    virtual void storeValue(bool noCheck) = 0;
    virtual void loadValue() = 0;
    // Null: the control takes no initial focus.
    virtual QWidget* getFocusWindow() = 0;
    virtual void draw(QPainter& painter, const int& currentTool) = 0;
    virtual RECT getRect() const { return m_Field.pos(); }
    virtual void appendContextMenu(QMenu& menu);
    virtual void onContextMenuCommand(int command);
    virtual bool fitToText(QPainter& painter);
    virtual void moveBy(const POINT& displacement, const int& mode, const RECT& bounds);
    virtual void setLabelsFont(const QFont& font);
    virtual QFont getFont() const;
    virtual int hitTest(int x, int y) const;
    virtual void onButtonClicked(QWidget* window);
    virtual void onSelectionChanged(QWidget* window);
    virtual void onDateTimeChanged(QWidget* window);
    virtual bool intersects(const RECT& obstacle, const RECT& candidate) const;
    // A private copy of the field's file for dragging it out of the window; empty when there is none.
    virtual std::wstring saveToTempFolder();
    // What the control occupies for another control moved in preview mode: its rectangle.
    virtual std::vector<RECT> getOccupiedRects() const;
    // The item has been stored: what the control set aside for deletion may go now.
    virtual void onItemSaved() {}

    const dataengine::Field& getField() const { return m_Field; }
    DataDialog* getFormWindow() const { return m_pParent; }
    bool isResizable() const { return (m_nFlags & FLAG_RESIZABLE) != 0; }
    void setDragStartRect(const RECT& rect) { m_DragStartRect = rect; }
    void setTabOrder(int taborder) { m_Field.setTabOrder(taborder); }
    std::vector<RECT>& getObstacles() { return m_Obstacles; }

    void drawSelectionHandles(QPainter& painter) const;
    void drawName(QPainter& painter, bool transparent) const;
    // The tab number at the top-right corner, left of the buttons that take the right end of the field (a
    // drop-down arrow, the calendar button), which it would hide.
    void drawTabOrderBadge(QPainter& painter, int buttonsWidth = 0) const;
    void drawEditMock(QPainter& painter, const QRect& rect) const;
    // The design-mode drawing of a field shown as an edit box: mock-up, name, tab-order badge, handles.
    void drawEditFieldMock(QPainter& painter, int currentTool) const;
    void drawComboMock(QPainter& painter, const QRect& rect) const;
    void drawButtonMock(QPainter& painter, const QRect& rect, const QString& caption) const;
    void drawDateTimeMock(QPainter& painter, const QRect& rect) const;
    // The width of the drop-down arrow of a combo mock-up in the rectangle.
    int comboArrowWidth(const QRect& rect) const;
    // The width of the buttons at the right end of a date/time mock-up: the calendar button, and the time
    // list's arrow before it.
    int dateTimeButtonsWidth(const QRect& rect) const;
    // The style that draws the mock-ups: the form window's.
    QStyle* getTheme() const;

    // Geometry, pure. The edge handles in the order left, right, top, bottom, then the corners top-left,
    // top-right, bottom-left, bottom-right; each 8 x 8, 4 away from the rectangle.
    static std::array<RECT, 8> handleRects(const RECT& rect);
    // 2, 8, 4 or 16 on an edge handle of a selected resizable control, 1 inside the rectangle, else 0.
    static int hitTestRect(const RECT& rect, bool selected, bool resizable, int x, int y);
    // The rectangle a move or resize step gives; `current` where the step is refused, `blocked` among them.
    static RECT moveRect(const RECT& dragStart, const RECT& current, const POINT& displacement, int mode,
                         const RECT& bounds, const RECT& minimumSize, bool resizable,
                         const std::function<bool(const RECT& candidate)>& blocked);

protected:
    // The on-screen rectangle: form coordinates minus the scroll position.
    QRect screenRect() const;
    // The child window's place: the field rectangle on screen, `extraHeight` taller.
    void placeWindow(QWidget* window, int extraHeight = 0) const;
    // The focus and visibility of the field's window style; the font comes from the form window.
    void prepareWindow(QWidget* window) const;
    // Lets the form window's save focus the window that holds an invalid value.
    void setValueFrom(std::wstring text, bool noCheck, QWidget* window);
    // Hidden at once, deleted once the event loop is back: the window may be inside one of its own handlers.
    static void destroyWindow(QWidget* window);

    bool m_bDesignMode;
    DataDialog* m_pParent;
    dataengine::Field m_Field;
    RECT m_DragStartRect{};
    int m_nFlags = FLAG_RESIZABLE;
    RECT m_MinimumSize{};
    std::vector<RECT> m_Obstacles;
};

// The orders of the two even-spacing arrange commands.
bool compareFieldTops(const FieldCtrl* a, const FieldCtrl* b);
bool compareFieldRights(const FieldCtrl* a, const FieldCtrl* b);

} // namespace dataview
