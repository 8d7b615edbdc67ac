#pragma once
// The studio's print assets for pedal faces in 3D: the display and legend faces bundled with the
// studio, the cactus and the wordmark drawn from the brand pictures. Made once, on first use, on
// the main thread; a file that is missing leaves its field empty.
#include "PedalKit/Look/PedalPress.h"

namespace OxbaneStudio::PedalType {

const PedalKit::PedalPress& press();

}  // namespace OxbaneStudio::PedalType
