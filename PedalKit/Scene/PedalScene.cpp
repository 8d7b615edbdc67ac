/*
 * Builds the whole scene in the constructor: room, floor, pedal, key light and two cameras placed
 * by the box's reach. The finish's rule picks the room and the key light's strength. The pedal's
 * node is shared with the scene's root, so a refresh of the pedal shows in the scene without
 * rebuilding it.
 */
#include "PedalKit/Scene/PedalScene.h"

#include "PedalKit/Finishes/Finish.h"
#include "PedalKit/Finishes/Surface.h"
#include "PedalKit/Mesh/Mesh.h"
#include "PedalKit/Parts/Parts.h"

#include <cmath>

namespace PedalKit {

Camera studioCamera(double fieldOfView) {
    Camera camera;
    camera.fieldOfView = fieldOfView;
    camera.near = 1;
    camera.far = 400;
    camera.hdr = true;
    camera.bloomIntensity = 0.35;
    camera.bloomThreshold = 1;
    camera.bloomBlurRadius = 8;
    camera.occlusionIntensity = 0.9;
    camera.occlusionRadius = 0.7;
    return camera;
}

PedalScene::PedalScene(const PedalLook& look, const PedalPress& press, std::optional<std::vector<double>> values)
    : pedal(look, press, std::move(values)), board(Node::make()), hero(Node::make()) {
    const FinishRule rule = Finish::rule(look.finish);
    const double r = spec(look.box).reach;
    scene.background = QColor(24, 24, 26);
    scene.environment = rule.tent ? Room::tent() : Room::studio();
    scene.environmentIntensity = rule.room;

    NodeRef floor = Parts::solid(plane(400, 400), {Finish::pbr(QColor(27, 27, 29), 0.85)});
    // A turn of −90° about x carries the plane's +z side to +y, laying it flat.
    floor->setEuler(-M_PI / 2, 0, 0);
    scene.root->add(floor);
    scene.root->add(pedal.node());

    NodeRef key = Node::make();
    Light light;
    light.type = Light::Type::directional;
    light.intensity = rule.tent ? 620 : 900;
    light.castsShadow = true;
    light.shadowColour = QColor::fromRgbF(0, 0, 0, 0.62f);
    light.shadowRadius = 7;
    light.shadowSamples = 32;
    light.shadowMapSize = 4096;
    key->light = light;
    key->setEuler(-1.0821, -0.4887, 0);
    scene.root->add(key);

    // The length of the board camera's position below, √(62² + 7.5²) ≈ 62.45 per unit of reach.
    // boardFraming relies on it, so the two must change together.
    distance = r * 62.45;
    board->camera = studioCamera(14.5);
    board->position = QVector3D(0, float(62 * r), float(7.5 * r));
    board->look({0, 1.2f, 0.1f});
    scene.root->add(board);

    // Backs the hero camera off faster than the box grows: reach 1 gives 1, reach 1.5 gives 1.9.
    const double k = (r - 1) * 1.8 + 1;
    hero->camera = studioCamera(30);
    hero->position = QVector3D(float(13.5 * k), float(14 * k), float(19.5 * k));
    hero->look({0.3f, 1.2f, 0.4f});
    scene.root->add(hero);
}

PedalScene::Framing PedalScene::boardFraming(double dotsPerCm, double margin) const {
    const BoxSpec box = spec(pedal.look().box);
    const double w = 2 * box.hw, l = 2 * box.hl, h = box.height;
    // Measured at the box's top, which is nearer the camera than the floor. Length 10, margin 1
    // and 60 from camera to top give 2 · atan(6 / 60) ≈ 11.4°. The board camera itself is left
    // unchanged.
    const double fov = 2 * std::atan(((2 * margin + l) / 2) / (distance - h)) * 180 / M_PI;
    return {fov, int(dotsPerCm * (2 * margin + w)), int(dotsPerCm * (2 * margin + l))};
}

} // namespace PedalKit
