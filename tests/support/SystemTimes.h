#pragma once
// Building, showing and pinning the local times that date tests work with.
#include "platform/SystemTime.h"
#include "tests/support/ScopedEnv.h"

#include <cstdint>
#include <ctime>
#include <string>

namespace fwktest {

inline SYSTEMTIME makeSystemTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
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

// Every field, for failure messages.
inline std::wstring describe(const SYSTEMTIME& t)
{
    return std::to_wstring(t.wYear) + L"-" + std::to_wstring(t.wMonth) + L"-" + std::to_wstring(t.wDay) + L" "
           + std::to_wstring(t.wHour) + L":" + std::to_wstring(t.wMinute) + L":" + std::to_wstring(t.wSecond)
           + L" dow " + std::to_wstring(t.wDayOfWeek) + L" ms " + std::to_wstring(t.wMilliseconds);
}

// Central European time with its daylight-saving changes (last Sundays of March and October).
inline constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

// Runs the local-time conversions in the given zone until the guard goes.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) : m_Env("TZ", zone) { ::tzset(); }
    ~ScopedTimeZone() { ::tzset(); }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    ScopedEnv m_Env;
};

} // namespace fwktest
