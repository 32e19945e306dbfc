#pragma once
// The search criteria of the preview mode: what to look for, how to compare, in which value types and under
// which categories. The open database keeps one in its properties, so the criteria survive a restart.
#include <string>

#include "common/ZRBitMask.h"
#include "dataengine/RecordFormat.h"
#include "platform/XMLNode.h"

class TiXmlElement;

namespace dataengine {

struct SearchData {
    // The longest text the search box takes, as an edit control's default limit.
    static constexpr size_t MAX_VALUE_LENGTH = 32767;

    SearchData() = default;
    SearchData(int dataType, const std::wstring& value, bool wholeWordOnly, bool matchCase);

    // cats_mask and the mask share a bit.
    bool matchesCategories(const zrcommon::ZRBitMask& mask) const;
    bool operator==(const SearchData& other) const = default;
    void addCategories(const zrcommon::ZRBitMask& mask);
    void removeCategories(const zrcommon::ZRBitMask& mask);

    // Adds the criteria as children of the given element (the properties' "search_data").
    void toXML(zrplatform::XMLNode& element) const;
    // False at the first missing or malformed child; what was read before stays. The older single-file
    // format's integers carry no sign. A longer text than the search box takes is read cut to its length.
    bool fromXML(const zrplatform::XMLNode& element, RecordFormat format = RecordFormat::database);

    // The older single-file format: an element "search_data" of its own (the caller owns it).
    TiXmlElement* toXML() const;

    bool whole_word_only = false;
    bool match_case = false;
    int data_type = 0; // ValueTypeEnum flags; 0 = all
    std::wstring value;
    zrcommon::ZRBitMask cats_mask;

private:
    bool readFrom(const zrplatform::XMLNode& element, RecordFormat format);
};

} // namespace dataengine
