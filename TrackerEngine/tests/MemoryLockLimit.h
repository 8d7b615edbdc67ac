#pragma once
// A test process's right to lock past the memory-lock limit (CAP_IPC_LOCK, root's): given up to lock
// as a normal user does, under the limit, and taken back where the process still holds it.

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace MemoryLockLimit {

inline void mayLockPastTheLimit(bool may)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return;
    if (!may)
        data[0].effective &= ~(1u << CAP_IPC_LOCK);
    else if ((data[0].permitted >> CAP_IPC_LOCK) & 1u)
        data[0].effective |= 1u << CAP_IPC_LOCK;
    ::syscall(SYS_capset, &header, data);
}

// Whether this thread may lock past the limit now (CAP_IPC_LOCK in its effective set).
inline bool mayLockPastTheLimitNow()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    return ::syscall(SYS_capget, &header, data) == 0 && ((data[0].effective >> CAP_IPC_LOCK) & 1u);
}

// The hard memory-lock limit, RLIM_INFINITY (SIZE_MAX) where there is none.
inline rlim_t hardLimit()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_MEMLOCK, &limit);
    return limit.rlim_max;
}

// This process may lock `bytes` from now on, as a normal user: the limit, and CAP_IPC_LOCK (which
// lets root pass it) out of the thread's effective set.
inline void limitLocksTo(rlim_t bytes)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_MEMLOCK, &limit);
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_MEMLOCK, &limit);
    mayLockPastTheLimit(false);
}

} // namespace MemoryLockLimit
