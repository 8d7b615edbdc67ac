#include "RuruvavOzed/Song/Render.h"

#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/TakeCache.h"
#include "RuruvavOzed/Song/TrackReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>

namespace RuruvavOzed {

std::vector<float> Render::track(std::int64_t track, const SongDocument& document, std::int64_t length,
                                 TakeCache& cache)
{
    if (length < 1)
        return {};
    std::vector<float> buffer(static_cast<std::size_t>(length), 0.0f);
    for (const TrackReader::Piece& piece : TrackReader::pieces(track, document.song, length)) {
        const TakeCache::Samples samples = cache.samples(*piece.take, document);
        const auto size = static_cast<std::int64_t>(samples->size());
        if (piece.fileAt >= size)
            continue;
        const std::int64_t n = std::min(piece.to - piece.from, size - piece.fileAt);
        std::copy(samples->begin() + piece.fileAt, samples->begin() + piece.fileAt + n, buffer.begin() + piece.from);
    }
    return buffer;
}

void Render::track(std::int64_t track, const SongDocument& document, std::int64_t length, std::vector<float>& into)
{
    into.assign(static_cast<std::size_t>(std::max<std::int64_t>(length, 0)), 0.0f);
    if (length > 0)
        TrackReader(track, document, length).read(0, into.size(), into.data());
}

std::int64_t Render::notNumbers(std::int64_t track, const SongDocument& document, TakeCache& cache)
{
    std::map<QUuid, const Take*> byId;
    for (const Take& take : document.song.takes)
        byId.emplace(take.id, &take);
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
