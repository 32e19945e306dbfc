/*
 * Fills a cache through its setters and public members, copies it and resets the original, then
 * checks both for what they still hold.
 */
#include <gtest/gtest.h>

#include "dataengine/ValueCache.h"

using namespace dataengine;

namespace {

TEST(ValueCache, CopiesKeepWhatIsCachedAndResetForgetsIt)
{
    ValueCache cache;
    EXPECT_FALSE(cache.hasText());
    EXPECT_FALSE(cache.hasDate());

    SYSTEMTIME date;
    date.wYear = 2009;
    date.wMonth = 3;
    date.wDay = 5;
    cache.setText(L"2009-3-5");
    cache.setDate(date);
    cache.m_dNumber = 1.5;
    cache.m_Segments.push_back({L"x", true});

    // Taken before the reset, so the checks on the copy further down show that the two objects
    // share no cached text or date.
    const ValueCache copy = cache;
    cache.reset();
    EXPECT_FALSE(cache.hasText());
    EXPECT_FALSE(cache.hasDate());
    EXPECT_EQ(cache.getText(), L"");
    EXPECT_EQ(cache.getDate(), SYSTEMTIME());
    EXPECT_EQ(cache.m_dNumber, 0.0);
    EXPECT_EQ(cache.m_Segments.size(), 1u); // the reserved list is not cleared

    EXPECT_TRUE(copy.hasText());
    EXPECT_TRUE(copy.hasDate());
    EXPECT_EQ(copy.getText(), L"2009-3-5");
    EXPECT_EQ(copy.getDate(), date);
}

} // namespace
