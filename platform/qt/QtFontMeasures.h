#pragma once
// What one font measures on one paint device, each value measured once: the text metrics, the widths of the
// first 256 characters, and the extents of texts with tabs expanded (the texts measured last: a printout
// measures the same values over and over).
#include "platform/DeviceContext.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class QPaintDevice;

namespace zrplatform {

inline QString toQString(std::wstring_view text)
{
    return QString::fromWCharArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Measured lengths become whole device units, up; what is within rounding noise of a whole unit stays on it.
inline int ceilToInt(qreal value) { return static_cast<int>(std::ceil(value - 1e-6)); }

class QtFontMeasures {
public:
    QtFontMeasures(const LOGFONTW& logFont, QPaintDevice* device);

    bool isFor(const LOGFONTW& logFont) const;
    const QFont& font() const { return m_Font; }
    const QFontMetricsF& metrics() const { return m_Metrics; }

    const TEXTMETRICW& textMetrics();
    int charWidth(wchar_t character);
    // The widths of the characters first to last, into widths[0] to widths[last - first].
    void charWidths(wchar_t first, wchar_t last, int* widths);
    SIZE textExtent(std::wstring_view text);
    // Tabs expanded to multiples of tabDistance (0: eight average character widths).
    SIZE tabbedTextExtent(std::wstring_view text, int tabDistance);

private:
    int advanceOf(std::wstring_view text) const;
    int tabbedWidthOf(std::wstring_view text, int tabDistance);

    LOGFONTW m_LogFont;
    QFont m_Font;
    QFontMetricsF m_Metrics;
    std::optional<TEXTMETRICW> m_TextMetrics;
    std::array<int, 256> m_CharWidths{};
    bool m_bCharWidthsMeasured = false;
    // Texts are looked up by view, without a copy.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::wstring_view text) const { return std::hash<std::wstring_view>()(text); }
    };
    using WidthsOfTexts = std::unordered_map<std::wstring, int, TextHash, std::equal_to<>>;
    // By tab distance, then by text.
    std::unordered_map<int, WidthsOfTexts> m_TabbedWidths;
    size_t m_TabbedWidthsKept = 0;
};

} // namespace zrplatform
