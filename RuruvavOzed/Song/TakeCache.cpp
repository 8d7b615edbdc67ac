/*
 * Keeps the samples of takes' files within a byte budget, dropping the least recently used first.
 * A lookup goes to the store by file name, so takes sharing a file share one entry, and a miss
 * reads the file into a scratch file. The store, the recency list and the byte total describe the
 * same entries and must change together. Failures are queued as messages, not thrown.
 */
#include "RuruvavOzed/Song/TakeCache.h"

#include "RuruvavOzed/Song/SampleFile.h"
#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/TrackReader.h"
#include "RuruvavOzed/Song/WAVFileReader.h"

#include <algorithm>

namespace RuruvavOzed {

namespace {

// What an entry costs beyond its samples (the name, the map and list nodes), so that many failed,
// empty entries are counted too.
constexpr std::size_t kEntryOverhead = 128;

} // namespace

TakeCache::TakeCache(std::size_t budgetBytes) : budget_(budgetBytes) {}

TakeCache::Samples TakeCache::samples(const Take& take, const SongDocument& document)
{
    return entry(take, document).samples;
}

// Counts without storing samples: a cached entry already knows its number, and otherwise the file
// is read through once and only the count is kept.
std::int64_t TakeCache::notNumbers(const Take& take, const SongDocument& document)
{
    if (const auto found = store_.find(take.file); found != store_.end())
        return found->second.read.notNumbers;
    if (const auto found = counted_.find(take.file); found != counted_.end())
        return found->second;
    std::int64_t count = 0;
    if (document.audioFile(take)) {
        try {
            WAVFile::Reader reader(document.audioURL(), take.file);
            std::vector<float> block(std::size_t{1} << 16);
            for (std::int64_t at = 0;;) {
                const std::int64_t n = reader.read(at, std::int64_t(block.size()), 0, block.data());
                if (n <= 0)
                    break;
                at += n;
            }
            count = reader.notNumbers();
        } catch (const std::exception& error) {
            // Unreadable files play as silence and count nothing, as when they are cached, and say so.
            told(take.file, TrackReader::unreadable(take.file, error.what()));
        }
    }
    // A failed read is kept as 0 too, so the file is not read again here until it is forgotten.
    return counted_.emplace(take.file, count).first->second;
}

const TakeCache::Read& TakeCache::entry(const Take& take, const SongDocument& document)
{
    if (const auto found = store_.find(take.file); found != store_.end()) {
        // Splicing moves the list node without copying it, so the iterator held by the entry stays
        // valid.
        recent_.splice(recent_.begin(), recent_, found->second.recent);
        return found->second.read;
    }
    Read loaded = read(take, document);
    // A failed read is not stored, so the next lookup tries the file again.
    if (!loaded.failure.empty()) {
        told(take.file, std::move(loaded.failure));
        unread_ = {SampleFile::none()};
        return unread_;
    }
    // After a good read, a later failure of the same file is reported again.
    said_.erase(take.file);
    const std::size_t cost = std::size_t(loaded.samples->size()) * sizeof(float) + take.file.size() + kEntryOverhead;
    evictFor(cost);
    // The name goes to the front first, because the entry keeps an iterator to it.
    recent_.push_front(take.file);
    bytes_ += cost;
    return store_.emplace(take.file, Entry{std::move(loaded), cost, recent_.begin()}).first->second.read;
}

void TakeCache::told(const std::string& file, std::string failure)
{
    // One message per file, however often it is tried, until a read succeeds.
    if (!said_[file])
        failures_.push_back(std::move(failure));
    said_[file] = true;
}

void TakeCache::forget(const std::string& file)
{
    counted_.erase(file);
    const auto found = store_.find(file);
    if (found == store_.end())
        return;
    bytes_ -= found->second.bytes;
    // When called from evictFor, the name passed in is this very list node, so it must not be used
    // after this erase.
    recent_.erase(found->second.recent);
    store_.erase(found);
}

void TakeCache::evictFor(std::size_t incoming)
{
    // A file larger than the whole budget empties the cache and is stored all the same.
    while (!recent_.empty() && bytes_ + incoming > budget_)
        forget(recent_.back());
}

TakeCache::Read TakeCache::read(const Take& take, const SongDocument& document)
{
    // A refused file name carries no failure text, so it is cached as an empty entry.
    if (!document.audioFile(take))
        return {SampleFile::none()};
    try {
        WAVFile::Reader reader(document.audioURL(), take.file);
        const std::int64_t frames = reader.info().channels < 1 ? 0 : reader.info().frames;
        SampleFile::Writer writer(SampleFile::scratchFolder(), frames);
        std::vector<float> block(std::size_t{1} << 16);
        for (std::int64_t at = 0; at < frames;) {
            // The last block is cut to the frames left, so nothing is written past the length
            // given to the writer.
            const std::int64_t n = reader.read(at, std::min<std::int64_t>(std::int64_t(block.size()), frames - at), 0,
                                               block.data());
            if (n <= 0)
                break;
            // Silence stays a hole of the scratch file.
            if (std::any_of(block.begin(), block.begin() + n, [](float s) { return s != 0.0f; }))
                writer.write(at, block.data(), std::size_t(n));
            at += n;
        }
        return {writer.finish(), reader.notNumbers()};
    } catch (const std::exception& error) {
        // A link, not a WAV file, an unsupported format, a disk that fails, or no room for the
        // scratch file: the take plays as silence, and says why.
        return {SampleFile::none(), 0, TrackReader::unreadable(take.file, error.what())};
    }
}

} // namespace RuruvavOzed
