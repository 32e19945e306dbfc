#pragma once
// A rectangle with the fields and meaning of the Win32 RECT (right and bottom edges exclusive), so that
// stored layouts keep their numbers. GUI code converts it to Qt's types.
#include <cstdint>

namespace zrplatform {

struct RECT {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    bool operator==(const RECT&) const = default;
};

} // namespace zrplatform
