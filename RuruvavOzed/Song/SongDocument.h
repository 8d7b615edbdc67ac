#pragma once
// A song folder and the song record read from or written to it. The folder holds song.json, the
// audio folder with the takes' WAV files and the exports folder.

#include "RuruvavOzed/Song/Song.h"
#include "RuruvavOzed/Song/SongFileError.h"
#include "RuruvavOzed/Song/SongFilesSeen.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RuruvavOzed {

struct SongDocument {
    std::filesystem::path url; // the song folder
    Song song;

    static constexpr std::string_view folderExtension = "talvek";

    // The longest a song lasts: the engine plays, and the timeline lays out, each track as one buffer
    // from the song's start, so no take may end past it (one that does keeps its song shut), and a
    // recording stops there. Rates outside what audio devices run at count as the nearest, so that
    // the limit stays one.
    static constexpr std::int64_t longestSongHours = 12;
    static std::int64_t longestSongSamples(std::int64_t sampleRate);

    // Makes the folder (with missing parents), a new one-track song, the audio and exports folders,
    // and saves. Throws SongFileError; folders already made stay.
    static SongDocument create(const std::filesystem::path& at, const std::string& name);
    // The same without the save: song.json is left to the caller's (the studio's queued writes).
    static SongDocument made(const std::filesystem::path& at, const std::string& name);

    // Writes song.json atomically after making the audio folder again if it is missing. A song.json
    // already on disk that cannot be read back as a song is never replaced: it is first moved aside
    // to song.json.bad-<time>, and that path is returned so the caller can tell the user. One that
    // reads back stays beside the new one as its backup, song.json.bak (a second link to it: nothing
    // is copied), until the next save. Throws SongFileError, leaving the file on disk as it was.
    // With `seen` (what the song's owner knows its own open and saves left), a song.json still the
    // file it left is not read back, a backup already a link to it is kept as it is, the audio folder
    // is made again once song.json is in place, and `seen` learns what this save leaves.
    std::optional<std::filesystem::path> save(SongFilesSeen* seen = nullptr) const;

    // Reads and normalises the song of a folder; the file is not rewritten. Takes refused on reading,
    // takes longer than their file and values below zero are described in `notices` when given. Throws
    // SongFileError; a file that does not decode is left as it is. A song.json that holds no song
    // (empty or cut short after a crash, written over, JSON of another shape) is the exception: the
    // song opens from its backup when that reads, the damaged file moved aside to song.json.bad-<time> and the backup's
    // bytes written as song.json, and the first notice says so. A take that starts or ends beyond
    // the longest song the studio lays out fails the open with SongFileError::Kind::take.
    // `read`, when given, gets song.json's bytes as read (the backup's, when it opened from that);
    // `seen`, the song.json read, when it opened from that.
    static SongDocument open(const std::filesystem::path& folder, std::vector<std::string>* notices = nullptr,
                             std::string* read = nullptr, std::optional<FileIdentity>* seen = nullptr);

    std::filesystem::path jsonURL() const { return url / "song.json"; }
    std::filesystem::path backupURL() const { return url / "song.json.bak"; }
    std::filesystem::path audioURL() const { return url / "audio"; }
    std::filesystem::path exportsURL() const { return url / "exports"; }
    // The take's file in the audio folder; none for a name that is not a bare file name.
    std::optional<std::filesystem::path> audioFile(const Take& take) const;

    bool operator==(const SongDocument&) const = default;
};

} // namespace RuruvavOzed
