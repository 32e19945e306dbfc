/*
 * Lists the known databases with size and last change, sorts them by column and removes one on
 * request. fillList rebuilds rows from the wizard data and keeps the raw values of each row in
 * m_Facts under the database id, so that sorting compares numbers instead of the formatted cell
 * texts. The rows carry the same ids, which also lead tooltips and removal back to the wizard
 * data. init has to come before fillList, which reads the bound data.
 */
#include "shell/dbwizard/ExistingDBsListCtrl.h"

#include "common/DateTimeMasks.h"
#include "common/SystemTimes.h"
#include "common/ZRFileUtils.h"
#include "platform/Text.h"
#include "shell/BrindleApp.h"
#include "shell/dbwizard/DBWizardData.h"

#include <QMenu>

namespace dbwizard {

namespace {

// The file system keeps times in UTC; the user reads local time.
bool localTime(const SYSTEMTIME& utc, SYSTEMTIME& local)
{
    FILETIME fileTime;
    if (!zrplatform::SystemTimeToFileTime(utc, fileTime))
        return false;
    // A FILETIME counts steps of 100 nanoseconds from the start of 1601, split into two 32-bit
    // halves. Dividing by 10000000 gives seconds; 116444736000000000 ticks are 11644473600
    // seconds, which the subtraction turns into 0, the start of 1970.
    const std::uint64_t ticks = (std::uint64_t(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
    constexpr std::int64_t kUnixEpochSeconds = 11644473600;
    const auto seconds = static_cast<std::int64_t>(ticks / 10000000) - kUnixEpochSeconds;
    const std::optional<SYSTEMTIME> converted = zrplatform::localTimeFromSeconds(seconds);
    if (converted)
        local = *converted;
    return converted.has_value();
}

} // namespace

void ExistingDBsListCtrl::init(DBWizardData* data)
{
    // Once the list is initialised, a further call must not append the three columns a second
    // time.
    if (isInitialised())
        return;
    m_Model.addColumn(QStringLiteral("Name"), Qt::AlignLeft);
    m_Model.addColumn(QStringLiteral("Size"), Qt::AlignRight);
    m_Model.addColumn(QStringLiteral("Last  modified"), Qt::AlignRight);
    DBsListCtrl::init(data);
    setColumnWidths({200, 100, 100});
}

void ExistingDBsListCtrl::fillList()
{
    // Rows and facts are emptied together, since both are keyed by the same ids and are filled
    // again in one pass.
    m_Model.clear();
    m_Facts.clear();
    for (const DBWizardData::Database& database : m_pData->databases) {
        FileFacts facts;
        facts.title = zrcommon::getFileTitleOfPath(database.path);
        const bool exists = zrcommon::ZRFileUtils::fileExists(database.path);
        facts.size = zrcommon::ZRFileUtils::getFileSize(database.path);
        DBsListModel::Row row;
        row.id = database.id;
        row.image = exists ? IMAGE_DATABASE : IMAGE_MISSING_DATABASE;
        // The cells follow the column order set in init: name, size, last change. A size of 0 is
        // shown as an empty cell.
        row.cells << QString::fromStdWString(facts.title)
                  << (facts.size == 0 ? QString()
                                      : QString::fromStdWString(zrcommon::ZRFileUtils::formatFileSize(facts.size)));
        SYSTEMTIME creation, lastAccess, lastWrite, local;
        if (exists && zrcommon::ZRFileUtils::getCreationDate(database.path, creation, lastAccess, lastWrite)
            && localTime(lastWrite, local)) {
            // The sort key comes from the UTC time while the cell shows local time, so a change of
            // the clock for summer time cannot disturb the order.
            facts.lastWrite = zrcommon::getSystemTimeTicks(lastWrite);
            row.cells << QString::fromStdWString(zrcommon::formatDateTime(L"Y-m-d H:i", local));
        } else {
            // The empty cell keeps the row at three cells; lastWrite stays 0, which sorts as the
            // oldest.
            row.cells << QString();
        }
        m_Facts[database.id] = facts;
        m_Model.insertItem(sortedPosition(row.cells.first()), row);
    }
    if (getItemCount() > 0)
        selectRow(0);
}

int ExistingDBsListCtrl::sortedPosition(const QString& label) const
{
    const std::wstring wide = label.toStdWString();
    int position = 0;
    // The search passes rows that compare equal, so a new label goes behind its equals: "b" put
    // into "a", "b", "c" gets position 2. It relies on the rows being in label order, which holds
    // during fillList because that starts from an empty list.
    while (position < getItemCount()
           && zrplatform::compareNoCase(getItemText(position, 0).toStdWString(), wide) <= 0)
        ++position;
    return position;
}

void ExistingDBsListCtrl::addMenuItems(QMenu& menu, const QPoint& point)
{
    // The command concerns the row under the pointer, not the selected one, so it is offered only
    // where there is a row.
    if (rowAt(point) < 0)
        return;
    menu.addSeparator();
    menu.addAction(QStringLiteral("Remove from list"))->setData(int(ID_REMOVE_FROM_LIST));
}

void ExistingDBsListCtrl::onMenuCommand(int command, const QPoint& point)
{
    if (command == ID_REMOVE_FROM_LIST)
        removeDatabaseAt(point);
    else
        DBsListCtrl::onMenuCommand(command, point);
}

void ExistingDBsListCtrl::removeDatabaseAt(const QPoint& point)
{
    const int row = rowAt(point);
    if (row < 0)
        return;
    DBWizardData::Database database;
    // The entry is fetched before the removal because its path is still needed for the settings
    // afterwards.
    if (!m_pData->findDatabase(getItemData(row), database))
        return;
    m_pData->removeDatabase(database.id);
    dataengine::AppSettings settings = dataengine::getSettings();
    settings.removeRecentDatabase(database.path);
    applySettings(settings, true);
    // Refilling brings the list back to label order, whatever column it was sorted by, and selects
    // the first row.
    fillList();
}

QString ExistingDBsListCtrl::getToolTipText(int row, int) const
{
    DBWizardData::Database database;
    return m_pData->findDatabase(getItemData(row), database) ? QString::fromStdWString(database.path) : QString();
}

void ExistingDBsListCtrl::onColumnClick(int column)
{
    // The switch is read differently by column: when it is false, titles run upwards, but sizes
    // and dates run downwards, largest and newest first. When it is true, each is reversed.
    const bool flag = startColumnSort(column);
    auto facts = [this](int id) -> const FileFacts& { return m_Facts[id]; };
    switch (column) {
    case 0:
        sortItems(flag, [&](int id) { return facts(id).title; });
        break;
    case 1:
        sortItems(!flag, [&](int id) { return facts(id).size; });
        break;
    case 2:
        sortItems(!flag, [&](int id) { return facts(id).lastWrite; });
        break;
    default:
        break;
    }
}

} // namespace dbwizard
