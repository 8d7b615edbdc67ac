#pragma once

namespace RuruvavOzed {

/// What a player turns on top of a fitted profile: six offsets, each 0 for the profile as fitted.
struct PedalTurn {
    double driveDB = 0; ///< added to the drive; half of it to the second stage and, when negative, to the clean path
    double levelDB = 0; ///< added to the output level
    double tiltDB = 0;  ///< output tilt around 800 Hz (positive brightens)
    double bias = 0;    ///< added to the curve's bias
    double fold = 0;    ///< added to the octave fold, kept within 0..1
    double gateDB = 0;  ///< added to the gate threshold, never above -1 dB

    bool operator==(const PedalTurn&) const = default;
};

} // namespace RuruvavOzed
