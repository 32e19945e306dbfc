#pragma once
// The cached display text and parsed date that a form or item keeps next to each of its stored dates,
// so that list rows do not parse and format them again.
#include <list>
#include <string>

#include "common/TextSegment.h"
#include "platform/SystemTime.h"

namespace dataengine {

struct ValueCache {
    static constexpr int TEXT_VALID = 0x04;
    static constexpr int DATE_VALID = 0x10;

    // Clears the flags, the text, both numbers and the date (the segment list stays).
    void reset();
    void setText(const std::wstring& text);
    void setDate(const SYSTEMTIME& date);
    const std::wstring& getText() const { return m_sText; }
    const SYSTEMTIME& getDate() const { return m_Date; }
    bool hasText() const { return (flags & TEXT_VALID) != 0; }
    bool hasDate() const { return (flags & DATE_VALID) != 0; }

    // Reserved: the items use only the text and the date.
    double m_dNumber = 0.0;
    int m_nNumber = 0;
    std::list<zrcommon::TextSegment> m_Segments;
    int flags = 0;

private:
    std::wstring m_sText;
    SYSTEMTIME m_Date;
};

} // namespace dataengine
