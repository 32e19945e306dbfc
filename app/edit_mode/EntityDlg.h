#pragma once
// "New form": asks for the new form's name. An empty name is refused; a name that a form has already is
// taken only when the user confirms it.
#include "dataengine/Entity.h"

#include <QDialog>

class QLineEdit;

namespace dataengine {
class Data;
}

namespace edit_mode {

class EntityDlg : public QDialog {
    Q_OBJECT
public:
    EntityDlg(dataengine::Data& data, const dataengine::Entity& definition, QWidget* parent = nullptr);

    // The new definition, named after OK.
    const dataengine::Entity& getEntity() const { return m_Entity; }
    QLineEdit* getNameEdit() const { return m_pName; }

    void accept() override;

private:
    dataengine::Data& m_Data;
    dataengine::Entity m_Entity;
    QLineEdit* m_pName;
};

} // namespace edit_mode
