#pragma once
// The offline stereo mix of a song before the master: tracks at their level, pan and rides, drum
// tracks summed apart through the drum bus, room and plate sends printed through their returns.
// Pure computations on whole buffers; any thread, calls may run side by side.

#include "RuruvavOzed/Song/HeldSamples.h"
#include "RuruvavOzed/Song/ReturnBus.h"
#include "RuruvavOzed/Song/SampleView.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace RuruvavOzed {

struct Song;

namespace Exporter {

/// Each track's mono audio by track id, viewed where it is held: the studio's takes stay one
/// copy however many mixes and hearings read them, and a track with no scratch file is read a
/// block at a time from its takes. What is viewed outlives the map's use.
class TrackSamples : public std::map<std::int64_t, SampleView> {
public:
    using map::map;
    TrackSamples(const std::map<std::int64_t, std::vector<float>>& audio);
    TrackSamples(const std::map<std::int64_t, std::shared_ptr<const std::vector<float>>>& audio);
    TrackSamples(const std::map<std::int64_t, HeldSamples>& audio);
};

struct StereoPair {
    std::vector<float> left;
    std::vector<float> right;

    StereoPair() = default;
    explicit StereoPair(std::int64_t length);
    void add(const StereoPair& other); // sample by sample over the shorter length
};

/// The mix of the given track audio, `length` samples each side. A track without an entry in
/// `audio` adds nothing; nothing here applies the master or limits the peak.
StereoPair sumMix(const Song& song, std::int64_t length, const TrackSamples& audio);

/// The return's wet signal only, at the bus level: the space effect's output minus its input.
/// As long as the input; every call starts from a fresh effect.
StereoPair renderReturn(const ReturnBus& bus, const std::vector<float>& input, int sampleRate);

/// "Room return.wav", "Plate return.wav".
std::string returnFileName(ReturnKind kind);

} // namespace Exporter
} // namespace RuruvavOzed
