#include "RuruvavOzed/Song/Render.h"

#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/TakeCache.h"
#include "RuruvavOzed/Song/WAVFileReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>

namespace RuruvavOzed {

namespace {

// A hand-edited song may hold two takes with one id; the first one is used.
std::map<QUuid, const Take*> takesById(const Song& song)
{
    std::map<QUuid, const Take*> byId;
    for (const Take& take : song.takes)
        byId.emplace(take.id, &take);
    return byId;
}

// Lays every audible piece of the track's takes into `buffer` (`length` samples of silence):
// `place(take, at, count, out)` fills `out` with up to `count` samples of the take's file from
// `at`, leaving silence where the file ends.
template <class Place>
void layPieces(std::int64_t track, const Song& song, std::int64_t length, float* buffer, const Place& place)
{
    const std::map<QUuid, const Take*> byId = takesById(song);
    for (const Segment& segment : song.segments(track)) {
        const auto found = byId.find(segment.take);
        if (found == byId.end())
            continue;
        const Take& take = *found->second;
        const std::int64_t start = std::max<std::int64_t>(segment.from, 0);
        const std::int64_t end = std::min(segment.to, length);
        if (start >= end)
            continue;
        // Wide arithmetic: positions in a hand-edited file may be anywhere in 64 bits.
        const __int128 wide = static_cast<__int128>(start) - take.startSample + take.fileOffset;
        if (wide < 0 || wide > std::numeric_limits<std::int64_t>::max())
            continue;
        place(take, static_cast<std::int64_t>(wide), end - start, buffer + start);
    }
}

} // namespace

std::vector<float> Render::track(std::int64_t track, const SongDocument& document, std::int64_t length,
                                 TakeCache& cache)
{
    if (length < 1)
        return {};
    std::vector<float> buffer(static_cast<std::size_t>(length), 0.0f);
    layPieces(track, document.song, length, buffer.data(),
              [&](const Take& take, std::int64_t at, std::int64_t count, float* out) {
                  const TakeCache::Samples samples = cache.samples(take, document);
                  const auto size = static_cast<std::int64_t>(samples->size());
                  if (at >= size)
                      return;
                  const std::int64_t n = std::min(count, size - at);
                  std::copy(samples->begin() + at, samples->begin() + at + n, out);
              });
    return buffer;
}

void Render::track(std::int64_t track, const SongDocument& document, std::int64_t length, std::vector<float>& into)
{
    into.assign(static_cast<std::size_t>(std::max<std::int64_t>(length, 0)), 0.0f);
    if (length < 1)
        return;
    // The readers opened so far, by file; a file that cannot be opened is remembered as absent.
    std::map<std::string, std::optional<WAVFile::Reader>> readers;
    layPieces(track, document.song, length, into.data(),
              [&](const Take& take, std::int64_t at, std::int64_t count, float* out) {
                  auto found = readers.find(take.file);
                  if (found == readers.end()) {
                      std::optional<WAVFile::Reader> reader;
                      try {
                          if (document.audioFile(take))
                              reader.emplace(document.audioURL(), take.file);
                      } catch (const std::exception&) {
                          // Missing, a link, not a WAV file or an unsupported format: silence.
                      }
                      found = readers.emplace(take.file, std::move(reader)).first;
                  }
                  if (!found->second)
                      return;
                  try {
                      found->second->read(at, count, 0, out);
                  } catch (const std::exception&) {
                      // The file went bad while it was read: its piece is silent, as an unreadable file.
                      std::fill(out, out + count, 0.0f);
                  }
              });
}

std::int64_t Render::notNumbers(std::int64_t track, const SongDocument& document, TakeCache& cache)
{
    const std::map<QUuid, const Take*> byId = takesById(document.song);
    std::map<std::string, std::int64_t> byFile;
    for (const Segment& segment : document.song.segments(track))
        if (const auto found = byId.find(segment.take); found != byId.end())
            byFile.try_emplace(found->second->file, cache.notNumbers(*found->second, document));
    std::int64_t count = 0;
    for (const auto& [file, n] : byFile)
        count += n;
    return count;
}

std::vector<float> Render::overview(const std::vector<float>& samples, std::int64_t bucket)
{
    if (samples.empty() || bucket < 1)
        return {};
    const auto count = static_cast<std::int64_t>(samples.size());
    std::vector<float> peaks(static_cast<std::size_t>((count + bucket - 1) / bucket), 0.0f);
    for (std::int64_t i = 0; i < count; ++i) {
        float& peak = peaks[static_cast<std::size_t>(i / bucket)];
        peak = std::max(peak, std::fabs(samples[static_cast<std::size_t>(i)]));
    }
    return peaks;
}

} // namespace RuruvavOzed
