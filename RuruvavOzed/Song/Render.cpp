/*
 * Renders a song's track from its takes, into memory, into a file or as a source read on demand,
 * and reduces samples to peaks for an overview. `TrackReader` supplies the audio for all but the
 * cached render, which copies pieces from `TakeCache` itself. After an edit, `trackFileOver` and
 * the second `fileOverview` redo only the changed stretches and reuse the earlier result for the
 * rest; both take those stretches as half-open sample ranges in ascending order.
 */
#include "RuruvavOzed/Song/Render.h"

#include "RuruvavOzed/Boards/BoardRenderError.h"
#include "RuruvavOzed/Boards/RenderCancel.h"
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
    // The buffer starts as silence, and each piece overwrites only its own span, so gaps between
    // takes need no work.
    for (const TrackReader::Piece& piece : TrackReader::pieces(track, document.song, length)) {
        const TakeCache::Samples samples = cache.samples(*piece.take, document);
        const std::int64_t size = samples->size();
        // A piece that begins at or past the end of its file has nothing to copy; going on would
        // make `n` zero or negative.
        if (piece.fileAt >= size)
            continue;
        // A file may end before its piece does. For a piece from 1000 to 5000 that starts at 2000
        // in a file of 4500 samples, `n` is min(4000, 2500) = 2500, and the last 1500 samples stay
        // silent.
        const std::int64_t n = std::min(piece.to - piece.from, size - piece.fileAt);
        samples->read(piece.fileAt, std::size_t(n), buffer.data() + piece.from);
    }
    return buffer;
}

namespace {

// Writes the reader's samples in those stretches, a block at a time, leaving a block of silence a hole
// in the file, and passes on the sentences of what the reader could not read.
void writeRenderedStretches(TrackReader& reader, const std::vector<std::pair<std::int64_t, std::int64_t>>& stretches,
                            SampleFile::Writer& writer, std::vector<std::string>* unread, const RenderCancel* cancel)
{
    std::vector<float> block(std::size_t{1} << 16);
    for (const auto& [from, to] : stretches)
        for (std::int64_t at = from; at < to; at += std::int64_t(block.size())) {
            // Asked once a block, so a cancelled render stops within 65536 samples. The exception
            // skips the sentences below, so `unread` gains nothing from a cancelled render.
            if (cancel && cancel->isCancelled())
                throw BoardRenderError::cancelled();
            const std::size_t n = std::size_t(std::min<std::int64_t>(std::int64_t(block.size()), to - at));
            reader.read(at, n, block.data());
            if (std::any_of(block.begin(), block.begin() + std::ptrdiff_t(n), [](float s) { return s != 0.0f; }))
                writer.write(at, block.data(), n);
        }
    // Collected after the last read, so that failures met while reading are included.
    if (unread)
        for (std::string& sentence : reader.failures())
            unread->push_back(std::move(sentence));
}

} // namespace

void Render::track(std::int64_t track, const SongDocument& document, std::int64_t length, std::vector<float>& into)
{
    // `assign` clears what an earlier render left in the vector and can reuse its memory. A
    // negative length gives an empty vector.
    into.assign(static_cast<std::size_t>(std::max<std::int64_t>(length, 0)), 0.0f);
    if (length > 0)
        TrackReader(track, document, length).read(0, into.size(), into.data());
}

// The end of the take that reaches furthest, or 0 for a track without takes.
std::int64_t Render::trackLength(const Song& song, std::int64_t track)
{
    std::int64_t length = 0;
    for (const Take& take : song.takesOnTrack(track))
        length = std::max(length, take.endSample());
    return length;
}

std::shared_ptr<const SampleFile> Render::trackFile(std::int64_t track, const SongDocument& document,
                                                    std::int64_t length, const std::filesystem::path& folder,
                                                    std::vector<std::string>* unread, const RenderCancel* cancel)
{
    length = std::max<std::int64_t>(length, 0);
    SampleFile::Writer writer(folder, length);
    if (length > 0) {
        TrackReader reader(track, document, length);
        // Only where a take has audio: the rest stays a hole, however long a missing take declares itself.
        writeRenderedStretches(reader, reader.audible(), writer, unread, cancel);
    }
    return writer.finish();
}

std::shared_ptr<const SampleFile> Render::playedFromTakes(std::int64_t track, std::shared_ptr<const SongDocument> document,
                                                          std::int64_t length, std::vector<std::string>* unread)
{
    length = std::max<std::int64_t>(length, 0);
    auto reader = std::make_shared<TrackReader>(track, *document, length);
    // Opens each take's file once now, so that one that cannot be read is said before it plays.
    static_cast<void>(reader->audible());
    if (unread)
        for (std::string& sentence : reader->failures())
            unread->push_back(std::move(sentence));
    // The closure owns both the reader and the document it was made from, so they live as long as
    // the function that reads through them, even after the caller lets go of its document.
    return SampleFile::readingThrough(length, [document = std::move(document), reader](std::int64_t at, std::size_t n,
                                                                                      float* out) {
        reader->read(at, n, out);
        return 0;
    });
}

std::shared_ptr<const SampleFile> Render::trackFileOver(const std::shared_ptr<const SampleFile>& before,
                                                        const std::vector<std::pair<std::int64_t, std::int64_t>>& changed,
                                                        std::int64_t track, const SongDocument& document,
                                                        std::int64_t length, const std::filesystem::path& folder,
                                                        std::vector<std::string>* unread, const RenderCancel* cancel)
{
    length = std::max<std::int64_t>(length, 0);
    // Equal length and no change mean the same audio, so the earlier file itself is shared. With
    // another length the code goes on, as the result must still report the new size.
    if (changed.empty() && before && before->size() == length)
        return before;
    // The layers begin and end on pages: each changed stretch cut outward to them.
    const std::int64_t page = SampleFile::pageSamples();
    std::vector<std::pair<std::int64_t, std::int64_t>> stretches;
    // Start is rounded down and end up to a page, then cut to the length. Were a page 4096
    // samples, a change from 5000 to 9000 would become 4096 to 12288, or 4096 to 10000 in a track
    // of 10000 samples. A change wholly past the end is dropped.
    for (const auto& [from, to] : changed) {
        const std::int64_t a = std::max<std::int64_t>(from, 0) / page * page;
        const std::int64_t b = std::min((to + page - 1) / page * page, length);
        if (a >= b)
            continue;
        // Stretches that overlap or touch after rounding become one, so no page is rendered twice.
        // Only the last stretch is compared, which is why `changed` must be in ascending order.
        if (!stretches.empty() && a <= stretches.back().second)
            stretches.back().second = std::max(stretches.back().second, b);
        else
            stretches.emplace_back(a, b);
    }
    if (stretches.empty())
        return SampleFile::layered(before, nullptr, 0, 0, length);
    // The new file needs to reach only to the end of the last stretch; nothing past it is taken
    // from this file.
    SampleFile::Writer writer(folder, stretches.back().second);
    TrackReader reader(track, document, length);
    writeRenderedStretches(reader, stretches, writer, unread, cancel);
    const std::shared_ptr<const SampleFile> over = writer.finish();
    std::shared_ptr<const SampleFile> file = before;
    // Each round lays one stretch of the same new file over the result of the round before, so all
    // stretches end up above `before`.
    for (const auto& [from, to] : stretches)
        file = SampleFile::layered(file, over, from, to, length);
    return file;
}

std::int64_t Render::notNumbers(std::int64_t track, const SongDocument& document, TakeCache& cache)
{
    std::map<QUuid, const Take*> byId;
    for (const Take& take : document.song.takes)
        byId.emplace(take.id, &take);
    std::map<std::string, std::int64_t> byFile;
    // Several segments can play the same file; keyed by its name, the file adds its count once,
    // however often it is used. A segment whose take is not in the song is skipped.
    for (const Segment& segment : document.song.segments(track))
        if (const auto found = byId.find(segment.take); found != byId.end())
            byFile.try_emplace(found->second->file, cache.notNumbers(*found->second, document));
    std::int64_t count = 0;
    for (const auto& [file, n] : byFile)
        count += n;
    return count;
}

namespace {

// The bucket `bucket` doubled until `count` samples need at most Overview::mostPeaks of them.
Render::Overview buckets(std::int64_t count, std::int64_t bucket)
{
    Render::Overview result;
    if (count < 1 || bucket < 1)
        return result;
    // The division rounds up, so a partly filled last bucket counts too. Were `mostPeaks` 1000, a
    // million samples at bucket 256 would need 3907 peaks, at 512 still 1954, and at 1024 they fit
    // with 977. The caller must therefore read the bucket size from the result, not assume the one
    // it asked for.
    while ((count + bucket - 1) / bucket > Render::Overview::mostPeaks)
        bucket *= 2;
    result.bucket = bucket;
    result.peaks.assign(static_cast<std::size_t>((count + bucket - 1) / bucket), 0.0f);
    return result;
}

// Folds samples [at, at + count) into the overview's buckets.
void fold(Render::Overview& overview, const float* samples, std::int64_t at, std::int64_t count)
{
    // `at` is the position in the whole track, so blocks may cut through a bucket and still add to
    // the same peak. A sample that is NaN leaves the peak as it was, since `std::max` keeps its
    // first argument when the comparison is false.
    for (std::int64_t i = 0; i < count; ++i) {
        float& peak = overview.peaks[static_cast<std::size_t>((at + i) / overview.bucket)];
        peak = std::max(peak, std::fabs(samples[i]));
    }
}

} // namespace

Render::Overview Render::overview(const std::vector<float>& samples, std::int64_t bucket)
{
    const auto count = static_cast<std::int64_t>(samples.size());
    Overview result = buckets(count, bucket);
    if (!result.empty())
        fold(result, samples.data(), 0, count);
    return result;
}

Render::Overview Render::fileOverview(const SampleFile& samples, std::int64_t bucket)
{
    const std::int64_t count = samples.size();
    Overview result = buckets(count, bucket);
    if (result.empty())
        return result;
    // A block at a time, so that a long track never sits in memory.
    constexpr std::int64_t blockSize = std::int64_t{1} << 16;
    std::vector<float> block(static_cast<std::size_t>(blockSize));
    for (std::int64_t at = 0; at < count; at += blockSize) {
        const std::int64_t n = std::min(blockSize, count - at);
        samples.read(at, static_cast<std::size_t>(n), block.data());
        fold(result, block.data(), at, n);
    }
    return result;
}

} // namespace RuruvavOzed

namespace RuruvavOzed {

Render::Overview Render::fileOverview(const SampleFile& samples, std::int64_t bucket, const Overview& before,
                                      const std::vector<std::pair<std::int64_t, std::int64_t>>& changed)
{
    const std::int64_t count = samples.size();
    Overview result = buckets(count, bucket);
    // Old peaks can be reused only when each covers the same samples as the new one. If the length
    // moved the bucket size or the number of peaks, everything is read again.
    if (result.bucket != before.bucket || result.peaks.size() != before.peaks.size())
        return fileOverview(samples, bucket);
    // Peaks outside `changed` are kept unread, so `changed` must cover every sample that differs,
    // including those gained or lost at the end.
    result.peaks = before.peaks;
    constexpr std::int64_t blockSize = std::int64_t{1} << 16;
    std::vector<float> block(static_cast<std::size_t>(blockSize));
    std::int64_t done = 0; // buckets before it are taken again already
    for (const auto& [from, to] : changed) {
        // Whole buckets are redone. At bucket 256, a change from 300 to 700 gives buckets 1 and 2,
        // samples 256 to 768; a next change from 750 to 800 would start in bucket 2 again, but
        // `done` is 3, so only bucket 3 is left to do.
        const std::int64_t first = std::max(std::max<std::int64_t>(from, 0) / result.bucket, done);
        const std::int64_t last = std::min((to + result.bucket - 1) / result.bucket, std::int64_t(result.peaks.size()));
        if (first >= last)
            continue;
        // Folding can only raise a peak, so the old ones are cleared first; otherwise a passage
        // made quieter would keep its former height.
        std::fill(result.peaks.begin() + first, result.peaks.begin() + last, 0.0f);
        // The last bucket may reach past the end of the samples, so reading stops at `count`.
        const std::int64_t end = std::min(last * result.bucket, count);
        for (std::int64_t at = first * result.bucket; at < end; at += blockSize) {
            const std::int64_t n = std::min(blockSize, end - at);
            samples.read(at, static_cast<std::size_t>(n), block.data());
            fold(result, block.data(), at, n);
        }
        done = last;
    }
    return result;
}

} // namespace RuruvavOzed
