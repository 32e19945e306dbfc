#pragma once
// The program's source of "now", replaceable so that tests can fix the time.
#include <cstdint>
#include <functional>

namespace zrplatform {

class Clock {
public:
    // Seconds since 1 January 1970 UTC.
    using Source = std::function<std::int64_t()>;

    static std::int64_t now();
    // An empty source brings back the system clock.
    static void setSource(Source source);
};

} // namespace zrplatform
