#include "dataview/DDComboBox.h"

#include "dataview/FieldCtrl.h"

namespace dataview {

DDComboBox::DDComboBox(FieldCtrl* owner, QWidget* parent) : QComboBox(parent), m_pOwner(owner)
{
    // Only the user's changes count, not the owner's own.
    connect(this, &QComboBox::activated, this, [this] {
        if (m_pOwner != nullptr)
            m_pOwner->onSelectionChanged(this);
    });
}

} // namespace dataview
