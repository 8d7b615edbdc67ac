/*
 * Keeps a scene of pedals standing side by side on a board, with its lights and two cameras: an
 * orthographic one for the board view and a perspective one, the hero. The constructor lays down
 * what the stage fixes; set() then places the pedals, derives width, height and body from them,
 * and aims lights and cameras by those. frame(), orbit(), fitHero() and centreBoard() read these
 * results, so they belong after set(). Pedals and furniture hang under the deck node, while
 * lights, cameras, floor and wall hang under the root and do not tilt or turn with it.
 */
#include "PedalKit/Board/PedalBoardScene.h"

#include "PedalKit/Finishes/Finish.h"
#include "PedalKit/Finishes/Surface.h"
#include "PedalKit/Mesh/Mesh.h"
#include "PedalKit/Parts/Parts.h"
#include "PedalKit/Scene/PedalScene.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>

namespace PedalKit {

namespace {

QVector3D vec(double x, double y, double z) { return QVector3D(float(x), float(y), float(z)); }

Light directional(QColor colour, double intensity) {
    Light light;
    light.type = Light::Type::directional;
    light.colour = colour;
    light.intensity = intensity;
    return light;
}

double longestBox(const std::vector<PedalLook>& looks) {
    // The start value keeps the framing of an empty board, or one of short pedals, at a length of
    // 12.2.
    double longest = 12.2;
    for (const PedalLook& look : looks) longest = std::max(longest, 2 * spec(look.box).hl);
    return longest;
}

// The box round every vertex of the subtree, in the coordinates of `top`.
void grow(const Node& node, const QMatrix4x4& toTop, QVector3D& low, QVector3D& high) {
    // Only 4-byte float positions with at least three components are measured; geometry in another
    // format adds nothing to the box.
    if (node.geometry)
        if (const GeometrySource* source = node.geometry->source(Semantic::vertex);
            source && source->floatComponents && source->bytesPerComponent == 4 && source->componentsPerVector >= 3)
            for (int i = 0; i < source->vectorCount; ++i) {
                const qsizetype at = source->dataOffset + qsizetype(i) * source->dataStride;
                // A vertex needs 12 bytes for its three floats; the walk stops before reading past
                // the end of the data.
                if (at + 12 > source->data.size()) break;
                const char* p = source->data.constData() + at;
                const QVector3D point = toTop.map(QVector3D(qFromLittleEndian<float>(p), qFromLittleEndian<float>(p + 4),
                                                            qFromLittleEndian<float>(p + 8)));
                for (int c = 0; c < 3; ++c) {
                    low[c] = std::min(low[c], point[c]);
                    high[c] = std::max(high[c], point[c]);
                }
            }
    // The child's own transform applies first, then the path up to the top. The top node's
    // transform is left out, so the box is in its local coordinates.
    for (const NodeRef& child : node.children()) grow(*child, toTop * child->transform(), low, high);
}

} // namespace

PedalBoardScene::PedalBoardScene(PedalPress press, BoardStage stage, double lean)
    : press_(std::move(press)), stage_(stage), lean_(lean) {
    scene.root->add(deck_);
    deck_->add(furniture_);

    const auto flatPlane = [](double side, MaterialRef material) {
        NodeRef node = Parts::solid(plane(side, side), {std::move(material)});
        node->setEuler(-M_PI / 2, 0, 0);
        return node;
    };
    switch (stage_.kind) {
    case BoardStage::Kind::cutout: {
        scene.background = Qt::transparent;
        auto catcher = std::make_shared<Material>();
        catcher->lighting = LightingModel::shadowOnly;
        floor_ = flatPlane(600, catcher);
        floor_->name = QStringLiteral("floor");
        scene.root->add(floor_);
        break;
    }
    case BoardStage::Kind::floating:
        scene.background = Qt::transparent;
        break;
    case BoardStage::Kind::room: {
        const bool dark = stage_.theme == RoomTheme::dark;
        scene.background = dark ? QColor(5, 5, 6) : QColor(247, 247, 250);
        floor_ = flatPlane(600, Finish::pbr(Room::floor(stage_.theme), 0.96, 0, 0));
        floor_->name = QStringLiteral("floor");
        // The board's strips top out at y = 0, so the floor lies one board height lower, at -2.78.
        floor_->position = vec(0, -BoardBody::height, 0);
        wall_ = Parts::solid(plane(600, 220), {Finish::pbr(Room::wall(stage_.theme), 0.98, 0, 0)}, QStringLiteral("wall"));
        // The wall is 220 high, so a middle at 107.22 puts its lower edge at -2.78, right on the
        // floor.
        wall_->position = vec(0, 107.22, -40);
        scene.root->add(floor_);
        scene.root->add(wall_);
        break;
    }
    }

    // The intensity and shadow radius here are starting values; set() and place() overwrite them.
    Light key = directional(QColor(255, 227, 191), 1000);
    key.castsShadow = true;
    key.shadowColour = QColor::fromRgbF(0, 0, 0, 0.6f);
    key.shadowRadius = 4;
    key.shadowSamples = 24;
    key.shadowMapSize = 4096;
    key.shadowNear = 1;
    key.shadowFar = 400;
    key_->light = key;
    fill_->light = directional(QColor(201, 216, 255), 260);
    rim_->light = directional(QColor(255, 255, 255), 420);
    Light ambient;
    ambient.type = Light::Type::ambient;
    ambient.colour = QColor(70, 70, 78);
    ambient.intensity = 150;
    NodeRef ambientNode = Node::make(QStringLiteral("ambient"));
    ambientNode->light = ambient;
    for (const NodeRef& node : {key_, fill_, rim_, ambientNode}) scene.root->add(node);

    Camera ortho = studioCamera(60);
    ortho.orthographic = true;
    camera_->camera = ortho;
    hero_->camera = studioCamera(28);
    scene.root->add(camera_);
    scene.root->add(hero_);
}

double PedalBoardScene::height(const std::vector<PedalLook>& looks, double lean, bool room) {
    // The lean is in radians. At 0 an empty room board gives 7.4 + 12.2 = 19.6, and the other
    // stages 14.4.
    return std::sin(lean) * 6.6 + std::cos(lean) * ((room ? 7.4 : 2.2) + longestBox(looks));
}

void PedalBoardScene::set(const std::vector<Slot>& given) {
    // Unchanged slots cost nothing, but a board without models is always laid out, so the first
    // call works even with an empty list.
    if (given == slots_ && !models_.empty()) return;
    slots_ = given;
    std::map<QString, std::shared_ptr<PedalModel>> made;
    std::vector<Footprint> footprints;
    std::vector<PedalLook> looks;
    double x = 0;
    for (const Slot& slot : slots_) {
        // With a key repeated, the first slot keeps it; a later one stands as an empty place.
        if (slot.look && !made.count(slot.key)) {
            std::shared_ptr<PedalModel> model;
            // A model is kept while its key and look stay the same, wherever its slot has moved;
            // otherwise a new one is built.
            if (auto old = models_.find(slot.key); old != models_.end() && old->second->look() == *slot.look)
                model = old->second;
            else
                model = std::make_shared<PedalModel>(*slot.look, press_);
            const NodeRef& node = model->node();
            // A kept node already hangs under the deck and just gets a new position.
            if (!node->parent()) {
                node->name = slot.key;
                deck_->add(node);
            }
            const double hl = spec(slot.look->box).hl;
            // Slots are laid end to end: widths 7 and 12 put the middles at 3.5 and 13. Moving
            // back by the half length sets every front edge at z = 0.
            node->position = vec(x + slot.width / 2, BoardBody::deckTop, -hl);
            made[slot.key] = model;
            footprints.push_back({x, slot.width, 2 * hl});
            looks.push_back(*slot.look);
        }
        x += slot.width;
    }
    for (const auto& [key, model] : models_)
        if (auto now = made.find(key); now == made.end() || now->second != model) model->node()->removeFromParent();
    models_ = std::move(made);

    width_ = x <= 1 ? 1 : x;
    const bool room = stage_.kind == BoardStage::Kind::room;
    height_ = height(looks, lean_, room);
    body_ = BoardBody::fitting(footprints);
    if (room) {
        BoardBody::build(*furniture_, body_, footprints);
        deck_->setEuler(BoardBody::rake, 0, 0);
    }
    // frame() reads width_ and height_, so both must be set by now.
    frame(room ? margin + roomMargin : margin);

    const double deckLength = longestBox(looks);
    const QVector3D target = vec(width_ / 2, 0, -deckLength / 2);
    focus_ = vec(width_ / 2, 1.6, -deckLength / 2);
    place(target, std::max(body_.width, body_.depth) / 2 + 10);
    rim_->position = target + QVector3D(10, 35, -90);
    rim_->look(target);
    fill_->position = target + QVector3D(-70, 60, -30);
    fill_->look(target);

    if (stage_.kind == BoardStage::Kind::floating) {
        // translate() below multiplies onto the pivot, so without this reset each set() would add
        // its centre to the last one. The orientation is left alone, and a turn survives a change
        // of pedals.
        deck_->pivot.setToIdentity();
        deck_->position = {};
        constexpr float far = std::numeric_limits<float>::max();
        // The box starts inside out; if no vertex is found it stays so, and the centre falls back
        // to the origin with radius 0.
        QVector3D low(far, far, far), high(-far, -far, -far);
        grow(*deck_, QMatrix4x4(), low, high);
        const QVector3D c = low.x() <= high.x() ? (low + high) / 2 : QVector3D();
        deck_->pivot.translate(c);
        // Pivot and position share the centre, so the deck stays in place and turn() swings it
        // about its middle.
        deck_->position = c;
        focus_ = c;
        // Half the diagonal: a box of 12 by 4 by 3 has a diagonal of 13 and a radius of 6.5.
        deckRadius_ = low.x() <= high.x() ? double((high - low).length()) / 2 : 0;
        const double d = std::max((deckLength + body_.width) * 1.08, 18.0);
        hero_->position = c + vec(0, 0.1 * d, d);
        hero_->look(c);
    } else {
        // This puts the hero camera back to its starting angles whenever the slots change.
        orbit(0.35, 0.62);
    }

    double light = 0;
    for (const PedalLook& look : looks) light += Finish::rule(look.finish).room;
    scene.environment = Room::tent();
    // The surroundings are as bright as the mean of the pedals' finishes asks; a mean of 1.2 gives
    // 0.66, the value used when there are none to average.
    scene.environmentIntensity = looks.empty() ? 0.66 : light / double(looks.size()) * 0.55;
    key_->light->intensity = 1050;
}

void PedalBoardScene::frame(double m) {
    const double c = std::cos(lean_), s = std::sin(lean_);
    camera_->camera->orthographicScale = height_ / 2;
    // The lower edge of the view passes m in front of z = 0. With no lean, a height of 19.6 and m
    // = 2, the camera stands over z = -7.8 and sees from 2 back to -17.6. The 120 is mere
    // distance, which does not change the size in an orthographic view.
    const double h = height_ / 2 - c * m;
    camera_->position = vec(width_ / 2, h * s + 120 * c, -h * c + 120 * s);
    camera_->setEuler(-(M_PI / 2 - lean_), 0, 0);
}

void PedalBoardScene::place(QVector3D target, double reach) {
    // The direction has length 1, so the light stands exactly reach + 60 from the target.
    const QVector3D u(0.46734521752829616f, 0.7222607907255485f, 0.5098311463945049f);
    key_->position = target + float(reach + 60) * u;
    key_->look(target);
    key_->light->shadowScale = reach;
    // The blur narrows as the shadow area widens: a reach of 60 gives about 8.5, and below about
    // 42.7 the limit of 12 holds.
    key_->light->shadowRadius = std::min(std::max(1024 / (2 * reach), 2.0), 12.0);
}

void PedalBoardScene::orbit(double a, double e, std::optional<double> distance) {
    const double d = distance.value_or(std::max((body_.width * 0.9 + body_.depth) * 1.15, 28.0));
    // Staying below a right angle, about 1.571, keeps the camera from looking straight down, where
    // its heading is undefined. A NaN fails the comparison and becomes 1.45.
    e = e < 1.45 ? std::max(e, 0.08) : 1.45;
    hero_->position = focus_ + vec(std::sin(a) * std::cos(e) * d, std::sin(e) * d, std::cos(a) * std::cos(e) * d);
    hero_->look(focus_);
}

void PedalBoardScene::turn(const QQuaternion& rotation) {
    // On the other stages the call is ignored, so a room's deck keeps its rake.
    if (stage_.kind == BoardStage::Kind::floating) deck_->orientation = rotation;
}

void PedalBoardScene::centreBoard(double viewWidth) {
    // The middle of the slots, which is the body's too: it spans the pedals and an end margin
    // either side.
    const double middle = width_ / 2;
    // A board 30 wide in a view of 50 starts at -10. set() does not update this, so call again
    // once the width changes.
    viewLeft_ = middle - viewWidth / 2;
    QVector3D at = camera_->position;
    at.setX(float(middle));
    camera_->position = at;
}

void PedalBoardScene::fitHero(double aspect, double margin) {
    // The negated test also turns away NaN. set() works out a radius only on the floating stage,
    // and a deck without geometry has 0.
    if (!(aspect > 0) || !std::isfinite(aspect) || deckRadius_ <= 0) return;
    // A sphere round the deck's centre holds it in every pose; the narrower half-angle of the view
    // decides how far back it must stand.
    const double vertical = hero_->camera->fieldOfView * M_PI / 360;
    // The field of view is vertical and in degrees, and dividing by 360 halves it as well. Capping
    // the margin at 0.5 keeps the angle, and so the sine below, above zero.
    const double half = std::min(vertical, std::atan(aspect * std::tan(vertical))) * (1 - std::clamp(margin, 0.0, 0.5));
    // The sine, not the tangent, because the view's edge touches the sphere: radius 6.5 at 14°
    // needs about 26.9.
    const double d = deckRadius_ / std::sin(half);
    QVector3D back = hero_->position - focus_;
    // A camera standing on the focus has no direction to normalise, so it backs off to the front
    // and slightly up.
    if (back.lengthSquared() <= 0) back = QVector3D(0, 0.1f, 1);
    hero_->position = focus_ + back.normalized() * float(d);
    hero_->look(focus_);
}

std::optional<int> PedalBoardScene::slot(double x) const {
    double start = 0;
    for (size_t i = 0; i < slots_.size(); ++i) {
        // A slot owns its left edge but not its right: with widths 7 and 12, x = 7 is slot 1 and x
        // = 19 is none. Empty places count too.
        if (start <= x && x < start + slots_[i].width) return int(i);
        start += slots_[i].width;
    }
    return std::nullopt;
}

} // namespace PedalKit
