#pragma once
// One of the four fonts of the database properties: a logical font with its XML form and the short text
// that describes it to the user.
#include <string>

#include "dataengine/RecordFormat.h"
#include "platform/LogFont.h"
#include "platform/XMLNode.h"

namespace dataengine {

using zrplatform::LOGFONTW;

struct FontSetting : LOGFONTW {
    FontSetting() = default;

    // The name is cut to the 31 UTF-16 units the field holds.
    void setFaceName(const std::wstring& name);
    std::wstring getFaceName() const;
    void setHeight(int height);
    void setBold(bool bold);

    bool operator==(const FontSetting& other) const;
    bool operator!=(const FontSetting& other) const { return !(*this == other); }

    // Adds the font's attributes to the element.
    void toUnicodeXML(zrplatform::XMLNode& element) const;
    // Reads the attributes; false at the first one missing or not an integer (fields not reached stay 0). The
    // older single-file format's element is the same, its integers the decimal number at the start of a text.
    bool fromUnicodeXML(const zrplatform::XMLNode& element, RecordFormat format = RecordFormat::database);
};

void copyLogFont(LOGFONTW& destination, const LOGFONTW& source);

// "Arial, 9 pt, Bold": the size in points at the given resolution, or the height itself when it is 0.
std::wstring describeFont(const LOGFONTW& font, int pixelsPerInch);

} // namespace dataengine
