#pragma once
// A track's dry audio a block at a time, straight from its take files: the audible pieces of its
// takes at their song positions and silence elsewhere, the same samples Render::track lays out
// whole. An export reads every track of a long song side by side this way, holding a block of each.
// One thread at a time uses a reader.

#include "RuruvavOzed/Song/WAVFileReader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace RuruvavOzed {

struct Song;
struct SongDocument;
struct Take;

class TrackReader {
public:
    /// Song frames [from, to) of a track that play its take from `fileAt` in the take's file.
    struct Piece {
        const Take* take;
        std::int64_t from;
        std::int64_t to;
        std::int64_t fileAt;
    };

    /// The audible pieces of the track's takes within `length` frames, in the order they are laid
    /// (a later one over an earlier one where they meet). The takes stay in `song`.
    static std::vector<Piece> pieces(std::int64_t track, const Song& song, std::int64_t length);

    /// The document outlives the reader.
    TrackReader(std::int64_t track, const SongDocument& document, std::int64_t length);

    /// Frames [from, from + n) of the track into `out`. Takes play as recorded, mono, without gain,
    /// fade or rate conversion; a file that is missing, or goes bad while it is read, is silent.
    void read(std::int64_t from, std::size_t n, float* out);
    /// The song frames [from, to) where some piece has audio in its file, sorted and apart: the
    /// track is silence everywhere else (a take whose file is missing or ends early holds nothing).
    std::vector<std::pair<std::int64_t, std::int64_t>> audible();
    /// The sentences of the takes whose files are there but could not be read (not a WAV file,
    /// an unsupported format, a disk that fails), each file's first failure, since the last call.
    std::vector<std::string> failures() { return std::exchange(failures_, {}); }

    /// What is said of a take whose file could not be read, and why.
    static std::string unreadable(const std::string& file, const std::string& why);

private:
    // The reader of the piece's file, opened when a piece first needs it; one file is open at a
    // time, so a song of many tracks and takes does not run out of file handles.
    WAVFile::Reader* readerFor(const Take& take);

    const SongDocument& document_;
    std::vector<Piece> pieces_;
    std::string openFile_;
    std::optional<WAVFile::Reader> reader_;
    std::set<std::string> absent_;
    std::set<std::string> told_; // files whose failure is in failures_ or was given out
    std::vector<std::string> failures_;
    void failed(const std::string& file, const char* why);
};

} // namespace RuruvavOzed
