/*
 * Measures text in one font on one device and keeps the results. Text metrics and the character
 * table are filled on first use, tabbed widths text by text. Lengths are rounded up to whole
 * units, and extents combine a width with the height from the text metrics.
 */
#include "platform/qt/QtFontMeasures.h"

#include "platform/qt/LogFontConversion.h"

#include <cstring>

namespace zrplatform {

// The metrics are built from m_Font, so that member must stay declared before m_Metrics.
QtFontMeasures::QtFontMeasures(const LOGFONTW& logFont, QPaintDevice* device)
    : m_LogFont(logFont), m_Font(toQFont(logFont, device)), m_Metrics(m_Font, device)
{
}

bool QtFontMeasures::isFor(const LOGFONTW& logFont) const
{
    // Compares raw bytes, so characters left behind the end of the face name count as a difference
    // too.
    return std::memcmp(&logFont, &m_LogFont, sizeof(LOGFONTW)) == 0;
}

const TEXTMETRICW& QtFontMeasures::textMetrics()
{
    if (!m_TextMetrics) {
        TEXTMETRICW result;
        result.tmAscent = ceilToInt(m_Metrics.ascent());
        result.tmDescent = ceilToInt(m_Metrics.descent());
        // The parts are rounded up separately: ascent 12.2 and descent 3.1 give 13 + 4 = 17, not
        // 16.
        result.tmHeight = result.tmAscent + result.tmDescent;
        result.tmExternalLeading = std::max(0, static_cast<int>(std::lround(m_Metrics.leading())));
        result.tmAveCharWidth = std::max(1, static_cast<int>(std::lround(m_Metrics.averageCharWidth())));
        m_TextMetrics = result;
    }
    return *m_TextMetrics;
}

int QtFontMeasures::advanceOf(std::wstring_view text) const
{
    return ceilToInt(m_Metrics.horizontalAdvance(toQString(text)));
}

int QtFontMeasures::charWidth(wchar_t character)
{
    const auto code = static_cast<unsigned>(character);
    if (code >= m_CharWidths.size())
        return advanceOf(std::wstring_view(&character, 1));
    // The first request below 256 fills the whole table; higher characters are measured on each
    // call.
    if (!m_bCharWidthsMeasured) {
        for (size_t c = 0; c < m_CharWidths.size(); ++c) {
            const auto each = static_cast<wchar_t>(c);
            m_CharWidths[c] = advanceOf(std::wstring_view(&each, 1));
        }
        m_bCharWidthsMeasured = true;
    }
    return m_CharWidths[code];
}

void QtFontMeasures::charWidths(wchar_t first, wchar_t last, int* widths)
{
    // Both ends are included, and nothing is written if first lies above last.
    for (auto code = static_cast<unsigned>(first); code <= static_cast<unsigned>(last); ++code)
        *widths++ = charWidth(static_cast<wchar_t>(code));
}

SIZE QtFontMeasures::textExtent(std::wstring_view text)
{
    const int width = text.size() == 1 ? charWidth(text.front()) : advanceOf(text);
    // Empty text has width 0 but still the full line height.
    return SIZE{width, textMetrics().tmHeight};
}

int QtFontMeasures::tabbedWidthOf(std::wstring_view text, int tabDistance)
{
    // With an average width of 7 the default distance is 56.
    const int distance = tabDistance > 0 ? tabDistance : 8 * textMetrics().tmAveCharWidth;
    return ceilToInt(m_Metrics.size(Qt::TextSingleLine | Qt::TextExpandTabs, toQString(text), distance).width());
}

SIZE QtFontMeasures::tabbedTextExtent(std::wstring_view text, int tabDistance)
{
    // Enough for the texts a page repeats (column values, blanks, tabs); beyond that they all go at once, a
    // short pause: a long list is mostly texts measured once, and freeing tens of thousands would stall the window.
    constexpr size_t kTextsKept = 4096;
    // The count covers all tab distances together. Clearing must come before the reference below
    // is taken, or it would dangle.
    if (m_TabbedWidthsKept >= kTextsKept) {
        m_TabbedWidths.clear();
        m_TabbedWidthsKept = 0;
    }
    auto& widths = m_TabbedWidths[tabDistance];
    auto known = widths.find(text);
    if (known == widths.end()) {
        // The key is an own copy of the text, so the caller's view need not outlive the call.
        known = widths.emplace(text, tabbedWidthOf(text, tabDistance)).first;
        ++m_TabbedWidthsKept;
    }
    return SIZE{known->second, textMetrics().tmHeight};
}

} // namespace zrplatform
