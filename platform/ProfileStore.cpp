#include "platform/ProfileStore.h"

#include "platform/AppFolders.h"
#include "platform/PosixFiles.h"
#include "platform/Text.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

namespace zrplatform {

namespace {

// A file of lines, UTF-8:  [key path]  then  "name"=dword:0000002a  or  "name"="text".
// '%', '"' and control characters inside names and texts are written as %XX, so every entry stays on one line.
std::string encode(const std::wstring& text)
{
    std::wstring escaped;
    for (wchar_t c : text) {
        if (c < 0x20 || c == 0x7f || c == L'%' || c == L'"') {
            wchar_t hex[4];
            std::swprintf(hex, 4, L"%%%02X", static_cast<unsigned>(c));
            escaped += hex;
        } else {
            escaped += c;
        }
    }
    return encodeUtf8(escaped);
}

int hexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    return -1;
}

std::wstring decode(std::string_view bytes)
{
    const std::wstring text = decodeUtf8(bytes);
    std::wstring plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            plain += static_cast<wchar_t>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

std::wstring folderOf(const std::wstring& filePath) { return filePath.substr(0, filePath.find_last_of(L'/') + 1); }

// Holds the profile's folder locked against every other writer (other stores, other processes) from the reading
// of the file to the rename of its replacement, so that no change is lost between two writers. Without a folder
// there is no file to lose, and nothing to lock.
class FolderLock {
public:
    explicit FolderLock(const std::wstring& folder)
        : m_Fd(::open(encodeUtf8(folder.empty() ? L"." : folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_Fd >= 0)
            while (::flock(m_Fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FolderLock()
    {
        if (m_Fd >= 0)
            ::close(m_Fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int m_Fd;
};

// The file's bytes, empty when there is no file; nothing when it is there but cannot be read.
std::optional<std::string> readFile(const std::wstring& filePath)
{
    const int fd = ::open(encodeUtf8(filePath).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? std::optional<std::string>(std::string()) : std::nullopt;
    std::optional<std::string> bytes(std::in_place);
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            bytes.reset();
        if (n <= 0)
            break;
        bytes->append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}

std::optional<uint32_t> parseDWord(std::string_view digits)
{
    if (digits.size() != 8)
        return std::nullopt;
    uint32_t number = 0;
    for (char c : digits) {
        const int digit = hexDigit(static_cast<wchar_t>(c));
        if (digit < 0)
            return std::nullopt;
        number = number * 16 + static_cast<uint32_t>(digit);
    }
    return number;
}

} // namespace

// The keys and values of one reading of the file.
class ProfileStore::Contents {
public:
    struct NamedValue {
        std::wstring name;
        ProfileValue value;
    };
    struct Key {
        // "name"=dword:0000002a  or  "name"="text"; lines of another form are passed over.
        void readValueLine(std::string_view line)
        {
            const size_t closing = line.find('"', 1);
            if (closing == std::string_view::npos || line.substr(closing + 1, 1) != "=")
                return;
            const std::wstring name = decode(line.substr(1, closing - 1));
            const std::string_view rest = line.substr(closing + 2);
            if (rest.substr(0, 6) == "dword:") {
                if (const std::optional<uint32_t> number = parseDWord(rest.substr(6)))
                    values[toLower(name)] = NamedValue{name, ProfileValue::dword(*number)};
            } else if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') {
                values[toLower(name)] = NamedValue{name, ProfileValue::string(decode(rest.substr(1, rest.size() - 2)))};
            }
        }

        std::wstring path;
        std::map<std::wstring, NamedValue> values; // by lower-case name
    };

    // Nothing when the file is there but cannot be read whole: a write must not replace what it could not read.
    static std::optional<Contents> load(const std::wstring& filePath)
    {
        const std::optional<std::string> bytes = readFile(filePath);
        if (!bytes)
            return std::nullopt;
        Contents contents;
        std::istringstream in(*bytes);
        std::string line;
        Key* current = &contents.ensureKey(std::wstring());
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
                current = &contents.ensureKey(decode(std::string_view(line).substr(1, line.size() - 2)));
            else if (!line.empty() && line.front() == '"')
                current->readValueLine(line);
        }
        return contents;
    }

    bool save(const std::wstring& filePath) const
    {
        const std::wstring folder = folderOf(filePath);
        if (!folder.empty() && !AppFolders::makePrivateDirectories(folder))
            return false;
        std::ostringstream text;
        for (const auto& [lowerPath, key] : m_Keys) {
            text << '[' << encode(key.path) << "]\n";
            for (const auto& [lowerName, named] : key.values) {
                text << '"' << encode(named.name) << "\"=";
                if (named.value.type == REG_DWORD) {
                    char digits[9];
                    std::snprintf(digits, sizeof digits, "%08x", named.value.number);
                    text << "dword:" << digits << '\n';
                } else {
                    text << '"' << encode(named.value.text) << "\"\n";
                }
            }
        }
        return replaceFile(filePath, text.str()) == ReplaceFileResult::Replaced;
    }

    Key* findKey(const std::wstring& keyPath)
    {
        const auto it = m_Keys.find(toLower(keyPath));
        return it == m_Keys.end() ? nullptr : &it->second;
    }

    // A key brings its parents with it, as in the registry.
    Key& createKey(const std::wstring& keyPath)
    {
        for (size_t separator = keyPath.find(L'\\'); separator != std::wstring::npos;
             separator = keyPath.find(L'\\', separator + 1))
            ensureKey(keyPath.substr(0, separator));
        return ensureKey(keyPath);
    }

private:
    Key& ensureKey(const std::wstring& keyPath)
    {
        Key& key = m_Keys[toLower(keyPath)];
        if (key.path.empty())
            key.path = keyPath;
        return key;
    }

    std::map<std::wstring, Key> m_Keys; // by lower-case path
};

ProfileStore::ProfileStore(std::wstring filePath) : m_sFilePath(std::move(filePath)) {}

ProfileStore& ProfileStore::currentUser()
{
    static ProfileStore store(AppFolders::configDirectory() + L"/Varnel/profile");
    return store;
}

bool ProfileStore::keyExists(const std::wstring& keyPath) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::optional<Contents> contents = Contents::load(m_sFilePath);
    return contents && contents->findKey(keyPath) != nullptr;
}

std::optional<ProfileValue> ProfileStore::value(const std::wstring& keyPath, const std::wstring& valueName) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::optional<Contents> contents = Contents::load(m_sFilePath);
    const Contents::Key* key = contents ? contents->findKey(keyPath) : nullptr;
    if (!key)
        return std::nullopt;
    const auto it = key->values.find(toLower(valueName));
    if (it == key->values.end())
        return std::nullopt;
    return it->second.value;
}

bool ProfileStore::setValue(const std::wstring& keyPath, const std::wstring& valueName, const ProfileValue& value,
                            bool createKey)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // A key that may be created needs the folder; making it first lets the very first writers lock it too.
    const std::wstring folder = folderOf(m_sFilePath);
    if (createKey && !folder.empty() && !AppFolders::makePrivateDirectories(folder))
        return false;
    const FolderLock folderLock(folder);
    std::optional<Contents> contents = Contents::load(m_sFilePath);
    if (!contents)
        return false;
    Contents::Key* key = contents->findKey(keyPath);
    if (!key && createKey)
        key = &contents->createKey(keyPath);
    if (!key)
        return false;
    key->values[toLower(valueName)] = Contents::NamedValue{valueName, value};
    return contents->save(m_sFilePath);
}

bool ProfileStore::deleteValue(const std::wstring& keyPath, const std::wstring& valueName)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const FolderLock folderLock(folderOf(m_sFilePath));
    std::optional<Contents> contents = Contents::load(m_sFilePath);
    Contents::Key* key = contents ? contents->findKey(keyPath) : nullptr;
    if (!key || key->values.erase(toLower(valueName)) == 0)
        return false;
    return contents->save(m_sFilePath);
}

} // namespace zrplatform
