#pragma once
// One run of the export thread's job: the start message, the rows or files of every listed item (or of the
// shown item) and exactly one final message. The worker takes the Data mutex for each unit of work and never
// holds it while it sends a message.
#include <string>
#include <vector>

#include "dataengine/FontSetting.h"

class ZRMutexLocker;

namespace exportengine {
class ZRCSVExport;
}

namespace dataengine {

class Data;
class ExportThread;
class UserEntity;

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
        LOGFONTW listFont{};
        LOGFONTW valueFont{};
        LOGFONTW labelFont{};
        std::wstring dateTimeMask;
        std::wstring dateMask;
        wchar_t decimalPoint = L'.';
        wchar_t localeDecimalSeparator = L'.';
    };

    bool runRows(ZRMutexLocker& lock, const std::vector<int>& ids);
    // The final message; true when its state is success.
    bool finish(unsigned percentage, unsigned state);
    void send(unsigned percentage, unsigned state);
    std::wstring csvValue(const UserEntity& item, int orderId) const;

    Data& m_Data;
    ExportThread& m_Thread;
    Settings m_Settings;
    unsigned m_nHighest = 0;
};

} // namespace dataengine
