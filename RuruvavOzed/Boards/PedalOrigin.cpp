/*
 * Sorts a pedal by origin through a chain of tests in which the first match wins, so their order
 * matters. A design is looked for before a capture, since a captured pedal may also have one.
 */
#include "RuruvavOzed/Boards/PedalOrigin.h"

#include "RuruvavOzed/Boards/ProfilePedals.h"
#include "RuruvavOzed/Boards/SpacePedal.h"

namespace RuruvavOzed::PedalOrigins {

PedalOrigin of(const Pedal& pedal, const std::function<bool(const std::string&)>& ownDesign) {
    const EffectComponent& c = pedal.component;
    if (c == EffectComponent::eq) return PedalOrigin::otherMaker;
    // A component of type 0 passes this test whatever its manufacturer.
    if (c.type != 0 && c.manufacturer != ProfilePedals::manufacturer()) return PedalOrigin::otherMaker;
    if (SpacePedals::of(c)) return PedalOrigin::builtIn;
    if (const auto design = ProfilePedals::design(c))
        return ownDesign && ownDesign(design->id) ? PedalOrigin::builtIn : PedalOrigin::reference;
    if (pedal.capture) return PedalOrigin::captured;
    return PedalOrigin::builtIn;
}

} // namespace RuruvavOzed::PedalOrigins
