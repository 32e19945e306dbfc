/*
 * Searches and edits menu trees by the number stored in each action. The search answers the menu
 * that holds the item, and setMenuItemText then looks the action up again in that menu.
 */
#include "zrgui/ZRMenuHelpers.h"

#include <QAction>
#include <QMenu>

namespace zrgui {

namespace {

bool hasCommandId(const QAction* action, unsigned id)
{
    // Data that is no number converts to 0, so without this flag such an action would match id 0.
    bool isNumber = false;
    const unsigned actionId = action->data().toUInt(&isNumber);
    return isNumber && actionId == id;
}

QAction* itemWithId(QMenu* menu, unsigned id)
{
    for (QAction* action : menu->actions()) {
        if (hasCommandId(action, id))
            return action;
    }
    return nullptr;
}

} // namespace

QMenu* findMenuWithItem(QMenu* menu, unsigned id)
{
    if (menu == nullptr)
        return nullptr;
    if (itemWithId(menu, id) != nullptr)
        return menu;
    // An action without a submenu passes null here, which the call answers with null.
    for (QAction* action : menu->actions()) {
        if (QMenu* found = findMenuWithItem(action->menu(), id))
            return found;
    }
    return nullptr;
}

void removeAllMenuItems(QMenu* menu)
{
    if (menu == nullptr)
        return;
    // This list is a copy, so removing actions from the menu does not disturb the loop.
    const QList<QAction*> actions = menu->actions();
    for (qsizetype i = actions.size() - 1; i >= 0; --i) {
        QAction* action = actions[i];
        menu->removeAction(action);
        // A submenu made by addMenu owns its own menu action.
        if (QMenu* submenu = action->menu(); submenu != nullptr && submenu->parent() == menu)
            delete submenu;
        else if (action->parent() == menu)
            delete action;
    }
}

void setMenuItemText(QMenu* menu, unsigned id, const QString& text)
{
    QMenu* holder = findMenuWithItem(menu, id);
    if (holder == nullptr)
        return;
    QAction* action = itemWithId(holder, id);
    action->setSeparator(false);
    action->setText(text);
}

} // namespace zrgui
