#pragma once
// A combo cell with the choices 0 "False" and 1 "True".
#include "zrgui/listctrl/ZRCellCombo.h"

namespace edit_mode {

class TrueFalseCellCombo : public zrlistctrl::ZRCellCombo {
public:
    TrueFalseCellCombo();
};

} // namespace edit_mode
