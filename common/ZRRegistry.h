#pragma once
// Typed values of the user's profile (a Windows program's registry keys, kept in a file of ours). The root is the profile store that stands in
// for a predefined key such as HKEY_CURRENT_USER (zrplatform::ProfileStore::currentUser()).
// Key path and value name are distinct types, so passing them in the wrong order does not compile.
#include "platform/ProfileStore.h"

#include <string>

namespace zrcommon {

struct RegKeyPath {
    explicit RegKeyPath(std::wstring keyPath) : path(std::move(keyPath)) {}
    std::wstring path;
};

struct RegValueName {
    explicit RegValueName(std::wstring valueName) : name(std::move(valueName)) {}
    std::wstring name;
};

// True when the key exists and holds the value, of the given type unless the type is REG_NONE (0).
bool regValueExists(const RegValueName& valueName, const RegKeyPath& keyPath, int type,
                    const zrplatform::ProfileStore& root);

// DWORD values only; false when the key or value is missing or of another type.
bool regReadBool(const RegValueName& valueName, bool& value, const RegKeyPath& keyPath,
                 const zrplatform::ProfileStore& root);
bool regReadInt(const RegValueName& valueName, int& value, const RegKeyPath& keyPath,
                const zrplatform::ProfileStore& root);
// String values only; the text ends at its first zero character.
bool regReadString(const RegValueName& valueName, std::wstring& value, const RegKeyPath& keyPath,
                   const zrplatform::ProfileStore& root);

// Write a DWORD (a bool as 1 or 0); a missing key is created only when create is true.
bool regWriteBool(const RegValueName& valueName, bool value, const RegKeyPath& keyPath, zrplatform::ProfileStore& root,
                  bool create);
bool regWriteInt(const RegValueName& valueName, int value, const RegKeyPath& keyPath, zrplatform::ProfileStore& root,
                 bool create);
// Writes a string value into an existing key; never creates the key.
bool regWriteString(const RegValueName& valueName, const std::wstring& value, const RegKeyPath& keyPath,
                    zrplatform::ProfileStore& root);

bool regDeleteValue(const RegValueName& valueName, const RegKeyPath& keyPath, zrplatform::ProfileStore& root);

} // namespace zrcommon
