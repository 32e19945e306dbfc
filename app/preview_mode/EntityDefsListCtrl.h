#pragma once
// The forms of the database by name, alphabetically, each with its id.
#include <QListView>

namespace dataengine {
class Data;
}

namespace preview_mode {

class EntityDefsModel;

class EntityDefsListCtrl : public QListView {
    Q_OBJECT
public:
    explicit EntityDefsListCtrl(QWidget* parent = nullptr);
    ~EntityDefsListCtrl() override;

    // Lists the forms and selects the one with the id, else the first.
    void fill(dataengine::Data& data, int definitionId);
    // The selected form's id; -1 when none is selected.
    int getSelectedId() const;

private:
    EntityDefsModel* m_pModel;
};

} // namespace preview_mode
