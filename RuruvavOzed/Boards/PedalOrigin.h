#pragma once

#include "RuruvavOzed/Boards/Pedal.h"

#include <functional>

namespace RuruvavOzed {

// Where a registered pedal comes from, as the pedal screens sort and label it.
enum class PedalOrigin { catalog, captured, reference, builtIn, otherMaker };

namespace PedalOrigins {
// From the pedal's component: the EQ and other makers' units are otherMaker; space pedals are
// builtIn; a pedal with a registered fitted design is builtIn when `ownDesign` says the design is the
// studio's own, else reference; a capture without a design is captured; anything else builtIn.
PedalOrigin of(const Pedal& pedal, const std::function<bool(const std::string& designID)>& ownDesign = {});
} // namespace PedalOrigins

} // namespace RuruvavOzed
