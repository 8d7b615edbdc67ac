#pragma once
// Memory for the payloads of blocks and shapes. A lift builds thousands of small payloads and the
// release of a document frees them all at once; the general allocator sorts such a burst of frees
// into its bins and merges them again on the next large request, which costs a lift as much as
// reading its bytes. A thread keeps the payload memory it frees on lists by size and hands it out
// again to the next lift on that thread, up to a bound and no more than it has taken itself;
// everything else goes to the allocator.
#include <cstddef>

namespace VorndocRender::PayloadPool {

// Payloads of up to this many bytes are kept; larger ones always go to the allocator.
inline constexpr std::size_t kLargestKept = 512;
// What one thread keeps at most, in bytes: the payloads of a large document.
inline constexpr std::size_t kMostKept = std::size_t(8) << 20;

// At least `size` bytes for one payload.
void* take(std::size_t size);
// Gives back memory from take() of the same `size`, on any thread.
void give(void* memory, std::size_t size) noexcept;

// The payload memory this thread keeps, in bytes.
std::size_t keptBytes() noexcept;

} // namespace VorndocRender::PayloadPool

// In a payload struct: its memory comes from the pool.
#define VORNDOC_POOLED_PAYLOAD                                                                      \
    static void* operator new(std::size_t size) { return ::VorndocRender::PayloadPool::take(size); } \
    static void operator delete(void* memory, std::size_t size) noexcept                           \
    {                                                                                               \
        ::VorndocRender::PayloadPool::give(memory, size);                                           \
    }
