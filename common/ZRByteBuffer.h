#pragma once
#include <cstddef>
#include <cstdint>

namespace zrcommon {

// An owned byte array that is wiped before it is freed: it carries passwords, keys and decrypted records.
class ZRByteBuffer {
public:
    ZRByteBuffer() = default;
    explicit ZRByteBuffer(int32_t n);
    ZRByteBuffer(const unsigned char* bytes, int32_t n);
    ZRByteBuffer(const ZRByteBuffer& other);
    ZRByteBuffer(ZRByteBuffer&& other) noexcept;
    ZRByteBuffer& operator=(const ZRByteBuffer& other);
    ZRByteBuffer& operator=(ZRByteBuffer&& other) noexcept;
    ~ZRByteBuffer();

    void assign(const ZRByteBuffer& other);
    void allocate(int32_t n);

    unsigned char* data = nullptr;
    int32_t length = 0;

private:
    void release();
};

// Zeroes memory in a way the optimiser cannot drop.
void secureZero(void* bytes, size_t size);

} // namespace zrcommon
