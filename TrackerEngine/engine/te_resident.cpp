// The code and constants the cycle runs, kept in memory (see te_keep_cycle_resident in te_engine.h).

#include "TrackerEngine/engine/te_engine.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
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

// The span's bytes moved into memory of the process's own: anonymous pages holding the same code
// or constants at the same addresses, locked before they take the file's place. A program's pages in
// the page cache come in folios of up to 2 MiB (a file just written, copied or installed, is held so),
// and the kernel locks a folio only when the locked mapping holds all of it: one across an end of the
// span is taken back whole under pressure, the span's pages in it too, though they were locked. The
// span's ends fall wherever the link put them, so its first and last pages could be lost so: a fresh
// copy of the program, its file's pages asked back, faulted on the span's constants. Anonymous pages
// share no folio with the file's. The move is one call (mremap): a thread running the code meanwhile
// waits at most for the call, and finds the same bytes. False where the copy cannot be made
// executable or locked; the file's pages are locked in place then.
// The span is copied whole, its pages' bytes between the program's globals included: AddressSanitizer
// poisons those, and its memcpy would stop at the first.
__attribute__((no_sanitize("address"), optimize("no-tree-loop-distribute-patterns"))) void copyPages(unsigned char* to, const unsigned char* from, size_t length)
{
    for (size_t at = 0; at < length; ++at)
        to[at] = from[at];
}

bool lockAsOwnMemory(uintptr_t begin, size_t length, int protection)
{
    void* copy = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (copy == MAP_FAILED)
        return false;
    copyPages(static_cast<unsigned char*>(copy), reinterpret_cast<const unsigned char*>(begin), length);
    void* const at = reinterpret_cast<void*>(begin);
    if (::mprotect(copy, length, protection) != 0 || ::mlock(copy, length) != 0 ||
        ::mremap(copy, length, length, MREMAP_MAYMOVE | MREMAP_FIXED, at) == MAP_FAILED) {
        ::munmap(copy, length);
        return false;
    }
    return true;
}

// Locks [from, to) in whole pages, reading in now what is not in memory yet: a few hundred kB,
// every page of it, including code no cycle has run so far (a send turned on later, a reverb's
// kernel) which would otherwise first come from the disk inside the cycle that needs it. The
// program's own spans are moved into memory of the process's own first (lockAsOwnMemory). 0 when
// the memory-lock limit refuses; the disk is then asked for the pages ahead all the same.
int32_t lockWhole(const char* from, const char* to, int ownMemory = 0)
{
    const auto page = uintptr_t(::sysconf(_SC_PAGESIZE));
    const uintptr_t begin = reinterpret_cast<uintptr_t>(from) / page * page;
    const uintptr_t end = (reinterpret_cast<uintptr_t>(to) + page - 1) / page * page;
    if (end <= begin)
        return 1;
    if (ownMemory && lockAsOwnMemory(begin, end - begin, ownMemory))
        return 1;
    void* at = reinterpret_cast<void*>(begin);
    if (::mlock(at, end - begin) == 0)
        return 1;
    ::madvise(at, end - begin, MADV_WILLNEED);
    return 0;
}

// A shared library the cycle calls into, its segments that are not written (code, constants) and
// the table of addresses its own calls go through (read-only once the loader filled it), each with
// the protection it has. Pressure takes a library's pages back as it does the program's own.
struct Segments {
    const char* from[6] = {};
    const char* to[6] = {};
    int protection[6] = {};
    int count = 0;
};

// The library whose segments hold `at`, an address the program calls, found as it is loaded rather
// than named; none when `at` is null or in the program itself (its own spans hold what it runs).
// The segment at the file's start holds the library's headers and symbol tables, which only the
// loader reads: it is left out.
Segments libraryHolding(const void* at)
{
    Segments s;
    if (at == nullptr)
        return s;
    struct Look {
        uintptr_t at;
        Segments* into;
    } look{reinterpret_cast<uintptr_t>(at), &s};
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* l = static_cast<Look*>(data);
            bool holds = false;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& h = info->dlpi_phdr[i];
                const uintptr_t from = info->dlpi_addr + h.p_vaddr;
                holds = holds || (h.p_type == PT_LOAD && l->at >= from && l->at < from + h.p_memsz);
            }
            if (!holds || info->dlpi_name == nullptr || info->dlpi_name[0] == '\0')
                return holds ? 1 : 0;
            for (int i = 0; i < info->dlpi_phnum && l->into->count < 6; ++i) {
                const ElfW(Phdr)& h = info->dlpi_phdr[i];
                const bool constants = h.p_type == PT_LOAD && !(h.p_flags & PF_W) &&
                                       (h.p_offset != 0 || (h.p_flags & PF_X));
                if (!constants && h.p_type != PT_GNU_RELRO)
                    continue;
                const char* from = reinterpret_cast<const char*>(info->dlpi_addr + h.p_vaddr);
                l->into->from[l->into->count] = from;
                l->into->to[l->into->count] = from + h.p_memsz;
                // The table ends where the loader's own protection of it ends, rounded down, beside
                // data the library writes: it is locked where it is, never moved (its written pages
                // are the process's own already).
                l->into->protection[l->into->count] =
                    h.p_type == PT_GNU_RELRO ? 0 : PROT_READ | ((h.p_flags & PF_X) ? PROT_EXEC : 0);
                ++l->into->count;
            }
            return 1;
        },
        &look);
    return s;
}

// The libraries a cycle calls into. The math library: the cycle's kernels call pow, exp, sin and
// tanh (a normal user's studio playing sends under pressure took 91 major faults in its JACK thread
// in 30 s, 64 of them in libm). The JACK library, where the program has it: the device's thread
// runs its loop, and its cycle waits and buffer lookups (jack_cycle_wait, jack_port_get_buffer),
// every cycle, about 270 kB of code and constants. Each is found by an address the program calls.
const std::array<Segments, 2>& cycleLibraries()
{
    static const std::array<Segments, 2> found = [] {
        double (*const pow)(double, double) = &std::pow;
        return std::array<Segments, 2>{libraryHolding(reinterpret_cast<const void*>(pow)),
                                       libraryHolding(::dlsym(RTLD_DEFAULT, "jack_cycle_wait"))};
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
        locked = lockWhole(__oxb_cycle_code_start, __oxb_cycle_code_end, PROT_READ | PROT_EXEC) &
                 lockWhole(__oxb_cycle_constants_start, __oxb_cycle_constants_end, PROT_READ);
        // A library's pages are moved into memory of the process's own too: its segments begin and
        // end on pages of the same file as its headers and its written data, which a folio can hold
        // together with them (see lockAsOwnMemory).
        for (const Segments& library : cycleLibraries())
            for (int i = 0; i < library.count; ++i)
                locked &= lockWhole(library.from[i], library.to[i], library.protection[i]);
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
    for (const Segments& library : cycleLibraries())
        for (int i = 0; i < library.count; ++i)
            bytes += size_t(span(library.from[i], library.to[i]));
    return bytes;
}
