/*
 * Checks that mail addresses are filtered down to plain ones and joined with semicolons into one
 * mailto URL. The filter has to run first, because the characters it refuses could add fields or
 * recipients to that URL.
 */
#include "dataengine/MailTo.h"

#include <gtest/gtest.h>

using namespace dataengine;

TEST(MailToTest, PlainAddressesJoinIntoOneUrl)
{
    const std::list<std::wstring> found{L"ann@example.org", L"b.o-b+x@mail.example.com", L"jürgen@beispiel.de"};
    EXPECT_EQ(L"mailto:ann@example.org;b.o-b+x@mail.example.com;jürgen@beispiel.de",
              makeMailtoUrl(plainMailAddresses(found)));
    EXPECT_EQ(L"", makeMailtoUrl({}));
}

TEST(MailToTest, AddressesWithUrlSyntaxAreLeftOut)
{
    const wchar_t* refused[] = {L"a@b.com?subject=hi", L"a@b.com&body=x", L"a@b.com%0Abcc:c@d.e", L"a@b@c.de",
                                L"a@b.com;c@d.com", L"@b.com", L"a@", L"a b@c.de", L"a@b.com#x", L"a@b/c"};
    for (const wchar_t* address : refused)
        EXPECT_FALSE(isPlainMailAddress(address)) << testing::PrintToString(std::wstring(address));
    // A refused address is dropped whole, not trimmed at its question mark.
    EXPECT_EQ((std::list<std::wstring>{L"ok@b.com"}), plainMailAddresses({L"x@y.com?cc=z@w.com", L"ok@b.com"}));
}
