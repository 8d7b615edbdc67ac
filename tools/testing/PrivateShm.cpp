#include "tools/testing/PrivateShm.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool writeWhole(const char* path, const std::string& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool whole = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return whole;
}

// A user namespace's first process holds every capability in it: after the mount none is kept, so
// the tests run with the user's own rights (a folder made unwritable stays unwritable to them).
void dropCapabilities()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
    ::syscall(SYS_capset, &header, none);
}

bool enterPrivateShm()
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return false;
    } else {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        const bool mapped = writeWhole("/proc/self/setgroups", "deny")
                            && writeWhole("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1")
                            && writeWhole("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
        if (!mapped) {
            const int why = errno;
            dropCapabilities();
            errno = why;
            return false;
        }
    }
    // Mounts made here stay here, and the machine's own never reach in.
    const bool mounted = ::mount("none", "/", "none", MS_REC | MS_PRIVATE, nullptr) == 0
                         && ::mount("oxb-test-shm", "/dev/shm", "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") == 0;
    const int why = errno;
    if (uid != 0)
        dropCapabilities();
    errno = why;
    return mounted;
}

bool privateShm = false;

// Before every other constructor of the program, while it has one thread: a process of many threads
// cannot take a namespace of its own.
__attribute__((constructor(101))) void enterAtStart()
{
    privateShm = enterPrivateShm();
    if (!privateShm) {
        const int why = errno;
        std::fprintf(stderr, "The tests share the machine's /dev/shm: the kernel gave this process no namespace of its "
                             "own (%s).\n",
                     std::strerror(why));
    }
}

} // namespace

namespace OxbTesting {

bool hasPrivateShm() { return privateShm; }

} // namespace OxbTesting
