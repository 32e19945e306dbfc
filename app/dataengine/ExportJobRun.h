#pragma once
// One run of the export thread's job: the start message, the rows or files of every listed item (or of the
// shown item) and exactly one final message, unless a stop request ends the run. The worker takes the Data mutex for each unit of work and never
// holds it while it sends a message.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dataengine/ItemPrintRows.h"
#include "dataengine/UserEntity.h"

namespace exportengine {
class ZRCSVExport;
}

namespace dataengine {

class Data;
class ExportThread;

// States of the job message besides a percentage.
enum ExportJobStateEnum : unsigned {
    EXPORT_STATE_SUCCESS = 0,
    EXPORT_STATE_ERROR = 1,
    EXPORT_STATE_RUNNING = 0xFFFF,
};

class ExportJobRun {
public:
    explicit ExportJobRun(Data& data);

    // True when the job ran to its end without an error.
    bool run();

    // One CSV row of the item for the mapped columns: their headings, or the item's values.
    void addCSVRow(const UserEntity& item, exportengine::ZRCSVExport& csv, bool heading) const;

private:
    struct Settings {
        ItemPrintRows::Fonts fonts;
        std::wstring dateTimeMask;
        std::wstring dateMask;
        wchar_t decimalPoint = L'.';
        wchar_t localeDecimalSeparator = L'.';
    };
    // Adds what the job makes of one item; throws on an error of the job.
    using ItemStep = std::function<void(const UserEntity& item)>;

    bool takeSettingsAndList();
    bool runPrint();
    bool runCsv();
    bool runFiles();
    // The heading made under the mutex from the first listed item (single form) or the job's item; false when
    // that item has gone or the step threw.
    bool addHeading(const ItemStep& heading);
    // One step per listed item that still exists, reporting at 5 % steps, then the final message.
    bool runRows(const ItemStep& step);
    // A copy of the listed item, under the mutex, handed to the step while the mutex is held; false when
    // the step threw or the mutex could not be taken. An item that has gone is skipped.
    bool stepUnderMutex(int id, const ItemStep& step);
    // A copy of the listed item taken under the mutex; none when it has gone.
    std::optional<UserEntity> copyOf(int id);
    // The final message; true when its state is success.
    bool finish(unsigned percentage, unsigned state);
    void send(unsigned percentage, unsigned state);
    // The exported text of a field's value.
    std::wstring csvValue(const Field& field) const;

    Data& m_Data;
    ExportThread& m_Thread;
    Settings m_Settings;
    std::vector<int> m_Ids;
    unsigned m_nHighest = 0;
};

} // namespace dataengine
