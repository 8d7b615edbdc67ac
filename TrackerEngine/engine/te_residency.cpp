// The residency map of a mapped track buffer: one bit per chunk, set by the page keeper once the
// chunk is in memory, read by the cycle before it touches a sample of the chunk.
#include "TrackerEngine/engine/te_engine.h"

#include <atomic>
#include <cstddef>
#include <new>

struct te_residency {
    int64_t length = 0;
    int64_t words = 0;
    std::atomic<uint64_t>* bits = nullptr;
};

namespace {

constexpr int64_t kResidencyChunk = TE_RESIDENCY_CHUNK;

// The chunks [first, last] that samples [from, to) of the map touch; false when none.
bool chunksOf(const te_residency* map, int64_t from, int64_t to, int64_t& first, int64_t& last)
{
    if (!map)
        return false;
    if (from < 0)
        from = 0;
    if (to > map->length)
        to = map->length;
    if (from >= to)
        return false;
    first = from / kResidencyChunk;
    last = (to - 1) / kResidencyChunk;
    return true;
}

} // namespace

extern "C" {

te_residency* te_residency_create(int64_t length)
{
    auto* map = new (std::nothrow) te_residency();
    if (!map)
        return nullptr;
    map->length = length > 0 ? length : 0;
    const int64_t chunks = (map->length + kResidencyChunk - 1) / kResidencyChunk;
    map->words = (chunks + 63) / 64;
    if (map->words > 0) {
        map->bits = new (std::nothrow) std::atomic<uint64_t>[size_t(map->words)];
        if (!map->bits) {
            delete map;
            return nullptr;
        }
        for (int64_t w = 0; w < map->words; ++w)
            map->bits[w].store(0, std::memory_order_relaxed);
    }
    return map;
}

void te_residency_destroy(te_residency* map)
{
    if (!map)
        return;
    delete[] map->bits;
    delete map;
}

void te_residency_mark(te_residency* map, int64_t from, int64_t to, int32_t resident)
{
    int64_t first = 0, last = 0;
    if (!chunksOf(map, from, to, first, last))
        return;
    for (int64_t c = first; c <= last; ++c) {
        const uint64_t bit = uint64_t(1) << (c % 64);
        if (resident)
            map->bits[c / 64].fetch_or(bit, std::memory_order_release);
        else
            map->bits[c / 64].fetch_and(~bit, std::memory_order_release);
    }
}

int32_t te_residency_covers(const te_residency* map, int64_t from, int64_t to)
{
    int64_t first = 0, last = 0;
    if (!chunksOf(map, from, to, first, last))
        return 1;
    for (int64_t c = first; c <= last; ++c)
        if ((map->bits[c / 64].load(std::memory_order_acquire) & (uint64_t(1) << (c % 64))) == 0)
            return 0;
    return 1;
}

} // extern "C"
