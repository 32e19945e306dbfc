#pragma once
// Finding web and e-mail addresses in texts, so that they can be shown and opened as links.
#include "common/TextSegment.h"

#include <list>
#include <string>
#include <utility>

namespace zrcommon {

extern const std::wstring EMAIL_PATTERN;
extern const std::wstring WEB_PATTERN;

// The start and end (exclusive) of the pattern's first group in the first match; (-1, -1) when
// nothing matches. Throws ZRException when the pattern has no brackets.
std::pair<int, int> findFirstMatch(const std::wstring& text, const std::wstring& pattern, bool matchCase);

// True when the pattern matches the whole text.
bool matchesPattern(const std::wstring& text, const std::wstring& pattern, bool caseSensitive);

// Splits the text into plain and link segments that, joined, give the text again; true when a link
// was found. Flags: 1 web addresses, 2 e-mail addresses, 3 both.
bool splitLinks(const std::wstring& text, std::list<TextSegment>& segments, int flags);
// What splitLinks answers, without building the segments (a text without links would be copied whole).
bool containsLink(const std::wstring& text, int flags);

} // namespace zrcommon
