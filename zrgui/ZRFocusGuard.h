#pragma once
// Gives a window the focus for as long as the guard lives, then hands it back to the window that had it,
// if that window still exists and is visible. A guard may live across many events (a view keeps one while
// the main window is inactive).
#include <QPointer>
#include <QWidget>

namespace zrgui {

class ZRFocusGuard {
public:
    explicit ZRFocusGuard(QWidget* wnd);
    ZRFocusGuard(const ZRFocusGuard&) = default;
    ZRFocusGuard& operator=(const ZRFocusGuard&) = default;
    ~ZRFocusGuard();

private:
    QPointer<QWidget> m_PreviousFocus;
};

} // namespace zrgui
