#pragma once
// A long text for a test of huge names and values: a phrase repeated until the text holds at least that many
// characters.
#include <string>
#include <string_view>

namespace fwktest {

inline std::wstring repeatedText(std::wstring_view phrase, size_t atLeast)
{
    std::wstring text;
    while (text.size() < atLeast)
        text += phrase;
    return text;
}

} // namespace fwktest
