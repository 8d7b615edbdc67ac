#pragma once
// One track's share of a mix, shared by the mix sum and the exporter (which feeds a second,
// no-vocals mix from the same track in the same pass).

#include "RuruvavOzed/Export/Mix.h"
#include "RuruvavOzed/Song/Rides.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace RuruvavOzed {

class SpaceModel;
struct Song;
struct Track;

namespace Exporter {

/// Where a track's share goes. Each pair and send buffer listed receives the same samples; a
/// send buffer left null drops that send.
struct TrackMixTargets {
    std::vector<StereoPair*> pairs;
    std::array<std::vector<std::vector<float>*>, 2> sends; // room, plate
};

bool anySolo(const Song& song);
/// Not muted, not silenced by another track's solo, and a level that is not 0 as a 32-bit float.
bool sounds(const Track& track, bool anySolo);
/// The track's stored role, else the one its name suggests, is a drum role.
bool isDrumTrack(const Track& track);

/// Adds x (cut at `length`) at the track's level, pan and curves into every target pair, and its
/// post-fader, pre-pan sends into the send buffers. The caller checks `sounds` first.
void addTrack(const Track& track, std::span<const float> x, std::int64_t length, const Rides::Curves& curves,
              const TrackMixTargets& targets);

/// Where one block of a track's share goes: left/right pairs and room, plate send blocks, each at
/// least as long as the block.
struct TrackBlockTargets {
    std::vector<std::pair<float*, float*>> pairs;
    std::array<std::vector<float*>, 2> sends; // room, plate
};

/// The same sum as addTrack over `n` samples of x, with curves made for those samples (a curve
/// shorter than `n` is not applied), into the targets' blocks.
void addTrackBlock(const Track& track, const float* x, std::size_t n, const Rides::Curves& curves,
                   const TrackBlockTargets& targets);

/// The return's space effect with the bus's knobs, from silence.
std::unique_ptr<SpaceModel> returnModel(const ReturnBus& bus, int sampleRate);

/// The space effect's output made the return's wet signal at the bus level: the output minus
/// its input, over the output's own samples.
void keepWet(const ReturnBus& bus, const float* input, float* left, float* right, std::size_t n);

/// Whether the track reaches the return at all: a send that is not 0 or a ride of it.
bool sendsTo(const Track& track, ReturnKind kind, bool ridesOn);

} // namespace Exporter
} // namespace RuruvavOzed
