#include "tools/testing/PrivateShm.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/wait.h>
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

// A user namespace of the calling process's own, with the user mapped to themself in it.
bool mappedUserNamespace(uid_t uid, gid_t gid)
{
    return ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && writeWhole("/proc/self/setgroups", "deny")
           && writeWhole("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1")
           && writeWhole("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
}

// Whether the kernel both gives this user a namespace and lets them map themself in it, tried in a
// child first: a process refused the map after taking the namespace (a security module that allows
// the one and not the other) could never leave it again, and would run its tests as the overflow
// user, 65534, owning none of its own files. The child's exit status is the refusal's errno.
bool userNamespaceMaps(uid_t uid, gid_t gid)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(mappedUserNamespace(uid, gid) ? 0 : (errno ? errno : EPERM));
    if (child < 0)
        return false;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    errno = WIFEXITED(status) ? WEXITSTATUS(status) : ECHILD;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

const char* refusal = "the kernel gave this process no namespace of its own";

bool enterPrivateShm()
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return false;
    } else {
        if (!userNamespaceMaps(uid, gid)) {
            refusal = "the kernel gave this process no user namespace that maps its user, and it stays in the "
                      "machine's";
            return false;
        }
        if (!mappedUserNamespace(uid, gid)) {
            const int why = errno;
            dropCapabilities();
            errno = why;
            refusal = "the kernel took back the user namespace's map it gave a moment before: this process runs "
                      "in a namespace without its user";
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
        std::fprintf(stderr, "The tests share the machine's /dev/shm: %s (%s).\n", refusal, std::strerror(why));
    }
}

} // namespace

namespace OxbTesting {

bool hasPrivateShm() { return privateShm; }

} // namespace OxbTesting
