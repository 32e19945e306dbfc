#pragma once
// The forms of the database by name, alphabetically, each with its id.
#include <QListWidget>

namespace dataengine {
class Data;
}

namespace preview_mode {

class EntityDefsListCtrl : public QListWidget {
    Q_OBJECT
public:
    explicit EntityDefsListCtrl(QWidget* parent = nullptr);
    ~EntityDefsListCtrl() override;

    // Lists the forms and selects the one with the id, else the first.
    void fill(dataengine::Data& data, int definitionId);
    // The selected form's id; -1 when none is selected.
    int getSelectedId() const;
};

} // namespace preview_mode
