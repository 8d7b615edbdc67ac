#pragma once
// The songs asked for and being read: every open or new song asked for is counted, so that a read
// that comes back after a newer ask opens nothing, and the newest read's folder is known for the
// window to show it opening. Main thread only; AppModel holds one.

#include <cstdint>
#include <filesystem>
#include <utility>

namespace OxbaneStudio {

// Where the user asked for a song to open, for the window to show that it is opening there.
enum class OpenAsked { recentRow, openPanel, drop };

struct SongOpening {
    std::uint64_t asked = 0; // every open or new song asked for
    int reading = 0;
    std::pair<std::uint64_t, std::filesystem::path> newest; // beginOpenSong's newest: its ask and folder
    OpenAsked where = OpenAsked::recentRow;
    std::uint64_t loads = 0; // songs loaded: an open's outcome lands only in the song it was for
};

} // namespace OxbaneStudio
