/*
 * Picks the plain addresses out of a list and joins addresses into one URL. The check allows a
 * fixed set of characters on each side of a single "@" and refuses the rest. makeMailtoUrl joins
 * what it is given unchecked, so its list has to go through plainMailAddresses first.
 */
#include "dataengine/MailTo.h"

#include "platform/Format.h"
#include "platform/Text.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <locale>

namespace dataengine {

namespace {

bool isLetterOrDigit(wchar_t c)
{
    return std::isalnum(c, zrplatform::unicodeLocale());
}

bool allOf(const std::wstring& text, const wchar_t* others)
{
    // An empty part fails, which refuses "@host" and "user@".
    return !text.empty() && std::all_of(text.begin(), text.end(), [&](wchar_t c) {
        // wcschr also finds the terminating zero of its string, so a zero character has to be
        // ruled out first.
        return isLetterOrDigit(c) || (c != 0 && std::wcschr(others, c) != nullptr);
    });
}

} // namespace

bool isPlainMailAddress(const std::wstring& address)
{
    const size_t at = address.find(L'@');
    if (at == std::wstring::npos || address.find(L'@', at + 1) != std::wstring::npos)
        return false;
    return allOf(address.substr(0, at), L"._-+") && allOf(address.substr(at + 1), L".-");
}

std::list<std::wstring> plainMailAddresses(const std::list<std::wstring>& addresses)
{
    std::list<std::wstring> plain;
    std::copy_if(addresses.begin(), addresses.end(), std::back_inserter(plain), isPlainMailAddress);
    return plain;
}

std::wstring makeMailtoUrl(const std::list<std::wstring>& addresses)
{
    std::wstring joined;
    for (const std::wstring& address : addresses) {
        if (!joined.empty())
            joined += L';';
        joined += address;
    }
    return joined.empty() ? std::wstring() : zrplatform::formatString(L"mailto:%s", joined.c_str());
}

} // namespace dataengine
