#pragma once
#include <atomic>

namespace zrdb {

class ZRBLOBItem;

// Hands out the numbers of byte blocks, never reusing one within a process. The reference counts travel
// with the blocks themselves, so blocks may be made on any thread and outlive this registry's shut-down.
class ZRBLOBCollection {
public:
    ZRBLOBCollection(const ZRBLOBCollection&) = delete;
    ZRBLOBCollection& operator=(const ZRBLOBCollection&) = delete;

    static ZRBLOBCollection& get();
    // Called once at exit. Every block is freed by its last holder, so nothing is left to release here.
    static void terminate() {}
    static const ZRBLOBItem& invalidZRBLOBItem();

protected:
    friend class ZRBLOBItem;

    ZRBLOBCollection() = default;
    ~ZRBLOBCollection() = default;

    // Returns the next block number, then counts on.
    int getMaxID() { return nextID.fetch_add(1); }

private:
    std::atomic<int> nextID{1};
};

} // namespace zrdb
