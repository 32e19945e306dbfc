#pragma once
// Invalid user input: the message is shown to the user as it stands.
#include "common/ZRException.h"

namespace dataengine {

class ValidationException : public zrcommon::ZRException {
public:
    explicit ValidationException(std::wstring text) : zrcommon::ZRException(std::move(text)) {}

    // The control that caused the error, set by the views; null until then.
    void* control = nullptr;
};

} // namespace dataengine
