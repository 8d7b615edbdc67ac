#pragma once
// Keeps what the engine is about to read of every mapped track in memory, ahead of the audio
// thread, and says so in each file's residency map (te_engine.h): the stretch around the playhead
// and around the spots the transport may jump to (a play's start, a seek's target, the punch-in).
// Its own thread asks the kernel for those pages, touches them and checks with mincore that they
// are there before it marks a chunk; it clears the marks of chunks it no longer keeps, and of any
// the kernel took back, so a mark never outlives its pages for longer than one look. It waits on
// the disk so that the audio thread never does.
//
// watch and hold are called from the engine owner's thread; the files stay alive while watched.

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

typedef struct te_engine te_engine;

namespace RuruvavOzed {

class SampleFile;

class PageKeeper {
public:
    // Chunks kept around each spot: one behind, this many ahead (about eleven seconds at 48 kHz).
    static constexpr std::int64_t chunksAhead = 16;

    explicit PageKeeper(const te_engine* engine);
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
    };

    void run();
    // Works out the chunks to keep, lets go of the others and asks the disk for what is missing.
    void release(Kept& kept, const std::vector<std::int64_t>& spots) const;
    // Brings one chunk in (waiting on the disk if it must) and marks it.
    void keep(Kept& kept, std::int64_t chunk) const;
    // Lets a settle waiting on ask `serving` go.
    void said(std::uint64_t serving);

    const te_engine* engine_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable looked_;
    std::vector<std::shared_ptr<const SampleFile>> files_;
    std::vector<std::int64_t> spots_;
    std::uint64_t asked_ = 0; // raised by every watch and hold
    std::uint64_t near_ = 0;  // the last ask whose chunks under the spots a look has brought in
    bool ending_ = false;
    std::thread thread_;
};

} // namespace RuruvavOzed
