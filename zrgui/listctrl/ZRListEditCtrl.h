#pragma once
// The editor of an edit cell, also the edit part of an edit-with-button pair. It takes Enter, Escape,
// Delete and Ctrl+key before shortcuts and a dialog's buttons see them. Alone, it commits on Enter and on
// losing the focus, and closes without reporting on Escape; in a pair, the pair decides.
#include <QLineEdit>
#include <QPointer>

namespace zrlistctrl {

class ZRCell;
class ZRListCtrl;
class ZRListEditWithButtonCtrl;

class ZRListEditCtrl : public QLineEdit {
    Q_OBJECT
public:
    // pair: null for a stand-alone editor.
    ZRListEditCtrl(ZRListCtrl* list, ZRCell* cell, ZRListEditWithButtonCtrl* pair, QWidget* parent);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void end(bool cancel);

    QPointer<ZRListCtrl> m_pList;
    ZRCell* m_pCell;
    ZRListEditWithButtonCtrl* m_pPair;
    bool m_EscapePressed = false;
    bool m_Ended = false;
};

} // namespace zrlistctrl
