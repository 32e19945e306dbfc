#pragma once
#include "common/ZRGenericListener.h"

namespace zrdb {

// Told after each object stored or row loaded by one collection query; the count starts at 1 per query.
class ZR_SQLT3_Connection_Listener : public zrcommon::ZRGenericListener {
public:
    virtual void onConnectionProgress(int count) = 0;
};

} // namespace zrdb
