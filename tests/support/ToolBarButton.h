#pragma once
// The button of a toolbar that shows the text, as a user finds it.
#include "zrgui/ZRTrueColorToolBar.h"

#include <QAction>
#include <QToolButton>

namespace fwktest {

inline QToolButton* toolButton(zrgui::ZRTrueColorToolBar& toolBar, const QString& name)
{
    for (QAction* action : toolBar.actions())
        if (action->iconText() == name)
            return qobject_cast<QToolButton*>(toolBar.widgetForAction(action));
    return nullptr;
}

} // namespace fwktest
