#include "RuruvavOzed/Song/Render.h"

#include "RuruvavOzed/Song/SampleFile.h"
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
        const std::int64_t size = samples->size();
        if (piece.fileAt >= size)
            continue;
        const std::int64_t n = std::min(piece.to - piece.from, size - piece.fileAt);
        samples->read(piece.fileAt, std::size_t(n), buffer.data() + piece.from);
    }
    return buffer;
}

void Render::track(std::int64_t track, const SongDocument& document, std::int64_t length, std::vector<float>& into)
{
    into.assign(static_cast<std::size_t>(std::max<std::int64_t>(length, 0)), 0.0f);
    if (length > 0)
        TrackReader(track, document, length).read(0, into.size(), into.data());
}

std::shared_ptr<const SampleFile> Render::trackFile(std::int64_t track, const SongDocument& document,
                                                    std::int64_t length, const std::filesystem::path& folder)
{
    length = std::max<std::int64_t>(length, 0);
    SampleFile::Writer writer(folder, length);
    if (length > 0) {
        TrackReader reader(track, document, length);
        std::vector<float> block(std::size_t{1} << 16);
        // Only where a take has audio: the rest stays a hole, however long a missing take declares itself.
        for (const auto& [from, to] : reader.audible()) {
            for (std::int64_t at = from; at < to; at += std::int64_t(block.size())) {
                const std::size_t n = std::size_t(std::min<std::int64_t>(std::int64_t(block.size()), to - at));
                reader.read(at, n, block.data());
                if (std::any_of(block.begin(), block.begin() + std::ptrdiff_t(n), [](float s) { return s != 0.0f; }))
                    writer.write(at, block.data(), n);
            }
        }
    }
    return writer.finish();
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

namespace {

std::vector<float> peaks(const float* samples, std::int64_t count, std::int64_t bucket)
{
    if (count < 1 || bucket < 1)
        return {};
    std::vector<float> result(static_cast<std::size_t>((count + bucket - 1) / bucket), 0.0f);
    for (std::int64_t i = 0; i < count; ++i) {
        float& peak = result[static_cast<std::size_t>(i / bucket)];
        peak = std::max(peak, std::fabs(samples[i]));
    }
    return result;
}

} // namespace

std::vector<float> Render::overview(const std::vector<float>& samples, std::int64_t bucket)
{
    return peaks(samples.data(), static_cast<std::int64_t>(samples.size()), bucket);
}

std::vector<float> Render::fileOverview(const SampleFile& samples, std::int64_t bucket)
{
    const std::int64_t count = samples.size();
    if (count < 1 || bucket < 1)
        return {};
    std::vector<float> result(static_cast<std::size_t>((count + bucket - 1) / bucket), 0.0f);
    // Whole buckets a block at a time, so that a long track never sits in memory.
    const std::int64_t blockSize = std::max<std::int64_t>(bucket, (std::int64_t{1} << 16) / bucket * bucket);
    std::vector<float> block(static_cast<std::size_t>(blockSize));
    for (std::int64_t at = 0; at < count; at += blockSize) {
        const std::int64_t n = std::min(blockSize, count - at);
        samples.read(at, static_cast<std::size_t>(n), block.data());
        const std::vector<float> part = peaks(block.data(), n, bucket);
        std::copy(part.begin(), part.end(), result.begin() + at / bucket);
    }
    return result;
}

} // namespace RuruvavOzed
