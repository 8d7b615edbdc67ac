#pragma once

#include "RuruvavOzed/Export/Loudness.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace RuruvavOzed {

/// What a finished export hands back.
struct ExportResult {
    std::filesystem::path folder;                     ///< the package folder created
    std::optional<std::filesystem::path> zip;         ///< present when zipping was asked for and succeeded
    std::vector<std::filesystem::path> audioFiles;    ///< every WAV written, in order
    std::int64_t frames = 0;                          ///< length of every audio file, in samples
    int revision = 0;                                 ///< N of " - rN"
    std::optional<std::filesystem::path> liveSet;     ///< full packages only
    std::optional<std::filesystem::path> noVocalsMix;
    std::optional<std::filesystem::path> distroKid;
    std::optional<double> masterGain;                 ///< dB the loudness match settled on
    std::optional<LoudnessReading> masterLoudness;    ///< the reference mix through the master

    bool operator==(const ExportResult&) const = default;
};

} // namespace RuruvavOzed
