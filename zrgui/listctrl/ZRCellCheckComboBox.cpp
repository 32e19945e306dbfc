/*
 * Turns a list of checked numbers into the cell's text and into check marks in the open editor.
 * Both setValue overloads and create end in updateValue, which works from m_Values and m_Choices
 * and also runs without an editor.
 */
#include "zrgui/listctrl/ZRCellCheckComboBox.h"

#include "zrgui/listctrl/ZRListCheckComboBoxCtrl.h"
#include "zrgui/listctrl/ZRListCtrl.h"

#include <QStringList>

namespace zrlistctrl {

void ZRCellCheckComboBox::addComboValue(int value, const QString& text)
{
    m_Choices.emplace(value, text);
}

const QList<int>& ZRCellCheckComboBox::getValues() const
{
    return m_Values;
}

void ZRCellCheckComboBox::selectAll(bool checked)
{
    if (auto* editor = qobject_cast<ZRListCheckComboBoxCtrl*>(getEditorWidget()))
        editor->SelectAll(checked ? 1 : 0);
}

void ZRCellCheckComboBox::setCheck(int value, bool checked)
{
    // A value that is no choice gives index -1, which SetCheck ignores.
    if (auto* editor = qobject_cast<ZRListCheckComboBoxCtrl*>(getEditorWidget()))
        editor->SetCheck(editor->findData(value), checked ? 1 : 0);
}

void ZRCellCheckComboBox::create(ZRListCtrl* list, const QRect& rect, int, int)
{
    auto* editor = new ZRListCheckComboBoxCtrl(list, this, list->viewport());
    setEditor(editor);
    for (const auto& [value, text] : m_Choices)
        editor->addItem(text, value);
    // The items must exist by now, since updateValue finds them by their data to check them.
    updateValue();
    editor->setGeometry(rect);
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    editor->showPopup();
}

QString ZRCellCheckComboBox::setValue(const void* value)
{
    // Null keeps the checked values and only rebuilds the text.
    if (value != nullptr && value != &m_Values)
        m_Values = *static_cast<const QList<int>*>(value);
    return updateValue();
}

QString ZRCellCheckComboBox::setValue(const QString&)
{
    return updateValue();
}

QString ZRCellCheckComboBox::updateValue()
{
    auto* editor = qobject_cast<ZRListCheckComboBoxCtrl*>(getEditorWidget());
    // The loop below only sets checks, so old ones are cleared first.
    if (editor != nullptr)
        editor->SelectAll(0);
    QStringList texts;
    // With the choices 1 "A" and 3 "C", the values 3, 7, 1 give "C, A"; 7 is skipped but stays in
    // m_Values.
    for (const int value : m_Values) {
        const auto choice = m_Choices.find(value);
        if (choice == m_Choices.end())
            continue;
        if (editor != nullptr)
            editor->SetCheck(editor->findData(value), 1);
        texts.append(choice->second);
    }
    return texts.join(QStringLiteral(", "));
}

} // namespace zrlistctrl
