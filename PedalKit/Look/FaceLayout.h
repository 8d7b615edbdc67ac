#pragma once
// Where the hardware of a face sits, on the footprint: centimetres from its centre, +z towards the
// front (the player).
#include "PedalKit/Look/LookKinds.h"

#include <optional>
#include <vector>

namespace PedalKit {

struct PedalLook;

struct Spot {
    double x = 0, z = 0;
    bool operator==(const Spot&) const = default;
};

struct FaceLayout {
    struct Knob {
        Spot at;
        KnobStyle style = KnobStyle::skirted;
        double scale = 1;
        bool operator==(const Knob&) const = default;
    };
    std::vector<Knob> knobs; // in the look's knob order
    Spot led;
    std::vector<Spot> feet;
    std::optional<Spot> toggle;
    bool operator==(const FaceLayout&) const = default;
};

namespace PedalLayout {

// The face of a look. Knobs fill rows on the back half, as many per row as the box is wide, each
// scaled to fit its cell; the LED sits on the centre line in front of the name; the footswitches
// share the front third; a named toggle stands to the LED's right.
FaceLayout make(const PedalLook& look);

// The band of the face the name is printed in: from and to, as z on the footprint.
std::pair<double, double> nameBand(PedalBox box);

} // namespace PedalLayout
} // namespace PedalKit
