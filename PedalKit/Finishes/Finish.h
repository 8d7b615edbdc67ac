#pragma once
// How each enclosure finish renders: its physically based material, its surface map and the room
// that lights it.
#include "PedalKit/Look/PedalLook.h"
#include "PedalKit/Scene/SceneModel.h"

#include <variant>

namespace PedalKit {

struct FinishRule {
    double rough = 0.5;
    double metal = 0;
    double coat = 0;    // 0: no clear coat
    Picture surface;    // the finish's normal map, or none
    double depth = 0;   // the normal map's intensity
    double room = 1;    // the environment light's intensity for a scene showing the finish
    bool tent = false;  // lit by the tent room instead of the studio
};

namespace Finish {

FinishRule rule(PedalFinish finish);
QString title(PedalFinish finish);

// The maker of every physically based material: contents are a colour (0xRRGGBB or a QColor) or a
// picture; a clear coat above 0 gets a clear-coat roughness of 0.12.
using Contents = std::variant<std::uint32_t, QColor, Picture>;
MaterialRef pbr(const Contents& contents, double rough, double metal = 0, double coat = 0);

// The walls of a look's enclosure.
MaterialRef sides(const PedalLook& look);
// The top: the face art, with the metal mask as metalness and the glow as emission when given.
MaterialRef top(const PedalLook& look, Picture art, Picture mask, Picture glow);

QColor colour(std::uint32_t rgb);

} // namespace Finish
} // namespace PedalKit
