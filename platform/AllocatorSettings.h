#pragma once
// Loading a database frees and asks again for many small blocks per item, far more of each size than the C
// library's allocator keeps at hand per thread; each miss then walks freed blocks spread over the heap. glibc
// takes a larger per-thread cache only from its settings in the environment, read as a process starts, so the
// program starts itself again with them, once, before anything else has run.

namespace zrplatform {

// Called first in main, with main's arguments. Returns in a process that runs with the setting, or without it
// where the user chose the cache's size or the program could not start again. Either way the environment is
// the one the program was started with, for the programs it starts in turn.
void startWithAllocatorSettings(char** argv);

} // namespace zrplatform
