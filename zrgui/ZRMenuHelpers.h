#pragma once
// Walks over Qt menus whose actions carry their command id in QAction::data.
#include <QString>

class QMenu;

namespace zrgui {

// The menu that directly holds an item with the id: this menu's items first, then each submenu in order,
// depth first. Null when none does.
QMenu* findMenuWithItem(QMenu* menu, unsigned id);
// Removes every item, last first; the actions and submenus the menu owns are deleted with it.
void removeAllMenuItems(QMenu* menu);
// Makes the item with the id (in the menu or a submenu) a text item with the given text; its id stays.
void setMenuItemText(QMenu* menu, unsigned id, const QString& text);

} // namespace zrgui
