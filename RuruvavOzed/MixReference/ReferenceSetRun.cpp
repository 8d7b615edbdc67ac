// The whole reference set: songs analysed on a pool of at most `width` threads, collected in
// manifest order, then the house learned from all of them.
#include "RuruvavOzed/MixReference/MixReferenceAnalysis.h"

#include "RuruvavOzed/MixReference/MixReferenceDocument.h"
#include "RuruvavOzed/MixReference/ReferenceManifest.h"
#include "RuruvavOzed/Song/FieldReader.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <thread>

namespace RuruvavOzed::MixReferenceAnalysis {

// Workers take songs from a shared counter and store each result in that song's own slot, so the
// document's order doesn't depend on which thread finishes first.
MixReferenceDocument analyze(const ReferenceManifest& manifest, const std::optional<std::vector<std::string>>& only,
                             int width, const Log& log)
{
    // The pointers refer into the manifest, which outlives the run. An absent `only` selects all
    // songs, a present but empty one selects none, and a slug that matches no song is ignored.
    std::vector<const ReferenceSong*> selected;
    for (const ReferenceSong& song : manifest.songs)
        if (!only || std::find(only->begin(), only->end(), song.slug) != only->end()) selected.push_back(&song);

    std::vector<std::optional<ReferenceSongAnalysis>> results(selected.size());
    std::vector<std::exception_ptr> failures;
    std::mutex lock;
    std::atomic<size_t> next{0};
    const auto work = [&] {
        // The atomic increment hands each index to exactly one worker.
        for (size_t i = next++; i < selected.size(); i = next++) {
            const ReferenceSong& song = *selected[i];
            const Log songLog = [&](const std::string& line) {
                const std::lock_guard<std::mutex> guard(lock);
                log(song.title + ": " + line);
            };
            try {
                // The analysis runs without the lock, because songLog takes that same
                // non-recursive mutex for every line.
                ReferenceSongAnalysis analysis = analyzeSong(song, manifest, songLog);
                const std::lock_guard<std::mutex> guard(lock);
                results[i] = std::move(analysis);
            } catch (const std::exception& error) {
                const std::lock_guard<std::mutex> guard(lock);
                failures.push_back(std::current_exception());
                // Calls `log` directly, since songLog would lock the mutex already held here and
                // deadlock.
                log(song.title + ": FAILED " + error.what());
            }
        }
    };
    // A width of 0 counts as 1, and a width of 8 with three songs starts three threads.
    const size_t threads = std::min<size_t>(size_t(std::max(width, 1)), selected.size());
    if (threads <= 1) {
        work();
    } else {
        std::vector<std::thread> pool;
        for (size_t t = 0; t < threads; ++t) pool.emplace_back(work);
        for (std::thread& thread : pool) thread.join();
    }
    // One failed song doesn't stop the others, but it does prevent a document. The failure
    // recorded first is rethrown, and only after every worker has ended.
    if (!failures.empty()) std::rethrow_exception(failures.front());

    MixReferenceDocument document;
    document.version = MixReferenceDocument::currentVersion;
    document.generated = FieldReader::dateText(std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
    document.ear = MixReferenceDocument::earText;
    document.windowSeconds = manifest.windowSeconds;
    // Each slot is filled by now, because a song without a result has left a failure that was
    // rethrown above.
    for (auto& slot : results) document.songs.push_back(std::move(*slot));
    document.house = house(document.songs);
    return document;
}

} // namespace RuruvavOzed::MixReferenceAnalysis
