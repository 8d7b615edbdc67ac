// Replaces the global allocation functions of this test program with counting ones, so a test
// can assert that the kernels' process calls never allocate. The counter only runs while a
// thread has opened a counting scope; everything else goes straight to glibc's allocator.
#include "TrackerEngine/tests/realtime/AllocationCounter.h"

#include <cstdlib>
#include <new>

#if OXB_COUNTING_ALLOCATOR

extern "C" {
// glibc's own entry points, declared here by hand. The replacements below must call these: a call
// to malloc from inside them would come back to itself.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {
// One flag and one count a thread, so what other threads allocate meanwhile stays out of the
// count, without a lock or an atomic.
thread_local bool countingAllocations = false;
thread_local long allocations = 0;
inline void noteAllocation()
{
    if (countingAllocations)
        ++allocations;
}
} // namespace

// Opening a scope starts again from 0, and closing it stops the thread's counting outright, so
// scopes on one thread are not to be nested.
AllocationScope::AllocationScope()
{
    allocations = 0;
    countingAllocations = true;
}
AllocationScope::~AllocationScope() { countingAllocations = false; }
// Reads the calling thread's count, so ask on the thread that opened the scope.
long AllocationScope::count() const { return allocations; }

extern "C" {
void* malloc(size_t n)
{
    noteAllocation();
    return __libc_malloc(n);
}
void* calloc(size_t a, size_t b)
{
    noteAllocation();
    return __libc_calloc(a, b);
}
// Counts once a call, even where the block is resized in place.
void* realloc(void* p, size_t n)
{
    noteAllocation();
    return __libc_realloc(p, n);
}
void* aligned_alloc(size_t alignment, size_t n)
{
    noteAllocation();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n)
{
    noteAllocation();
    void* p = __libc_memalign(alignment, n);
    // The error is the return value, and `out` is left untouched.
    if (!p)
        return 12; // ENOMEM
    *out = p;
    return 0;
}
void free(void* p) { __libc_free(p); }
}

void* operator new(std::size_t n)
{
    noteAllocation();
    // A request for 0 bytes asks for 1: malloc(0) may return null, which here would mean failure.
    if (void* p = __libc_malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
// Counted once, by the single-object form it forwards to.
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return operator new(n, std::nothrow); }
void* operator new(std::size_t n, std::align_val_t a)
{
    noteAllocation();
    if (void* p = __libc_memalign(std::size_t(a), n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
// Aligned blocks come from the same allocator, so every form of delete can ignore size and
// alignment.
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }

#else

// With AddressSanitizer nothing is replaced or counted, so a check for 0 allocations passes
// whatever the code did.
AllocationScope::AllocationScope() = default;
AllocationScope::~AllocationScope() = default;
long AllocationScope::count() const { return 0; }

#endif
