#pragma once
// Starts a program with its standard output into a pipe, for a test or a benchmark that reads what it prints.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace fwktest {

// Starts `program` with the arguments after its own name and the given environment. The child's id and the read
// end of its output; false when it could not be started.
inline bool startWithOutputPipe(const std::string& program, const std::vector<std::string>& arguments,
                                char* const* environment, pid_t& child, int& output)
{
    int out[2];
    if (::pipe(out) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string name = program;
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv{name.data()};
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environment);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return false;
    }
    output = out[0];
    return true;
}

// Closes the output and waits for the child; true when it exited with status 0.
inline bool endedWell(pid_t child, int output)
{
    ::close(output);
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace fwktest
