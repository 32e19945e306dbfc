#pragma once
// The cause of the archive error a call raises; 0 when it raises none.
#include "platform/CArchiveException.h"

#include <functional>

namespace fwktest {

inline int archiveCauseOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const zrplatform::CArchiveException& e) {
        return e.m_cause;
    }
    return 0;
}

} // namespace fwktest
