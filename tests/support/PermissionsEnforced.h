#pragma once
// While one lives, file and folder modes hold for the calling thread and the threads it starts meanwhile, also
// for root, whom no mode stops otherwise: the capabilities that override them are set aside, and taken back
// at the end. For another user it changes nothing. (access() still asks the capabilities root is permitted,
// so a check made with it is not fooled; a child process started with dropCapabilitiesOfChild is.)
// Where they cannot be made to hold, holds() and childrenObeyModes() say so, for the test to skip.
#include <fcntl.h>
#include <sys/stat.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace fwktest {

class PermissionsEnforced {
public:
    PermissionsEnforced()
    {
        m_bHeld = capget(m_Saved) && m_Saved[0].effective & kOverrides;
        if (!m_bHeld)
            return;
        __user_cap_data_struct reduced[2] = {m_Saved[0], m_Saved[1]};
        reduced[0].effective &= ~kOverrides;
        capset(reduced);
    }
    ~PermissionsEnforced()
    {
        if (m_bHeld)
            capset(m_Saved);
    }
    PermissionsEnforced(const PermissionsEnforced&) = delete;
    PermissionsEnforced& operator=(const PermissionsEnforced&) = delete;

    // Whether a file of mode 0444 now refuses to be written by this thread.
    static bool holds()
    {
        std::string probe = ::testing::TempDir() + "fwk-modes-XXXXXX";
        const int created = ::mkstemp(probe.data());
        if (created < 0)
            return false;
        ::close(created);
        ::chmod(probe.c_str(), 0444);
        const int written = ::open(probe.c_str(), O_WRONLY);
        if (written >= 0)
            ::close(written);
        ::unlink(probe.c_str());
        return written < 0;
    }

    // Whether dropCapabilitiesOfChild can take the overrides from a child: always for another user; for root only
    // with the capability to change the bounding set.
    static bool childrenObeyModes()
    {
        __user_cap_data_struct data[2] = {};
        return ::geteuid() != 0 || (capget(data) && (data[0].effective & (1u << CAP_SETPCAP)));
    }

    // For a child process between fork and exec: the overrides go from the set that exec hands root, so the
    // program it runs obeys the modes in every check, access() included.
    static void dropCapabilitiesOfChild()
    {
        for (unsigned capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            ::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0);
    }

private:
    static constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

    static bool capget(__user_cap_data_struct (&data)[2])
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capget, &header, data) == 0;
    }
    static bool capset(__user_cap_data_struct (&data)[2])
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capset, &header, data) == 0;
    }

    __user_cap_data_struct m_Saved[2] = {};
    bool m_bHeld = false;
};

} // namespace fwktest
