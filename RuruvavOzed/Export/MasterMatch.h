#pragma once
// The master's loudness match as the export and the Mix screen run it: the mix before the master
// is kept on disk, never whole in memory, and the match's passes render it through the master a
// block at a time from there. Any thread; calls may run side by side.

#include "RuruvavOzed/Export/Mix.h"
#include "RuruvavOzed/Mastering/MasterModel.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace RuruvavOzed {

class RenderCancel;
struct Song;

namespace Exporter {

/// MasterModel::match over `mix`. Before each block a pass reads, `watch` gets the fraction of the
/// match done, counted against the most passes a match takes (one that lands early jumps to the
/// end); it may throw, which ends the match with that error.
MasterModel::Match matchMix(const Master& master, const LoudnessTarget& target, const MasterModel::Input& mix,
                            int sampleRate, const std::function<void(double)>& watch);

/// The song's master matched to `target` over the mix of `audio`, `length` frames: summed a block
/// at a time onto an unnamed scratch file in `scratchFolder`, then matched from there; the same
/// gain MasterModel::match gives over sumMix's buffers. `progress` gets the fraction done, on this
/// thread; none comes back once `cancel` is set, the scratch gone with it. Throws
/// std::system_error when the scratch file cannot be made or written.
std::optional<MasterModel::Match> matchSong(const Song& song, std::int64_t length, const TrackSamples& audio,
                                            const LoudnessTarget& target, const std::filesystem::path& scratchFolder,
                                            const std::function<void(double)>& progress, const RenderCancel* cancel);

} // namespace Exporter
} // namespace RuruvavOzed
