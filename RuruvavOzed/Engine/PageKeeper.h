#pragma once
// Keeps what the engine is about to read of every mapped track in memory, ahead of the audio
// thread, and says so in each file's residency map (te_engine.h): the stretch around the playhead
// and around the spots the transport may jump to (a play's start, a seek's target, the punch-in).
// While the transport is stopped its playhead is kept too, until a hold names where it starts next.
// Its own thread asks the kernel for those pages, touches them and checks with mincore that they
// are there before it marks a chunk; it clears the marks of chunks it no longer keeps, and of any
// the kernel took back, so a mark never outlives its pages for longer than one look. It waits on
// the disk so that the audio thread never does.
//
// How far ahead is measured in time: a fast playhead (a high sample rate, a device clock faster than
// real time) gets as many seconds of reading ahead as a slow one, so a disk that stalls for seconds
// (other programs writing and syncing) still meets no dropout. The chunk under the playhead and the
// next one of every track are also locked in memory (mlock) where the memory-lock limit allows,
// so that the kernel cannot take them back between two looks; where it refuses, they are kept as
// the others are. The keeper's reads go to the disk ahead of other programs' (real-time I/O
// priority where allowed, else the highest best-effort one).
//
// watch and hold are called from the engine owner's thread; the files stay alive while watched.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

typedef struct te_engine te_engine;

namespace RuruvavOzed {

class LockRefusals;
class SampleFile;

class PageKeeper {
public:
    // Chunks kept around each spot: one behind and at least this many ahead (about eleven seconds
    // at 48 kHz), more when the playhead moves faster, to keep `secondsAhead` of it, up to `mostAhead`.
    static constexpr std::int64_t chunksAhead = 16;
    static constexpr double secondsAhead = 12;
    static constexpr std::int64_t mostAhead = 64;
    // Chunks locked in memory around the playhead: the one under it and the next.
    static constexpr std::int64_t chunksLocked = 2;

    // A refused lock goes to `refusals` (when given), which outlives the keeper.
    explicit PageKeeper(const te_engine* engine, LockRefusals* refusals = nullptr);
    ~PageKeeper();
    PageKeeper(const PageKeeper&) = delete;
    PageKeeper& operator=(const PageKeeper&) = delete;

    // The files the engine may read: what each track plays and what a crossfade still reads.
    void watch(std::vector<std::shared_ptr<const SampleFile>> files);
    // Spots kept besides the playhead.
    void hold(std::vector<std::int64_t> spots);
    // Until the chunk under the playhead and under every spot of what the keeper was last given is
    // in memory (the rest of the window follows while those play); false when `milliseconds` pass
    // first, and then the cycle meets what is missing as a dropout.
    bool settle(int milliseconds);

private:
    struct Kept {
        std::shared_ptr<const SampleFile> file;
        std::vector<std::int64_t> marked; // chunks this keeper marked resident, in order
        std::vector<std::int64_t> order;  // the chunks to keep, nearest the spots first
        std::vector<std::int64_t> locked; // marked chunks this keeper also locked, in order
    };

    void run();
    // How many chunks ahead of each spot to keep, from how fast the playhead moved since the last look.
    std::int64_t reach(std::int64_t position);
    // Works out the chunks to keep and lets go of the others.
    void release(Kept& kept, const std::vector<std::int64_t>& spots, std::int64_t ahead) const;
    // Asks the disk for the chunks of kept.order[from, to) not yet marked, without waiting.
    void ask(const Kept& kept, std::size_t from, std::size_t to) const;
    // Brings one chunk in (waiting on the disk if it must), locks it when asked and allowed, and marks it.
    void keep(Kept& kept, std::int64_t chunk, bool lock) const;
    // Lets a settle waiting on ask `serving` go.
    void said(std::uint64_t serving);

    const te_engine* engine_;
    LockRefusals* refusals_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable looked_;
    std::vector<std::shared_ptr<const SampleFile>> files_;
    std::vector<std::int64_t> spots_;
    std::uint64_t asked_ = 0; // raised by every watch and hold
    std::uint64_t near_ = 0;  // the last ask whose chunks under the spots a look has brought in
    std::uint64_t heldAt_ = 0; // the ask of the last hold
    bool ending_ = false;
    // The keeper thread's own: the last look's playhead and clock, and the playhead's pace.
    std::int64_t lastPosition_ = -1;
    std::chrono::steady_clock::time_point lastLook_;
    double pace_ = 0; // samples a second
    std::uint64_t holdsSeenPlaying_ = 0; // the last ask served while the transport played
    std::thread thread_;
};

} // namespace RuruvavOzed
