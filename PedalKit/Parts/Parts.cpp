/*
 * Assembles a pedal's hardware as node trees: knobs, LED, footswitch, toggle switch and jack.
 * Outlines are listed as profiles with <<, turned revolves them through lathe, and solid wraps a
 * mesh and its materials in a node for the part's tree. Parts stand on y = 0 and grow upwards. The
 * four common materials are made once under partsLock and handed out again on later calls.
 */
#include "PedalKit/Parts/Parts.h"

#include "PedalKit/Finishes/Finish.h"

#include <mutex>

namespace PedalKit::Parts {

namespace {

// Held by all four material functions. std::mutex is not recursive, so none of them may call
// another while building its own.
std::mutex partsLock;

MaterialRef grey(double level, double rough, double metal) {
    return Finish::pbr(QColor::fromRgbF(float(level), float(level), float(level)), rough, metal, 0);
}

// Profile pieces: points and arcs in list order.
using Profile = std::vector<V2>;
// Returns the profile so that pieces chain. An arc may begin at the very point listed before it,
// since lathe drops pieces without length.
Profile& operator<<(Profile& profile, V2 point) {
    profile.push_back(point);
    return profile;
}
Profile& operator<<(Profile& profile, const std::vector<V2>& points) {
    profile.insert(profile.end(), points.begin(), points.end());
    return profile;
}

constexpr int partSegments = 72;
// In degrees. A 90 degree arc in 6 steps bends 15 degrees at a time and is shaded round, while a
// 45 degree chamfer keeps its edge.
constexpr double partSmoothing = 40;

Mesh turned(const Profile& profile, int flutes = 0, double depth = 0, Band band = {}, double smooth = partSmoothing,
            int segments = partSegments) {
    return lathe(profile, segments, smooth, flutes, depth, band);
}

// at is the centre of the box. On the skirted knob's top, y 1.425 with height 0.02 spans 1.415 to
// 1.435 over a surface at 1.42, so the mark is rooted in the body and no faces coincide.
NodeRef marker(double width, double height, double length, V3 at, MaterialRef material, double turnX = 0) {
    NodeRef node = solid(box(width, height, length), {std::move(material)});
    node->position = QVector3D(float(at.x), float(at.y), float(at.z));
    if (turnX != 0) node->setEuler(turnX, 0, 0);
    return node;
}

} // namespace

MaterialRef chrome() {
    std::lock_guard guard(partsLock);
    static const MaterialRef made = grey(0.92, 0.14, 1);
    return made;
}

MaterialRef aluminium() {
    std::lock_guard guard(partsLock);
    static const MaterialRef made = grey(0.78, 0.42, 1);
    return made;
}

MaterialRef blackPlastic() {
    std::lock_guard guard(partsLock);
    static const MaterialRef made = Finish::pbr(QColor(18, 18, 18), 0.32, 0, 0);
    return made;
}

MaterialRef backPanel() {
    std::lock_guard guard(partsLock);
    static const MaterialRef made = Finish::pbr(QColor(11, 11, 13), 0.84, 0.08, 0);
    return made;
}

std::uint32_t lineColour(std::uint32_t c) {
    const double luminance = 0.3 * ((c >> 16) & 0xFF) + 0.59 * ((c >> 8) & 0xFF) + 0.11 * (c & 0xFF);
    return luminance > 128 ? 0x151515u : 0xF4F1E8u;
}

NodeRef solid(const Mesh& mesh, std::vector<MaterialRef> materials, QString name) {
    NodeRef node = Node::make(std::move(name));
    node->geometry = mesh.geometry(std::move(materials));
    return node;
}

NodeRef knob(KnobStyle style, std::uint32_t colour) {
    const MaterialRef body = Finish::pbr(colour, 0.32, 0, 0);
    const MaterialRef line = Finish::pbr(lineColour(colour), 0.6);
    // For lines that lie on an aluminium disc, where the body colour that decides line does not
    // matter.
    const auto darkLine = [] { return Finish::pbr(0x151515u, 0.6); };
    Profile profile;
    NodeRef node = Node::make();
    const auto own = [&](const Mesh& mesh) { node->geometry = mesh.geometry({body}); };
    switch (style) {
    case KnobStyle::skirted:
        profile << V2{0.95, 0} << V2{0.95, 0.1} << arc({0.89, 0.1}, 0.06, 0, 60, 4) << V2{0.76, 0.32} << V2{0.72, 0.36}
                << V2{0.68, 1.34} << arc({0.6, 1.34}, 0.08, 0, 90, 6) << V2{0, 1.42};
        own(turned(profile));
        node->add(marker(0.1, 0.02, 0.56, {0, 1.425, -0.36}, line));
        node->add(marker(0.1, 0.94, 0.03, {0, 0.86, -0.695}, line, -0.0408));
        break;
    case KnobStyle::pointer: {
        profile << V2{0.7, 0} << V2{0.7, 0.12} << V2{0.62, 0.2} << V2{0, 0.2};
        own(turned(profile));
        std::vector<V2> outline{{0.075, -1.05}};
        for (int k = 0; k <= 40; ++k) {
            // From −52 to 232 degrees leaves a 76 degree gap round −z, where the flanks run out to
            // the narrow tip. They bend about 29 degrees into the arc, under the 40 given to
            // extrude, so the join is shaded smooth; the tip's corners of about 70 degrees stay
            // sharp.
            const double theta = (-52 + k * 284.0 / 40) * M_PI / 180;
            outline.push_back({0.5 * std::cos(theta), 0.5 * std::sin(theta)});
        }
        outline.push_back({-0.075, -1.05});
        // Starts at 0.18, inside the collar that ends at 0.2, which hides the open bottom of the
        // extrusion.
        node->add(solid(extrude(outline, 0.18, 1.12, 40), {body}));
        node->add(marker(0.075, 0.02, 0.93, {0, 1.125, -0.565}, line));
        node->add(marker(0.075, 0.7, 0.02, {0, 0.77, -1.055}, line));
        break;
    }
    case KnobStyle::fluted:
        profile << V2{0.8, 0} << V2{0.8, 0.1} << V2{0.72, 0.18} << V2{0.7, 0.18} << V2{0.66, 1.02}
                << arc({0.6, 1.02}, 0.06, 0, 90, 5) << V2{0, 1.08};
        // Only pieces within 0.18 to 1.02 are grooved, so the foot and the rounded top stay
        // circular.
        own(turned(profile, 8, 0.13, {0.18, 1.02}));
        node->add(marker(0.09, 0.02, 0.46, {0, 1.085, -0.29}, line));
        break;
    case KnobStyle::capped:
        profile << V2{0.84, 0} << V2{0.84, 0.08} << V2{0.8, 0.12} << V2{0.78, 1.0} << V2{0.74, 1.04} << V2{0, 1.04};
        own(turned(profile, 40, 0.04, {0.12, 1.0}));
        node->add(solid(turned({{0.72, 1.04}, {0.72, 1.09}, {0.69, 1.12}, {0, 1.12}}), {aluminium()}));
        node->add(marker(0.08, 0.02, 0.54, {0, 1.125, -0.39}, darkLine()));
        break;
    case KnobStyle::dial:
        profile << V2{1.3, 0} << V2{1.3, 0.1} << V2{1.24, 0.18} << V2{1.0, 0.3} << V2{0.94, 0.36} << V2{0.9, 0.95}
                << arc({0.82, 0.95}, 0.08, 0, 90, 6) << V2{0, 1.03};
        own(turned(profile));
        node->add(solid(turned({{0.7, 1.03}, {0.7, 1.05}, {0, 1.05}}), {aluminium()}));
        node->add(marker(0.09, 0.02, 0.54, {0, 1.055, -0.37}, darkLine()));
        node->add(marker(0.1, 0.02, 0.3, {0, 0.215, -1.12}, line, -0.4636));
        break;
    case KnobStyle::trim:
        profile << V2{0.44, 0} << V2{0.44, 0.5} << arc({0.38, 0.5}, 0.06, 0, 90, 5) << V2{0, 0.56};
        own(turned(profile, 18, 0.07, {0, 0.5}));
        node->add(marker(0.08, 0.02, 0.34, {0, 0.565, -0.19}, line));
        break;
    }
    return node;
}

LED led(bool jewel) {
    LED result;
    result.lens = Finish::pbr(QColor(90, 14, 10), jewel ? 0.08 : 0.15, 0, 0);
    result.node = Node::make();
    Profile bezel, lens;
    if (jewel) {
        bezel << V2{0.56, 0} << V2{0.56, 0.08} << V2{0.5, 0.14} << V2{0.45, 0.26} << arc({0.41, 0.26}, 0.04, 0, 90, 4)
              << V2{0.34, 0.3};
        lens << V2{0.34, 0.22} << V2{0.34, 0.3} << V2{0.27, 0.43} << V2{0.13, 0.5} << V2{0, 0.5};
        result.node->add(solid(turned(bezel), {chrome()}));
        // Smoothing 0 keeps the creases between profile pieces, and 10 segments instead of 72
        // leave the stone visibly ten-sided.
        result.node->add(solid(turned(lens, 0, 0, {}, 0, 10), {result.lens}));
    } else {
        bezel << V2{0.42, 0} << V2{0.42, 0.06} << V2{0.36, 0.1} << V2{0.33, 0.24} << arc({0.29, 0.24}, 0.04, 0, 90, 4)
              << V2{0.24, 0.28};
        lens << V2{0.24, 0.2} << V2{0.24, 0.28} << arc({0, 0.28}, 0.24, 0, 90, 10);
        result.node->add(solid(turned(bezel), {chrome()}));
        result.node->add(solid(turned(lens), {result.lens}));
    }
    result.glow = Node::make();
    // Clear of both lens tops, 0.5 for the jewel and 0.28 + 0.24 = 0.52 for the dome.
    result.glow->position = {0, 0.6f, 0};
    Light light;
    light.type = Light::Type::omni;
    light.attenuationStart = 0;
    light.attenuationEnd = 1.3;
    result.glow->light = light;
    result.node->add(result.glow);
    return result;
}

NodeRef footswitch() {
    NodeRef node = Node::make();
    node->add(solid(turned({{0.86, 0}, {0.86, 0.05}, {0, 0.05}}), {chrome()}));
    NodeRef nut = solid(prism(6, 0.72, 0.2), {chrome()});
    nut->position = {0, 0.05f, 0};
    node->add(nut);
    Profile plunger;
    // Begins where the nut ends, at 0.05 + 0.2 = 0.25. The last arc closes the dome on the axis at
    // 0.26 + 0.98 = 1.24.
    plunger << V2{0.58, 0.25} << V2{0.58, 0.55} << V2{0.5, 0.6} << V2{0.5, 1.05} << arc({0.42, 1.05}, 0.08, 0, 70, 6)
            << arc({0, 0.26}, 0.98, 64, 90, 8);
    node->add(solid(turned(plunger), {chrome()}));
    return node;
}

NodeRef toggle() {
    NodeRef node = Node::make();
    node->add(solid(prism(6, 0.46, 0.12), {chrome()}));
    node->add(solid(turned({{0.3, 0.12}, {0.3, 0.34}, {0.24, 0.4}, {0, 0.4}}), {chrome()}));
    Profile lever;
    lever << V2{0.1, 0} << V2{0.15, 0.85} << arc({0, 0.85}, 0.15, 0, 90, 8);
    NodeRef arm = solid(turned(lever), {chrome()});
    // The lever's foot sits inside the bushing, which reaches 0.4, and the tilt of 0.349 radians,
    // about 20 degrees, turns about that foot.
    arm->position = {0, 0.3f, 0};
    arm->setEuler(-0.349, 0, 0);
    node->add(arm);
    return node;
}

NodeRef jack(MaterialRef sleeve, double bore) {
    NodeRef node = Node::make();
    node->add(solid(prism(6, 0.66, 0.16), {chrome()}));
    // Up the outside, over the rim and down to a floor at 0.2; on the way down the normals face
    // the axis, so the bore shows its inner wall. bore is a radius and has to stay below 0.46.
    node->add(solid(turned({{0.5, 0.16}, {0.5, 0.42}, {0.46, 0.46}, {bore, 0.46}, {bore, 0.2}, {0, 0.2}}, 0, 0, {}, 20),
                    {std::move(sleeve)}));
    return node;
}

} // namespace PedalKit::Parts
