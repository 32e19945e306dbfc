#pragma once
// What a widget shows of its text, as it is read out to the user: markup that was laid out is gone from it.
#include <QAccessible>
#include <QApplication>
#include <QString>
#include <QWidget>

namespace fwktest {

inline QString shownText(QWidget* widget)
{
    QAccessibleInterface* shown = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    return shown ? shown->text(QAccessible::Name) : QString();
}

// What the tool tip on the screen shows; empty when none is.
inline QString shownToolTip()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits("QTipLabel") && window->isVisible())
            return shownText(window);
    return QString();
}

} // namespace fwktest
