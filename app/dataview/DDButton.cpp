/*
 * Passes a click on the check box to its field control until detached.
 */
#include "dataview/DDButton.h"

#include "dataview/FieldCtrl.h"

namespace dataview {

DDButton::DDButton(FieldCtrl* owner, const QString& text, QWidget* parent) : QCheckBox(text, parent), m_pOwner(owner)
{
    // setChecked does not emit clicked, so setting the mark from code tells the owner nothing.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_pOwner != nullptr)
            m_pOwner->onButtonClicked(this);
    });
}

} // namespace dataview
