// The code and constants the cycle runs, kept in memory (see te_keep_cycle_resident in te_engine.h).

#include "TrackerEngine/engine/te_engine.h"

#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

// The bounds of the engine's code and of its constants, each laid out in one run by the link
// (engine/cycle-code.ld): whatever a cycle can call is between them, and nothing else is.
extern "C" {
extern const char __oxb_cycle_code_start[] __attribute__((visibility("hidden")));
extern const char __oxb_cycle_code_end[] __attribute__((visibility("hidden")));
extern const char __oxb_cycle_constants_start[] __attribute__((visibility("hidden")));
extern const char __oxb_cycle_constants_end[] __attribute__((visibility("hidden")));
}

namespace {

// Locks [from, to) in whole pages, reading in now what is not in memory yet: a few hundred kB,
// every page of it, including code no cycle has run so far (a send turned on later, a reverb's
// kernel) which would otherwise first come from the disk inside the cycle that needs it. 0 when
// the memory-lock limit refuses; the disk is then asked for the pages ahead all the same.
int32_t lockWhole(const char* from, const char* to)
{
    const auto page = uintptr_t(::sysconf(_SC_PAGESIZE));
    const uintptr_t begin = reinterpret_cast<uintptr_t>(from) / page * page;
    const uintptr_t end = (reinterpret_cast<uintptr_t>(to) + page - 1) / page * page;
    if (end <= begin)
        return 1;
    void* at = reinterpret_cast<void*>(begin);
    if (::mlock(at, end - begin) == 0)
        return 1;
    ::madvise(at, end - begin, MADV_WILLNEED);
    return 0;
}

} // namespace

int32_t te_keep_cycle_resident(void)
{
    // Once per process: the pages are the program's, whichever engine runs them.
    static std::once_flag once;
    static int32_t locked = 0;
    std::call_once(once, [] {
        locked = lockWhole(__oxb_cycle_code_start, __oxb_cycle_code_end) &
                 lockWhole(__oxb_cycle_constants_start, __oxb_cycle_constants_end);
    });
    return locked;
}

size_t te_cycle_resident_bytes(void)
{
    const auto page = uintptr_t(::sysconf(_SC_PAGESIZE));
    const auto span = [page](const char* from, const char* to) {
        return (reinterpret_cast<uintptr_t>(to) + page - 1) / page * page - reinterpret_cast<uintptr_t>(from) / page * page;
    };
    return size_t(span(__oxb_cycle_code_start, __oxb_cycle_code_end) +
                  span(__oxb_cycle_constants_start, __oxb_cycle_constants_end));
}
