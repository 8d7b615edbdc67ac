// A track's ring: blocks of samples in anonymous memory, each saying which stretch of the track it
// holds. The reader thread fills them; the cycle copies from them without waiting (te_engine.h).
#include "TrackerEngine/engine/te_engine.h"

#include "TrackerEngine/engine/te_cycle_memory.h"

#include <atomic>
#include <cstddef>
#include <cstring>
#include <new>
#include <sys/mman.h>

struct te_play_ring {
    int64_t length = 0;
    int32_t blocks = 0;
    int32_t locked = 0; // the keeper of the cycle's memory's word once the ring is made (atomic)
    std::size_t bytes = 0; // the whole mapping, this record included
    std::atomic<int64_t>* holds = nullptr;
    float* samples = nullptr;
};

namespace {

constexpr int64_t kBlock = TE_PLAY_RING_BLOCK;

std::size_t roundUp(std::size_t n, std::size_t to) {
    return (n + to - 1) / to * to;
}

// The slot holding track block `block`, -1 when none does. The reader puts a block where its
// number falls when it can, so the first look mostly finds it.
int32_t slotOf(const te_play_ring* ring, int64_t block) {
    const auto hint = int32_t(block % ring->blocks);
    if (ring->holds[hint].load(std::memory_order_acquire) == block)
        return hint;
    for (int32_t s = 0; s < ring->blocks; ++s)
        if (s != hint && ring->holds[s].load(std::memory_order_acquire) == block)
            return s;
    return -1;
}

// Walks [from, from + count) block by block: `each(slot, offset, at, n)` for the n samples at
// offset `at` of the walk that a slot holds; returns how many came before the first missing one.
// Samples outside the track are silence, held by every ring.
template <class Each, class Outside>
int64_t walk(const te_play_ring* ring, int64_t from, int64_t count, const Each& each,
             const Outside& outside) {
    int64_t done = 0;
    while (done < count) {
        const int64_t k = from + done;
        if (k < 0 || k >= ring->length) {
            const int64_t n = k < 0 ? (-k < count - done ? -k : count - done) : count - done;
            outside(done, n);
            done += n;
            continue;
        }
        const int64_t block = k / kBlock;
        const int64_t offset = k - block * kBlock;
        int64_t n = kBlock - offset;
        if (n > count - done)
            n = count - done;
        if (n > ring->length - k)
            n = ring->length - k;
        const int32_t slot = slotOf(ring, block);
        if (slot < 0 || !each(slot, block, offset, done, n))
            break;
        done += n;
    }
    return done;
}

} // namespace

extern "C" {

te_play_ring* te_play_ring_create(int64_t length, int32_t blocks) {
    if (blocks < 1)
        blocks = 1;
    const std::size_t head = roundUp(sizeof(te_play_ring), 64);
    const std::size_t words = roundUp(sizeof(std::atomic<int64_t>) * std::size_t(blocks), 64);
    const std::size_t bytes = head + words + sizeof(float) * std::size_t(blocks) * std::size_t(kBlock);
    // Anonymous memory, every page made now: the cycle's reads never fault.
    void* at =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (at == MAP_FAILED)
        return nullptr;
    auto* base = static_cast<unsigned char*>(at);
    auto* ring = new (base) te_play_ring();
    ring->length = length > 0 ? length : 0;
    ring->blocks = blocks;
    ring->bytes = bytes;
    ring->holds = reinterpret_cast<std::atomic<int64_t>*>(base + head);
    for (int32_t s = 0; s < blocks; ++s)
        new (&ring->holds[s]) std::atomic<int64_t>(-1);
    ring->samples = reinterpret_cast<float*>(base + head + words);
    // Where the limit refuses, the memory is still the process's own and already there; only
    // swap could take it back.
    ring->locked = ::mlock(at, bytes) == 0 ? 1 : 0;
    // Where swap could take it, a ring the limit refused now is locked later, should room come, and
    // one whose lock code took is locked again later: the keeper says which in the ring's word.
    te_note_cycle_memory(at, bytes, TE_MEMORY_RING, &ring->locked);
    return ring;
}

void te_play_ring_destroy(te_play_ring* ring) {
    if (!ring)
        return;
    const std::size_t bytes = ring->bytes;
    te_forget_cycle_memory(ring);
    ring->~te_play_ring();
    ::munmap(ring, bytes);
}

int64_t te_play_ring_length(const te_play_ring* ring) {
    return ring ? ring->length : 0;
}
int32_t te_play_ring_blocks(const te_play_ring* ring) {
    return ring ? ring->blocks : 0;
}
int32_t te_play_ring_locked(const te_play_ring* ring) {
    return ring ? __atomic_load_n(&ring->locked, __ATOMIC_RELAXED) : 0;
}

int64_t te_play_ring_slot_holds(const te_play_ring* ring, int32_t slot) {
    if (!ring || slot < 0 || slot >= ring->blocks)
        return -1;
    return ring->holds[slot].load(std::memory_order_acquire);
}

float* te_play_ring_take(te_play_ring* ring, int32_t slot) {
    if (!ring || slot < 0 || slot >= ring->blocks)
        return nullptr;
    // Empty before a single sample changes: a cycle copying the old block sees the word move. The
    // exchange's acquire half keeps every later write of the samples after it (a store alone, even
    // sequentially consistent, lets later writes move before it).
    ring->holds[slot].exchange(-1, std::memory_order_acq_rel);
    return ring->samples + std::size_t(slot) * std::size_t(kBlock);
}

void te_play_ring_hold(te_play_ring* ring, int32_t slot, int64_t block) {
    if (!ring || slot < 0 || slot >= ring->blocks)
        return;
    ring->holds[slot].store(block, std::memory_order_release);
}

int32_t te_play_ring_covers(const te_play_ring* ring, int64_t from, int64_t to) {
    if (!ring || to <= from)
        return 1;
    const int64_t count = to - from;
    const int64_t held = walk(
        ring, from, count, [](int32_t, int64_t, int64_t, int64_t, int64_t) { return true; },
        [](int64_t, int64_t) {});
    return held == count ? 1 : 0;
}

int64_t te_play_ring_read(const te_play_ring* ring, int64_t from, int64_t count, float* out) {
    if (count <= 0)
        return 0;
    if (!ring) {
        std::memset(out, 0, sizeof(float) * std::size_t(count));
        return count;
    }
    const int64_t held = walk(
        ring, from, count,
        [&](int32_t slot, int64_t block, int64_t offset, int64_t at, int64_t n) {
            std::memcpy(out + at,
                        ring->samples + std::size_t(slot) * std::size_t(kBlock) + std::size_t(offset),
                        sizeof(float) * std::size_t(n));
            // The reader marks a block empty before it writes: a word that still names the block
            // after the copy means the copy is the block's. The word is read by adding nothing to
            // it: the release half of a read-modify-write keeps the copy's reads before it, which
            // an acquire load does not (it orders only what follows it). One locked instruction a
            // block; it neither waits nor changes the word.
            return ring->holds[slot].fetch_add(0, std::memory_order_acq_rel) == block;
        },
        [&](int64_t at, int64_t n) { std::memset(out + at, 0, sizeof(float) * std::size_t(n)); });
    if (held < count)
        std::memset(out + held, 0, sizeof(float) * std::size_t(count - held));
    return held;
}

} // extern "C"
