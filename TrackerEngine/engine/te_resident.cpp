// The code and constants the cycle runs, kept in memory (see te_keep_cycle_resident in te_engine.h).

#include "TrackerEngine/engine/te_engine.h"

#include <cmath>
#include <cstdint>
#include <link.h>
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

// The math library's code and constants (its segments that are not written, and the table of
// addresses its own calls go through, read-only once the loader filled it): the cycle's kernels
// call pow, exp, sin and tanh, and those calls reach pages of a shared library, which pressure
// takes back as it does the program's own. A normal user's studio playing sends under pressure took
// 91 major faults in its JACK thread in 30 s, 64 of them in libm (sin from the plate's sines, pow).
// The library is the one that holds pow as the program calls it, found as it is loaded rather than
// named.
struct Segments {
    const char* from[6] = {};
    const char* to[6] = {};
    int count = 0;
};

const Segments& mathLibrary()
{
    static const Segments found = [] {
        Segments s;
        double (*const pow)(double, double) = &std::pow;
        struct Look {
            uintptr_t at;
            Segments* into;
        } look{reinterpret_cast<uintptr_t>(pow), &s};
        ::dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* data) {
                auto* l = static_cast<Look*>(data);
                bool holds = false;
                for (int i = 0; i < info->dlpi_phnum; ++i) {
                    const ElfW(Phdr)& h = info->dlpi_phdr[i];
                    const uintptr_t from = info->dlpi_addr + h.p_vaddr;
                    holds = holds || (h.p_type == PT_LOAD && l->at >= from && l->at < from + h.p_memsz);
                }
                // Only a shared library: pow bound inside the program itself is in its own span already.
                if (!holds || info->dlpi_name == nullptr || info->dlpi_name[0] == '\0')
                    return holds ? 1 : 0;
                for (int i = 0; i < info->dlpi_phnum && l->into->count < 6; ++i) {
                    const ElfW(Phdr)& h = info->dlpi_phdr[i];
                    // The segment at the file's start holds its headers and symbol tables, which only
                    // the loader reads.
                    const bool constants = h.p_type == PT_LOAD && !(h.p_flags & PF_W) &&
                                           (h.p_offset != 0 || (h.p_flags & PF_X));
                    if (!constants && h.p_type != PT_GNU_RELRO)
                        continue;
                    const char* from = reinterpret_cast<const char*>(info->dlpi_addr + h.p_vaddr);
                    l->into->from[l->into->count] = from;
                    l->into->to[l->into->count] = from + h.p_memsz;
                    ++l->into->count;
                }
                return 1;
            },
            &look);
        return s;
    }();
    return found;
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
        const Segments& math = mathLibrary();
        for (int i = 0; i < math.count; ++i)
            locked &= lockWhole(math.from[i], math.to[i]);
    });
    return locked;
}

size_t te_cycle_resident_bytes(void)
{
    const auto page = uintptr_t(::sysconf(_SC_PAGESIZE));
    const auto span = [page](const char* from, const char* to) {
        return (reinterpret_cast<uintptr_t>(to) + page - 1) / page * page - reinterpret_cast<uintptr_t>(from) / page * page;
    };
    size_t bytes = size_t(span(__oxb_cycle_code_start, __oxb_cycle_code_end) +
                          span(__oxb_cycle_constants_start, __oxb_cycle_constants_end));
    const Segments& math = mathLibrary();
    for (int i = 0; i < math.count; ++i)
        bytes += size_t(span(math.from[i], math.to[i]));
    return bytes;
}
