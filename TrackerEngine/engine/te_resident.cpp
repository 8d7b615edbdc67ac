// The code and constants the cycle runs, kept in memory (see te_keep_cycle_resident in te_engine.h).

#include "TrackerEngine/engine/te_engine.h"

#include "TrackerEngine/click/te_click.h"
#include "TrackerEngine/engine/te_beat.h"
#include "TrackerEngine/ear_kernel/ek_kernel.h"
#include "TrackerEngine/master_kernel/mk_kernel.h"
#include "TrackerEngine/record/te_record_bank.h"
#include "TrackerEngine/space_kernel/sk_kernel.h"

#include <algorithm>
#include <cstdint>
#include <link.h>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace {

struct Span {
    uintptr_t from = UINTPTR_MAX;
    uintptr_t to = 0;
    bool empty() const { return from >= to; }
};

// What the cycle calls on its way: the engine's objects lie side by side in the program, so the
// stretch from the lowest to the highest of these (and the helpers after the last) is its code.
const void* const cycleFunctions[] = {
    reinterpret_cast<const void*>(&te_cycle),       reinterpret_cast<const void*>(&te_test_cycle),
    reinterpret_cast<const void*>(&te_pan_gains),   reinterpret_cast<const void*>(&te_play_ring_read),
    reinterpret_cast<const void*>(&te_play_ring_covers), reinterpret_cast<const void*>(&te_bank_record),
    reinterpret_cast<const void*>(&te_click_render), reinterpret_cast<const void*>(&ek_feed),
    reinterpret_cast<const void*>(&ek_momentary),   reinterpret_cast<const void*>(&ek_short_term),
    reinterpret_cast<const void*>(&mk_process),     reinterpret_cast<const void*>(&sk_process),
};
// The engine's code is a few hundred kB; helpers past the last entry point within this much.
constexpr uintptr_t helpersAfter = 64 << 10;
// Past this the entry points are not side by side (an unusual link): each is kept with its helpers.
constexpr uintptr_t mostCode = 4 << 20;

struct Found {
    uintptr_t at;
    Span code;     // the executable segment holding `at`
    Span constants; // the object's read-only segments: its literal pools, jump tables, symbol tables
};

int findSegments(dl_phdr_info* info, size_t, void* data)
{
    auto* found = static_cast<Found*>(data);
    Span code, constants;
    bool holds = false;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& p = info->dlpi_phdr[i];
        if (p.p_type != PT_LOAD)
            continue;
        const uintptr_t from = info->dlpi_addr + p.p_vaddr, to = from + p.p_memsz;
        if (p.p_flags & PF_X) {
            if (found->at >= from && found->at < to) {
                holds = true;
                code = {from, to};
            }
        } else if (!(p.p_flags & PF_W)) {
            constants.from = std::min(constants.from, from);
            constants.to = std::max(constants.to, to);
        }
    }
    if (!holds)
        return 0;
    found->code = code;
    found->constants = constants;
    return 1;
}

uintptr_t pageDown(uintptr_t a, uintptr_t page) { return a / page * page; }
uintptr_t pageUp(uintptr_t a, uintptr_t page) { return (a + page - 1) / page * page; }

// Locks [from, to) to whole pages as they come into memory (what is in now at once, the rest at its
// first use), so that nothing waits here for megabytes of the program to be read in and the
// process's other threads are not held meanwhile; the disk is asked for the rest ahead. 0 when the
// memory-lock limit refuses.
int lockOrRead(Span s, uintptr_t page)
{
    s.from = pageDown(s.from, page);
    s.to = pageUp(s.to, page);
    if (s.empty())
        return 1;
    void* at = reinterpret_cast<void*>(s.from);
    const int locked = ::mlock2(at, s.to - s.from, MLOCK_ONFAULT) == 0 ? 1 : 0;
    ::madvise(at, s.to - s.from, MADV_WILLNEED);
    return locked;
}

int32_t keepResident()
{
    const auto page = uintptr_t(::sysconf(_SC_PAGESIZE));
    Found found{reinterpret_cast<uintptr_t>(&te_cycle), {}, {}};
    if (::dl_iterate_phdr(&findSegments, &found) == 0)
        return 0;
    Span code;
    for (const void* f : cycleFunctions) {
        code.from = std::min(code.from, reinterpret_cast<uintptr_t>(f));
        code.to = std::max(code.to, reinterpret_cast<uintptr_t>(f) + helpersAfter);
    }
    int locked = 1;
    if (code.to - code.from <= mostCode) {
        locked &= lockOrRead({std::max(code.from, found.code.from), std::min(code.to, found.code.to)}, page);
    } else {
        for (const void* f : cycleFunctions) {
            const auto a = reinterpret_cast<uintptr_t>(f);
            if (a >= found.code.from && a < found.code.to)
                locked &= lockOrRead({a, std::min(a + helpersAfter, found.code.to)}, page);
        }
    }
    locked &= lockOrRead(found.constants, page);
    return locked;
}

} // namespace

int32_t te_keep_cycle_resident(void)
{
    // Once per process: the pages are the program's, whichever engine runs them.
    static std::once_flag once;
    static int32_t locked = 0;
    std::call_once(once, [] { locked = keepResident(); });
    return locked;
}
