/*
 * Manages a heap array whose old content is zeroed whenever it is replaced or freed. Copies go
 * through assign and allocate, moves hand over the pointer and leave the source empty, and each
 * path that drops an array ends in release.
 */
#include "common/ZRByteBuffer.h"

#include <cstring>
#include <string.h>
#include <utility>

namespace zrcommon {

void secureZero(void* bytes, size_t size)
{
    if (bytes && size)
        explicit_bzero(bytes, size);
}

ZRByteBuffer::ZRByteBuffer(int32_t n)
{
    allocate(n);
}

ZRByteBuffer::ZRByteBuffer(const unsigned char* bytes, int32_t n)
{
    allocate(n);
    // data stays null for n <= 0, and bytes is then not read.
    if (data)
        std::memcpy(data, bytes, static_cast<size_t>(n));
}

ZRByteBuffer::ZRByteBuffer(const ZRByteBuffer& other)
{
    assign(other);
}

ZRByteBuffer::ZRByteBuffer(ZRByteBuffer&& other) noexcept
    : data(std::exchange(other.data, nullptr)), length(std::exchange(other.length, 0))
{
}

ZRByteBuffer& ZRByteBuffer::operator=(const ZRByteBuffer& other)
{
    if (this != &other)
        assign(other);
    return *this;
}

ZRByteBuffer& ZRByteBuffer::operator=(ZRByteBuffer&& other) noexcept
{
    if (this != &other) {
        release();
        data = std::exchange(other.data, nullptr);
        length = std::exchange(other.length, 0);
    }
    return *this;
}

ZRByteBuffer::~ZRByteBuffer()
{
    release();
}

void ZRByteBuffer::assign(const ZRByteBuffer& other)
{
    // Needed because allocate releases this buffer first, which would destroy the source of the
    // copy.
    if (this == &other)
        return;
    allocate(other.length);
    if (data)
        std::memcpy(data, other.data, static_cast<size_t>(length));
}

void ZRByteBuffer::allocate(int32_t n)
{
    // Must precede the new length: release wipes as many bytes as the old length says.
    release();
    length = n;
    if (n > 0)
        data = new unsigned char[static_cast<size_t>(n)];
}

void ZRByteBuffer::release()
{
    if (data) {
        secureZero(data, static_cast<size_t>(length));
        delete[] data;
        data = nullptr;
    }
    length = 0;
}

} // namespace zrcommon
