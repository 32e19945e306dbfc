#pragma once
#include <string>

namespace zrcommon {

// A part of a split text: plain text or a link (a web or e-mail address).
struct TextSegment {
    std::wstring text;
    bool isLink = false;

    bool operator==(const TextSegment&) const = default;
};

} // namespace zrcommon
