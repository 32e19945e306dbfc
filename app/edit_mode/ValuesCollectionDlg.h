#pragma once
// The "Value list" dialog behind the Values cell of the field property grid: edits a combo-box field's
// values, its value type and its Required and Unique styles, each change checked against the values. It
// works on copies; the grid's change object takes the result only after OK.
#include "dataengine/Field.h"
#include "dataengine/FieldChange.h"
#include "dataengine/ValueCollection.h"
#include "zrgui/listctrl/ZRCellDlg.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListView;
class QPushButton;

namespace edit_mode {

class ValueListModel;

class ValuesCollectionDlg : public zrlistctrl::ZRCellDlg {
    Q_OBJECT
public:
    explicit ValuesCollectionDlg(QWidget* parent = nullptr);
    ~ValuesCollectionDlg() override;

    // value: a dataengine::FieldChange, copied; null keeps what the dialog holds.
    void setValue(void* value) override;
    // The result: the given change with the working field, and the value-list flag when the list changed.
    void* getValue() override;
    int exec() override;

    QLineEdit* getNewValueEdit() const { return m_pNewValue; }
    QListView* getValuesList() const { return m_pValues; }
    QPushButton* getAddButton() const { return m_pAdd; }
    QPushButton* getDeleteButton() const { return m_pDelete; }
    QPushButton* getRenameButton() const { return m_pRename; }
    QPushButton* getUpButton() const { return m_pUp; }
    QPushButton* getDownButton() const { return m_pDown; }
    QComboBox* getTypeList() const { return m_pType; }
    QCheckBox* getUniqueBox() const { return m_pUnique; }
    QCheckBox* getRequiredBox() const { return m_pRequired; }

private:
    void initDialog();
    // Refills the list from the working values; the entry with selectId (or the selected one) stays selected.
    void fillValues(int selectId);
    int selectedId() const;
    bool validateNewValue(const std::wstring& text);
    void updateButtonStates();

    void onAdd();
    void onDelete();
    void onRename();
    void onMove(bool up);
    void onRequired();
    void onUnique();
    void onTypeChosen(int index);
    void showTypeOf(int valueType);

    QLineEdit* m_pNewValue;
    QPushButton* m_pAdd;
    QPushButton* m_pDelete;
    QPushButton* m_pRename;
    QListView* m_pValues;
    ValueListModel* m_pValuesModel;
    QPushButton* m_pUp;
    QPushButton* m_pDown;
    QComboBox* m_pType;
    QCheckBox* m_pUnique;
    QCheckBox* m_pRequired;

    dataengine::ValueCollection m_GivenValues;
    dataengine::ValueCollection m_Values;
    dataengine::Field m_Field;
    dataengine::FieldChange m_Result;
};

} // namespace edit_mode
