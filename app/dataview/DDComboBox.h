#pragma once
// A combo box that tells its field control when the user changes the choice.
#include <QComboBox>

namespace dataview {

class FieldCtrl;

class DDComboBox : public QComboBox {
    Q_OBJECT
public:
    DDComboBox(FieldCtrl* owner, QWidget* parent);
    // The field control's windows go: nothing reaches it any more.
    void detach() { m_pOwner = nullptr; }

private:
    FieldCtrl* m_pOwner;
};

} // namespace dataview
