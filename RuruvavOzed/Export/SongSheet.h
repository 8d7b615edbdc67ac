#pragma once

#include "RuruvavOzed/Export/ExportPreset.h"
#include "RuruvavOzed/Export/ExportStems.h"
#include "RuruvavOzed/Export/Loudness.h"
#include "RuruvavOzed/Song/Master.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace RuruvavOzed {

struct Song;

namespace Exporter {

/// The depth of every WAV an export writes, whatever the song records at.
inline constexpr int exportedBitDepth = 24;

/// SONG.txt of a package: tempo, meter, format and length, how to open or import it, the
/// files, and every mix decision the track files do not carry themselves. The values are the
/// ones the exporter collects while it writes the package. Ends with one line feed.
std::string songSheet(const Song& song, ExportPreset preset, int revision, std::int64_t bars, std::int64_t length,
                      double seconds, const std::vector<std::string>& files, const std::vector<std::string>& boarded,
                      ExportStems stems, const std::optional<std::vector<std::string>>& leftOut,
                      const std::optional<std::string>& distroKid, const std::vector<std::string>& returned,
                      const std::optional<Master>& master, const std::optional<LoudnessReading>& masterLoudness,
                      const std::vector<std::string>& ridden, bool ridesIntoStems);

} // namespace Exporter
} // namespace RuruvavOzed
