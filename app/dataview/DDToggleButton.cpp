#include "dataview/DDToggleButton.h"

#include "dataview/FieldCtrl.h"

namespace dataview {

DDToggleButton::DDToggleButton(FieldCtrl* owner, QWidget* parent) : zrgui::ZRToggleButton(parent), m_pOwner(owner)
{
    // A click switches the state before the clicked signal, so the owner reads the new state.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_pOwner != nullptr)
            m_pOwner->onButtonClicked(this);
    });
}

} // namespace dataview
