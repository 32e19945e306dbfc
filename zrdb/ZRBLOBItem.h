#pragma once
#include "common/ZRByteBuffer.h"

#include <memory>

namespace zrdb {

// A byte block (a picture, an attached file) shared by every copy of the item: copying costs no bytes,
// and the block is wiped and freed with its last holder. To change content for one holder only, that
// holder calls create() and fills the new block.
class ZRBLOBItem {
public:
    ZRBLOBItem() = default;
    // Takes ownership of the buffer and gives it a new block number.
    explicit ZRBLOBItem(zrcommon::ZRByteBuffer* data);
    ZRBLOBItem(const ZRBLOBItem& other) = default;
    ZRBLOBItem& operator=(const ZRBLOBItem& other) = default;
    virtual ~ZRBLOBItem() = default;

    // Lets go of the held block and holds a new, empty buffer under a new number.
    void create();
    // The shared buffer: a change is seen by every holder.
    zrcommon::ZRByteBuffer* getDataBuffer() const { return buffer.get(); }
    int getID() const { return id; }
    bool isValid() const { return buffer && id != 0; }

protected:
    void release();

    std::shared_ptr<zrcommon::ZRByteBuffer> buffer;
    int id = 0;
};

} // namespace zrdb
