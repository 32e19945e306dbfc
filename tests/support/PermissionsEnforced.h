#pragma once
// While one lives, file and folder modes hold for the calling thread and the threads it starts meanwhile, also
// for root, whom no mode stops otherwise: the capabilities that override them are set aside, and taken back
// at the end. For another user it changes nothing. (access() still asks the capabilities root is permitted,
// so a check made with it is not fooled; a child process started with dropCapabilitiesOfChild is.)
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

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
        EXPECT_TRUE(capset(reduced)) << "the file modes would not hold for root";
    }
    ~PermissionsEnforced()
    {
        if (m_bHeld)
            capset(m_Saved);
    }
    PermissionsEnforced(const PermissionsEnforced&) = delete;
    PermissionsEnforced& operator=(const PermissionsEnforced&) = delete;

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
