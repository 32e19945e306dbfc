#pragma once
// Fresh heap memory is mapped in a page at a time, on first touch; each such fault costs far more than
// filling the page. A large buffer about to be filled has its pages mapped in one call instead.
#include <cstddef>

namespace zrplatform {

// Maps in the whole pages of [data, data + bytes) for writing; pages already mapped are left as they are.
// Where the system cannot, nothing happens and the pages fault in as they are touched.
void mapPagesForWriting(void* data, std::size_t bytes);

// The same for the spare capacity of a vector or string, from its start to its capacity.
template <class Buffer>
void mapCapacityForWriting(Buffer& buffer)
{
    mapPagesForWriting(buffer.data(), buffer.capacity() * sizeof(*buffer.data()));
}

} // namespace zrplatform
