/*
 * Fills the combo so that stored 0 and 1 read as words.
 */
#include "edit_mode/TrueFalseCellCombo.h"

namespace edit_mode {

TrueFalseCellCombo::TrueFalseCellCombo()
{
    addComboValue(0, QStringLiteral("False"));
    addComboValue(1, QStringLiteral("True"));
}

} // namespace edit_mode
