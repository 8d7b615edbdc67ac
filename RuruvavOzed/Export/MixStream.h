#pragma once
// The song's stereo mix made a block at a time: the same samples sumMix makes (tracks at their
// level, pan and rides, the drum bus, the room and plate returns), through the master when asked,
// without holding more than a few blocks of it. A hearing of a two-hour take reads the mix from
// here instead of summing it whole. Any thread; one stream is used by one thread at a time.

#include "RuruvavOzed/Export/Mix.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace RuruvavOzed {

struct Song;

namespace Exporter {

class MixStream {
public:
    static constexpr std::size_t blockFrames = 4096;

    /// `length` frames of the song's mix of `audio` (viewed, not copied, and read a block at a
    /// time: what is viewed outlives the stream), run through the song's master when `throughMaster`, exactly as
    /// MasterModel::render runs the whole sum. With `silenceNotNumbers` every track sample that
    /// is not a number is summed as silence. Throws std::bad_alloc when a processor cannot be made.
    MixStream(const Song& song, std::int64_t length, TrackSamples audio, bool throughMaster,
              bool silenceNotNumbers = false);
    ~MixStream();
    MixStream(const MixStream&) = delete;
    MixStream& operator=(const MixStream&) = delete;

    std::int64_t length() const;
    /// Writes the mix's next frames, at most blockFrames, to left and right and says how many; 0
    /// once `length` frames came out.
    std::size_t next(float* left, float* right);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace Exporter
} // namespace RuruvavOzed
