#pragma once
#include "common/ZRException.h"

namespace exportengine {

enum ExportErrorEnum : int {
    EXPORT_ERROR_INTERNAL = 1,
    EXPORT_ERROR_FILE_EXISTS = 2,
    EXPORT_ERROR_CANNOT_WRITE = 3,
};

// A failed export: the message for the user and what went wrong.
class ZRExportException : public zrcommon::ZRException {
public:
    // An empty message becomes "Internal error." for code 1 and "Unknown error." otherwise.
    ZRExportException(ExportErrorEnum errorCode, const std::wstring& text)
        : ZRException(!text.empty() ? text : errorCode == EXPORT_ERROR_INTERNAL ? L"Internal error." : L"Unknown error."),
          code(errorCode)
    {
    }
    // Nobody reads the code of such an exception; it counts as internal.
    explicit ZRExportException(const std::wstring& text) : ZRException(text), code(EXPORT_ERROR_INTERNAL) {}

    ExportErrorEnum getCode() const { return code; }

private:
    ExportErrorEnum code;
};

} // namespace exportengine
