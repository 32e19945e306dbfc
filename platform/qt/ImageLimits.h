#pragma once
// Pictures come from databases and dropped files, so their declared size is checked before any pixel buffer
// is allocated.
#include <cstdint>

namespace zrplatform {

struct ImageLimits {
    static constexpr std::int64_t maxSide = 16384;
    static constexpr std::int64_t maxDecodedBytes = std::int64_t(256) * 1024 * 1024;
    static constexpr int allocationLimitMB = 256;

    // Four bytes a pixel, as the decoded picture is held.
    static constexpr bool fits(std::int64_t width, std::int64_t height)
    {
        return width > 0 && height > 0 && width <= maxSide && height <= maxSide
            && width * height * 4 <= maxDecodedBytes;
    }
};

} // namespace zrplatform
