#pragma once
// What the value conversion needs to turn a value of one type into another; built from the open
// database's properties.
#include <string>

namespace dataengine {

struct ConversionFormat {
    ConversionFormat(std::wstring dateMask, std::wstring dateTimeMask, wchar_t decimalPoint, wchar_t separator)
        : dateMask(std::move(dateMask)), dateTimeMask(std::move(dateTimeMask)), decimalPoint(decimalPoint), separator(separator)
    {
    }

    std::wstring dateMask;
    std::wstring dateTimeMask;
    wchar_t decimalPoint;
    wchar_t separator; // between the date and the time
};

} // namespace dataengine
