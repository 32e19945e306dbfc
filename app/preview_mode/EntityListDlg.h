#pragma once
// "New item": the user chooses the form of a new item.
#include "dataengine/Entity.h"

#include <QDialog>

namespace dataengine {
class Data;
}

namespace preview_mode {

class EntityDefsListCtrl;

class EntityListDlg : public QDialog {
    Q_OBJECT
public:
    EntityListDlg(dataengine::Data& data, QWidget* parent);
    ~EntityListDlg() override;

    // The form to preselect before the dialog runs; the chosen one after OK.
    void setChosen(const dataengine::Entity& form) { m_Chosen = form; }
    const dataengine::Entity& getChosen() const { return m_Chosen; }
    EntityDefsListCtrl* getList() const { return m_pList; }

    int exec() override;
    void accept() override;

private:
    dataengine::Data& m_Data;
    EntityDefsListCtrl* m_pList;
    dataengine::Entity m_Chosen;
};

} // namespace preview_mode
