#pragma once
// The field property grid of the designer: shows the properties of the fields selected in the form window
// and collects the user's edits in a pending change, which the form window reads and applies when the grid
// tells the design splitter (WM_APP_FIELD_PROPERTIES_CHANGED, wParam this grid).
#include "dataengine/Entity.h"
#include "dataengine/Field.h"
#include "dataengine/FieldChange.h"
#include "dataview/FieldChangeSource.h"
#include "edit_mode/ValuesCollectionDlg.h"
#include "zrgui/listctrl/ZRListCtrl.h"

#include <vector>

namespace dataengine {
class Data;
}

namespace edit_mode {

class FieldListCtrl : public zrlistctrl::ZRListCtrl, public dataview::FieldChangeSource {
    Q_OBJECT
public:
    enum Row {
        ROW_NAME,
        ROW_FIELD_TYPE,
        ROW_VALUE_TYPE,
        ROW_TAB_ORDER,
        ROW_DESCRIPTION,
        ROW_REQUIRED,
        ROW_UNIQUE,
        ROW_VALUES,
        ROW_MULTILINE,
        ROW_INITIALIZE,
        ROW_ALIGN,
    };

    explicit FieldListCtrl(dataengine::Data& data, QWidget* parent = nullptr);
    ~FieldListCtrl() override;

    // The selection in the form window's order, the form as the window holds it and as it was loaded.
    void showFields(const std::vector<dataengine::Field>& selection, const dataengine::Entity& currentForm,
                    const dataengine::Entity& loadedForm);
    const dataengine::FieldChange& getPendingFieldChange() const override { return m_Change; }
    ValuesCollectionDlg& getValuesDialog() { return m_ValuesDlg; }

protected:
    void onValueChange(const QString& text, int row, int column) override;

private:
    void fillValueTypeChoices(int representation);
    void clearValues();
    void showSingleField(const dataengine::Field& field);
    void showRequired(const dataengine::Field& field, int itemCount);
    void showUnique(const dataengine::Field& field, int itemCount);
    void showCommonProperties();
    void enableRow(int row, bool enabled);
    int countFormItems() const;
    void notifySplitter();

    dataengine::Data& m_Data;
    std::vector<dataengine::Field> m_Selection;
    dataengine::FieldChange m_Change;
    dataengine::Entity m_CurrentForm;
    dataengine::Entity m_LoadedForm;
    ValuesCollectionDlg m_ValuesDlg;
};

} // namespace edit_mode
