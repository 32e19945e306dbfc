#pragma once
#include <cstddef>

namespace zrplatform {

// Writes every byte to the descriptor, resuming after short writes and interruptions.
bool writeAll(int fd, const void* data, size_t size);

} // namespace zrplatform
