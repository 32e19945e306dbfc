/*
 * Finds where Tab goes next by stepping through the parent's child widgets as a ring, starting
 * beside the given one.
 */
#include "zrgui/ZRTabOrder.h"

#include <QList>
#include <QWidget>

namespace zrgui {

namespace {

// The child windows of the parent, bottom of the stack first (creation order unless raised or lowered).
QList<QWidget*> siblingsOf(const QWidget* wnd)
{
    QList<QWidget*> siblings;
    const QWidget* parent = wnd->parentWidget();
    // A window or a widget without a parent is alone in its list, so the walk takes no step.
    if (parent == nullptr || wnd->isWindow())
        return {const_cast<QWidget*>(wnd)};
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget != nullptr && !widget->isWindow())
            siblings.append(widget);
    }
    return siblings;
}

bool takesTabFocus(const QWidget* wnd)
{
    return (wnd->focusPolicy() & Qt::TabFocus) != 0;
}

} // namespace

QWidget* getNextWndInTabOrder(QWidget* wnd, bool forward)
{
    if (wnd == nullptr)
        return nullptr;
    const QList<QWidget*> siblings = siblingsOf(wnd);
    const qsizetype count = siblings.size();
    const qsizetype start = siblings.indexOf(wnd);
    for (qsizetype step = 1; step < count; ++step) {
        // Going back adds count - step, which keeps the index from turning negative: with 4
        // siblings and start 1, the steps visit 0, 3 and 2.
        QWidget* candidate = siblings[(start + (forward ? step : count - step)) % count];
        if (takesTabFocus(candidate) && !candidate->isHidden() && candidate->isEnabled())
            return candidate;
    }
    return takesTabFocus(wnd) ? wnd : nullptr;
}

} // namespace zrgui
