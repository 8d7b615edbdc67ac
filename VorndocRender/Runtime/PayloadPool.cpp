#include "VorndocRender/Runtime/PayloadPool.h"

#include <new>

// Under AddressSanitizer every payload goes to the allocator, which then sees its misuse.
#if defined(__SANITIZE_ADDRESS__)
#define VORNDOC_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORNDOC_POOL_OFF 1
#endif
#endif

namespace VorndocRender::PayloadPool {

namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = kLargestKept / kGrain;

struct FreeBlock {
    FreeBlock* next;
};

// Trivially destructible, so that it is reachable until the thread's very end; `Reaper` lets
// the kept memory go when the thread ends, after which frees go straight to the allocator.
struct Lists {
    FreeBlock* head[kClasses];
    std::size_t kept;
    // Bytes this thread has taken and not given back: what it may keep. A document lifted on one
    // thread is often released on another (a parse thread's, let go on the window's); the thread
    // that releases without lifting would keep up to the bound for lifts that never come to it.
    std::size_t owed;
    bool reaperSet;
    bool ended;
};
constinit thread_local Lists tl{};

void drain() noexcept
{
    for (std::size_t c = 0; c < kClasses; ++c) {
        while (FreeBlock* b = tl.head[c]) {
            tl.head[c] = b->next;
            ::operator delete(b);
        }
    }
    tl.kept = 0;
}

struct Reaper {
    ~Reaper()
    {
        drain();
        tl.ended = true;
    }
};

#ifndef VORNDOC_POOL_OFF
std::size_t classOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }
#endif

} // namespace

void* take(std::size_t size)
{
#ifndef VORNDOC_POOL_OFF
    if (size <= kLargestKept) {
        const std::size_t c = classOf(size);
        tl.owed += (c + 1) * kGrain;
        if (FreeBlock* b = tl.head[c]) {
            tl.head[c] = b->next;
            tl.kept -= (c + 1) * kGrain;
            return b;
        }
        return ::operator new((c + 1) * kGrain);
    }
#endif
    return ::operator new(size);
}

// The size goes unread where the pool is off: the allocator then takes every payload back itself.
void give(void* memory, [[maybe_unused]] std::size_t size) noexcept
{
    if (memory == nullptr) return;
#ifndef VORNDOC_POOL_OFF
    if (size <= kLargestKept) {
        const std::size_t c = classOf(size);
        const std::size_t bytes = (c + 1) * kGrain;
        const bool owed = tl.owed >= bytes;
        if (owed) tl.owed -= bytes;
        if (owed && !tl.ended && tl.kept + bytes <= kMostKept) {
            if (!tl.reaperSet) {
                tl.reaperSet = true;
                static thread_local Reaper reaper;
                (void)reaper;
            }
            auto* b = static_cast<FreeBlock*>(memory);
            b->next = tl.head[c];
            tl.head[c] = b;
            tl.kept += bytes;
            return;
        }
        ::operator delete(memory);
        return;
    }
#endif
    ::operator delete(memory);
}

std::size_t keptBytes() noexcept { return tl.kept; }

} // namespace VorndocRender::PayloadPool
