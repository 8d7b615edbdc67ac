#pragma once
// Still pictures of a pedal scene from its cameras.
#include "PedalKit/Board/PedalBoardScene.h"
#include "PedalKit/Scene/PedalScene.h"

#include <QImage>

namespace PedalKitViews {

// From the top-down camera, framed to the box with a margin (cm) all round.
QImage boardPicture(PedalKit::PedalScene& scene, double dotsPerCm, double margin);
// From the three-quarter camera.
QImage heroPicture(PedalKit::PedalScene& scene, int width, int height);
// From a camera placed for this picture only, like the hero camera but at `from` looking at `to`.
QImage picture(PedalKit::PedalScene& scene, QVector3D from, QVector3D to, double fieldOfView, int width, int height);

// A board scene through its orthographic camera: dots per cm × the scene's width and height,
// each truncated. A null image for a size that is not finite or not positive.
QImage boardPicture(const PedalKit::PedalBoardScene& scene, double dotsPerCm);
// A board scene through its hero camera.
QImage heroPicture(const PedalKit::PedalBoardScene& scene, int width, int height);

} // namespace PedalKitViews
