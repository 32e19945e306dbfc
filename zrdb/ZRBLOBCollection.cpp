/*
 * Builds the number source and the shared invalid item on first use; each lives until exit.
 */
#include "zrdb/ZRBLOBCollection.h"

#include "zrdb/ZRBLOBItem.h"

namespace zrdb {

ZRBLOBCollection& ZRBLOBCollection::get()
{
    static ZRBLOBCollection instance;
    return instance;
}

const ZRBLOBItem& ZRBLOBCollection::invalidZRBLOBItem()
{
    static const ZRBLOBItem invalid;
    return invalid;
}

} // namespace zrdb
