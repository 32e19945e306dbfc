#pragma once

namespace zrcommon {

// The empty base of every listener interface, so that one notifier can hold listeners of any kind.
class ZRGenericListener {
protected:
    ~ZRGenericListener() = default;
};

} // namespace zrcommon
