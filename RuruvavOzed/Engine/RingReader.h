#pragma once
// Fills the rings the engine plays long tracks from (te_engine.h), on a thread of its own, so that
// the audio thread reads only memory the engine owns, never a file whose pages the kernel can take
// back: the reader waits on the disk instead.
//
// Who fills what: every ring it is given is its alone to fill. For each it keeps, nearest first,
// the block under the playhead and the one before it, `secondsAhead` after it, and a landing of
// `landingSeconds` at each spot the transport may jump to (hold: a play's start, a seek's target,
// the punch-in, a loop's start). Every ring's next block goes before any ring's one after it, so
// that on a slow disk all tracks keep the same stretch ahead; blocks no longer kept are taken back
// at every look, their slots free for the next. It reads with ordinary reads (pread) of the track's
// file, having asked the disk for the whole stretch still missing at once (the page cache is only
// warmed for these reads, never read by the cycle), at the real-time I/O priority where allowed,
// else the highest best-effort one. It looks again every few milliseconds, and at once when told
// something new.
//
// How a seek and a swap are served: the owner holds a seek's target before it seeks, and the
// cycle waits where it landed until the rings hold it (at most TE_LANDING_WAIT_SECONDS); a swap's
// new ring is given to the reader when the swap is, and the cycle takes it up once it holds the
// fade's stretch. Nobody waits for the reader: watch and hold return at once.
//
// At its start it keeps the cycle's own code and constants in memory too (te_keep_cycle_resident),
// where the memory-lock limit allows, and says once a process when it does not.
//
// A read the disk refuses costs that block alone: it stays empty (the cycle plays silence there and
// counts a dropout), the reader goes on with the ring's next blocks and tries that one again a
// little later, and the file is told once (`failures`; a failing disk fails every block of it, one
// sentence says it).
//
// The old side of a crossfade is the reader's alone (retire): it is filled while the kernel may
// still read it, until the swap is taken up and its fade has run, and let go by the reader as the
// fade ends, with its file, so that neither the disk nor the memory pays for a track twice once
// it plays one sound again.
//
// watch, retire and hold are called from the engine owner's thread; a ring stays alive while
// watched, or retired and its track's swap still under way.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

typedef struct te_engine te_engine;
typedef struct te_play_ring te_play_ring;

namespace RuruvavOzed {

class SampleFile;

// A track's ring and the file it is filled from; the ring goes with the last holder.
class TrackRing {
public:
    // Throws std::bad_alloc when the ring's memory cannot be had.
    TrackRing(std::shared_ptr<const SampleFile> file, std::int32_t blocks);
    ~TrackRing();
    TrackRing(const TrackRing&) = delete;
    TrackRing& operator=(const TrackRing&) = delete;

    te_play_ring* ring() const { return ring_; }
    const std::shared_ptr<const SampleFile>& file() const { return file_; }
    bool locked() const;

private:
    std::shared_ptr<const SampleFile> file_;
    te_play_ring* ring_;
};

class RingReader {
public:
    static constexpr double secondsAhead = 6;
    static constexpr double landingSeconds = 0.5;
    static constexpr int mostSpots = 4;
    // Sixteen tracks' rings, each side of a crossfade counted, stay within 128 MiB however high the rate.
    static constexpr std::int64_t mostRingBytes = std::int64_t{4} << 20;

    // The blocks of a ring that holds what the reader keeps at `sampleRate`.
    static std::int32_t ringBlocks(double sampleRate);

    explicit RingReader(const te_engine* engine);
    ~RingReader();
    RingReader(const RingReader&) = delete;
    RingReader& operator=(const RingReader&) = delete;

    // The rings the engine may read: what each track plays and what a crossfade still reads.
    void watch(std::vector<std::shared_ptr<const TrackRing>> rings);
    // The old side of the swap just made on `track`: filled until te_track_swap_busy reads 0 for the
    // track, then let go. The reader is then its last holder.
    void retire(std::int32_t track, std::shared_ptr<const TrackRing> ring);
    // The retired rings, given back: for an owner that sets its tracks at once (no cycle reads them
    // once it is past), or that ends them with its kernel.
    std::vector<std::shared_ptr<const TrackRing>> takeRetired();
    // Spots kept besides the playhead (the first mostSpots).
    void hold(std::vector<std::int64_t> spots);
    // A file the disk refused to read, and why (an error number).
    struct Failure {
        std::weak_ptr<const SampleFile> file;
        int error = 0;
    };
    // The files whose reads the disk refused since the last call: each file once in its life.
    std::vector<Failure> failures();

private:
    struct Kept;
    void run();
    // Gives `file`'s refused read to be said, unless one of it was given before.
    void tell(const std::shared_ptr<const SampleFile>& file, int error);

    const te_engine* engine_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::vector<std::shared_ptr<const TrackRing>> rings_;
    std::vector<std::pair<std::int32_t, std::shared_ptr<const TrackRing>>> retired_;
    std::vector<std::int64_t> spots_;
    std::uint64_t asked_ = 0; // raised by every watch and hold
    bool ending_ = false;
    std::vector<Failure> failures_;              // not taken yet
    std::vector<std::weak_ptr<const SampleFile>> told_; // every file with a failure given
    std::thread thread_;
};

} // namespace RuruvavOzed
