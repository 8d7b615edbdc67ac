#pragma once
// What a drop of files on the main window does: the first song folder among them opens and
// everything else is ignored; otherwise the WAV and AIFF files are imported. With no song open, or
// while a long job runs, the drop is refused.

#include <filesystem>
#include <optional>
#include <vector>

namespace OxbaneStudio {

struct DropPlan {
    enum class Kind { refuse, nothing, openSong, importFiles };
    Kind kind = Kind::nothing;
    std::filesystem::path song;
    std::vector<std::filesystem::path> audio;

    // Whether the window takes the drop at all.
    static bool accepts(bool songOpen, bool busy) { return songOpen && !busy; }
    // `urls` in the order their items answered.
    static DropPlan of(bool songOpen, bool busy, const std::vector<std::filesystem::path>& urls);
};

} // namespace OxbaneStudio
