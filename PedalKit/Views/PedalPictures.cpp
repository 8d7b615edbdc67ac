/*
 * Each picture is a camera and a pixel size handed with the scene to scenePicture; a pedal scene's
 * board camera is first given the field of view that frames the box.
 */
#include "PedalKit/Views/PedalPictures.h"

#include "PedalKit/Views/SceneView.h"

#include <cmath>

namespace PedalKitViews {

QImage boardPicture(PedalKit::PedalScene& scene, double dotsPerCm, double margin) {
    if (!std::isfinite(dotsPerCm) || !std::isfinite(margin)) return {};
    const PedalKit::PedalScene::Framing framing = scene.boardFraming(dotsPerCm, margin);
    // This stays set on the scene's own board camera after the picture.
    scene.board->camera->fieldOfView = framing.fieldOfView;
    return scenePicture(scene.scene, scene.board, framing.width, framing.height);
}

QImage heroPicture(PedalKit::PedalScene& scene, int width, int height) {
    return scenePicture(scene.scene, scene.hero, width, height);
}

QImage picture(PedalKit::PedalScene& scene, QVector3D from, QVector3D to, double fieldOfView, int width, int height) {
    PedalKit::NodeRef camera = PedalKit::Node::make();
    camera->camera = scene.hero->camera;
    camera->camera->fieldOfView = fieldOfView;
    camera->position = from;
    camera->look(to);
    scene.scene.root->add(camera);
    QImage image = scenePicture(scene.scene, camera, width, height);
    // Taken out again so that repeated calls do not pile up cameras under the root.
    camera->removeFromParent();
    return image;
}

QImage boardPicture(const PedalKit::PedalBoardScene& scene, double dotsPerCm) {
    const double w = dotsPerCm * scene.width(), h = dotsPerCm * scene.height();
    // Tested as doubles because int() of a NaN or an out-of-range value is undefined. 40 dots per
    // cm over 30.52 cm is 1220.8, so 1220 pixels; a side of 0.9 gives a null image, not 0 pixels.
    if (!std::isfinite(w) || !std::isfinite(h) || w < 1 || h < 1 || w > 16384 || h > 16384) return {};
    return scenePicture(scene.scene, scene.camera(), int(w), int(h));
}

QImage heroPicture(const PedalKit::PedalBoardScene& scene, int width, int height) {
    return scenePicture(scene.scene, scene.hero(), width, height);
}

} // namespace PedalKitViews
