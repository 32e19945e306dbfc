#pragma once
// Choosing an entry of the next popup menu (a context menu), once it is up, as a user would.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <memory>

namespace fwktest {

// Waits for the next popup menu and clicks its entry with that text, or closes it with Escape when it has none.
// The flag tells whether the entry was there. Call it before the click that brings the menu up.
inline std::shared_ptr<bool> chooseInNextPopupMenu(const QString& entry)
{
    auto chosen = std::make_shared<bool>(false);
    QTimer::singleShot(0, [chosen, entry] {
        if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 10000))
            return;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        for (QAction* action : menu->actions())
            if (action->text() == entry) {
                menu->setActiveAction(action);
                *chosen = true;
            }
        QTest::keyClick(menu, *chosen ? Qt::Key_Return : Qt::Key_Escape);
    });
    return chosen;
}

} // namespace fwktest
