#include "RuruvavOzed/Engine/RingReader.h"

#include "RuruvavOzed/Engine/LockRefusals.h"
#include "RuruvavOzed/Engine/PlugInCode.h"
#include "RuruvavOzed/Song/SampleFile.h"
#include "TrackerEngine/engine/te_cycle_memory.h"
#include "TrackerEngine/engine/te_engine.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace RuruvavOzed {

namespace {

constexpr std::int64_t kBlock = TE_PLAY_RING_BLOCK;
constexpr auto kLookEvery = std::chrono::milliseconds(5);
// A block the disk refused is asked for again after this, not in a loop; the ring's other blocks
// are read meanwhile.
constexpr auto kRetryAfter = std::chrono::milliseconds(500);
// How often the memory the cycle touches is kept again: a swap turned on, a device started on a new
// thread, a track's ring made, or room let go, each met within this.
constexpr auto kKeepMemoryEvery = std::chrono::seconds(1);

// The reader's reads before other programs' writes: the real-time I/O class where this process may
// use it, else the first level of best effort (what any process may ask for its own threads).
void readFirst() {
    constexpr int whoThread = 1; // IOPRIO_WHO_PROCESS, 0 being the calling thread
    constexpr int classShift = 13, realTime = 1, bestEffort = 2;
    if (::syscall(SYS_ioprio_set, whoThread, 0, (realTime << classShift) | 4) != 0)
        ::syscall(SYS_ioprio_set, whoThread, 0, (bestEffort << classShift) | 0);
}

std::int64_t blocksIn(double seconds, double rate) {
    return std::int64_t(std::ceil(seconds * rate / double(kBlock)));
}

} // namespace

TrackRing::TrackRing(std::shared_ptr<const SampleFile> file, std::int32_t blocks)
    : file_(std::move(file)), ring_(te_play_ring_create(file_ ? file_->size() : 0, blocks)) {
    if (!ring_)
        throw std::bad_alloc();
}

TrackRing::~TrackRing() {
    te_play_ring_destroy(ring_);
}

bool TrackRing::locked() const {
    return te_play_ring_locked(ring_) != 0;
}

// One ring as the reader sees it on one look: the blocks it keeps, nearest first, and what each
// slot holds (the reader is the only one to change that, so its own view is exact).
struct RingReader::Kept {
    std::shared_ptr<const TrackRing> ring;
    std::vector<std::int64_t> wanted;
    std::vector<std::int64_t> holds;
};

std::int32_t RingReader::ringBlocks(double sampleRate) {
    const double rate = sampleRate > 0 ? sampleRate : 48000;
    const std::int64_t blocks =
        2 + blocksIn(secondsAhead, rate) + mostSpots * (blocksIn(landingSeconds, rate) + 1);
    return std::int32_t(
        std::min<std::int64_t>(blocks, mostRingBytes / (kBlock * std::int64_t(sizeof(float)))));
}

RingReader::RingReader(const te_engine* engine) : engine_(engine) {
    // A device opened from now on keeps what its cycle runs of the tables it chose (before any the
    // engine plays on: they open after it).
    keepDevicesCodeResident();
    thread_ = std::thread([this] {
        // "oxb-rings": the ring reader.
        pthread_setname_np(pthread_self(), "oxb-rings");
        readFirst();
        // The cycle's own pages before it plays: the one thread of the engine's that waits on the disk.
        LockRefusals::codeTried(te_keep_cycle_resident() != 0);
        // A plug-in's run() joins the cycle as its instance is made: its code is kept from now on.
        keepPlugInsCodeResident();
        run();
    });
}

RingReader::~RingReader() {
    {
        std::lock_guard guard(lock_);
        ending_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void RingReader::watch(std::vector<std::shared_ptr<const TrackRing>> rings) {
    {
        std::lock_guard guard(lock_);
        std::erase_if(rings, [](const auto& r) { return !r || !r->file() || r->file()->empty(); });
        rings_ = std::move(rings);
        ++asked_;
    }
    wake_.notify_all();
}

void RingReader::retire(std::int32_t track, std::shared_ptr<const TrackRing> ring) {
    if (!ring || !ring->file() || ring->file()->empty())
        return;
    {
        std::lock_guard guard(lock_);
        retired_.emplace_back(track, std::move(ring));
        ++asked_;
    }
    wake_.notify_all();
}

std::vector<std::shared_ptr<const TrackRing>> RingReader::takeRetired() {
    std::vector<std::shared_ptr<const TrackRing>> rings;
    {
        std::lock_guard guard(lock_);
        for (auto& [track, ring] : retired_)
            rings.push_back(std::move(ring));
        retired_.clear();
        ++asked_;
    }
    wake_.notify_all();
    return rings;
}

void RingReader::hold(std::vector<std::int64_t> spots) {
    {
        std::lock_guard guard(lock_);
        if (spots.size() > std::size_t(mostSpots))
            spots.resize(std::size_t(mostSpots));
        spots_ = std::move(spots);
        ++asked_;
    }
    wake_.notify_all();
}

std::vector<RingReader::Failure> RingReader::failures() {
    std::lock_guard guard(lock_);
    return std::exchange(failures_, {});
}

namespace {

// The blocks of a track of `length` samples to keep, nearest first: under and after the playhead
// and every spot, the one before the playhead, then the rest of the stretch ahead and of every
// landing, in turns; at most `room`.
std::vector<std::int64_t> wantedBlocks(std::int64_t length, std::int64_t position,
                                       const std::vector<std::int64_t>& spots, std::int64_t ahead,
                                       std::int64_t landing, std::size_t room) {
    std::vector<std::int64_t> order, seen;
    const std::int64_t last = (length - 1) / kBlock;
    const auto add = [&](std::int64_t b) {
        if (b < 0 || b > last || order.size() >= room)
            return;
        const auto at = std::lower_bound(seen.begin(), seen.end(), b);
        if (at != seen.end() && *at == b)
            return;
        seen.insert(at, b);
        order.push_back(b);
    };
    const std::int64_t p = std::max<std::int64_t>(position, 0) / kBlock;
    std::vector<std::int64_t> at;
    for (const std::int64_t s : spots)
        at.push_back(std::clamp<std::int64_t>(s, 0, std::max<std::int64_t>(length - 1, 0)) / kBlock);
    add(p);
    add(p + 1);
    for (const std::int64_t s : at) {
        add(s);
        add(s + 1);
    }
    add(p - 1);
    for (std::int64_t d = 2; d <= std::max(ahead, landing); ++d) {
        if (d <= ahead)
            add(p + d);
        if (d <= landing)
            for (const std::int64_t s : at)
                add(s + d);
    }
    return order;
}

} // namespace

void RingReader::tell(const std::shared_ptr<const SampleFile>& file, int error) {
    std::lock_guard said(lock_);
    std::erase_if(told_, [](const std::weak_ptr<const SampleFile>& f) { return f.expired(); });
    const auto same = [&file](const std::weak_ptr<const SampleFile>& f) {
        return !f.owner_before(file) && !file.owner_before(f);
    };
    if (std::any_of(told_.begin(), told_.end(), same))
        return;
    told_.push_back(file);
    failures_.push_back(Failure{file, error});
}

void RingReader::run() {
    // The blocks the disk refused, each with when it is asked for again.
    using Block = std::pair<const TrackRing*, std::int64_t>;
    std::map<Block, std::chrono::steady_clock::time_point> retries;
    auto memoryKeptAt = std::chrono::steady_clock::time_point{};
    std::unique_lock guard(lock_);
    while (!ending_) {
        if (const auto now = std::chrono::steady_clock::now(); now - memoryKeptAt >= kKeepMemoryEvery) {
            memoryKeptAt = now;
            guard.unlock();
            te_cycle_memory_account account{};
            te_keep_cycle_memory(engine_, &account);
            LockRefusals::cycleMemoryKept(account);
            guard.lock();
            if (ending_)
                break;
        }
        // The old sides of crossfades that have ended go first: nothing reads them any more. Their
        // last holder is this thread, which lets them go outside the lock (the file's own close is
        // on the files' thread, see SampleFile.h).
        std::vector<std::shared_ptr<const TrackRing>> ended;
        for (auto r = retired_.begin(); r != retired_.end();) {
            if (te_track_swap_busy(engine_, r->first) != 0) {
                ++r;
                continue;
            }
            ended.push_back(std::move(r->second));
            r = retired_.erase(r);
        }
        const std::uint64_t serving = asked_;
        std::vector<std::shared_ptr<const TrackRing>> rings = rings_;
        for (const auto& [track, ring] : retired_)
            rings.push_back(ring);
        const std::vector<std::int64_t> spots = spots_;
        guard.unlock();
        ended.clear();

        const double rate = te_sample_rate(engine_) > 0 ? te_sample_rate(engine_) : 48000;
        const std::int64_t ahead = blocksIn(secondsAhead, rate), landing = blocksIn(landingSeconds, rate);
        const std::int64_t position = te_position(engine_);
        const auto now = std::chrono::steady_clock::now();

        // The plan: what every ring keeps, its slots no longer kept taken back, and the disk asked
        // for everything still missing at once.
        std::vector<Kept> kept;
        std::map<Block, std::chrono::steady_clock::time_point> stillRetrying;
        std::size_t longest = 0;
        for (auto& ring : rings) {
            Kept k;
            te_play_ring* r = ring->ring();
            const auto blocks = std::size_t(te_play_ring_blocks(r));
            k.wanted = wantedBlocks(ring->file()->size(), position, spots, ahead, landing, blocks);
            std::vector<std::int64_t> sorted = k.wanted;
            std::sort(sorted.begin(), sorted.end());
            k.holds.resize(blocks);
            std::vector<std::int64_t> held;
            for (std::size_t s = 0; s < blocks; ++s) {
                k.holds[s] = te_play_ring_slot_holds(r, std::int32_t(s));
                if (k.holds[s] >= 0 && !std::binary_search(sorted.begin(), sorted.end(), k.holds[s])) {
                    te_play_ring_take(r, std::int32_t(s));
                    k.holds[s] = -1;
                }
                if (k.holds[s] >= 0)
                    held.push_back(k.holds[s]);
            }
            std::sort(held.begin(), held.end());
            for (const std::int64_t b : k.wanted)
                if (!std::binary_search(held.begin(), held.end(), b))
                    ring->file()->prefetch(b * kBlock, std::size_t(kBlock));
            for (auto r2 = retries.lower_bound({ring.get(), 0}); r2 != retries.end() && r2->first.first == ring.get(); ++r2)
                if (r2->second > now)
                    stillRetrying.insert(*r2);
            longest = std::max(longest, k.wanted.size());
            k.ring = std::move(ring);
            kept.push_back(std::move(k));
        }
        retries = std::move(stillRetrying);
        rings.clear();

        // Every ring's next block before any ring's one after it; a new ask or a playhead gone
        // into another block makes a new plan at once.
        bool replan = false;
        for (std::size_t d = 0; d < longest && !replan; ++d) {
            for (Kept& k : kept) {
                if (d >= k.wanted.size())
                    continue;
                const std::int64_t b = k.wanted[d];
                if (std::find(k.holds.begin(), k.holds.end(), b) != k.holds.end() ||
                    retries.count({k.ring.get(), b}) != 0)
                    continue;
                const std::size_t hint = std::size_t(b) % k.holds.size();
                std::size_t slot = hint;
                if (k.holds[slot] >= 0) {
                    const auto free = std::find(k.holds.begin(), k.holds.end(), -1);
                    if (free == k.holds.end())
                        continue;
                    slot = std::size_t(free - k.holds.begin());
                }
                te_play_ring* r = k.ring->ring();
                float* samples = te_play_ring_take(r, std::int32_t(slot));
                const SampleFile& file = *k.ring->file();
                const std::int64_t from = b * kBlock;
                const auto n = std::size_t(std::min<std::int64_t>(kBlock, file.size() - from));
                if (const int error = file.readOrError(from, n, samples); error != 0) {
                    // The slot stays empty: the cycle plays silence over this block alone.
                    retries[{k.ring.get(), b}] = std::chrono::steady_clock::now() + kRetryAfter;
                    tell(k.ring->file(), error);
                    continue;
                }
                te_play_ring_hold(r, std::int32_t(slot), b);
                k.holds[slot] = b;
            }
            {
                std::lock_guard look(lock_);
                replan = asked_ != serving || ending_;
            }
            replan = replan || te_position(engine_) / kBlock != position / kBlock;
        }
        kept.clear();

        guard.lock();
        if (!replan)
            wake_.wait_for(guard, kLookEvery, [&] { return ending_ || asked_ != serving; });
    }
}

} // namespace RuruvavOzed
