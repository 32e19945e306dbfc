#include "tests/support/OutputPipeChild.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Started {
    pid_t pid = 0;
    std::string printed;
};

// Starts the probe as a user's shell would, with this process's environment less GLIBC_TUNABLES, plus `tunables`
// when given; returns what it printed, and no id when it could not run or failed.
Started startProbe(const std::optional<std::string>& tunables, const std::vector<std::string>& arguments)
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable)
        if (std::strncmp(*variable, "GLIBC_TUNABLES=", 15) != 0)
            variables.emplace_back(*variable);
    if (tunables)
        variables.push_back("GLIBC_TUNABLES=" + *tunables);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    Started started;
    int output = -1;
    if (!fwktest::startWithOutputPipe(FWK_ALLOCATOR_SETTINGS_PROBE, arguments, envp.data(), started.pid, output))
        return {};
    std::array<char, 256> buffer{};
    for (ssize_t got = 0; (got = ::read(output, buffer.data(), buffer.size())) > 0;)
        started.printed.append(buffer.data(), static_cast<size_t>(got));
    return fwktest::endedWell(started.pid, output) ? started : Started{};
}

std::string expected(const char* read, const char* handedOn, pid_t pid, const std::vector<std::string>& arguments)
{
    std::string text = std::string("read: ") + read + "\nhanded on: " + handedOn + "\nmark: (none)\npid: " +
                       std::to_string(pid) + "\n";
    for (const std::string& argument : arguments)
        text += "argument: " + argument + "\n";
    return text;
}

// The program runs with the larger per-thread cache whatever the user's own settings hold, unless they
// choose its size; the programs it starts get the user's environment, and the program keeps its process
// (one instance, one id) and its arguments.
TEST(AllocatorSettingsTest, TheProgramRunsWithTheCacheAndHandsTheUsersEnvironmentOn)
{
    const std::vector<std::string> arguments = {"/m\u00e9dia/\u4e2d \u00fcn/\U0001F600.fwx", "two words", "",
                                                "--flag=a:b"};
    const struct {
        std::optional<std::string> users;
        const char* read;
        const char* handedOn;
    } cases[] = {
        {std::nullopt, "glibc.malloc.tcache_count=100", "(none)"},
        {"", "glibc.malloc.tcache_count=100", ""},
        {"glibc.malloc.mxfast=64", "glibc.malloc.mxfast=64:glibc.malloc.tcache_count=100", "glibc.malloc.mxfast=64"},
        {"glibc.malloc.tcache_count=5", "glibc.malloc.tcache_count=5", "glibc.malloc.tcache_count=5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.users.value_or("(none)"));
        const Started started = startProbe(c.users, arguments);
        ASSERT_NE(started.pid, 0);
        EXPECT_EQ(started.printed, expected(c.read, c.handedOn, started.pid, arguments));
    }
}

} // namespace
