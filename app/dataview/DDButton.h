#pragma once
// A check box that tells its field control when the user clicks it.
#include <QCheckBox>

namespace dataview {

class FieldCtrl;

class DDButton : public QCheckBox {
    Q_OBJECT
public:
    DDButton(FieldCtrl* owner, const QString& text, QWidget* parent);
    // The field control's windows go: nothing reaches it any more.
    void detach() { m_pOwner = nullptr; }

private:
    FieldCtrl* m_pOwner;
};

} // namespace dataview
