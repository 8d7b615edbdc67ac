#include "PedalKit/Views/PedalPictures.h"

#include "PedalKit/Views/SceneView.h"

#include <cmath>

namespace PedalKitViews {

QImage boardPicture(PedalKit::PedalScene& scene, double dotsPerCm, double margin) {
    if (!std::isfinite(dotsPerCm) || !std::isfinite(margin)) return {};
    const PedalKit::PedalScene::Framing framing = scene.boardFraming(dotsPerCm, margin);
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
    camera->removeFromParent();
    return image;
}

} // namespace PedalKitViews
