#pragma once
// The user's application profile: the stand-in for the registry under HKEY_CURRENT_USER.
// Keys are '\\'-separated paths ("Software\\Varnel\\Fernwick\\MainFrame"); key paths and value names compare
// without regard to case, like the registry's. Values are typed: a 32-bit DWORD or a string.
// The file is the truth: every call reads it, every change rewrites it beside and renames it over the old one.
// Writers, in this process or another, hold the file's folder locked from reading to rename; a file that is there
// but cannot be read is never rewritten.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace zrplatform {

// The registry's codes for the two value types the program stores; REG_NONE asks for any type.
enum ProfileValueType : int { REG_NONE = 0, REG_SZ = 1, REG_DWORD = 4 };

struct ProfileValue {
    static ProfileValue dword(uint32_t number) { return ProfileValue{REG_DWORD, number, std::wstring()}; }
    static ProfileValue string(std::wstring text) { return ProfileValue{REG_SZ, 0, std::move(text)}; }

    ProfileValueType type = REG_NONE;
    uint32_t number = 0;
    std::wstring text;
};

class ProfileStore {
public:
    explicit ProfileStore(std::wstring filePath);

    // The current user's profile: "Varnel/profile" in the XDG configuration folder.
    static ProfileStore& currentUser();

    // The empty path is the root, which always exists.
    bool keyExists(const std::wstring& keyPath) const;
    std::optional<ProfileValue> value(const std::wstring& keyPath, const std::wstring& valueName) const;

    // Sets a value in an existing key; with createKey, a missing key (and its missing parents) is created first.
    // False when the key is missing and not created, or the file cannot be written.
    bool setValue(const std::wstring& keyPath, const std::wstring& valueName, const ProfileValue& value,
                  bool createKey);
    // False when the key or the value is missing, or the file cannot be written.
    bool deleteValue(const std::wstring& keyPath, const std::wstring& valueName);

private:
    class Contents;

    std::wstring m_sFilePath;
    mutable std::mutex m_Mutex;
};

} // namespace zrplatform
