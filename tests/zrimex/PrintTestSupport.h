#pragma once
// Cells and checks shared by the print engine's layout tests.
#include "zrimex/printengine/ZRPrintException.h"
#include "zrimex/printengine/ZRPrintout.h"
#include "zrimex/printengine/ZRTextPrintPrimitive.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fwktest {

// The message of the print error an action raises, or "(nothing thrown)".
inline std::wstring messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const printengine::ZRPrintException& e) {
        return e.message;
    }
    return L"(nothing thrown)";
}

// 36 points: at 100 dpi a line of 50 dots and characters 10 dots wide on the fixed-metrics device.
inline zrplatform::LOGFONTW font36()
{
    zrplatform::LOGFONTW font;
    font.lfHeight = -36;
    return font;
}

// DejaVu Sans, the font the tests pin, at a size in points and a weight (0: the default).
inline zrplatform::LOGFONTW dejaVu(int points, int weight = 0)
{
    zrplatform::LOGFONTW font;
    font.lfHeight = -points;
    font.lfWeight = weight;
    const std::u16string_view face = u"DejaVu Sans";
    std::copy(face.begin(), face.end(), font.lfFaceName);
    return font;
}

// A text cell whose fragments a test can read.
class InspectableText : public printengine::ZRTextPrintPrimitive {
public:
    explicit InspectableText(const std::wstring& text, double ratio = 0.0)
        : ZRTextPrintPrimitive(text, font36(), dataengine::ALIGN_LEFT, ratio)
    {
    }
    const std::vector<printengine::TextRectStruct>& laidOut() const { return fragments; }
    std::wstring joined() const
    {
        std::wstring all;
        for (const auto& f : fragments)
            all += f.text;
        return all;
    }
};

// A cell of a fixed height that never breaks: lets a test place rows exactly.
class BlockCell : public printengine::ZRPrintPrimitive {
public:
    explicit BlockCell(int height, double ratio = 0.0) : ZRPrintPrimitive(ratio), m_Height(height) {}
    zrplatform::RECT prepare(zrplatform::DeviceContext&, const zrplatform::RECT& cellRect, bool) override
    {
        primitiveRect = {cellRect.left, cellRect.top, cellRect.right, cellRect.top + m_Height};
        return primitiveRect;
    }
    void print(zrplatform::DeviceContext&, const printengine::ZRPrintInfo&, const zrplatform::RECT&) override {}

private:
    int m_Height;
};

} // namespace fwktest
