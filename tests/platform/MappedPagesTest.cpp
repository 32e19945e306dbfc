#include "platform/MappedPages.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace {

// Mapping the pages in never changes what the buffer holds: the written part, nor what is written after.
TEST(MappedPagesTest, ABufferKeepsWhatItHoldsAndTakesWhatIsWrittenAfter)
{
    std::vector<int> numbers(3000);
    std::iota(numbers.begin(), numbers.end(), 1);
    numbers.reserve(1 << 20);
    zrplatform::mapCapacityForWriting(numbers);
    for (size_t i = 0; i < numbers.size(); ++i)
        ASSERT_EQ(static_cast<int>(i + 1), numbers[i]);
    numbers.resize(numbers.capacity(), 7);
    EXPECT_EQ(7, numbers.back());

    std::string text(5000, 'x');
    text.reserve(3 << 20);
    zrplatform::mapCapacityForWriting(text);
    EXPECT_EQ(std::string(5000, 'x'), text);
    zrplatform::mapPagesForWriting(text.data() + 1, 10); // less than a page: nothing to map
    EXPECT_EQ(std::string(5000, 'x'), text);
}

} // namespace
