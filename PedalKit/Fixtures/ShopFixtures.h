#pragma once
// The shop's furniture as small lit scenes for still pictures: a wooden shelf plank seen from above
// at 40°, a blank name tag hanging from a ring, a square tile of green velvet. The views picture the
// scenes; the plank's wood is also what the plank export is made of. Centimetres.
#include "PedalKit/Board/BoardBody.h"
#include "PedalKit/Scene/SceneModel.h"

namespace PedalKit {

namespace Wood {
// The wood grain of a theme, face or edge: 1024 × 256, painted once.
Picture grain(RoomTheme theme, bool edge);
// A new material of that grain, repeating both ways, with the "grain" normal map.
MaterialRef material(RoomTheme theme, bool edge);
} // namespace Wood

namespace Velvet {
// The carpet's 1024 × 1024 nap, tiling seamlessly; painted once.
Picture nap();
} // namespace Velvet

namespace ShopFixtures {

// A scene to picture, the camera to picture it through and the picture's size in pixels.
struct Shot {
    Scene scene;
    NodeRef camera;
    int width = 0, height = 0;
};

// The height in cm of a plank's picture: its depth and thickness seen at 40°, plus 0.4.
double plankHeight(double depthCm, double thicknessCm);

Shot plank(RoomTheme theme, double widthCm, double depthCm, double thicknessCm, double dotsPerCm);
// The theme does not change a tag.
Shot tag(RoomTheme theme, double widthCm, double heightCm, double dotsPerCm);
Shot carpet(double sideCm, double dotsPerCm);

// The key, fill and ambient lights of the plank and tag pictures, over a point, with the shadow
// reaching as far as `reach`; the room's light at 0.9.
void rig(Scene& scene, QVector3D over, double reach);

// The plank's box and materials: edge, edge, edge, edge, face, edge.
NodeRef plankNode(RoomTheme theme, double widthCm, double depthCm, double thicknessCm);

} // namespace ShopFixtures
} // namespace PedalKit
