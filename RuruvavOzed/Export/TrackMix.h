#pragma once
// One track's share of a mix, shared by the mix sum and the exporter (which feeds a second,
// no-vocals mix from the same track in the same pass).

#include "RuruvavOzed/Export/Mix.h"
#include "RuruvavOzed/Song/Rides.h"

#include <array>
#include <cstdint>
#include <vector>

namespace RuruvavOzed {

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
void addTrack(const Track& track, const std::vector<float>& x, std::int64_t length, const Rides::Curves& curves,
              const TrackMixTargets& targets);

} // namespace Exporter
} // namespace RuruvavOzed
