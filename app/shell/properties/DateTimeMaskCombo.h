#pragma once
// The list of date/time formats: entry i shows pair i's date mask, a blank and its time mask.
#include <QComboBox>

#include <string>
#include <utility>
#include <vector>

namespace properties {

using MaskPair = std::pair<std::wstring, std::wstring>;

class DateTimeMaskCombo : public QComboBox {
    Q_OBJECT
public:
    explicit DateTimeMaskCombo(QWidget* parent = nullptr);

    void setMasks(const std::vector<MaskPair>& masks);
    // Selects the first entry with both masks equal (case-sensitive); none matching leaves no selection.
    void selectMasks(const std::wstring& dateMask, const std::wstring& timeMask);
    // The selected entry's masks; empty without a selection.
    std::wstring getDateMask() const;
    std::wstring getTimeMask() const;

private:
    const MaskPair* selectedPair() const;

    std::vector<MaskPair> m_Masks;
};

} // namespace properties
