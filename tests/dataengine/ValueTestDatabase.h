#pragma once
// The open database and the clock of the value tests.
#include <cstdint>
#include <cstdio>
#include <string>

#include "TestDatabase.h"
#include "platform/Clock.h"
#include "platform/SystemTime.h"
#include "tests/support/SystemTimes.h"

namespace enginetest {

// Masks "Y-m-d" and "H:i" and '.' as decimal point, whatever the locale.
class ValueTestDatabase : public dataengine::test::TestDatabase {
public:
    explicit ValueTestDatabase(const char* versionDigits = "0400") : TestDatabase(versionDigits)
    {
        properties.use_system_datetime_format = false;
        properties.use_system_dec_point = false;
        properties.date_mask = L"Y-m-d";
        properties.time_mask = L"H:i";
        properties.decimal_point = L'.';
    }
};

using fwktest::makeSystemTime;

// Date and time of day, for messages and comparisons that ignore the day of the week.
inline std::string timeText(const SYSTEMTIME& time)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", time.wYear, time.wMonth, time.wDay, time.wHour,
                  time.wMinute, time.wSecond);
    return text;
}

// Central European time with its daylight-saving rule, so that local times cross real changes.
class FixedClock {
public:
    FixedClock() = default;
    ~FixedClock() { zrplatform::Clock::setSource(nullptr); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    void setLocal(const SYSTEMTIME& local)
    {
        const std::int64_t seconds = zrplatform::secondsFromLocalTime(local).value();
        zrplatform::Clock::setSource([seconds] { return seconds; });
    }

private:
    fwktest::ScopedTimeZone m_Zone{fwktest::kCentralEurope};
};

} // namespace enginetest
