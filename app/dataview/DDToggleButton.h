#pragma once
// A toggle button that tells its field control of a click once its state has switched.
#include "zrgui/ZRToggleButton.h"

namespace dataview {

class FieldCtrl;

class DDToggleButton : public zrgui::ZRToggleButton {
    Q_OBJECT
public:
    DDToggleButton(FieldCtrl* owner, QWidget* parent);

private:
    FieldCtrl* m_pOwner;
};

} // namespace dataview
