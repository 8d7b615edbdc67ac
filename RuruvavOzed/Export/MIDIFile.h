#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace RuruvavOzed {

/// The tempo map of a package: a format 0 Standard MIDI File with the song's name, meter, tempo
/// and one marker where the playing starts, and a reader for such files. Pure functions.
namespace MIDIFile {

inline constexpr int ppq = 480;

struct Marker {
    std::int64_t tick = 0;
    std::string name;  ///< UTF-8
    bool operator==(const Marker&) const = default;
};

struct Parsed {
    int ppq = 0;
    double bpm = 120;
    int numerator = 4;
    int denominator = 4;
    std::vector<Marker> markers;
    std::int64_t lengthTicks = 0;
    bool operator==(const Parsed&) const = default;
};

/// numerator × 1920 / denominator (integer division); 0 for a denominator that is not positive.
int ticksPerBar(int numerator, int denominator);

/// The file's bytes: track name, time signature, tempo at tick 0, the marker at markerBar's
/// first tick, and the end of track at the larger of totalBars' end and the marker.
std::vector<std::uint8_t> tempoFile(const std::string& name, double bpm, int numerator, int denominator,
                                    int markerBar, const std::string& markerName, int totalBars);

/// What a file of that form says; absent for anything else (never an error).
std::optional<Parsed> parse(std::span<const std::uint8_t> bytes);

} // namespace MIDIFile
} // namespace RuruvavOzed
