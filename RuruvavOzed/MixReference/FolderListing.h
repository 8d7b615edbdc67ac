#pragma once
// Folder listings of the reference side: one folder at a time, never recursing, hidden names
// ("." first) skipped; a folder that is missing or cannot be read lists nothing.

#include <filesystem>
#include <string>
#include <vector>

namespace RuruvavOzed::FolderListing {

// Entry names in code-point order (upper-case letters before lower-case).
std::vector<std::string> names(const std::filesystem::path& folder);
// Names of the entries that are folders (a link to a folder counts), in code-point order.
std::vector<std::string> folders(const std::filesystem::path& folder);
bool isFolder(const std::filesystem::path& path);

// Natural order: runs of digits compare by their value ("2 Kick" before "10 Snare"), letters
// without regard to case; equal texts under that rule fall back to code-point order.
bool naturalLess(const std::string& a, const std::string& b);

} // namespace RuruvavOzed::FolderListing
