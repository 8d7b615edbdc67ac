#pragma once
// Still pictures of a pedal scene from its cameras.
#include "PedalKit/Scene/PedalScene.h"

#include <QImage>

namespace PedalKitViews {

// From the top-down camera, framed to the box with a margin (cm) all round.
QImage boardPicture(PedalKit::PedalScene& scene, double dotsPerCm, double margin);
// From the three-quarter camera.
QImage heroPicture(PedalKit::PedalScene& scene, int width, int height);
// From a camera placed for this picture only, like the hero camera but at `from` looking at `to`.
QImage picture(PedalKit::PedalScene& scene, QVector3D from, QVector3D to, double fieldOfView, int width, int height);

} // namespace PedalKitViews
