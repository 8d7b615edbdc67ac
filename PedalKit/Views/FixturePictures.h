#pragma once
// Pictures of the shop's furniture: plank, tag and carpet at a resolution in dots per cm, on a
// transparent ground. Callers take the result as it comes: when nothing can be rendered, a picture
// of the right size is still given, fully transparent (a null image only for a size that is not a
// picture at all).
#include "PedalKit/Fixtures/ShopFixtures.h"

#include <QImage>

namespace PedalKitViews::ShopFixtures {

QImage plank(PedalKit::RoomTheme theme, double widthCm, double depthCm, double thicknessCm, double dotsPerCm);
QImage tag(PedalKit::RoomTheme theme, double widthCm, double heightCm, double dotsPerCm);
QImage carpet(double sideCm, double dotsPerCm);

} // namespace PedalKitViews::ShopFixtures
