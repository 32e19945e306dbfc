#include "common/UTF8Conversion.h"

#include "platform/Text.h"

namespace zrcommon {

std::string unicodeToUTF8(const std::wstring& text)
{
    std::string bytes = zrplatform::toUtf8(text);
    // The result ends at the first zero, as a terminated block does.
    if (const size_t zero = bytes.find('\0'); zero != std::string::npos)
        bytes.resize(zero);
    return bytes;
}

std::wstring utf8ToUnicode(const char* bytes)
{
    if (!bytes || !*bytes)
        return {};
    return zrplatform::fromUtf8(bytes);
}

} // namespace zrcommon
