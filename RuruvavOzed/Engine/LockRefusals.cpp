#include "RuruvavOzed/Engine/LockRefusals.h"

#include "TrackerEngine/engine/te_engine.h"

#include <QtGlobal>

#include <atomic>

#include <sys/resource.h>

namespace RuruvavOzed {

namespace {

long long memoryLockKilobytes()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_MEMLOCK, &limit);
    return limit.rlim_cur == RLIM_INFINITY ? -1 : static_cast<long long>(limit.rlim_cur / 1024);
}

} // namespace

void LockRefusals::refused()
{
    if (told_.exchange(true))
        return;
    qWarning("Audio memory could not be locked (RLIMIT_MEMLOCK is %lld kB): recording and playback carry on "
             "unlocked, and under memory pressure the kernel may page out what the audio thread reads next. "
             "Raise the memory-lock limit (ulimit -l; a memlock line in /etc/security/limits.conf) to keep it in "
             "memory.",
             memoryLockKilobytes());
}

void LockRefusals::codeRefused()
{
    static std::atomic<bool> told{false};
    if (told.exchange(true))
        return;
    qWarning("The audio engine's code (%lld kB) could not be locked in memory (RLIMIT_MEMLOCK is %lld kB): under "
             "memory pressure the audio thread may wait on the disk for it, and drop out. Raise the memory-lock "
             "limit (ulimit -l; a memlock line in /etc/security/limits.conf) to keep it in memory.",
             static_cast<long long>(te_cycle_resident_bytes() / 1024), memoryLockKilobytes());
}

} // namespace RuruvavOzed
