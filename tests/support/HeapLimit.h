#pragma once
// Bounds the heap that code under test may take. While a HeapLimit lives, an operator new that would take
// the heap more than the limit's bytes above where it stood when the limit began fails with std::bad_alloc,
// so a test shows what a piece of code allocates by counting, not by timing or by the machine's memory.
// The header replaces the program's operator new and delete: include it in exactly one source file of a test
// program.
#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace fwktest {

namespace heap {

inline std::atomic<bool> limited{false};
inline std::atomic<long long> taken{0}; // bytes above the start while limited
inline std::atomic<long long> bound{0};

inline void* take(std::size_t size) noexcept
{
    void* block = std::malloc(size ? size : 1);
    if (!block || !limited.load(std::memory_order_relaxed))
        return block;
    const auto bytes = static_cast<long long>(malloc_usable_size(block));
    if (taken.fetch_add(bytes) + bytes > bound.load()) {
        taken -= bytes;
        std::free(block);
        return nullptr;
    }
    return block;
}

inline void give(void* block) noexcept
{
    if (block && limited.load(std::memory_order_relaxed))
        taken -= static_cast<long long>(malloc_usable_size(block));
    std::free(block);
}

inline void* takeOrThrow(std::size_t size)
{
    if (void* block = take(size))
        return block;
    throw std::bad_alloc();
}

} // namespace heap

class HeapLimit {
public:
    explicit HeapLimit(long long bytes)
    {
        heap::taken = 0;
        heap::bound = bytes;
        heap::limited = true;
    }
    ~HeapLimit() { heap::limited = false; }
    HeapLimit(const HeapLimit&) = delete;
    HeapLimit& operator=(const HeapLimit&) = delete;
};

} // namespace fwktest

void* operator new(std::size_t size) { return fwktest::heap::takeOrThrow(size); }
void* operator new[](std::size_t size) { return fwktest::heap::takeOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return fwktest::heap::take(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return fwktest::heap::take(size); }
void operator delete(void* block) noexcept { fwktest::heap::give(block); }
void operator delete[](void* block) noexcept { fwktest::heap::give(block); }
void operator delete(void* block, std::size_t) noexcept { fwktest::heap::give(block); }
void operator delete[](void* block, std::size_t) noexcept { fwktest::heap::give(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { fwktest::heap::give(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { fwktest::heap::give(block); }
