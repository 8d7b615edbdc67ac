#pragma once
// The Ableton Live Set of a package: a gzip-compressed XML document that Live 11 opens with one
// audio track per WAV, each clip at 1.1.1 with Warp off, at the track's level, pan and mute, with
// the level ride as a volume envelope; the master track carries the tempo and time signature.

#include "RuruvavOzed/Export/Exporter.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace RuruvavOzed::LiveSet {

struct Track {
    std::string name;
    std::filesystem::path file;
    std::int64_t frames = 0;
    int sampleRate = 48000;
    double level = 1; // linear, 1 = 0 dB
    double pan = 0;   // -1 left … +1 right
    bool muted = false;
    std::vector<Exporter::LiveVolumePoint> volumeRide;
};

/// Writes the set to `to` (a plain write replacing a file of that name) and returns `to`. Clips
/// name their files relative to `to`'s folder, or to `placedIn` when given: the folder the set and
/// its files will lie in once moved there (a package written in a work folder first); the files'
/// sizes and dates are then read beside `to`. Throws std::filesystem::filesystem_error when the
/// file cannot be written.
std::filesystem::path write(const std::string& name, double bpm, int numerator, int denominator,
                            const std::vector<Track>& tracks, const std::string& annotation,
                            const std::filesystem::path& to, const std::filesystem::path& placedIn = {});

/// The XML text; file attributes are read at `filesAt` (default: `relativeTo`). Never fails.
std::string xml(const std::string& name, double bpm, int numerator, int denominator, const std::vector<Track>& tracks,
                const std::string& annotation, const std::filesystem::path& relativeTo,
                const std::filesystem::path& filesAt = {});

/// numerator − 1 + 99 × (times the denominator halves while above 1): 4/4 → 201, 6/8 → 302.
int signatureCode(int numerator, int denominator);
/// "%.10f" without trailing zeros or point: 16, 0.8, 8.125.
std::string number(double value);
/// Puts `tabs` tabs before every line (an empty last line too).
std::string indent(const std::string& text, int tabs);
/// One-line AutomationEnvelopes element of a volume ride for the pointee id `target`.
std::string volumeEnvelope(const std::vector<Exporter::LiveVolumePoint>& points, int target);

/// Replaces each @KEY@ of `text` whose key is in `values`, in one pass: inserted values are never
/// read again, so a name holding "@VOLUME@" stays as it is.
std::string fill(const std::string& text, const std::vector<std::pair<std::string, std::string>>& values);
/// & < > and " as entities; apostrophes stay.
std::string escape(const std::string& text);

} // namespace RuruvavOzed::LiveSet
