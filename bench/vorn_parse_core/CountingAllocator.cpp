/*
 * Replaces the global operator new and delete so that a PeakCount can track live heap bytes and
 * their high-water mark. The totals are shared globals that the constructor zeroes, so two counts
 * must not overlap; direct malloc calls go uncounted.
 */
#include "CountingAllocator.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace {

bool g_counting = false;
std::size_t g_current = 0;
std::size_t g_peak = 0;

void* allocate(std::size_t size)
{
    // malloc(0) may return null, which would be mistaken for exhaustion here.
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    if (g_counting) {
        g_current += malloc_usable_size(p);
        if (g_current > g_peak) g_peak = g_current;
    }
    return p;
}

void release(void* p)
{
    if (!p) return;
    if (g_counting) {
        const std::size_t size = malloc_usable_size(p);
        // A block allocated before the count began may be freed during it; stopping at zero keeps
        // the unsigned total from wrapping.
        g_current = g_current > size ? g_current - size : 0;
    }
    std::free(p);
}

} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }

namespace vorn_bench {

PeakCount::PeakCount()
{
    g_current = 0;
    g_peak = 0;
    g_counting = true;
}

PeakCount::~PeakCount() { g_counting = false; }

std::size_t PeakCount::peak() const { return g_peak; }

} // namespace vorn_bench
