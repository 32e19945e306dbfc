#pragma once
// The text of the encryption error a call raises, with the code every such error carries.
#include "common/crypt/ZRCryptException.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace crypttest {

inline std::string failureOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const zrcrypt::ZRCryptException& e) {
        EXPECT_EQ(e.GetErrorType(), CryptoPP::Exception::OTHER_ERROR);
        return e.GetWhat();
    }
    return "(no exception)";
}

} // namespace crypttest
