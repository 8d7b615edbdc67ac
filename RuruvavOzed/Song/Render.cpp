#include "RuruvavOzed/Song/Render.h"

#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/TakeCache.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace RuruvavOzed {

std::vector<float> Render::track(std::int64_t track, const SongDocument& document, std::int64_t length,
                                 TakeCache& cache)
{
    if (length < 1)
        return {};
    std::vector<float> buffer(static_cast<std::size_t>(length), 0.0f);
    const Song& song = document.song;
    // A hand-edited song may hold two takes with one id; the first one is used.
    std::map<QUuid, const Take*> byId;
    for (const Take& take : song.takes)
        byId.emplace(take.id, &take);

    for (const Segment& segment : song.segments(track)) {
        const auto found = byId.find(segment.take);
        if (found == byId.end())
            continue;
        const Take& take = *found->second;
        const TakeCache::Samples samples = cache.samples(take, document);
        const std::int64_t start = std::max<std::int64_t>(segment.from, 0);
        std::int64_t end = std::min(segment.to, length);
        if (start >= end)
            continue;
        // Wide arithmetic: positions in a hand-edited file may be anywhere in 64 bits.
        const __int128 wide = static_cast<__int128>(start) - take.startSample + take.fileOffset;
        if (wide < 0 || wide >= static_cast<__int128>(samples->size()))
            continue;
        const auto m = static_cast<std::int64_t>(wide);
        const auto available = static_cast<std::int64_t>(samples->size()) - m;
        end = start + std::min(end - start, available);
        if (end <= start)
            continue;
        std::copy(samples->begin() + m, samples->begin() + m + (end - start), buffer.begin() + start);
    }
    return buffer;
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
