#include "RuruvavOzed/Engine/PageKeeper.h"

#include "RuruvavOzed/Engine/LockRefusals.h"

#include "RuruvavOzed/Song/SampleFile.h"
#include "TrackerEngine/engine/te_engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace RuruvavOzed {

namespace {

constexpr std::int64_t kChunkSamples = TE_RESIDENCY_CHUNK;
constexpr auto kLookEvery = std::chrono::milliseconds(10);

std::size_t pageSize()
{
    static const std::size_t size = std::size_t(::sysconf(_SC_PAGESIZE));
    return size;
}

// Brings the chunk's pages into memory (this may wait on the disk) and says whether all are there.
bool bringIn(const SampleFile& file, std::int64_t chunk, bool touch)
{
    const std::int64_t from = chunk * kChunkSamples;
    const std::int64_t to = std::min(file.size(), from + kChunkSamples);
    if (from >= to)
        return true;
    auto* start = reinterpret_cast<unsigned char*>(const_cast<float*>(file.data() + from));
    const std::size_t page = pageSize();
    const std::size_t bytes = std::size_t(to - from) * sizeof(float);
    const std::size_t pages = (bytes + page - 1) / page;
    if (touch) {
        for (std::size_t p = 0; p < pages; ++p)
            static_cast<void>(*static_cast<volatile const unsigned char*>(start + p * page));
    }
    unsigned char resident[kChunkSamples * sizeof(float) / 4096 + 1];
    if (pages > sizeof(resident) || ::mincore(start, bytes, resident) != 0)
        return false;
    return std::all_of(resident, resident + pages, [](unsigned char r) { return (r & 1) != 0; });
}

// The chunk's mapped bytes: its start and length, none past the file's end.
std::pair<void*, std::size_t> span(const SampleFile& file, std::int64_t chunk)
{
    const std::int64_t from = chunk * kChunkSamples;
    const std::int64_t to = std::min(file.size(), from + kChunkSamples);
    if (from >= to)
        return {nullptr, 0};
    return {const_cast<float*>(file.data() + from), std::size_t(to - from) * sizeof(float)};
}

// Locks the chunk's pages in memory, reading them in first; false when the kernel refuses (the
// memory-lock limit), and then nothing of it is locked.
bool lockIn(const SampleFile& file, std::int64_t chunk, LockRefusals* refusals)
{
    const auto [start, bytes] = span(file, chunk);
    if (bytes == 0 || ::mlock(start, bytes) == 0)
        return true;
    if (refusals)
        refusals->refused();
    return false;
}

void unlock(const SampleFile& file, std::int64_t chunk)
{
    const auto [start, bytes] = span(file, chunk);
    if (bytes > 0)
        ::munlock(start, bytes);
}

// The keeper's reads before other programs' writes: the real-time I/O class where this process may
// use it, else the first level of best effort (what any process may ask for its own threads).
void readFirst()
{
    constexpr int whoThread = 1; // IOPRIO_WHO_PROCESS, 0 being the calling thread
    constexpr int classShift = 13, realTime = 1, bestEffort = 2;
    if (::syscall(SYS_ioprio_set, whoThread, 0, (realTime << classShift) | 4) != 0)
        ::syscall(SYS_ioprio_set, whoThread, 0, (bestEffort << classShift) | 0);
}

// Asks the kernel to start reading the chunk's pages, without waiting for them.
void askFor(const SampleFile& file, std::int64_t chunk)
{
    const std::int64_t from = chunk * kChunkSamples;
    const std::int64_t to = std::min(file.size(), from + kChunkSamples);
    if (from < to)
        ::madvise(const_cast<float*>(file.data() + from), std::size_t(to - from) * sizeof(float), MADV_WILLNEED);
}

// Clears the chunk's mark, then takes its pages out of the process (the page cache keeps them while
// the kernel has room), so the studio's resident memory stays the window it keeps.
void letGo(const SampleFile& file, std::int64_t chunk)
{
    const std::int64_t from = chunk * kChunkSamples;
    const std::int64_t to = std::min(file.size(), from + kChunkSamples);
    te_residency_mark(file.residency(), from, from + 1, 0);
    if (from < to)
        ::madvise(const_cast<float*>(file.data() + from), std::size_t(to - from) * sizeof(float), MADV_DONTNEED);
}

} // namespace

PageKeeper::PageKeeper(const te_engine* engine, LockRefusals* refusals) : engine_(engine), refusals_(refusals)
{
    thread_ = std::thread([this] {
        // "oxb-pages": the page keeper.
        pthread_setname_np(pthread_self(), "oxb-pages");
        readFirst();
        run();
    });
}

PageKeeper::~PageKeeper()
{
    {
        std::lock_guard guard(lock_);
        ending_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void PageKeeper::watch(std::vector<std::shared_ptr<const SampleFile>> files)
{
    {
        std::lock_guard guard(lock_);
        std::erase_if(files, [](const auto& f) { return !f || f->empty(); });
        files_ = std::move(files);
        ++asked_;
    }
    wake_.notify_all();
}

void PageKeeper::hold(std::vector<std::int64_t> spots)
{
    {
        std::lock_guard guard(lock_);
        spots_ = std::move(spots);
        heldAt_ = ++asked_;
    }
    wake_.notify_all();
}

bool PageKeeper::settle(int milliseconds)
{
    std::unique_lock guard(lock_);
    const std::uint64_t wanted = asked_;
    return looked_.wait_for(guard, std::chrono::milliseconds(milliseconds), [&] { return near_ >= wanted; });
}

void PageKeeper::run()
{
    std::map<const SampleFile*, Kept> kept;
    std::unique_lock guard(lock_);
    while (!ending_) {
        const std::uint64_t serving = asked_;
        const std::uint64_t heldAt = heldAt_;
        std::vector<std::shared_ptr<const SampleFile>> files = files_;
        std::vector<std::int64_t> spots = spots_;
        guard.unlock();

        // The playhead first: it is what the next cycle reads. A stopped transport's playhead is
        // where a play may resume, until a hold says where the next play or recording starts:
        // from then on its stretch goes before that start's comes in, so that a start far from
        // where the transport stopped never has two windows in memory.
        const std::int64_t position = te_position(engine_);
        const std::int64_t ahead = reach(position);
        if (te_is_playing(engine_) != 0)
            holdsSeenPlaying_ = serving;
        if (spots.empty() || heldAt <= holdsSeenPlaying_)
            spots.insert(spots.begin(), position);
        std::map<const SampleFile*, Kept> next;
        for (const auto& file : files) {
            auto found = kept.find(file.get());
            next.emplace(file.get(), found != kept.end() ? std::move(found->second) : Kept{file, {}, {}, {}});
        }
        // Files no longer watched keep their marks (nothing plays them any more) but not their locks.
        for (auto& [key, entry] : kept)
            for (const std::int64_t c : entry.locked)
                unlock(*entry.file, c);
        kept = std::move(next);
        files.clear();
        std::size_t longest = 0;
        // The disk gets the reads of the chunks under the spots and of the ones after them first,
        // on their own: a start or a swap waits for the first, plays the second a moment later,
        // and on a busy disk both would otherwise queue behind the rest of every track's window.
        // Then it gets every other read of the window at once; keep waits only for what has not come.
        const std::size_t first = chunksLocked * spots.size();
        for (auto& [key, entry] : kept) {
            release(entry, spots, ahead);
            longest = std::max(longest, entry.order.size());
            ask(entry, 0, first);
        }
        const std::int64_t underPlayhead = spots.front() / kChunkSamples;
        // Every track's next chunk before any track's one after it, so that on a slow disk all
        // tracks keep the same stretch ahead rather than the first ones all of theirs.
        for (std::size_t d = 0; d < longest; ++d) {
            if (d == first)
                for (auto& [key, entry] : kept)
                    ask(entry, first, entry.order.size());
            for (auto& [key, entry] : kept)
                if (d < entry.order.size()) {
                    const std::int64_t c = entry.order[d];
                    keep(entry, c, c >= underPlayhead && c < underPlayhead + chunksLocked);
                }
            // The chunks under the spots come first in every order; once they are in, a start
            // or a swap that waited on them may go.
            if (d + 1 == std::min(spots.size(), longest))
                said(serving);
        }
        if (longest == 0)
            said(serving);

        guard.lock();
        wake_.wait_for(guard, kLookEvery, [&] { return ending_ || asked_ != serving; });
    }
    for (auto& [key, entry] : kept)
        for (const std::int64_t c : entry.locked)
            unlock(*entry.file, c);
}

std::int64_t PageKeeper::reach(std::int64_t position)
{
    const auto now = std::chrono::steady_clock::now();
    const double rate = te_sample_rate(engine_);
    if (lastPosition_ >= 0 && te_is_playing(engine_) != 0) {
        const double seconds = std::chrono::duration<double>(now - lastLook_).count();
        const double moved = double(position - lastPosition_);
        // A seek between two looks is no pace: it moves back, or much further than any device plays.
        if (seconds > 0.001 && moved > 0 && (rate <= 0 || moved / seconds < 100 * rate))
            pace_ = pace_ > 0 ? 0.75 * pace_ + 0.25 * moved / seconds : moved / seconds;
    }
    lastPosition_ = position;
    lastLook_ = now;
    const double pace = std::max(pace_, rate);
    const auto chunks = std::int64_t(std::ceil(pace * secondsAhead / double(kChunkSamples)));
    return std::clamp(chunks, chunksAhead, mostAhead);
}

void PageKeeper::said(std::uint64_t serving)
{
    {
        std::lock_guard guard(lock_);
        near_ = std::max(near_, serving);
    }
    looked_.notify_all();
}

void PageKeeper::release(Kept& kept, const std::vector<std::int64_t>& spots, std::int64_t ahead) const
{
    const SampleFile& file = *kept.file;
    const std::int64_t chunks = (file.size() + kChunkSamples - 1) / kChunkSamples;
    // Nearest first around every spot at once, then the chunk behind each.
    kept.order.clear();
    std::vector<std::int64_t> at;
    for (const std::int64_t spot : spots)
        at.push_back(std::clamp<std::int64_t>(spot, 0, std::max<std::int64_t>(file.size() - 1, 0)) / kChunkSamples);
    for (std::int64_t d = 0; d <= ahead; ++d)
        for (const std::int64_t a : at)
            if (a + d < chunks)
                kept.order.push_back(a + d);
    for (const std::int64_t a : at)
        if (a > 0)
            kept.order.push_back(a - 1);
    std::vector<std::int64_t> wanted = kept.order;
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());

    // Locks of chunks no longer under or next to the playhead go first (they stay marked while
    // kept), then the marks of chunks no longer kept, or whose pages the kernel took back.
    const std::int64_t underPlayhead = at.empty() ? -1 : at.front();
    std::erase_if(kept.locked, [&](std::int64_t c) {
        if (c >= underPlayhead && c < underPlayhead + chunksLocked)
            return false;
        unlock(file, c);
        return true;
    });
    std::vector<std::int64_t> still;
    for (const std::int64_t c : kept.marked) {
        if (std::binary_search(kept.locked.begin(), kept.locked.end(), c)
            || (std::binary_search(wanted.begin(), wanted.end(), c) && bringIn(file, c, false)))
            still.push_back(c);
        else
            letGo(file, c);
    }
    kept.marked = std::move(still);
}

void PageKeeper::ask(const Kept& kept, std::size_t from, std::size_t to) const
{
    for (std::size_t i = from; i < std::min(to, kept.order.size()); ++i)
        if (!std::binary_search(kept.marked.begin(), kept.marked.end(), kept.order[i]))
            askFor(*kept.file, kept.order[i]);
}

void PageKeeper::keep(Kept& kept, std::int64_t chunk, bool lock) const
{
    const bool marked = std::binary_search(kept.marked.begin(), kept.marked.end(), chunk);
    if (marked && (!lock || std::binary_search(kept.locked.begin(), kept.locked.end(), chunk)))
        return;
    bool in = false;
    if (lock && lockIn(*kept.file, chunk, refusals_)) {
        kept.locked.insert(std::lower_bound(kept.locked.begin(), kept.locked.end(), chunk), chunk);
        in = true;
    }
    if (marked)
        return;
    if (in || bringIn(*kept.file, chunk, true)) {
        te_residency_mark(kept.file->residency(), chunk * kChunkSamples, chunk * kChunkSamples + 1, 1);
        kept.marked.insert(std::lower_bound(kept.marked.begin(), kept.marked.end(), chunk), chunk);
    }
}

} // namespace RuruvavOzed
