#include "RuruvavOzed/Song/TakeCache.h"

#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/WAVFile.h"
#include "RuruvavOzed/Song/WAVFileReader.h"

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
        } catch (const std::exception&) {
            // Unreadable files play as silence and count nothing, as when they are cached.
        }
    }
    return counted_.emplace(take.file, count).first->second;
}

const TakeCache::Read& TakeCache::entry(const Take& take, const SongDocument& document)
{
    if (const auto found = store_.find(take.file); found != store_.end()) {
        recent_.splice(recent_.begin(), recent_, found->second.recent);
        return found->second.read;
    }
    Read loaded = read(take, document);
    const std::size_t cost = loaded.samples->size() * sizeof(float) + take.file.size() + kEntryOverhead;
    evictFor(cost);
    recent_.push_front(take.file);
    bytes_ += cost;
    return store_.emplace(take.file, Entry{std::move(loaded), cost, recent_.begin()}).first->second.read;
}

void TakeCache::forget(const std::string& file)
{
    counted_.erase(file);
    const auto found = store_.find(file);
    if (found == store_.end())
        return;
    bytes_ -= found->second.bytes;
    recent_.erase(found->second.recent);
    store_.erase(found);
}

void TakeCache::evictFor(std::size_t incoming)
{
    while (!recent_.empty() && bytes_ + incoming > budget_)
        forget(recent_.back());
}

TakeCache::Read TakeCache::read(const Take& take, const SongDocument& document)
{
    static const Samples empty = std::make_shared<const std::vector<float>>();
    const auto path = document.audioFile(take);
    if (!path)
        return {empty};
    try {
        WAVFile::Contents contents = WAVFile::readInFolder(document.audioURL(), take.file);
        if (contents.channels.empty())
            return {empty};
        return {std::make_shared<const std::vector<float>>(std::move(contents.channels.front())), contents.notNumbers};
    } catch (const std::exception&) {
        // Missing, a link, not a WAV file or an unsupported format: the take plays as silence.
        return {empty};
    }
}

} // namespace RuruvavOzed
