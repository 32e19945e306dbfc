#pragma once
// The tab-order walk of controls that handle Tab themselves (the multi-line rich edit): the next sibling
// that takes the focus by Tab, in stacking order, wrapping around.
class QWidget;

namespace zrgui {

// Hidden and disabled siblings are skipped, since the focus cannot go there. The walk ends at `wnd`
// itself, which is the answer when it takes Tab focus and no other sibling does; null otherwise.
QWidget* getNextWndInTabOrder(QWidget* wnd, bool forward);

} // namespace zrgui
