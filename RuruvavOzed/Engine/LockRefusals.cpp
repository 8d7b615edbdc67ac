#include "RuruvavOzed/Engine/LockRefusals.h"

#include <QtGlobal>

#include <sys/resource.h>

namespace RuruvavOzed {

void LockRefusals::refused()
{
    if (told_.exchange(true))
        return;
    rlimit limit{};
    ::getrlimit(RLIMIT_MEMLOCK, &limit);
    const long long kilobytes = limit.rlim_cur == RLIM_INFINITY ? -1 : static_cast<long long>(limit.rlim_cur / 1024);
    qWarning("Audio memory could not be locked (RLIMIT_MEMLOCK is %lld kB): recording and playback carry on "
             "unlocked, and under memory pressure the kernel may page out what the audio thread reads next.",
             kilobytes);
}

} // namespace RuruvavOzed
