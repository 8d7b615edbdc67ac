/*
 * Assembles the pedal's node tree in the constructor; after that, refresh is the one method here
 * that changes it. Base plate, body and jacks hang on the root node, while nuts, knobs,
 * footswitches, LED and toggle hang on a face node tilted to the body's slope. The constructor
 * keeps the knob nodes, the lens and lit print materials and the LED's glow node, and refresh
 * writes `values` and `on` into them. A change to either field shows only once refresh runs.
 */
#include "PedalKit/Scene/PedalModel.h"

#include "PedalKit/Finishes/Finish.h"
#include "PedalKit/Look/FaceArt.h"
#include "PedalKit/Mesh/Mesh.h"
#include "PedalKit/Parts/Parts.h"

#include <cmath>

namespace PedalKit {

// Hashes the joined name with the knob's index appended, so each knob gets its own hash. The
// remainder 0…999 maps to 0.22…0.77944: 500 gives 500 × 0.56 / 1000 + 0.22 = 0.5.
std::vector<double> PedalModel::rest(const PedalLook& look) {
    const QString key = look.name.join(QString());
    std::vector<double> values;
    for (qsizetype i = 0; i < look.knobs.size(); ++i) {
        const std::uint64_t h = PedalLook::stable(key + QString::number(i));
        values.push_back(double(h % 1000) * 0.56 / 1000 + 0.22);
    }
    return values;
}

double PedalModel::knobAngle(double v) {
    if (!(v >= 0)) return 3 * M_PI / 4; // negative or not a number shows as 0
    // Position 0 gives +135°, 0.25 gives 67.5° and 1 gives −135°; anything above 1 stays at −135°.
    return (std::min(v, 1.0) - 0.5) * (-270) * M_PI / 180;
}

// The parameter `look` is moved from first, so the layout and the body must read look_, which is
// declared, and so ready, before layout_.
PedalModel::PedalModel(PedalLook look, const PedalPress& press, std::optional<std::vector<double>> given)
    : look_(std::move(look)), layout_(PedalLayout::make(look_)), node_(Node::make()) {
    values = given ? *given : rest(look_);
    const BoxSpec box = spec(look_.box);
    const MaterialRef sideMaterial = Finish::sides(look_);

    const Picture art = picture(FaceArt(look_, layout_, press, false, false, box).image());
    const Picture mask = bare(look_.finish) ? picture(FaceArt(look_, layout_, press, true, false, box).image()) : nullptr;
    MaterialRef topMaterial;
    if (look_.artwork && look_.level == PrintLevel::lit) {
        const Picture glowArt = picture(FaceArt(look_, layout_, press, false, true, box).image());
        topMaterial = Finish::top(look_, art, mask, glowArt);
        // The body's top shows this same material, so refresh can switch the print's glow through
        // its emission alone.
        litPrint_ = topMaterial;
    } else {
        topMaterial = Finish::top(look_, art, mask, nullptr);
    }

    const Enclosure base = enclosure(box.hw + 0.02, box.hl + 0.02, box.corner + 0.02, 0.15, 0.04, 0, 0, true);
    node_->add(Parts::solid(base.mesh, {Parts::aluminium(), Parts::aluminium(), Parts::backPanel()}));
    const Enclosure body = enclosure(box.hw, box.hl, box.corner, box.height, box.fillet, box.draft, box.rise, false);
    NodeRef bodyNode = Parts::solid(body.mesh, {sideMaterial, topMaterial});
    bodyNode->position = {0, 0.15f, 0};
    node_->add(bodyNode);

    // The face plane follows a wedge's slope, so layout distances on the footprint land on the face.
    const double tilt = std::atan(box.rise / box.hl);
    face_ = Node::make();
    face_->position = {0, float(body.top + 0.15), 0};
    face_->setEuler(tilt, 0, 0);
    node_->add(face_);
    // The face's z runs along the slope, hence the division. With a rise of 0.75 on a half-length
    // of 1 the cosine is 0.8: a spot at z 2 goes 2.5 along the face, which is 2 on the footprint
    // again.
    const auto onFace = [&](const Spot& spot, double y) {
        return QVector3D(float(spot.x), float(y), float(spot.z / std::cos(tilt)));
    };

    for (size_t i = 0; i < layout_.knobs.size(); ++i) {
        const FaceLayout::Knob& k = layout_.knobs[i];
        // The nut is no child of the knob, so it neither turns nor scales with it and needs the
        // scale worked in here. A scaled radius of 0.5 gives 0.36; a radius of 1 is capped at
        // 0.62.
        const double nutRadius = std::min(k.scale * knobRadius(k.style) * 0.72, 0.62);
        NodeRef nut = Parts::solid(prism(6, nutRadius, 0.1), {Parts::aluminium()});
        nut->position = onFace(k.at, 0);
        face_->add(nut);
        NodeRef knob = Parts::knob(k.style, look_.cap);
        knob->name = QStringLiteral("knob-%1").arg(i);
        knob->position = onFace(k.at, 0.13);
        knob->scale = QVector3D(float(k.scale), float(k.scale), float(k.scale));
        face_->add(knob);
        knobNodes_.push_back(knob);
    }
    for (const Spot& foot : layout_.feet) {
        NodeRef footswitch = Parts::footswitch();
        footswitch->name = QStringLiteral("foot");
        footswitch->position = onFace(foot, 0);
        face_->add(footswitch);
    }
    Parts::LED led = Parts::led(look_.artwork && look_.level == PrintLevel::lit);
    led.node->position = onFace(layout_.led, 0);
    face_->add(led.node);
    lens_ = led.lens;
    glow_ = led.glow;
    if (layout_.toggle) {
        NodeRef toggle = Parts::toggle();
        toggle->position = onFace(*layout_.toggle, 0);
        face_->add(toggle);
    }

    const double q = box.draft > 0 ? 0.065 : 0;
    const auto place = [&](NodeRef jack, QVector3D at, double turnX, double turnZ) {
        jack->position = at;
        // Jacks are made pointing along +y: −90° about x turns them to −z, the back, and about z
        // −90° turns them to +x and +90° to −x.
        jack->setEuler(turnX, 0, turnZ);
        node_->add(std::move(jack));
    };
    if (box.jacksOnBack) {
        // The face climbs by `rise` from the centre to the back edge, so the height here counts
        // it; the side jacks below go by the box height alone.
        const float y = float((box.height + box.rise) * 0.525), z = float(-(box.hl - q));
        place(Parts::jack(Parts::chrome(), 0.3), {float(0.64 * box.hw), y, z}, -M_PI / 2, 0);
        place(Parts::jack(Parts::chrome(), 0.3), {float(-0.64 * box.hw), y, z}, -M_PI / 2, 0);
        place(Parts::jack(Parts::blackPlastic(), 0.27), {float(-0.32 * box.hw), y - 0.1f, z}, -M_PI / 2, 0);
    } else {
        const float y = float(box.height * 0.574), z = float(-0.475 * box.hl);
        place(Parts::jack(Parts::chrome(), 0.3), {float(box.hw - q), y, z}, 0, -M_PI / 2);
        place(Parts::jack(Parts::chrome(), 0.3), {float(-(box.hw - q)), y, z}, 0, M_PI / 2);
        place(Parts::jack(Parts::blackPlastic(), 0.27), {0, y - 0.05f, float(-(box.hl - q))}, -M_PI / 2, 0);
    }
    // Must come after the knobs, lens and glow node are stored, as refresh dereferences the lens
    // and glow without a null check.
    refresh();
}

void PedalModel::refresh() {
    // A list of values shorter than the knobs leaves the remaining knobs as they stand; surplus
    // values are ignored.
    for (size_t i = 0; i < knobNodes_.size() && i < values.size(); ++i)
        knobNodes_[i]->setEuler(0, knobAngle(values[i]), 0);
    const QColor c = Finish::colour(look_.led);
    lens_->diffuse.contents = on ? c : QColor::fromRgbF(c.redF() * 0.28f, c.greenF() * 0.28f, c.blueF() * 0.28f);
    lens_->emission.contents = on ? c : QColor(Qt::black);
    lens_->emission.intensity = on ? 1.8 : 0;
    if (glow_->light) {
        glow_->light->colour = c;
        glow_->light->intensity = on ? 16 : 0;
    }
    if (litPrint_) litPrint_->emission.intensity = on ? 1.25 : 0;
}

} // namespace PedalKit
