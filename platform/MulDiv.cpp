/*
 * Divides magnitudes and puts the sign back last, so halves round the same way for either sign.
 */
#include "platform/MulDiv.h"

#include <cstdint>
#include <limits>

namespace zrplatform {

int mulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const std::uint64_t magnitude = product < 0 ? static_cast<std::uint64_t>(-product) : product;
    const std::uint64_t divisor = c < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(c)) : c;
    // Adding half the divisor first rounds halves up: 7 x 1 / 2 gives (7 + 1) / 2 = 4.
    const std::uint64_t rounded = (magnitude + divisor / 2) / divisor;
    if (rounded > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        return -1;
    const auto result = static_cast<int>(rounded);
    return negative ? -result : result;
}

} // namespace zrplatform
