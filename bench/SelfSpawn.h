#pragma once
// Runs this program again with other arguments, its standard output into a pipe: benchmarks measure each
// case in a fresh process, whose memory and start-up are its own.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace benchdata {

// The child's id and the read end of its output; false when it could not be started.
inline bool spawnSelf(const std::vector<std::string>& arguments, pid_t& child, int& output)
{
    int out[2];
    if (::pipe(out) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<char*> argv{self.data()};
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return false;
    }
    output = out[0];
    return true;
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

// Closes the output and waits for the child; true when it exited with status 0.
inline bool endedWell(pid_t child, int output)
{
    ::close(output);
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace benchdata
