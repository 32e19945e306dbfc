/*
 * Pairs each new buffer with a fresh number; release() drops only this item's share, so other
 * copies keep theirs.
 */
#include "zrdb/ZRBLOBItem.h"

#include "zrdb/ZRBLOBCollection.h"

namespace zrdb {

ZRBLOBItem::ZRBLOBItem(zrcommon::ZRByteBuffer* data)
    : buffer(data), id(ZRBLOBCollection::get().getMaxID())
{
}

void ZRBLOBItem::create()
{
    release();
    buffer = std::make_shared<zrcommon::ZRByteBuffer>();
    id = ZRBLOBCollection::get().getMaxID();
}

void ZRBLOBItem::release()
{
    buffer.reset();
    id = 0;
}

} // namespace zrdb
