#pragma once
// Files of the support folder: where they lie, how they are read and written. A file that exists
// but does not decode is the user's data all the same: it is moved aside
// ("name.json.bad-<time>") before anything replaces it, and the caller is told where it went.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace RuruvavOzed::SupportFile {

// The support folder's file of that name (the folder of Latency::storeURL).
std::filesystem::path url(const std::string& name);

struct JSONRead {
    std::optional<nlohmann::json> json; // the decoded document; absent when missing or undecodable
    bool undecodable = false;           // the file exists but is not JSON (or cannot be read)
};
JSONRead readJSON(const std::filesystem::path& url);

// Renames the file to "<name>.bad-<UTC time>" beside it; returns the new path, or an empty path
// when the rename failed (the file then stays where it is).
std::filesystem::path moveAside(const std::filesystem::path& url);

// Creates the folder with its parents, then writes the bytes to a temporary file that replaces
// the old one. False when any step failed; the old file is then unchanged.
bool writeAtomically(const std::filesystem::path& url, const std::string& bytes);

// Removes the temporary files that writes of the support folder's files left when a run was
// killed halfway (AtomicFile::removeLeftovers); called once at start.
void removeLeftovers();

// Pretty-printed with sorted keys, the form of the support folder's JSON files.
std::string pretty(const nlohmann::json& json);

} // namespace RuruvavOzed::SupportFile
