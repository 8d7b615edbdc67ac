#pragma once
// The song's stereo mix before the master, summed a block at a time from track blocks its caller
// hands over: tracks at their level, pan and rides, drum tracks through the drum bus, room and
// plate sends through their returns; the same samples sumMix adds up whole. The caller reads the
// tracks (from held buffers, or from their files as an export does) and keeps nothing longer
// than a block. One thread at a time uses a sum.

#include "RuruvavOzed/Song/ReturnBus.h"
#include "RuruvavOzed/Song/Rides.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace RuruvavOzed {

struct Song;
struct Track;

namespace Exporter {

class MixBlocks {
public:
    static constexpr std::size_t blockFrames = 4096;

    /// `length` frames of the mix of `tracks` (each one that sounds, in the song's order; they
    /// outlive the sum) with the returns listed. Throws std::bad_alloc when a processor cannot be made.
    MixBlocks(const Song& song, std::int64_t length, std::vector<const Track*> tracks,
              const std::vector<ReturnKind>& returns);
    ~MixBlocks();
    MixBlocks(const MixBlocks&) = delete;
    MixBlocks& operator=(const MixBlocks&) = delete;

    /// Starts the next block and says how many frames it takes from each track, from `from()`;
    /// 0 once the whole mix came out. The sum runs ahead of what it hands out by the drum bus's
    /// delay, and past `length` it takes nothing from the tracks.
    std::size_t begin();
    std::int64_t from() const;
    /// The block of the `index`-th track: `count` frames from `from()` (fewer than the block is
    /// silent after them), with its curves made for those frames.
    void add(std::size_t index, const float* x, std::size_t count, const Rides::Curves& curves);

    /// The mix's frames [from, from + frames) of the song, valid until the next begin().
    struct Out {
        std::int64_t from = 0;
        std::size_t frames = 0;
        const float* left = nullptr;
        const float* right = nullptr;
    };
    /// Ends the block: its frames of the mix that came out (none in the first blocks of a long
    /// drum-bus delay).
    Out end();
    /// The `index`-th return's wet signal at the bus level, for the frames end() handed out.
    const float* wetLeft(std::size_t index) const;
    const float* wetRight(std::size_t index) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace Exporter
} // namespace RuruvavOzed
