#pragma once
// A toggle button that tells its field control of a click once its state has switched.
#include "zrgui/ZRToggleButton.h"

namespace dataview {

class FieldCtrl;

class DDToggleButton : public zrgui::ZRToggleButton {
    Q_OBJECT
public:
    DDToggleButton(FieldCtrl* owner, QWidget* parent);
    // The field control's windows go: nothing reaches it any more.
    void detach() { m_pOwner = nullptr; }

private:
    FieldCtrl* m_pOwner;
};

} // namespace dataview
