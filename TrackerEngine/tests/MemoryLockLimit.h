#pragma once
// A test process's right to lock past the memory-lock limit (CAP_IPC_LOCK, root's): given up to lock
// as a normal user does, under the limit, and taken back where the process still holds it.

#include <linux/capability.h>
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

} // namespace MemoryLockLimit
