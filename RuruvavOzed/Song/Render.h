#pragma once
// A track's dry audio as one buffer: the audible pieces of its takes laid at their song positions,
// silence elsewhere; and the peaks drawn in the track lanes.
// Where the rendered samples live so that a long song stays out of the process's memory: see
// TakeCache.h.
//
// Who renders. An edit (a split, an undo, a new take, a board change) re-renders the tracks it
// touched on a worker, however short, from a copy of the song, while the track goes on playing
// what it played; a track rendered before is rendered again only where the edit changed it
// (trackFileOver). Each edit of a track
// takes a ticket, and only the newest ticket's render is handed to the engine (under the usual
// crossfade while the song plays), so renders that finish out of order never land.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace RuruvavOzed {

struct Song;
struct SongDocument;
class RenderCancel;
class SampleFile;
class TakeCache;

namespace Render {

// How long a track's dry render is: to the end of its last take (0 without takes).
std::int64_t trackLength(const Song& song, std::int64_t track);

// `length` samples of the track from the song start (empty for a length below 1). Takes play as
// recorded, mono, without gain, fade or rate conversion; a missing file leaves its pieces silent.
std::vector<float> track(std::int64_t track, const SongDocument& document, std::int64_t length, TakeCache& cache);

// The same into `into` (resized to `length`, its memory reused), each piece decoded straight from
// its file without a cache: for a render that needs every file once, as an export does.
void track(std::int64_t track, const SongDocument& document, std::int64_t length, std::vector<float>& into);

// The same into a scratch file of `folder`, a block at a time straight from the take files: a long
// track never sits in memory, and its silence (a take whose file is missing) stays a hole of the
// file, costing nothing. Throws std::system_error when the scratch file cannot be made or written.
// The sentences of takes that could not be read (TrackReader::failures) join `unread` when given.
// A render whose `cancel` is set stops within a block and throws BoardRenderError::cancelled (its
// song closed, or a newer edit of the track renders it again).
std::shared_ptr<const SampleFile> trackFile(std::int64_t track, const SongDocument& document, std::int64_t length,
                                            const std::filesystem::path& folder,
                                            std::vector<std::string>* unread = nullptr,
                                            const RenderCancel* cancel = nullptr);

// The track heard straight from its take files, a block at a time, where no scratch file can be
// made: a file with no file of its own (SampleFile::readingThrough) that keeps the document. The
// sentences of takes that could not be read join `unread` when given.
std::shared_ptr<const SampleFile> playedFromTakes(std::int64_t track, std::shared_ptr<const SongDocument> document,
                                                  std::int64_t length, std::vector<std::string>* unread = nullptr);

// `before`, a render of the track as it was laid out, made to play as `document` lays it out now
// in `length` frames, where `changed` holds the frames where the two differ (TrackLayout::differences):
// those frames, cut outward to whole pages, are rendered into a scratch file of `folder` layered over
// `before`, and nothing else is read or written (`before` itself when nothing changed). Throws
// std::system_error as trackFile, `before` staying as it was; `unread` and `cancel` as trackFile's.
std::shared_ptr<const SampleFile> trackFileOver(const std::shared_ptr<const SampleFile>& before,
                                                const std::vector<std::pair<std::int64_t, std::int64_t>>& changed,
                                                std::int64_t track, const SongDocument& document, std::int64_t length,
                                                const std::filesystem::path& folder,
                                                std::vector<std::string>* unread = nullptr,
                                                const RenderCancel* cancel = nullptr);

// How many samples of the files of the track's audible takes were not numbers (NaN or infinite)
// and play as silence; whole files are counted.
std::int64_t notNumbers(std::int64_t track, const SongDocument& document, TakeCache& cache);

// The peaks drawn in a track's lane: the largest absolute sample of each bucket of `bucket` samples,
// the last bucket possibly shorter. A lane draws the whole song across its width, so it never needs
// more peaks than it has columns: however long the track, it gets at most `mostPeaks` (wider buckets,
// the asked one doubled as often as needed), and a song's lanes cost the same memory at any length.
struct Overview {
    static constexpr std::int64_t mostPeaks = std::int64_t{1} << 15;
    std::vector<float> peaks;
    std::int64_t bucket = 256;
    bool empty() const { return peaks.empty(); }
    bool operator==(const Overview&) const = default;
};
// The overview of `samples` in buckets of `bucket` samples, or the widest needed.
Overview overview(const std::vector<float>& samples, std::int64_t bucket);
// The same of a scratch file, read a block at a time.
Overview fileOverview(const SampleFile& samples, std::int64_t bucket);
// The same, `before` (the overview of an earlier render, asked with the same `bucket`) kept where
// `samples` holds what it held: only the buckets over `changed` are read again, unless the file's
// length asks for other buckets.
Overview fileOverview(const SampleFile& samples, std::int64_t bucket, const Overview& before,
                      const std::vector<std::pair<std::int64_t, std::int64_t>>& changed);

} // namespace Render
} // namespace RuruvavOzed
