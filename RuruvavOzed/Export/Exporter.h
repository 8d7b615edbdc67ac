#pragma once

#include <string>
#include <vector>

namespace RuruvavOzed {

struct Song;
struct TempoGrid;
struct Track;

/// The exporter's texts, shared across the studio: the top bar, the control kit's knobs, the
/// mixer strips, the song model's summaries and the assistant write tempos, pans, sends and knob
/// values exactly as the song sheet does. Pure functions, any thread.
namespace Exporter {

/// "120", "92.5", "100.25": two decimals at most, no trailing zeros.
std::string bpmString(double bpm);
/// "centre", "L 30", "R 100": the pan in whole percent.
std::string panText(double pan);
// The number panText says, below 0 to the left: "L 50" is −50, "centre" 0.
double panNumber(double pan);
/// "none", "25%": a send level in whole percent.
std::string sendText(double level);
// The percent sendText says: "20%" is 20, "none" 0.
double sendNumber(double level);
/// "7", "6.5": a knob value to one decimal, whole values without a point.
std::string knobText(double value);

/// One line of a track's rides: "Vox: level +3 dB at bar 1, −1.5 dB at bar 9.3 · pan L 20 at bar 5";
/// the name and ": " alone for a track without rides.
std::string rideLines(const Track& track, const TempoGrid& grid);

/// A point of a Live Set volume envelope: quarter notes from the song start, linear gain.
struct LiveVolumePoint {
    double beat = 0;
    double gain = 1;
    bool operator==(const LiveVolumePoint&) const = default;
};

/// The track's level ride as Live volume points. Between two points more than 0.5 dB and more
/// than a quarter note apart, a point every quarter keeps the straight line in dB, which a host
/// drawing straight lines in linear gain would otherwise bend.
std::vector<LiveVolumePoint> liveVolumeRide(const Track& track, const Song& song);

} // namespace Exporter
} // namespace RuruvavOzed
