#pragma once
// The song's WAV files that no take names, and their way to the desktop's trash. Only regular files
// lying directly in a real audio folder count: a symlinked audio folder, a link named like a take and
// anything that is not a WAV stay where they are.

#include "RuruvavOzed/Song/Song.h"

#include <filesystem>
#include <string>
#include <vector>

namespace OxbaneStudio::OrphanAudio {

// Names (not paths) of the unreferenced WAV files of `audioFolder`, sorted; empty when the folder is
// missing, unreadable or not a real directory.
std::vector<std::string> find(const std::filesystem::path& audioFolder, const RuruvavOzed::Song& song);

// Moves one file of the folder to the freedesktop trash; false when it could not be moved.
bool trash(const std::filesystem::path& file);

} // namespace OxbaneStudio::OrphanAudio
