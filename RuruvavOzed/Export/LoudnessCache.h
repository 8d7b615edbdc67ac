#pragma once

#include "RuruvavOzed/Export/ExportLoudness.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace RuruvavOzed {

/// Package readings remembered across launches in loudness.json, so the exports screen measures
/// each version of a package once. Safe to call from several threads: the lock guards the map
/// only; keys, measuring and the file are handled outside it.
class LoudnessCache {
public:
    explicit LoudnessCache(std::filesystem::path url);

    /// The process's cache: loudness.json beside the support folder's latency.json.
    static LoudnessCache& shared();

    /// What identifies the audio a package measurement reads: the folder's normalised absolute
    /// path, its modification time in whole seconds (-62135769600 when unreadable), and a
    /// fingerprint of size, inode and nanosecond modification time of song.json and of every
    /// audio file the measurement would read. The folder time alone missed files rewritten in
    /// place within the same second.
    static std::string key(const std::filesystem::path& folder);

    std::optional<ExportLoudness> cached(const std::filesystem::path& folder) const;

    /// The stored reading, or a fresh measurement that is then stored and written to the file
    /// (a failure to write only loses the cache). Measuring errors reach the caller; nothing is
    /// stored for them.
    ExportLoudness loudness(const std::filesystem::path& folder);

    const std::filesystem::path& url() const { return url_; }

private:
    void save(const std::map<std::string, ExportLoudness>& snapshot) const;

    std::filesystem::path url_;
    mutable std::mutex lock_;
    std::map<std::string, ExportLoudness> entries_;
};

} // namespace RuruvavOzed
