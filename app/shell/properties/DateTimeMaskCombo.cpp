/*
 * Keeps the mask pairs beside the combo box entries and links the two by the pair's index, stored
 * as the entry's data. setMasks fills both sides, selectMasks goes from a pair to its entry, and
 * the getters go from the current entry back to its pair.
 */
#include "shell/properties/DateTimeMaskCombo.h"

namespace properties {

DateTimeMaskCombo::DateTimeMaskCombo(QWidget* parent) : QComboBox(parent) {}

void DateTimeMaskCombo::setMasks(const std::vector<MaskPair>& masks)
{
    // The first addItem after clear makes entry 0 current, so a caller who wants another selection
    // sets it afterwards.
    clear();
    m_Masks = masks;
    for (size_t i = 0; i < m_Masks.size(); ++i)
        addItem(QString::fromStdWString(m_Masks[i].first + L" " + m_Masks[i].second), static_cast<int>(i));
}

void DateTimeMaskCombo::selectMasks(const std::wstring& dateMask, const std::wstring& timeMask)
{
    for (size_t i = 0; i < m_Masks.size(); ++i)
        if (m_Masks[i].first == dateMask && m_Masks[i].second == timeMask) {
            setCurrentIndex(findData(static_cast<int>(i)));
            return;
        }
    setCurrentIndex(-1);
}

// The result points into m_Masks and is valid only until the next setMasks.
const MaskPair* DateTimeMaskCombo::selectedPair() const
{
    const QVariant data = currentData();
    if (currentIndex() < 0 || !data.isValid())
        return nullptr;
    const int index = data.toInt();
    return index >= 0 && index < static_cast<int>(m_Masks.size()) ? &m_Masks[static_cast<size_t>(index)] : nullptr;
}

std::wstring DateTimeMaskCombo::getDateMask() const
{
    const MaskPair* pair = selectedPair();
    return pair ? pair->first : std::wstring();
}

std::wstring DateTimeMaskCombo::getTimeMask() const
{
    const MaskPair* pair = selectedPair();
    return pair ? pair->second : std::wstring();
}

} // namespace properties
