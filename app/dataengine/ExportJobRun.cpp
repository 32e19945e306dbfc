/*
 * Carries out one export job for the worker thread: it copies the settings and the ids of the
 * sorted list under the Data mutex, then prints, writes CSV rows or writes attachment files item
 * by item. As it keeps only ids, each listed item is looked up again when its turn comes. Print
 * and CSV share addHeading and runRows and differ in the step they pass in, while files have a
 * loop of their own. Every message leaves through send, and finish turns the final state into the
 * result that run returns. A stop request returns false with no final message.
 */
#include "dataengine/ExportJobRun.h"

#include "common/SystemDateFormats.h"
#include "common/DateTimeMasks.h"
#include "common/ZRAppUtils.h"
#include "common/ZRException.h"
#include "common/ZRMutex.h"
#include "dataengine/Data.h"
#include "dataengine/ExportThread.h"
#include "dataengine/FieldTypes.h"
#include "dataengine/ItemFilesExport.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/UserEntity.h"
#include "platform/Format.h"
#include "platform/WindowMessages.h"
#include "zrimex/exportengine/ZRCSVExport.h"
#include "zrimex/exportengine/ZRExportException.h"
#include "zrimex/exportengine/ZRExportMapping.h"
#include "zrimex/exportengine/ZRFileExport.h"

#include <algorithm>

namespace dataengine {

namespace {

// Source ids of mapping columns that are filled from the item itself and not from one of its
// fields. addCSVRow tests for them before it treats a source id as an order id.
constexpr int COLUMN_DESCRIPTION = -10;
constexpr int COLUMN_CREATION_DATE = -20;
constexpr int COLUMN_MODIFICATION_DATE = -30;

} // namespace

ExportJobRun::ExportJobRun(Data& data) : m_Data(data), m_Thread(data.getExportThread()) {}

bool ExportJobRun::run()
{
    // The items' shown values (alarm dates, for one) and their attachments belong to this database.
    const DatabaseScope scope(*m_Data.getConnection());
    m_Thread.resetKilledFlag();
    if (m_Thread.isTerminating())
        return false;
    send(0, EXPORT_STATE_RUNNING);
    if (!takeSettingsAndList())
        return finish(0, EXPORT_STATE_ERROR);
    // A kind that has no branch here, EXPORT_JOB_NONE included, still gets its final message, as
    // an error at 0 %.
    switch (m_Thread.m_nJobKind) {
    case EXPORT_JOB_PRINT:
        return runPrint();
    case EXPORT_JOB_CSV:
        return runCsv();
    case EXPORT_JOB_FILES:
        return runFiles();
    default:
        return finish(0, EXPORT_STATE_ERROR);
    }
}

bool ExportJobRun::takeSettingsAndList()
{
    ZRMutexLocker lock(m_Data.getMutex());
    if (!lock.lock())
        return false;
    // The shared pointer keeps this set of properties alive while it is copied. Masks and
    // separators are then taken from m_Settings, so one export uses the same ones from its first
    // row to its last.
    const std::shared_ptr<const Properties> properties = m_Data.getProperties();
    copyLogFont(m_Settings.fonts.list, properties->lists_font);
    copyLogFont(m_Settings.fonts.value, properties->controls_font);
    copyLogFont(m_Settings.fonts.label, properties->labels_font);
    m_Settings.dateTimeMask = properties->getDateTimeMask();
    m_Settings.dateMask = properties->getDateMask();
    m_Settings.decimalPoint = properties->getDecimalPoint();
    m_Settings.localeDecimalSeparator = zrcommon::ZRAppUtils::getDecimalSeparator();
    // The job works on the list as it stands now; items that go meanwhile are skipped.
    const SortedItemList& list = m_Data.getSortedItemList();
    m_Ids.clear();
    for (int row = 0; row < list.getCount(); ++row)
        m_Ids.push_back(list.getId(row));
    return true;
}

bool ExportJobRun::runPrint()
{
    // The owner must have put a printout in place before the start; the job only adds rows to it
    // and leaves it with the thread.
    if (!m_Thread.m_pPrintout)
        return finish(0, EXPORT_STATE_ERROR);
    ItemPrintRows rows(*m_Thread.m_pPrintout, m_Thread.m_nPrintRequest, m_Thread.m_bSingleForm, m_Settings.fonts);
    // The shown item is the job's own m_Item, so this branch needs neither the list of ids nor a
    // lookup, and it ends at 100 % whatever its state.
    if (m_Thread.m_nPrintRequest == PRINT_REQUEST_SHOWN_ITEM) {
        if (m_Thread.isTerminating())
            return false;
        ZRMutexLocker lock(m_Data.getMutex());
        if (!lock.lock())
            return finish(0, EXPORT_STATE_ERROR);
        unsigned state = EXPORT_STATE_SUCCESS;
        try {
            rows.addShownItemHeader(m_Thread.m_Item, m_Settings.dateTimeMask);
            rows.addItem(m_Thread.m_Item, false);
        } catch (const std::exception&) {
            state = EXPORT_STATE_ERROR;
        }
        // The mutex is given up before finish because no message may be sent while it is held;
        // state carries the outcome of the try block past the unlock.
        lock.unlock();
        return finish(100, state);
    }
    if (m_Thread.m_nPrintRequest == PRINT_REQUEST_ITEM_LIST) {
        const bool headed = addHeading([&](const UserEntity& item) {
            rows.addListPageNumber();
            rows.addItem(item, true);
        });
        if (!headed)
            return finish(0, EXPORT_STATE_ERROR);
        send(0, EXPORT_STATE_RUNNING);
    }
    // Every request other than the shown item ends here; only the item list has had a heading put
    // before its rows.
    return runRows([&](const UserEntity& item) { rows.addItem(item, false); });
}

bool ExportJobRun::runCsv()
{
    // The cast gives null both for a missing export and for one of another kind, so either ends
    // the job as an error.
    auto* csv = dynamic_cast<exportengine::ZRCSVExport*>(m_Thread.m_pExport.get());
    if (!csv || !m_Thread.m_pExportMapping)
        return finish(0, EXPORT_STATE_ERROR);
    // A heading that cannot be made is reported: without a final message the user would never learn of it.
    if (!addHeading([&](const UserEntity& item) { addCSVRow(item, *csv, true); }))
        return finish(0, EXPORT_STATE_ERROR);
    return runRows([&](const UserEntity& item) { addCSVRow(item, *csv, false); });
}

bool ExportJobRun::runFiles()
{
    auto* files = dynamic_cast<exportengine::ZRFileExport*>(m_Thread.m_pExport.get());
    if (!files)
        return finish(0, EXPORT_STATE_ERROR);
    const bool shownItem = m_Thread.m_nExportScope == EXPORT_SCOPE_SHOWN_ITEM;
    // The files are counted ahead because the exporter needs the total when it is made. The block
    // ends first, so the mutex is free again before any progress message goes out. Items that go
    // after the count stay in the total.
    unsigned total = 0;
    {
        ZRMutexLocker lock(m_Data.getMutex());
        if (!lock.lock())
            return finish(0, EXPORT_STATE_ERROR);
        if (shownItem)
            total = ItemFilesExport::countFiles(m_Thread.m_Item, *files);
        else
            for (int id : m_Ids)
                if (const UserEntity* item = m_Data.getSerializator().getUserDataSet().getUserEntity(id))
                    total += ItemFilesExport::countFiles(*item, *files);
    }
    ItemFilesExport exporter(m_Data, *files, total, [this](unsigned percentage) {
        // Remembered so that an error message can repeat the last percentage reported.
        m_nHighest = percentage;
        send(percentage, EXPORT_STATE_RUNNING);
    });
    if (shownItem) {
        try {
            return finish(100, exporter.exportItem(m_Thread.m_Item));
        } catch (const std::exception&) {
            return finish(m_nHighest, EXPORT_STATE_ERROR);
        }
    }
    for (int id : m_Ids) {
        if (m_Thread.isTerminating())
            return false;
        // Files are read and written outside the mutex.
        const std::optional<UserEntity> item = copyOf(id);
        // An item that has gone leaves the state at running, which the test below lets pass just
        // as it does success.
        unsigned state = EXPORT_STATE_RUNNING;
        try {
            if (item)
                state = exporter.exportItem(*item);
        } catch (const std::exception&) {
            return finish(m_nHighest, EXPORT_STATE_ERROR);
        }
        // Any other state from exportItem ends the job and is handed on unchanged as the final
        // state.
        if (state != EXPORT_STATE_SUCCESS && state != EXPORT_STATE_RUNNING)
            return finish(m_nHighest, state);
    }
    return finish(exporter.highestPercentage(), EXPORT_STATE_SUCCESS);
}

bool ExportJobRun::addHeading(const ItemStep& heading)
{
    ZRMutexLocker lock(m_Data.getMutex());
    if (!lock.lock())
        return false;
    // A single form with an empty list falls back to the job's item, so a heading can still be
    // made when no rows follow.
    const UserEntity* item = &m_Thread.m_Item;
    if (m_Thread.m_bSingleForm && !m_Ids.empty())
        item = m_Data.getSerializator().getUserDataSet().getUserEntity(m_Ids.front());
    if (!item)
        return false;
    try {
        heading(*item);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool ExportJobRun::runRows(const ItemStep& step)
{
    const auto total = static_cast<unsigned>(m_Ids.size());
    unsigned counter = 0;
    for (int id : m_Ids) {
        if (m_Thread.isTerminating())
            return false;
        if (!stepUnderMutex(id, step))
            return finish(m_nHighest, EXPORT_STATE_ERROR);
        // Dividing by total is sound because the body runs only when there is at least one id.
        // Items that have gone are counted too, so the last one always brings 100.
        const unsigned percentage = ++counter * 100 / total;
        // Going on only when the percentage rises keeps a long list from repeating a message: of
        // 1000 items, the 50th to the 59th all give 5 and only the 50th sends. With 40 items the
        // first four give 2, 5, 7 and 10, and 5 and 10 are sent. 100 is left to the final message.
        if (percentage > m_nHighest) {
            m_nHighest = percentage;
            if (percentage % 5 == 0 && percentage < 100)
                send(percentage, EXPORT_STATE_RUNNING);
        }
    }
    // An empty list ends at 0 %: the owner takes that as no result, so nothing is previewed or written.
    return finish(m_nHighest, EXPORT_STATE_SUCCESS);
}

bool ExportJobRun::stepUnderMutex(int id, const ItemStep& step)
{
    // The lock lasts only for this call, so runRows sends its messages with the mutex free and
    // other threads get a turn between items.
    ZRMutexLocker lock(m_Data.getMutex());
    if (!lock.lock())
        return false;
    try {
        // The mutex is held for the whole step, so the stored item keeps one state without a copy of it.
        if (const UserEntity* stored = m_Data.getSerializator().getUserDataSet().getUserEntity(id))
            step(*stored);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

std::optional<UserEntity> ExportJobRun::copyOf(int id)
{
    ZRMutexLocker lock(m_Data.getMutex());
    if (!lock.lock())
        return std::nullopt;
    // The returned copy is complete before the locker goes out of scope, so nothing can change the
    // stored item halfway through.
    if (const UserEntity* stored = m_Data.getSerializator().getUserDataSet().getUserEntity(id))
        return *stored;
    return std::nullopt;
}

bool ExportJobRun::finish(unsigned percentage, unsigned state)
{
    // The error state gives false just as a stop does; only the message tells the two apart.
    send(percentage, state);
    return state == EXPORT_STATE_SUCCESS;
}

void ExportJobRun::send(unsigned percentage, unsigned state)
{
    // The state fills the upper 16 bits and the job kind the lower: a running CSV job gives
    // 0xFFFF0002, a failed print 0x00010001. A receiver needs both halves, since the percentage
    // travels separately.
    const auto lParam = static_cast<zrplatform::LPARAM>((state << 16) | static_cast<unsigned>(m_Thread.m_nJobKind));
    m_Data.notify(DATA_EVENT_JOBS, zrplatform::WM_APP_JOB_PROGRESS, percentage, lParam, false);
}

void ExportJobRun::addCSVRow(const UserEntity& item, exportengine::ZRCSVExport& csv, bool heading) const
{
    csv.addNewRow();
    // Heading and value rows walk the same mapping in the same order and skip the same columns,
    // which keeps each value under its heading.
    for (const auto& column : m_Thread.m_pExportMapping->getExportMappingItems()) {
        if (!column.exported)
            continue;
        const bool fixedColumn = column.sourceId == COLUMN_MODIFICATION_DATE || column.sourceId == COLUMN_CREATION_DATE
            || column.sourceId == COLUMN_DESCRIPTION;
        // The field of a column that is not a fixed one, looked up once.
        const auto found = fixedColumn ? item.fields.end() : item.fields.find(column.sourceId);
        // Tested for the heading as well, so a mapping that names an absent field fails before any
        // values are written.
        if (!fixedColumn && found == item.fields.end())
            throw exportengine::ZRExportException(
                L"Critical mapping problem - there is no field with the specified order id.");
        // A column is headed by the name the user gave it in the wizard, which would otherwise be dropped unseen.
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
            // Only columns that are not fixed reach this case, so found points to a field and is
            // never the end iterator.
            csv.addValueToCurrentRow(csvValue(found->second));
        }
    }
    csv.endItem();
}

std::wstring ExportJobRun::csvValue(const Field& field) const
{
    // Changed in place and handed back without a copy.
    std::wstring display = field.getDisplayText();
    // The value type decides, not the representation, so a combo box entry of a number or date
    // type is converted too.
    switch (field.type()) {
    case TYPE_FLOAT:
        // With a decimal point of '.' and a locale separator of ',', 3.50 is exported as 3,50.
        std::replace(display.begin(), display.end(), m_Settings.decimalPoint, m_Settings.localeDecimalSeparator);
        return display;
    case TYPE_DATE:
    case TYPE_DATETIME: {
        const bool dateOnly = field.type() == TYPE_DATE;
        try {
            // The field's date cache is parsed from the same text with the same mask.
            SYSTEMTIME when{};
            // Dates are read back with the mask they were shown in and then written in the
            // system's format, so the export does not depend on the user's mask.
            const bool valid = !display.empty()
                && zrcommon::parseDateTime(display, dateOnly ? m_Settings.dateMask : m_Settings.dateTimeMask, &when);
            if (dateOnly)
                return valid ? zrcommon::formatSystemDate(when, false) : std::wstring();
            // An empty or unreadable date-and-time gives one blank, the separator that stands
            // between date and time below; a plain date gives an empty text.
            if (!valid)
                return L" ";
            return zrcommon::formatSystemDate(when, false) + L" " + zrcommon::formatSystemTime(when);
        } catch (const zrcommon::ZRException&) {
            // A date that raises this exception costs only its own cell, and the row goes on.
            return std::wstring();
        }
    }
    default:
        return display;
    }
}

} // namespace dataengine
