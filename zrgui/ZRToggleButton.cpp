/*
 * Keeps a check state of its own beside Qt's and sets both in setCheck, which a click reaches
 * through nextCheckState.
 */
#include "zrgui/ZRToggleButton.h"

namespace zrgui {

ZRToggleButton::ZRToggleButton(QWidget* parent) : QPushButton(parent)
{
    setCheckable(true);
}

ZRToggleButton::~ZRToggleButton() = default;

bool ZRToggleButton::create(const QString& text, QWidget* parent, unsigned id)
{
    setParent(parent);
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(QRect());
    m_nId = id;
    setChecked(m_bCheck);
    // Changing the parent hides a widget, so this comes last.
    show();
    return true;
}

void ZRToggleButton::setCheck(bool check)
{
    m_bCheck = check;
    setChecked(m_bCheck);
}

void ZRToggleButton::nextCheckState()
{
    setCheck(!m_bCheck);
}

} // namespace zrgui
