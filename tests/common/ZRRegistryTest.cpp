/*
 * Checks typed reading, writing, lookup and deletion of registry values kept in a ProfileStore
 * below a temporary folder. Separate types for value name and key path keep arguments from being
 * swapped, which concepts verify at compile time. At run time a write into a missing key fails
 * unless its last argument allows the key to be created. A read of the wrong type fails and leaves
 * its out value alone.
 */
#include "common/ZRRegistry.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace zrcommon;
using zrplatform::ProfileStore;

namespace {

// True when the call would compile with these argument types; the call is never carried out.
// ProfileStore& is forwarded as an lvalue, like a store that the caller holds, and the other types
// as temporaries.
template <typename... Args>
concept CanWriteString = requires(Args&&... args) { regWriteString(std::forward<Args>(args)...); };
template <typename... Args>
concept CanDeleteValue = requires(Args&&... args) { regDeleteValue(std::forward<Args>(args)...); };

// Key path, value name and root each have their own place; any other order does not compile.
static_assert(CanWriteString<RegValueName, std::wstring, RegKeyPath, ProfileStore&>);
static_assert(!CanWriteString<ProfileStore&, RegKeyPath, RegValueName, std::wstring>);
static_assert(!CanWriteString<RegKeyPath, std::wstring, RegValueName, ProfileStore&>);
// Plain strings must not convert to a value name or key path by themselves, or the protection
// against a wrong order would be lost.
static_assert(!CanWriteString<std::wstring, std::wstring, std::wstring, ProfileStore&>);
static_assert(CanDeleteValue<RegValueName, RegKeyPath, ProfileStore&>);
static_assert(!CanDeleteValue<ProfileStore&, RegKeyPath, RegValueName>);

// Members are built in the order of their declaration: folder must exist before root takes a path
// from it, and it outlives root.
class RegistryTest : public ::testing::Test {
protected:
    fwktest::TemporaryFolder folder;
    ProfileStore root{folder.wide("profile")};
    const RegKeyPath key{L"Software\\Varnel\\Fernwick\\DBWizard"};
};

} // namespace

TEST_F(RegistryTest, ReadsAreTyped)
{
    // The final true creates the key. The two writes after it do not ask for that and rely on the
    // key being there.
    ASSERT_TRUE(regWriteInt(RegValueName(L"ExistingDBsView"), -3, key, root, true));
    ASSERT_TRUE(regWriteBool(RegValueName(L"flag"), true, key, root, false));
    ASSERT_TRUE(regWriteString(RegValueName(L"text"), L"42", key, root));

    int number = 0;
    EXPECT_TRUE(regReadInt(RegValueName(L"ExistingDBsView"), number, key, root));
    EXPECT_EQ(number, -3);
    bool flag = false;
    EXPECT_TRUE(regReadBool(RegValueName(L"flag"), flag, key, root));
    EXPECT_TRUE(flag);
    // An integer can be read as a boolean, because both are stored as a DWORD.
    EXPECT_TRUE(regReadBool(RegValueName(L"ExistingDBsView"), flag, key, root));

    // A string is not a DWORD and a DWORD is not a string; the out value is left alone.
    number = 7;
    EXPECT_FALSE(regReadInt(RegValueName(L"text"), number, key, root));
    EXPECT_EQ(number, 7);
    std::wstring text = L"unchanged";
    EXPECT_FALSE(regReadString(RegValueName(L"flag"), text, key, root));
    EXPECT_EQ(text, L"unchanged");
    EXPECT_FALSE(regReadInt(RegValueName(L"missing"), number, key, root));
    // The name exists, but only under the other key.
    EXPECT_FALSE(regReadInt(RegValueName(L"ExistingDBsView"), number, RegKeyPath(L"Software\\Other"), root));
}

TEST_F(RegistryTest, ValueExistsByType)
{
    ASSERT_TRUE(regWriteInt(RegValueName(L"n"), 1, key, root, true));
    ASSERT_TRUE(regWriteString(RegValueName(L"s"), L"", key, root));
    // Type 0 accepts a value of either type, so n and s are both found, while x is missing even
    // then. The empty string in s still counts as an existing value.
    const struct {
        const wchar_t* name;
        int type;
        bool exists;
    } cases[] = {{L"n", 0, true},  {L"n", zrplatform::REG_DWORD, true}, {L"n", zrplatform::REG_SZ, false},
                 {L"s", 0, true},  {L"s", zrplatform::REG_SZ, true},    {L"s", zrplatform::REG_DWORD, false},
                 {L"x", 0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(regValueExists(RegValueName(c.name), key, c.type, root), c.exists) << c.name << " " << c.type;
}

TEST_F(RegistryTest, StringsRoundTripUpToTheirFirstZero)
{
    ASSERT_TRUE(regWriteInt(RegValueName(L"n"), 1, key, root, true));
    // The explicit length 8 carries the last text past its embedded zero; the bare literal would
    // stop after cut.
    const std::wstring texts[] = {L"", L"C:/data/file.fwx", L"tab\there \u00fcml\u00e4ut \U0001F600",
                                  std::wstring(L"cut\0here", 8)};
    for (const std::wstring& written : texts) {
        ASSERT_TRUE(regWriteString(RegValueName(L"s"), written, key, root));
        std::wstring read;
        EXPECT_TRUE(regReadString(RegValueName(L"s"), read, key, root));
        // Without a zero, find returns npos and substr keeps the whole text. For the last text it
        // returns 3, so cut is expected.
        EXPECT_EQ(read, written.substr(0, written.find(L'\0')));
    }
}

TEST_F(RegistryTest, WritesIntoMissingKeys)
{
    const RegKeyPath missing(L"Software\\Varnel\\Fernwick\\MainFrame");
    EXPECT_FALSE(regWriteBool(RegValueName(L"b"), true, missing, root, false));
    EXPECT_FALSE(regWriteString(RegValueName(L"s"), L"x", missing, root));
    // A refused write must not leave an empty key behind.
    EXPECT_FALSE(root.keyExists(missing.path));
    EXPECT_TRUE(regWriteBool(RegValueName(L"b"), false, missing, root, true));
    bool value = true;
    // Reads through a new store over the same folder, so the value must live outside the root
    // object. The variable starts as true, so the false below can only come from the read.
    EXPECT_TRUE(regReadBool(RegValueName(L"b"), value, missing, ProfileStore(folder.wide("profile"))));
    EXPECT_FALSE(value);
}

TEST_F(RegistryTest, DeleteValue)
{
    ASSERT_TRUE(regWriteInt(RegValueName(L"n"), 1, key, root, true));
    EXPECT_TRUE(regDeleteValue(RegValueName(L"n"), key, root));
    EXPECT_FALSE(regValueExists(RegValueName(L"n"), key, 0, root));
    // Deleting a value that is already gone reports failure.
    EXPECT_FALSE(regDeleteValue(RegValueName(L"n"), key, root));
}
