#pragma once
// One finished take file of a recording.

#include <cstdint>
#include <filesystem>
#include <string>

namespace RuruvavOzed {

struct RecordedFile {
    std::filesystem::path url;
    int64_t frames = 0;   // frames written
    // Samples the ring had to drop or a write lost, plus the places the device lost inside the
    // take (its sample time's jumps and overloads between the take's first and last cycles).
    uint64_t dropouts = 0;
    // Why the file's writes failed, the first time they did (a full disk, an I/O error of the
    // write-back); empty when every write went through.
    std::string error;

    bool operator==(const RecordedFile&) const = default;
};

} // namespace RuruvavOzed
