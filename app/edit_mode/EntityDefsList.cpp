#include "edit_mode/EntityDefsList.h"

#include "common/DateTimeMasks.h"
#include "common/SystemTimes.h"
#include "dataengine/Data.h"
#include "platform/WindowMessages.h"
#include "zrgui/CellData.h"

#include <QString>

namespace edit_mode {

EntityDefsList::EntityDefsList(dataengine::Data& data, QWidget* parent)
    : ZRSortedListTempl(false, parent), m_Data(data)
{
    insertColumn(0, QStringLiteral("Type"), 0, 200);
    insertColumn(1, QStringLiteral("Created"), 0, 200);
    insertColumn(2, QStringLiteral("Last modified"), 0, 200);
}

void EntityDefsList::reload()
{
    setItems(m_Data.getEntityDefs());
}

void EntityDefsList::setItems(const std::vector<dataengine::Entity>& items)
{
    // Each form goes in at the top: the engine's last form is the top row.
    ZRSortedListTempl::setItems(std::vector<dataengine::Entity>(items.rbegin(), items.rend()));
}

bool EntityDefsList::getItemCellData(int column, const dataengine::Entity& item, zrgui::CellData& data)
{
    switch (column) {
    case 0:
        // A cell is laid out whole for each paint: a form named with megabytes held the designer for most of a minute.
        data.text = zrgui::lineText(item.name);
        return true;
    case 1:
    case 2:
        data.text = QString::fromStdWString(dateText(column, item));
        return true;
    default:
        data.text.clear();
        return false;
    }
}

zrplatform::LRESULT EntityDefsList::handleMessage(zrplatform::UINT message, zrplatform::WPARAM, zrplatform::LPARAM)
{
    if (message != zrplatform::WM_APP_FORM_CHANGED && message != zrplatform::WM_APP_PROPERTIES_CHANGED)
        return 0;
    reload();
    return 1;
}

uint32_t EntityDefsList::itemIdentifier(const dataengine::Entity& item) const
{
    // The form's id: what the engine finds, stores and removes forms by.
    return static_cast<uint32_t>(item.defid);
}

bool EntityDefsList::lessThan(const dataengine::Entity& a, const dataengine::Entity& b, int column) const
{
    if (column == 0)
        return QString::fromStdWString(a.name).compare(QString::fromStdWString(b.name), Qt::CaseInsensitive) < 0;
    // A date that cannot be read goes first; two such are equal.
    const std::wstring mask = m_Data.getProperties()->getDateTimeMask();
    SYSTEMTIME first{};
    SYSTEMTIME second{};
    const bool firstRead = zrcommon::parseDateTime(dateText(column, a), mask, &first);
    const bool secondRead = zrcommon::parseDateTime(dateText(column, b), mask, &second);
    if (!firstRead || !secondRead)
        return !firstRead && secondRead;
    return zrcommon::compareSystemTimes(first, second) < 0;
}

std::wstring EntityDefsList::dateText(int column, const dataengine::Entity& item) const
{
    const std::wstring mask = m_Data.getProperties()->getDateTimeMask();
    return column == 1 ? item.getCreationDateText(mask) : item.getModificationDateText(mask);
}

} // namespace edit_mode
