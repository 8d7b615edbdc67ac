// Settings every parser benchmark process runs under, made once at start-up.
#include <malloc.h>
#include <sched.h>

#include <cstdlib>

namespace {

// Every parser here allocates and frees buffers of the input's size on each call; glibc would hand
// those back to the kernel and fault fresh pages in on the next call, so the page faults, not the
// parsers, would decide the figures. Keep freed memory in the process for every parser alike: no
// block is mapped on its own (glibc maps anything above 32 MiB by itself whatever the threshold,
// and unmaps it on free), and the heap's top is not trimmed.
[[maybe_unused]] const bool malloc_kept = [] {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    return true;
}();

// The process stays on the core it starts on, so the figures of one run are comparable
// (VORN_BENCH_NO_PIN=1 turns that off).
[[maybe_unused]] const bool pinned = [] {
    if (std::getenv("VORN_BENCH_NO_PIN")) return false;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(sched_getcpu(), &set);
    return sched_setaffinity(0, sizeof set, &set) == 0;
}();

} // namespace
