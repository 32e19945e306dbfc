/*
 * Shows one form's properties in a two-column grid and writes accepted edits straight back to the
 * engine. showForms loads a copy of the form into m_Entity and fills the value column from it;
 * onValueChange alters that copy and saves it whole. Categories pass through two maps built by
 * fillCategoryChoices: one turns the bits of a stored mask into ticked entries, the other turns
 * ticked entries back into a mask.
 */
#include "edit_mode/EntityListCtrl.h"

#include "dataengine/Categories.h"
#include "dataengine/Category.h"
#include "dataengine/Data.h"
#include "dataengine/ProductNames.h"
#include "dataengine/UserDataSet.h"
#include "zrgui/CellData.h"
#include "zrgui/listctrl/ZRCellCheckComboBox.h"
#include "zrgui/listctrl/ZRCellEdit.h"

#include <QMessageBox>

#include <list>

namespace edit_mode {

using zrcommon::ZRBitMask;

EntityListCtrl::EntityListCtrl(dataengine::Data& data, QWidget* parent) : ZRListCtrl(parent), m_Data(data)
{
    insertColumn(0, QStringLiteral("Name"), 90);
    insertColumn(1, QStringLiteral("Value"), 90);
    addValue(QStringLiteral("Name"), ROW_NAME, 0);
    addValue(QStringLiteral("Count"), ROW_COUNT, 0);
    addValue(QStringLiteral("Category"), ROW_CATEGORY, 0);
    addCellHandler(ROW_NAME, 1, new zrlistctrl::ZRCellEdit);
    addCellHandler(ROW_COUNT, 1, new zrlistctrl::ZRCellEdit);
    addCellHandler(ROW_CATEGORY, 1, new zrlistctrl::ZRCellCheckComboBox);
    enable(ROW_COUNT, 1, false);
    // Must follow addCellHandler for the category row, because fillCategoryChoices casts that
    // row's handler to the check combo box.
    fillCategoryChoices();
}

void EntityListCtrl::fillCategoryChoices()
{
    m_CategoryIndex.clear();
    m_EntryOfBit.clear();
    // The categories are copied out under the mutex, so the cell can be filled after the lock is
    // released.
    std::list<dataengine::Category> categories;
    {
        ZRMutexLocker lock(m_Data.getMutex());
        lock.lock();
        m_Data.getSerializator().getCategories().getIndentedSubtree(categories, dataengine::Category::getEmpty(), 0);
    }
    auto* cell = static_cast<zrlistctrl::ZRCellCheckComboBox*>(getCellHandler(getRowIndex(ROW_CATEGORY), 1));
    int number = 1;
    for (const dataengine::Category& category : categories) {
        cell->addComboValue(number, zrgui::lineText(category.getName()));
        m_CategoryIndex.emplace(number, category.getValue());
        // Only a one-bit mask can be found again from a single bit. If entry 3 has the mask {5},
        // bit 5 leads to entry 3; a later entry with the same mask does not replace it, since
        // emplace keeps the first.
        if (const std::vector<int> bits = category.getValue().members(); bits.size() == 1)
            m_EntryOfBit.emplace(bits.front(), number);
        ++number;
    }
}

void EntityListCtrl::showForms(const std::vector<int>& formIds)
{
    if (formIds.size() != 1) {
        // Without exactly one form the held copy is emptied too, so no earlier form stays behind
        // the disabled grid.
        m_Entity = dataengine::Entity::getEmptyEntity();
        setValue(QString(), ROW_NAME, 1);
        setValue(QString(), ROW_COUNT, 1);
        enableAll(false);
        return;
    }
    enableAll(true);
    m_Entity = m_Data.getEntityDef(formIds.front());
    int count = 0;
    {
        ZRMutexLocker lock(m_Data.getMutex());
        lock.lock();
        count = m_Data.getSerializator().getUserDataSet().countByDefinition(m_Entity.defid);
    }
    setValue(QString::fromStdWString(m_Entity.name), ROW_NAME, 1);
    setValue(QString::number(count), ROW_COUNT, 1);
    // enableAll(true) opened this row as well, but the count is computed from the stored items and
    // cannot be typed.
    enable(ROW_COUNT, 0, false);
    enable(ROW_COUNT, 1, false);
    const QList<int> checked = checkedEntries(m_Entity.default_cats_mask);
    setValue(static_cast<const void*>(&checked), ROW_CATEGORY, 1);
}

void EntityListCtrl::onValueChange(const QString& text, int row, int column)
{
    if (column != 1)
        return;
    switch (row) {
    case ROW_NAME:
        if (text.isEmpty()) {
            QMessageBox::critical(this, QString::fromStdWString(dataengine::getProductName()),
                                  QStringLiteral("The item type name cannot be empty!"));
            // The cell shows and holds the stored name again.
            ZRListCtrl::onValueChange(QString::fromStdWString(m_Entity.name), row, column);
            return;
        }
        if (text.toStdWString() == m_Entity.name)
            return;
        m_Entity.name = text.toStdWString();
        break;
    case ROW_CATEGORY: {
        // The ticks are read from the cell; the text argument plays no part in the mask.
        const auto* cell =
            static_cast<const zrlistctrl::ZRCellCheckComboBox*>(getCellHandler(getRowIndex(ROW_CATEGORY), 1));
        m_Entity.default_cats_mask = maskOfEntries(cell->getValues());
        break;
    }
    default:
        return;
    }
    // Reached only with a changed name or a category edit; the engine gets the form before the
    // grid takes the new text.
    m_Data.saveEntityDef(m_Entity);
    ZRListCtrl::onValueChange(text, row, column);
}

QList<int> EntityListCtrl::checkedEntries(const ZRBitMask& mask) const
{
    // By the mask's bits: a mask bit by bit against every category cost a mask of its length per bit, 50 million
    // characters for a form filed under the last of 10,000 categories.
    QList<int> entries;
    for (const int bit : mask.members())
        if (const auto found = m_EntryOfBit.find(bit); found != m_EntryOfBit.end())
            entries.append(found->second);
    return entries;
}

ZRBitMask EntityListCtrl::maskOfEntries(const QList<int>& entries) const
{
    // The union of the entries' masks: entries 1 and 3 with the masks {2} and {5} give {2, 5}. A
    // number without an entry adds nothing.
    ZRBitMask mask;
    for (const int number : entries) {
        const auto found = m_CategoryIndex.find(number);
        if (found != m_CategoryIndex.end())
            mask |= found->second;
    }
    return mask;
}

} // namespace edit_mode
