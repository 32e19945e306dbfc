#pragma once
// Runs this program again with other arguments, its standard output into a pipe: benchmarks measure each
// case in a fresh process, whose memory and start-up are its own.
#include "tests/support/OutputPipeChild.h"

#include <cstdlib>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace benchdata {

// The child's id and the read end of its output; false when it could not be started.
inline bool spawnSelf(const std::vector<std::string>& arguments, pid_t& child, int& output)
{
    return fwktest::startWithOutputPipe(std::filesystem::read_symlink("/proc/self/exe").string(), arguments, environ,
                                        child, output);
}

// The program's settings, log and handshake go to folders under `base` (made when missing), so that a start
// there is a first one and leaves the user's own alone.
inline void useProgramFolders(const std::filesystem::path& base)
{
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const std::filesystem::path place = base / name;
        std::filesystem::create_directories(place);
        std::filesystem::permissions(place, std::filesystem::perms::owner_all);
        ::setenv(name, place.c_str(), 1);
    }
}

} // namespace benchdata
