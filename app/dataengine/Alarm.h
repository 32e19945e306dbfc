#pragma once
// The value of an alarm field: when the reminder starts, how it repeats, when it fires next.
// It lives in the field's value text as the hex text of a small XML document.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/SystemTime.h"

namespace dataengine {

// Shown for an alarm that is off or cannot be read; the views show the same text.
inline constexpr const wchar_t* INACTIVE_ALARM_TEXT = L"Inactive";

class Alarm {
public:
    enum PeriodicityEnum : int {
        PERIOD_ONCE = 0,
        PERIOD_DAILY = 1,
        PERIOD_WEEKDAYS = 2,
        PERIOD_MONTHLY = 3,
        PERIOD_YEARLY = 4,
    };

    // The reset alarm.
    Alarm();
    // The alarm of a stored text; the reset alarm when the text cannot be read (never throws).
    explicit Alarm(const std::wstring& stored);
    // Next launch computed from the start.
    Alarm(const SYSTEMTIME& start, const int& periodicity, const int& weekdays, bool active);

    // Inactive, once, no weekdays, start = next launch = now, no reminder.
    void reset();
    bool validate(std::wstring* message) const;
    bool isDue(const SYSTEMTIME& now) const;
    // From when the alarm is due (getSystemTimeTicks): its reminder when it has one, else its next launch;
    // none when it is off or that time is no calendar time.
    std::optional<std::uint64_t> getDueTicks() const;
    // Active with a next launch that is a calendar time.
    bool hasNextLaunch() const;
    void computeNextLaunch();

    std::wstring toXML() const;
    bool fromXML(const std::wstring& xml);
    // The stored form: hex text of the UTF-8 XML.
    std::wstring toString() const;
    // An empty text is the reset alarm. Throws ZRCryptException for text that is not hex.
    bool fromString(const std::wstring& stored);

    std::wstring getStartDateText() const;
    std::wstring getStartTimeText() const;
    std::wstring getNextLaunchText() const;
    std::wstring getSearchText() const;

    // Names of the periodicities, indexed by periodicity.
    static const std::vector<std::wstring>& getPeriodicityNames();

    int weekdays = 0;
    int periodicity = PERIOD_ONCE;
    SYSTEMTIME start{};
    SYSTEMTIME next_launch{};
    SYSTEMTIME remind{};
    bool active = false;
};

} // namespace dataengine
