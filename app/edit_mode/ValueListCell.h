#pragma once
// The Values cell of the field property grid: shows a combo-box field's values in one line and edits them
// only through the value list dialog behind its "..." button.
#include "dataengine/FieldChange.h"
#include "zrgui/listctrl/ZRCellEditBtn.h"

namespace edit_mode {

class ValueListCell : public zrlistctrl::ZRCellEditBtn {
public:
    explicit ValueListCell(bool readOnly);

    // value: the grid's dataengine::FieldChange, copied; null (a field without value list) shows nothing.
    QString setValue(const void* value) override;
    // Typed text is not taken: the values change only through the dialog.
    QString setValue(const QString& text) override;
    using ZRCellEditBtn::setValue;
    QString getValueStr() const override;
    // The value list as its XML text.
    QString getRawValueStr() const override;

    void create(zrlistctrl::ZRListCtrl* list, const QRect& rect, int row, int column) override;
    void OnDialogFinished(void* value) override;

    const dataengine::FieldChange& getChange() const { return m_Change; }

private:
    dataengine::FieldChange m_Change;
    QString m_Text;
};

} // namespace edit_mode
