/*
 * Keeps a copy of the grid's change and the one-line text made from it, so that asking for the
 * text formats nothing anew. The dialog's result comes back through the same setValue that takes
 * the grid's change.
 */
#include "edit_mode/ValueListCell.h"

#include "zrgui/listctrl/ZRListEditWithButtonCtrl.h"

namespace edit_mode {

ValueListCell::ValueListCell(bool readOnly) : ZRCellEditBtn(readOnly) {}

QString ValueListCell::setValue(const void* value)
{
    if (value == nullptr) {
        m_Change = dataengine::FieldChange();
        m_Text.clear();
        return m_Text;
    }
    m_Change = *static_cast<const dataengine::FieldChange*>(value);
    m_Text = QString::fromStdWString(m_Change.value_collection().getDisplayText(m_Change.type()));
    return m_Text;
}

QString ValueListCell::setValue(const QString& text)
{
    // The text goes back as it came; neither m_Change nor m_Text is touched.
    return text;
}

QString ValueListCell::getValueStr() const
{
    return m_Text;
}

QString ValueListCell::getRawValueStr() const
{
    return QString::fromStdWString(m_Change.value_collection().toXmlString());
}

void ValueListCell::create(zrlistctrl::ZRListCtrl* list, const QRect& rect, int row, int column)
{
    ZRCellEditBtn::create(list, rect, row, column);
    // The button is handed the address of the cell's own copy.
    if (zrlistctrl::ZRListEditWithButtonCtrl* editor = getEditor())
        editor->setButtonValue(&m_Change);
}

void ValueListCell::OnDialogFinished(void* value)
{
    setValue(static_cast<const void*>(value));
}

} // namespace edit_mode
