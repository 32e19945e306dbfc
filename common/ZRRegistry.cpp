/*
 * Reads and writes typed values by handing key path and value name to the profile store it is
 * given. The readers share one type check and touch the caller's variable only on success, so a
 * default set beforehand survives a missing or mistyped value. The writers turn bool and int into
 * the store's unsigned 32-bit form.
 */
#include "common/ZRRegistry.h"

#include <optional>

namespace zrcommon {

using zrplatform::ProfileStore;
using zrplatform::ProfileValue;

namespace {

std::optional<ProfileValue> readTyped(const RegValueName& valueName, const RegKeyPath& keyPath,
                                      zrplatform::ProfileValueType type, const ProfileStore& root)
{
    std::optional<ProfileValue> value = root.value(keyPath.path, valueName.name);
    // A value of another type counts as missing; nothing is converted, so a stored text "1" is not
    // read as a number.
    if (value && value->type != type)
        return std::nullopt;
    return value;
}

} // namespace

bool regValueExists(const RegValueName& valueName, const RegKeyPath& keyPath, int type, const ProfileStore& root)
{
    const std::optional<ProfileValue> value = root.value(keyPath.path, valueName.name);
    return value && (type == zrplatform::REG_NONE || value->type == type);
}

bool regReadBool(const RegValueName& valueName, bool& value, const RegKeyPath& keyPath, const ProfileStore& root)
{
    const std::optional<ProfileValue> stored = readTyped(valueName, keyPath, zrplatform::REG_DWORD, root);
    // Any number but 0 reads as true, although regWriteBool stores only 1 or 0.
    if (stored)
        value = stored->number != 0;
    return stored.has_value();
}

bool regReadInt(const RegValueName& valueName, int& value, const RegKeyPath& keyPath, const ProfileStore& root)
{
    const std::optional<ProfileValue> stored = readTyped(valueName, keyPath, zrplatform::REG_DWORD, root);
    // Undoes the cast in regWriteInt: -1 is stored as 4294967295 and comes back as -1.
    if (stored)
        value = static_cast<int>(stored->number);
    return stored.has_value();
}

bool regReadString(const RegValueName& valueName, std::wstring& value, const RegKeyPath& keyPath,
                   const ProfileStore& root)
{
    const std::optional<ProfileValue> stored = readTyped(valueName, keyPath, zrplatform::REG_SZ, root);
    // Without a zero character find gives npos and the whole text is kept; "ab", a zero and "cd"
    // give "ab".
    if (stored)
        value = stored->text.substr(0, stored->text.find(L'\0'));
    return stored.has_value();
}

bool regWriteBool(const RegValueName& valueName, bool value, const RegKeyPath& keyPath, ProfileStore& root, bool create)
{
    return root.setValue(keyPath.path, valueName.name, ProfileValue::dword(value ? 1 : 0), create);
}

bool regWriteInt(const RegValueName& valueName, int value, const RegKeyPath& keyPath, ProfileStore& root, bool create)
{
    return root.setValue(keyPath.path, valueName.name, ProfileValue::dword(static_cast<uint32_t>(value)), create);
}

bool regWriteString(const RegValueName& valueName, const std::wstring& value, const RegKeyPath& keyPath,
                    ProfileStore& root)
{
    return root.setValue(keyPath.path, valueName.name, ProfileValue::string(value), false);
}

bool regDeleteValue(const RegValueName& valueName, const RegKeyPath& keyPath, ProfileStore& root)
{
    return root.deleteValue(keyPath.path, valueName.name);
}

} // namespace zrcommon
