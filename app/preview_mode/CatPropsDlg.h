/*
 * Takes its starting values in the constructor and changes them only in accept, so a caller runs
 * the dialog and reads getName and getIconId once it was accepted.
 */
#pragma once
// "Category properties": a category's icon (from the database's stored icons) and name.
#include <QDialog>

class QLineEdit;

namespace dataengine {
class Data;
}

namespace zrgui {
class ZRIconComboBox;
}

namespace preview_mode {

class CatPropsDlg : public QDialog {
    Q_OBJECT
public:
    CatPropsDlg(dataengine::Data& data, const QString& name, int iconId, QWidget* parent);
    ~CatPropsDlg() override;

    const QString& getName() const { return m_sName; }
    // The SQL id of the stored icon, not the number its picture is loaded by.
    int getIconId() const { return m_nIconId; }
    zrgui::ZRIconComboBox* getIconCombo() const { return m_pIcons; }
    QLineEdit* getNameEdit() const { return m_pNameEdit; }

    void accept() override;

private:
    zrgui::ZRIconComboBox* m_pIcons;
    QLineEdit* m_pNameEdit;
    QString m_sName;
    int m_nIconId;
};

} // namespace preview_mode
