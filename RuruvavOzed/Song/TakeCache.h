#pragma once
// The decoded audio of take files, so that repeated renders of a song read each file once. Keyed by
// the take's file name in the song's audio folder; the first channel only. One cache is used by one
// thread at a time.
//
// A take is decoded a block at a time into a scratch file (SampleFile) and handed out as its
// mapping, so that a long take is never whole in the process's own memory. The cache keeps within
// a budget of those files' bytes: when a new file would take it past the budget, the files used
// least recently leave it first (they are read again when next needed). A single file larger than
// the whole budget is still handed out and kept until the next file arrives.
//
// Where a song's audio lives. The process's memory holds no song-length buffer: a song of two
// hours on sixteen tracks is gigabytes of samples, more than a laptop gives one program. The take
// caches, the track renders the engine plays and the boards' prints are files of the studio's own
// in the scratch folder (unnamed files on the disk of the studio's cache folder: every run makes
// its own, none of them has a name another run could meet, and they are gone with the run, however
// it ends), written a block at a time and read back through read-only MAP_SHARED mappings or
// ordinary reads (SampleFile): their pages are the page cache's, which the kernel fills ahead of
// the readers and gives back when memory is short, and a stretch never written (a track's silence)
// is a hole in a sparse file, costing neither disk nor memory. Whoever reads a whole track (prints,
// mixes, loudness, the overview peaks, export) walks it in blocks of bounded size. The engine never
// reads these files: its ring reader copies the stretch around the playhead and the spots the
// transport may jump to into rings of the engine's own memory (see te_engine.h), which are all the
// audio thread reads.

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace RuruvavOzed {

class SampleFile;
struct SongDocument;
struct Take;

class TakeCache {
public:
    using Samples = std::shared_ptr<const SampleFile>;

    // About 93 minutes of mono audio at 48 kHz: a full sixteen-track song with room for its
    // alternative takes, while a long session of many songs no longer fills the scratch disk.
    static constexpr std::size_t defaultBudgetBytes = std::size_t{1} << 30;

    explicit TakeCache(std::size_t budgetBytes = defaultBudgetBytes);

    // The take file's samples, read from the document's audio folder when not cached. Never null;
    // empty when the file cannot be read, or when no scratch file can be made for it: then nothing
    // is cached (the next use reads the file again, which may have come back) and the failure
    // joins those `failures` gives, once a file.
    Samples samples(const Take& take, const SongDocument& document);
    // How many samples of the file were not numbers (NaN or infinite); they play as silence. A file
    // not cached is counted a block at a time and only its count is kept; one that cannot be read
    // counts nothing, and its failure joins those `failures` gives, as for `samples`.
    std::int64_t notNumbers(const Take& take, const SongDocument& document);
    // Drops a file's entry so that its next use reads the file again.
    void forget(const std::string& file);
    // The sentences of takes that could not be read since the last call, each file's first failure.
    std::vector<std::string> failures() { return std::exchange(failures_, {}); }

    bool contains(const std::string& file) const { return store_.count(file) != 0; }
    std::size_t bytes() const { return bytes_; }
    std::size_t budgetBytes() const { return budget_; }

private:
    struct Read {
        Samples samples;
        std::int64_t notNumbers = 0;
        std::string failure; // why the file could not be read; empty when it was
    };
    struct Entry {
        Read read;
        std::size_t bytes;
        std::list<std::string>::iterator recent;
    };

    const Read& entry(const Take& take, const SongDocument& document);
    static Read read(const Take& take, const SongDocument& document);
    void evictFor(std::size_t incoming);
    void told(const std::string& file, std::string failure);

    std::unordered_map<std::string, Entry> store_;
    std::unordered_map<std::string, std::int64_t> counted_; // not-number counts of files not cached
    std::list<std::string> recent_; // most recently used first
    std::vector<std::string> failures_;
    std::unordered_map<std::string, bool> said_; // files whose failure was said
    Read unread_;                                // what a take that could not be read plays
    std::size_t bytes_ = 0;
    std::size_t budget_;
};

} // namespace RuruvavOzed
