#pragma once
#include "common/ZRGenericListener.h"

namespace zrdb {

// Told after every hand-over to a collection except the rows of a load.
class ZRSQLObjectDataSet_Listener : public zrcommon::ZRGenericListener {
public:
    virtual void onDataSetChanged() = 0;
};

} // namespace zrdb
