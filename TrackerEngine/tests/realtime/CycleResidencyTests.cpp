// The cycle's code and constants stay in memory once kept there: a page the kernel is asked to
// take back comes back only from the disk, inside the cycle that meets it.
#include "TrackerEngine/engine/te_engine.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <elf.h>
#include <link.h>
#include <cstdint>
#include <fstream>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// A constant of the program's read-only data, as the compiler's literal pools are.
const float constants[4096] = {0.25f, 0.5f};

bool resident(const void* at)
{
    const auto page = uintptr_t(::sysconf(_SC_PAGESIZE));
    void* start = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(at) / page * page);
    unsigned char in = 0;
    return ::mincore(start, page, &in) == 0 && (in & 1) != 0;
}

// Asks the kernel to take the page back now, as memory pressure would; false where it cannot be asked.
bool pageOut(const void* at)
{
    const auto page = uintptr_t(::sysconf(_SC_PAGESIZE));
    void* start = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(at) / page * page);
    return ::madvise(start, page, MADV_PAGEOUT) == 0;
}

// The process's locked memory (VmLck).
long lockedBytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        long kB = 0;
        if (key == "VmLck:" && status >> kB)
            return kB * 1024;
        status.ignore(1 << 10, '\n');
    }
    return -1;
}

// Far from the engine's code, and never kept: the kernel may take it back.
__attribute__((noinline)) int elsewhere(int x) { return x * 3 + 1; }

} // namespace

TEST(CycleResidency, TheCyclesCodeAndConstantsStayWhenTheKernelTakesPagesBack)
{
    ASSERT_EQ(elsewhere(1), 4);
    if (!pageOut(reinterpret_cast<const void*>(&elsewhere)))
        GTEST_SKIP() << "this kernel cannot be asked to take a page back (errno " << errno << ")";
    const int32_t locked = te_keep_cycle_resident();
    EXPECT_EQ(te_keep_cycle_resident(), locked) << "once per process";
    if (!locked)
        GTEST_SKIP() << "the memory-lock limit refused: the pages are only read in";
    struct Row {
        const char* what;
        const void* at;
    } rows[] = {
        {"the cycle", reinterpret_cast<const void*>(&te_cycle)},
        {"a ring's read", reinterpret_cast<const void*>(&te_play_ring_read)},
        {"a constant", &constants[2048]},
    };
    for (const Row& row : rows) {
        // In use, as the cycle's pages are once it has run.
        static_cast<void>(*static_cast<const volatile unsigned char*>(row.at));
        pageOut(row.at); // refused for a locked page
        EXPECT_TRUE(resident(row.at)) << row.what << " was taken back";
    }
    EXPECT_GE(lockedBytes(), 3 * ::sysconf(_SC_PAGESIZE));
}

// The program's calls into shared libraries are bound as it loads: the cycle's first call of one
// never runs the dynamic linker.
TEST(CycleResidency, CallsIntoLibrariesAreBoundAtLoad)
{
    bool now = false;
    for (const ElfW(Dyn)* d = _DYNAMIC; d->d_tag != DT_NULL; ++d)
        now = now || (d->d_tag == DT_FLAGS && (d->d_un.d_val & DF_BIND_NOW)) ||
              (d->d_tag == DT_FLAGS_1 && (d->d_un.d_val & DF_1_NOW)) || d->d_tag == DT_BIND_NOW;
    EXPECT_TRUE(now);
}
