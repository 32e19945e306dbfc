#pragma once
// The form property grid: the selected form's name (edited), its number of items (shown) and its default
// categories (checked). Every edit is stored at once; the grid is disabled unless exactly one form is shown.
#include "dataengine/Entity.h"
#include "zrgui/listctrl/ZRListCtrl.h"

#include <map>
#include <vector>

namespace dataengine {
class Data;
}

namespace edit_mode {

class EntityListCtrl : public zrlistctrl::ZRListCtrl {
    Q_OBJECT
public:
    enum Row { ROW_NAME, ROW_COUNT, ROW_CATEGORY };

    EntityListCtrl(dataengine::Data& data, QWidget* parent = nullptr);

    void fillCategoryChoices();
    void showForms(const std::vector<int>& formIds);

protected:
    void onValueChange(const QString& text, int row, int column) override;

private:
    QList<int> checkedEntries(const zrcommon::ZRBitMask& mask) const;
    zrcommon::ZRBitMask maskOfEntries(const QList<int>& entries) const;

    dataengine::Data& m_Data;
    dataengine::Entity m_Entity;
    // Entry number (from 1, in the choice list's order) to the category's mask, which shares the category's text.
    std::map<int, zrcommon::ZRBitMask> m_CategoryIndex;
    // The bit of each category whose mask is one bit, to the first entry of that mask.
    std::map<int, int> m_EntryOfBit;
};

} // namespace edit_mode
