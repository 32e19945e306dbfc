#include "platform/MappedPages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace zrplatform {

void mapPagesForWriting(void* data, std::size_t bytes)
{
    static const std::uintptr_t pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + pageSize - 1) & ~(pageSize - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(pageSize - 1);
    // Linux 5.14 and later; older kernels refuse it and the pages fault in as before.
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
}

} // namespace zrplatform
