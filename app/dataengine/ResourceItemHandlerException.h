#pragma once
#include "common/ZRException.h"

namespace dataengine {

// A resource item without the handler its operation needs.
class ResourceItemHandlerException : public zrcommon::ZRException {
public:
    explicit ResourceItemHandlerException(std::wstring text) : zrcommon::ZRException(std::move(text)) {}
};

} // namespace dataengine
