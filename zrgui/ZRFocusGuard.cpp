/*
 * Moves the focus on construction and back on destruction; the old focus widget is recorded before
 * setFocus() replaces it.
 */
#include "zrgui/ZRFocusGuard.h"

#include <QApplication>

namespace zrgui {

ZRFocusGuard::ZRFocusGuard(QWidget* wnd) : m_PreviousFocus(QApplication::focusWidget())
{
    if (wnd != nullptr)
        wnd->setFocus(Qt::OtherFocusReason);
}

ZRFocusGuard::~ZRFocusGuard()
{
    if (m_PreviousFocus && m_PreviousFocus->isVisible())
        m_PreviousFocus->setFocus(Qt::OtherFocusReason);
}

} // namespace zrgui
