#pragma once

#include "RuruvavOzed/Song/WAVInfo.h"
#include "RuruvavOzed/Song/WAVTempo.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace RuruvavOzed {

// Whole-file WAV reading and writing: the studio's own takes and prints, and WAV files from
// elsewhere (16/24/32-bit integer PCM, 32-bit float, plain or extensible headers).
namespace WAVFile {

struct Contents {
    WAVInfo info;
    std::vector<std::vector<float>> channels;   // one array per channel, each info.frames long
    // Float samples that were not numbers (NaN or infinite); each is decoded as silence.
    int64_t notNumbers = 0;
};

// Reads and decodes a file. Throws WAVError (also for a pipe, device or folder: only regular files
// are read), or std::system_error when the file cannot be read.
Contents read(const std::filesystem::path& url);

// Reads the file `name` of `folder` as `read` does, following no symbolic link: neither `folder`
// nor the file may be one (std::system_error with ELOOP or ENOTDIR), and `name` must be a bare name.
Contents readInFolder(const std::filesystem::path& folder, const std::string& name);

// The description alone; nothing is decoded.
WAVInfo info(const std::filesystem::path& url);

// Both forms over bytes already in memory; `url` only names the file in errors.
Contents read(const uint8_t* bytes, size_t size, const std::filesystem::path& url);
WAVInfo info(const uint8_t* bytes, size_t size, const std::filesystem::path& url);

// Writes one buffer per channel as a 24-bit file stamped with the current date and time; returns
// the frames written. Every channel must hold at least as many samples as the first (a shorter
// one is refused with WAVError::unsupported rather than read past its end).
int64_t write(const std::filesystem::path& url, const std::vector<std::vector<float>>& channels,
              int sampleRate, int64_t timeReference = 0, std::optional<WAVTempo> tempo = std::nullopt,
              const std::string& description = "", bool exclusive = false);

} // namespace WAVFile
} // namespace RuruvavOzed
