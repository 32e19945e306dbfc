#pragma once
// When the drop-down editor of a cell ends: Enter, its list closing or the focus leaving for anything but
// its own list commit; Escape ends without reporting. The end comes once, after the combo took the chosen
// item, and the combo closes then.
#include <QObject>
#include <QPointer>

#include <functional>

class QComboBox;

namespace zrlistctrl {

class ZRListCtrl;

class ZRListComboEnding : public QObject {
    Q_OBJECT
public:
    // commit reports the combo's value to the list.
    ZRListComboEnding(QComboBox* combo, ZRListCtrl* list, std::function<void()> commit);

    // Call after the combo's own view and popup exist.
    void watchPopup();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void end(bool cancel, bool focusToList);
    void endLater(bool cancel);

    QComboBox* m_pCombo;
    QPointer<ZRListCtrl> m_pList;
    std::function<void()> m_Commit;
    QObject* m_pPopup = nullptr;
    bool m_EscapePressed = false;
    bool m_Ended = false;
};

} // namespace zrlistctrl
