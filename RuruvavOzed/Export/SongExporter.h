#pragma once
// Turns one song into one export package: a numbered folder in the song's exports folder with the
// click, a WAV per recorded track, the returns in use, the reference mixes, the tempo map, the
// Live Set, SONG.txt and song.json, and a zip beside it. Every audio file starts at bar 1 beat 1
// and has the same length.
//
// The package and its zip are written under hidden names and renamed into place only when both are
// complete, so a failed, stopped or killed export leaves nothing that looks like a package; earlier
// packages are never touched.

#include "RuruvavOzed/Export/ExportOptions.h"
#include "RuruvavOzed/Export/ExportPreset.h"
#include "RuruvavOzed/Export/ExportResult.h"
#include "RuruvavOzed/Export/Loudness.h"
#include "RuruvavOzed/Song/Master.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace RuruvavOzed {

class RenderCancel;
struct Song;
struct SongDocument;
struct Track;

namespace Exporter {

/// Reads frames [from, from + frames) of a track's dry recording into `out`.
using DryAudio = std::function<void(std::int64_t from, std::size_t frames, float* out)>;
/// A track's print through its board, made a block at a time: each call hands out its next
/// frames. May throw.
using TrackPrint = std::function<void(std::size_t frames, float* out)>;
/// Starts printing a track of `length` frames through its board, which reads the dry recording
/// as it needs it; none when the track is heard as recorded. May throw.
using Print = std::function<TrackPrint(const Track& track, std::int64_t length, DryAudio dry)>;

inline constexpr float clickGain = 0.8f;
inline constexpr const char* noVocalsName = "Reference mix (no vocals).wav";
/// "<file-safe song name> - DistroKid.wav"
std::string distroKidName(const Song& song);
/// "Talvek - <name> - <bpm> bpm - <num>-<den>" and " - mix" for the mix preset.
std::string packageBaseName(const Song& song, ExportPreset preset);

/// The package's song.json.
struct Facts {
    std::string name;
    double bpm = 120;
    std::string signature;
    std::int64_t sampleRate = 48000;
    std::int64_t bitDepth = 24;
    std::int64_t bars = 0;
    std::int64_t lengthSamples = 0;
    double lengthSeconds = 0;
    std::int64_t countInBars = 0;
    std::int64_t firstPlayedBar = 1;
    std::string key;
    std::string notes;
    std::int64_t revision = 1;
    std::string preset;
    std::vector<std::string> files;
    std::optional<std::string> liveSet;
    std::optional<std::string> noVocalsMix;
    std::optional<std::string> distroKid;

    nlohmann::json toJSON() const;
    /// Every key but the last three is required; throws nlohmann::json::exception otherwise.
    static Facts fromJSON(const nlohmann::json& value);
    bool operator==(const Facts&) const = default;
};

/// Writes the package. Throws ExportError::nothingRecorded before anything is made when the song
/// has nothing recorded, else the error of the step that failed (the work folder is then
/// removed). A zip that cannot be made leaves `zip` absent and is not an error.
/// `progress` receives the fraction done, on this thread, after each file. The cancel flag is read
/// before each step and while zipping; once it is set the export throws ExportError::stopped and
/// leaves nothing behind (a board print that `through` stops on the same flag counts as stopped
/// too). Once the package folder is in place a stop comes too late.
ExportResult exportSong(const SongDocument& document, ExportPreset preset, bool zip, const ExportOptions& options,
                        const Print& through = {}, const std::function<void(double)>& progress = {},
                        const RenderCancel* cancel = nullptr);
/// The same with only the stems chosen.
ExportResult exportSong(const SongDocument& document, ExportPreset preset, bool zip, ExportStems stems,
                        const Print& through = {});

} // namespace Exporter
} // namespace RuruvavOzed
