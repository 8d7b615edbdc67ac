#pragma once
// One finished take file of a recording.

#include <cstdint>
#include <filesystem>

namespace RuruvavOzed {

struct RecordedFile {
    std::filesystem::path url;
    int64_t frames = 0;   // frames written
    uint64_t dropouts = 0; // samples the ring had to drop plus the xruns counted while recording

    bool operator==(const RecordedFile&) const = default;
};

} // namespace RuruvavOzed
