#pragma once
// One reading of the tuner: the nearest note and how far off it the frequency lies.

#include <cmath>
#include <cstdint>
#include <string>

namespace RuruvavOzed {

struct NoteReading {
    std::string name;
    int64_t octave = 0;
    int64_t midi = 0;
    double cents = 0;
    double frequency = 0;

    std::string title() const { return name + std::to_string(octave); }
    bool inTune() const { return std::fabs(cents) <= 3; }

    bool operator==(const NoteReading&) const = default;
};

} // namespace RuruvavOzed
