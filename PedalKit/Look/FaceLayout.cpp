/*
 * Turns a look into hardware positions by scaling fixed fractions of the box's half width and half
 * length. The number of knob legends alone decides the knob grid; LED, footswitches and toggle are
 * then placed independently of it. The name band shares the same scale, so the fractions must stay
 * in order along z: knobs end at 0.04, name 0.1 to 0.32, LED 0.42, feet 0.7.
 */
#include "PedalKit/Look/FaceLayout.h"

#include "PedalKit/Look/PedalLook.h"

#include <algorithm>
#include <cmath>

namespace PedalKit::PedalLayout {

namespace {

int knobsPerRow(PedalBox box) {
    switch (box) {
    case PedalBox::mini: return 2;
    case PedalBox::small: return 3;
    case PedalBox::wide: return 4;
    case PedalBox::wedge: return 3;
    case PedalBox::large: return 5;
    }
    return 3;
}

// Fractions of the half length: the knob band runs over the back half, the name, LED and
// footswitches follow towards the front.
constexpr double knobBandFrom = -0.82, knobBandTo = 0.04;
constexpr double ledAt = 0.42, feetAt = 0.7, nameFrom = 0.1, nameTo = 0.32;

} // namespace

std::pair<double, double> nameBand(PedalBox box) {
    const double hl = spec(box).hl;
    return {nameFrom * hl, nameTo * hl};
}

FaceLayout make(const PedalLook& look) {
    const BoxSpec box = spec(look.box);
    FaceLayout layout;
    const int count = int(look.knobs.size());
    const int perRow = knobsPerRow(look.box);
    const int rows = (count + perRow - 1) / perRow;
    if (rows > 0) {
        const double rowPitch = (knobBandTo - knobBandFrom) * box.hl / rows;
        const double columnPitch = 2 * box.hw * 0.78 / perRow;
        // Three skirted knobs on the small box: the column pitch 1.716 is below the row pitch
        // 5.246, so the scale is 0.42 * 1.716 / 0.95, about 0.76.
        const double scale = std::min(1.0, 0.42 * std::min(rowPitch, columnPitch) / knobRadius(look.knob));
        for (int index = 0; index < count; ++index) {
            const int row = index / perRow;
            // A last, shorter row is centred on its own count.
            const int inRow = std::min(perRow, count - row * perRow);
            const int column = index % perRow;
            const double x = (column - (inRow - 1) / 2.0) * columnPitch;
            const double z = knobBandFrom * box.hl + (row + 0.5) * rowPitch;
            layout.knobs.push_back({{x, z}, look.knob, scale});
        }
    }
    layout.led = {0, ledAt * box.hl};
    const int feet = std::max(0, look.feet);
    // With no feet the loop never runs, so the division by feet is never reached.
    for (int foot = 0; foot < feet; ++foot)
        layout.feet.push_back({(foot - (feet - 1) / 2.0) * (2 * box.hw * 0.8 / feet), feetAt * box.hl});
    if (look.toggle) layout.toggle = Spot{0.55 * box.hw, ledAt * box.hl};
    return layout;
}

} // namespace PedalKit::PedalLayout
