#pragma once
#include "common/ZRException.h"

namespace printengine {

// Every failure of the print engine: a message for the user, nothing more.
class ZRPrintException : public zrcommon::ZRException {
public:
    explicit ZRPrintException(std::wstring text) : ZRException(std::move(text)) {}
};

} // namespace printengine
