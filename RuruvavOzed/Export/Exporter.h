#pragma once

#include <string>

namespace RuruvavOzed {

/// The exporter's texts, shared across the studio: the top bar, the control kit's knobs, the
/// mixer strips, the song model's summaries and the assistant write tempos, pans, sends and knob
/// values exactly as the song sheet does. Pure functions, any thread.
namespace Exporter {

/// "120", "92.5", "100.25": two decimals at most, no trailing zeros.
std::string bpmString(double bpm);
/// "centre", "L 30", "R 100": the pan in whole percent.
std::string panText(double pan);
/// "none", "25%": a send level in whole percent.
std::string sendText(double level);
/// "7", "6.5": a knob value to one decimal, whole values without a point.
std::string knobText(double value);

} // namespace Exporter
} // namespace RuruvavOzed
