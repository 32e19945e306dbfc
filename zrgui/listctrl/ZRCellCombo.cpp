/*
 * Maps a number to its choice's text for the list and opens a drop-down over the cell to change
 * it. Text input is turned into a number and takes the same path as an integer.
 */
#include "zrgui/listctrl/ZRCellCombo.h"

#include "common/ZRNumbers.h"
#include "zrgui/listctrl/ZRListComboCtrl.h"
#include "zrgui/listctrl/ZRListCtrl.h"

namespace zrlistctrl {

void ZRCellCombo::addComboValue(int value, const QString& text)
{
    m_Choices.emplace(value, text);
}

void ZRCellCombo::clearAllComboValues()
{
    m_Choices.clear();
}

void ZRCellCombo::create(ZRListCtrl* list, const QRect& rect, int, int)
{
    auto* editor = new ZRListComboCtrl(list, this, list->viewport());
    setEditor(editor);
    for (const auto& [value, text] : m_Choices)
        editor->addItem(text, value);
    // Adding the first item selects it, so this also has to clear the selection: findData gives -1
    // for a value that is no choice.
    editor->setCurrentIndex(editor->findData(m_Current));
    editor->setGeometry(rect);
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    editor->showPopup();
}

QString ZRCellCombo::setValue(int value)
{
    // The number is kept even when it has no text to show.
    m_Current = value;
    const auto found = m_Choices.find(value);
    return value == -1 || found == m_Choices.end() ? QString() : found->second;
}

QString ZRCellCombo::setValue(const QString& text)
{
    const auto number = zrcommon::ZRNumbers::parseInt(text.toStdWString(), true, zrcommon::IntOverflow::fail);
    return setValue(number ? static_cast<int>(*number) : -1);
}

int ZRCellCombo::getValueInt() const
{
    return m_Current;
}

} // namespace zrlistctrl
