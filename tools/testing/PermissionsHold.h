#pragma once
// Holds the calling thread to file permissions while the guard lives, also in a process that runs as
// root, as CI's containers do: root passes over permissions by two capabilities, which the guard
// takes out of the thread's effective set and puts back when it goes. The files stay root's, so every
// folder above them stays open to the test. Threads the thread starts meanwhile inherit the lack;
// threads already running keep their rights. POSIX and Linux calls only, for every module's tests.

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace OxbTesting {

class PermissionsHold {
public:
    PermissionsHold()
    {
        held_ = get(saved_);
        if (held_) {
            __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
            for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
                lowered[cap / 32].effective &= ~(1u << (cap % 32));
            held_ = set(lowered);
        }
        problem_ = probe();
    }
    ~PermissionsHold()
    {
        if (held_)
            set(saved_);
    }
    PermissionsHold(const PermissionsHold&) = delete;
    PermissionsHold& operator=(const PermissionsHold&) = delete;

    // Empty when permissions stop this thread now; else why they do not, for the test to skip with.
    // (access() is no witness: for root it answers by the capabilities the thread may take back.)
    const std::string& problem() const { return problem_; }

private:
    static bool get(__user_cap_data_struct (&data)[2])
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return syscall(SYS_capget, &header, data) == 0;
    }
    static bool set(__user_cap_data_struct (&data)[2])
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return syscall(SYS_capset, &header, data) == 0;
    }
    // A file of the thread's own with no permissions at all: only who passes over them reads it.
    static std::string probe()
    {
        std::string path = (std::filesystem::temp_directory_path() / "oxb-permissions-XXXXXX").string();
        const int made = mkstemp(path.data());
        if (made < 0)
            return std::string("no file to try the permissions on: ") + std::strerror(errno);
        fchmod(made, 0);
        close(made);
        const int read = open(path.c_str(), O_RDONLY);
        unlink(path.c_str());
        if (read < 0)
            return {};
        close(read);
        return "permissions do not stop this process, even without the capabilities that pass over them";
    }

    __user_cap_data_struct saved_[2] = {};
    bool held_ = false;
    std::string problem_;
};

} // namespace OxbTesting
