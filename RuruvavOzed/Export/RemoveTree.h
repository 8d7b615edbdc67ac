#pragma once
// Removes what an export left under a hidden name: a file, a link or a folder with everything in it.
// Every step goes through the folder already opened, never through a path again, so a folder swapped
// for a link half-way is removed as a link and nothing outside the tree is ever touched.

#include <filesystem>

namespace RuruvavOzed::Exporter {

/// Removes `path` and, when it is a folder, everything in it; a link is removed itself, never what
/// it points to. What cannot be removed is left; false then.
bool removeTree(const std::filesystem::path& path);

} // namespace RuruvavOzed::Exporter
