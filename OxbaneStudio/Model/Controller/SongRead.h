#pragma once
// A song folder as an open reads it from the disk, its lock taken, on any thread: the document,
// what its file refused, song.json's bytes, or why it is no song to open; or that this studio
// holds the song itself, open or still closing, and nothing was read.

#include "OxbaneStudio/Model/Controller/SongLock.h"
#include "RuruvavOzed/Song/SongDocument.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace OxbaneStudio {

struct SongRead {
    // The songs this studio holds: by the identity their locks were taken on, else by their folders
    // (a song just made whose first write is still taking its lock, or one no lock could be had for).
    struct Held {
        std::vector<SongLock::Identity> identities;
        std::vector<std::filesystem::path> folders;
    };

    std::optional<RuruvavOzed::SongDocument> document;
    std::vector<std::string> notices;
    std::string bytes;
    std::optional<RuruvavOzed::FileIdentity> seen; // the song.json `bytes` were read from
    std::optional<std::string> takeError; // a song folder whose take cannot be laid out
    SongLock lock;
    SongLock::Outcome locked = SongLock::Outcome::unavailable;
    bool heldHere = false; // by one of `held`: nothing read, no lock taken
    std::optional<SongLock::Identity> identity;
    std::optional<std::filesystem::path> heldBy; // the folder of `held` it is, when known by its folder

    // Takes the song's lock (unless it is one of `held`) and reads it; waits on the disk.
    static SongRead of(const std::filesystem::path& folder, const Held& held);
};

} // namespace OxbaneStudio
