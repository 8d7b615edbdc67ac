#pragma once
// Brings audio files from elsewhere into a song: decoded at the song's rate, each channel written
// as a mono take into the audio folder and laid at bar 1 on an empty track of its own.

#include "RuruvavOzed/Import/ImportError.h"
#include "RuruvavOzed/Song/Take.h"

#include <filesystem>
#include <vector>

namespace RuruvavOzed {

struct SongDocument;

namespace Importer {

/// Longest file decoded: a whole file is held in memory, as floats, before it is converted.
inline constexpr std::int64_t maxSamples = std::int64_t{1} << 30;
inline constexpr int maxChannels = 16;

/// One list of samples per channel at `targetRate` (unconverted within 0.5 Hz). Converted audio is
/// aligned with the original (no priming delay) and ⌈frames × target ÷ file rate⌉ long. Throws
/// ImportError::unreadable for anything that is not a readable audio file, and
/// ImportError::notNumbers for one holding a NaN or infinite sample.
std::vector<std::vector<float>> decode(const std::filesystem::path& file, double targetRate);

/// Imports one file into the document: a take per channel at sample 0, each on a free (or new)
/// track that takes the file's name. Returns the takes added, in channel order. Throws ImportError
/// before anything changes, or the file system's and WAV writer's errors as they come.
std::vector<Take> importFile(const std::filesystem::path& file, SongDocument& into);

} // namespace Importer
} // namespace RuruvavOzed
