#pragma once
// The open database and the clock of the value tests.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "TestDatabase.h"
#include "platform/Clock.h"
#include "platform/SystemTime.h"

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

inline SYSTEMTIME localTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    SYSTEMTIME time;
    time.wYear = static_cast<std::uint16_t>(year);
    time.wMonth = static_cast<std::uint16_t>(month);
    time.wDay = static_cast<std::uint16_t>(day);
    time.wHour = static_cast<std::uint16_t>(hour);
    time.wMinute = static_cast<std::uint16_t>(minute);
    time.wSecond = static_cast<std::uint16_t>(second);
    return time;
}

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
    FixedClock()
    {
        const char* zone = std::getenv("TZ");
        m_bHadZone = zone != nullptr;
        if (zone)
            m_sZone = zone;
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    ~FixedClock()
    {
        zrplatform::Clock::setSource(nullptr);
        if (m_bHadZone)
            setenv("TZ", m_sZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    void setLocal(const SYSTEMTIME& local)
    {
        const std::int64_t seconds = zrplatform::secondsFromLocalTime(local).value();
        zrplatform::Clock::setSource([seconds] { return seconds; });
    }

private:
    bool m_bHadZone = false;
    std::string m_sZone;
};

} // namespace enginetest
