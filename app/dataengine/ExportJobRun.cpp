#include "dataengine/ExportJobRun.h"

#include "common/SystemDateFormats.h"
#include "common/DateTimeMasks.h"
#include "common/ZRAppUtils.h"
#include "common/ZRException.h"
#include "common/ZRMutex.h"
#include "dataengine/Data.h"
#include "dataengine/ExportThread.h"
#include "dataengine/FieldTypes.h"
#include "dataengine/UserEntity.h"
#include "platform/Format.h"
#include "platform/WindowMessages.h"
#include "zrimex/exportengine/ZRCSVExport.h"
#include "zrimex/exportengine/ZRExportException.h"
#include "zrimex/exportengine/ZRExportMapping.h"

#include <algorithm>

namespace dataengine {

namespace {

constexpr int COLUMN_DESCRIPTION = -10;
constexpr int COLUMN_CREATION_DATE = -20;
constexpr int COLUMN_MODIFICATION_DATE = -30;

} // namespace

ExportJobRun::ExportJobRun(Data& data) : m_Data(data), m_Thread(data.getExportThread()) {}

bool ExportJobRun::run()
{
    ZRMutexLocker lock(m_Data.getMutex());
    m_Thread.resetKilledFlag();
    if (m_Thread.isTerminating())
        return false;
    send(0, EXPORT_STATE_RUNNING);

    // The job works on the list as it stands now; items that go meanwhile are skipped.
    std::vector<int> ids;
    if (!lock.lock())
        return finish(0, EXPORT_STATE_ERROR);
    {
        const Properties properties = m_Data.getProperties();
        copyLogFont(m_Settings.listFont, properties.lists_font);
        copyLogFont(m_Settings.valueFont, properties.controls_font);
        copyLogFont(m_Settings.labelFont, properties.labels_font);
        m_Settings.dateTimeMask = properties.getDateTimeMask();
        m_Settings.dateMask = properties.getDateMask();
        m_Settings.decimalPoint = properties.getDecimalPoint();
        m_Settings.localeDecimalSeparator = zrcommon::ZRAppUtils::getDecimalSeparator();
        const SortedItemList& list = m_Data.getSortedItemList();
        for (int row = 0; row < list.getCount(); ++row)
            ids.push_back(list.getId(row));
    }
    lock.unlock();

    if (m_Thread.m_nJobKind == EXPORT_JOB_CSV) {
        auto* csv = dynamic_cast<exportengine::ZRCSVExport*>(m_Thread.m_pExport.get());
        if (!csv || !m_Thread.m_pExportMapping || !lock.lock())
            return finish(0, EXPORT_STATE_ERROR);
        try {
            const UserEntity* headingItem = &m_Thread.m_Item;
            if (m_Thread.m_bSingleForm && !ids.empty())
                headingItem = m_Data.getSerializator().getUserDataSet().getUserEntity(ids.front());
            if (!headingItem) {
                lock.unlock();
                return finish(0, EXPORT_STATE_ERROR);
            }
            addCSVRow(*headingItem, *csv, true);
        } catch (const zrcommon::ZRException&) {
            lock.unlock();
            return finish(0, EXPORT_STATE_ERROR);
        }
        lock.unlock();
        return runRows(lock, ids);
    }
    return finish(0, EXPORT_STATE_ERROR);
}

bool ExportJobRun::runRows(ZRMutexLocker& lock, const std::vector<int>& ids)
{
    auto* csv = dynamic_cast<exportengine::ZRCSVExport*>(m_Thread.m_pExport.get());
    const auto total = static_cast<unsigned>(ids.size());
    unsigned counter = 0;
    for (int id : ids) {
        if (m_Thread.isTerminating())
            return finish(m_nHighest, EXPORT_STATE_ERROR);
        unsigned state = EXPORT_STATE_RUNNING;
        if (!lock.lock())
            return finish(m_nHighest, EXPORT_STATE_ERROR);
        try {
            // A copy, so that the row is built from one state of the item.
            if (const UserEntity* stored = m_Data.getSerializator().getUserDataSet().getUserEntity(id)) {
                const UserEntity item(*stored);
                addCSVRow(item, *csv, false);
            }
        } catch (const zrcommon::ZRException&) {
            state = EXPORT_STATE_ERROR;
        }
        lock.unlock();
        if (state != EXPORT_STATE_RUNNING)
            return finish(m_nHighest, state);
        const unsigned percentage = ++counter * 100 / total;
        if (percentage > m_nHighest) {
            m_nHighest = percentage;
            if (percentage % 5 == 0 && percentage < 100)
                send(percentage, EXPORT_STATE_RUNNING);
        }
    }
    return finish(100, EXPORT_STATE_SUCCESS);
}

bool ExportJobRun::finish(unsigned percentage, unsigned state)
{
    send(percentage, state);
    return state == EXPORT_STATE_SUCCESS;
}

void ExportJobRun::send(unsigned percentage, unsigned state)
{
    const auto lParam = static_cast<zrplatform::LPARAM>((state << 16) | static_cast<unsigned>(m_Thread.m_nJobKind));
    m_Data.notify(DATA_EVENT_JOBS, zrplatform::WM_APP_JOB_PROGRESS, percentage, lParam, false);
}

void ExportJobRun::addCSVRow(const UserEntity& item, exportengine::ZRCSVExport& csv, bool heading) const
{
    csv.addNewRow();
    for (const auto& column : m_Thread.m_pExportMapping->getExportMappingItems()) {
        if (!column.exported)
            continue;
        const bool fixedColumn = column.sourceId == COLUMN_MODIFICATION_DATE || column.sourceId == COLUMN_CREATION_DATE
            || column.sourceId == COLUMN_DESCRIPTION;
        if (!fixedColumn && item.fields.find(column.sourceId) == item.fields.end())
            throw exportengine::ZRExportException(
                L"Critical mapping problem - there is no field with the specified order id.");
        // A column is headed by the name the user gave it in the mapping.
        if (heading) {
            csv.addValueToCurrentRow(column.targetName);
            continue;
        }
        switch (column.sourceId) {
        case COLUMN_MODIFICATION_DATE:
            csv.addValueToCurrentRow(item.getModificationDateText(m_Settings.dateTimeMask));
            break;
        case COLUMN_CREATION_DATE:
            csv.addValueToCurrentRow(item.getCreationDateText(m_Settings.dateTimeMask));
            break;
        case COLUMN_DESCRIPTION:
            csv.addValueToCurrentRow(item.getDescription());
            break;
        default:
            csv.addValueToCurrentRow(csvValue(item, column.sourceId));
        }
    }
    csv.endItem();
}

std::wstring ExportJobRun::csvValue(const UserEntity& item, int orderId) const
{
    const Field& field = item.getFieldByOrderId(orderId);
    const std::wstring display = field.getDisplayText();
    switch (field.type) {
    case TYPE_FLOAT: {
        std::wstring value = display;
        std::replace(value.begin(), value.end(), m_Settings.decimalPoint, m_Settings.localeDecimalSeparator);
        return value;
    }
    case TYPE_DATE:
    case TYPE_DATETIME: {
        const bool dateOnly = field.type == TYPE_DATE;
        try {
            // The field's date cache is parsed from the same text with the same mask.
            SYSTEMTIME when{};
            const bool valid = !display.empty()
                && zrcommon::parseDateTime(display, dateOnly ? m_Settings.dateMask : m_Settings.dateTimeMask, &when);
            if (dateOnly)
                return valid ? zrcommon::formatSystemDate(when, false) : std::wstring();
            if (!valid)
                return L" ";
            return zrcommon::formatSystemDate(when, false) + L" " + zrcommon::formatSystemTime(when);
        } catch (const zrcommon::ZRException&) {
            return std::wstring();
        }
    }
    default:
        return display;
    }
}

} // namespace dataengine
