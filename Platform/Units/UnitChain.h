#pragma once

#include "Platform/Units/EffectUnit.h"

#include <vector>

namespace Platform::Units {

// Links units in signal order: `pulls` holds the first unit's source; each later unit gets a pull
// that renders the unit before it. `pulls` is reserved here, so the pointers between them hold.
void linkChain(const std::vector<EffectUnit*>& units, std::vector<PullInput>& pulls);

} // namespace Platform::Units
