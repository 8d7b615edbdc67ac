#pragma once
// Frequencies, note names and strings for the tuner.

#include "RuruvavOzed/Engine/NoteReading.h"
#include "RuruvavOzed/Engine/TunerMode.h"

#include <array>
#include <optional>
#include <string>

namespace RuruvavOzed::Tuning {

// Indexed by MIDI note modulo 12; sharps with U+266F, no flats.
const std::array<std::string, 12>& names();

double frequency(int64_t midi, double reference);
std::string name(int64_t midi);
int64_t octave(int64_t midi);
NoteReading reading(double frequency, double reference);
std::optional<int> nearestString(double frequency, double reference, TunerMode mode);

} // namespace RuruvavOzed::Tuning
