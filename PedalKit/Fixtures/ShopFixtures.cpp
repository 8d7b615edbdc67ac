/*
 * Paints the wood and velvet textures and composes ready-to-render shots of a plank, a tag and a
 * carpet, each a scene with lights, a camera and a size in pixels. The painted pictures are cached
 * and shared behind one lock, while materials and nodes are made anew for every call and may be
 * changed freely. The plank and the tag take their lights from rig; the carpet sets up its own.
 * Lengths are in centimetres, and k is the number of pixels per centimetre.
 */
#include "PedalKit/Fixtures/ShopFixtures.h"

#include "PedalKit/Finishes/Finish.h"
#include "PedalKit/Finishes/Surface.h"
#include "PedalKit/Mesh/Mesh.h"
#include "PedalKit/Parts/Parts.h"

#include <QColorSpace>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <map>
#include <mutex>

namespace PedalKit {

namespace {

std::mutex fixtureLock; // the textures are painted once, from whichever thread asks first

QImage fixtureBitmap(int width, int height, QColor fill) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.setColorSpace(QColorSpace(QColorSpace::SRgb));
    image.fill(fill);
    return image;
}

// Draws with y measured from the bottom of the bitmap.
void fromBottom(QPainter& painter, int height) {
    // The flip applies to a point first and the shift second, so y becomes height - y. Swapping
    // the two calls would move the drawing off the bitmap.
    painter.translate(0, height);
    painter.scale(1, -1);
}

Light lightOf(Light::Type type, QColor colour, double intensity) {
    Light light;
    light.type = type;
    light.colour = colour;
    light.intensity = intensity;
    return light;
}

NodeRef lightNode(const Light& light) {
    NodeRef node = Node::make();
    node->light = light;
    return node;
}

// The scale is half the height of the view, which is why callers pass half of what the picture
// must show. Anything nearer than 1 or farther than far is cut off.
NodeRef orthographic(double scale, double far) {
    NodeRef node = Node::make(QStringLiteral("camera"));
    Camera camera;
    camera.orthographic = true;
    camera.orthographicScale = scale;
    camera.near = 1;
    camera.far = far;
    node->camera = camera;
    return node;
}

} // namespace

namespace Wood {

// Draws each pairing of theme and edge once. The lock is held while painting, so a second thread
// asking meanwhile waits and then finds the picture in the cache.
Picture grain(RoomTheme theme, bool edge) {
    const QString key = word(theme) + (edge ? QStringLiteral("-edge") : QString());
    std::lock_guard guard(fixtureLock);
    static std::map<QString, Picture> drawn;
    if (auto found = drawn.find(key); found != drawn.end()) return found->second;
    struct Colours { QRgb base, a, b; };
    const bool dark = theme == RoomTheme::dark;
    const Colours c = edge ? (dark ? Colours{0x5E3D24, 0x32200F, 0x7A5536} : Colours{0x9E7A4C, 0x6A4A26, 0xB8946A})
                           : (dark ? Colours{0x8A5E3C, 0x4E3018, 0xB08258} : Colours{0xC8A46E, 0x8E6A3C, 0xEAD0A0});
    QImage image = fixtureBitmap(1024, 256, QColor(c.base));
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        fromBottom(painter, 256);
        // The seed is the same for every variant, so all of them share the same line shapes and
        // differ only in their colours.
        Xorshift random(0x5EEDC0FFEE1234);
        for (int line = 0; line < 140; ++line) {
            const double y = 256 * random.uniform();
            QColor colour(random.uniform() < 0.6 ? c.a : c.b);
            colour.setAlphaF(float(0.25 + 0.5 * random.uniform()));
            const double width = 0.6 + 2.4 * random.uniform();
            const double amplitude = 6 * random.uniform();
            const double phase = 2 * M_PI * random.uniform();
            const double wavelength = 180 + 400 * random.uniform();
            QPainterPath path(QPointF(0, y));
            // The sine is sampled every 16 pixels, fine enough for wavelengths of 180 pixels and
            // more to look smooth.
            for (int x = 0; x <= 1024; x += 16)
                path.lineTo(x, y + amplitude * std::sin(phase + 2 * M_PI * x / wavelength));
            painter.strokePath(path, QPen(colour, width));
        }
    }
    return drawn[key] = picture(std::move(image));
}

MaterialRef material(RoomTheme theme, bool edge) {
    // Edges are rougher and have less coat than the face. The lock in grain is already released
    // when Surface::named takes its own.
    MaterialRef m = Finish::pbr(grain(theme, edge), edge ? 0.7 : 0.62, 0, edge ? 0.05 : 0.18);
    m->diffuse.wrapS = m->diffuse.wrapT = Wrap::repeat;
    m->normal.contents = Surface::named(QStringLiteral("grain"));
    m->normal.intensity = 0.35;
    return m;
}

} // namespace Wood

namespace Velvet {

Picture nap() {
    std::lock_guard guard(fixtureLock);
    static Picture drawn;
    if (drawn) return drawn;
    constexpr int side = 1024;
    QImage image = fixtureBitmap(side, side, QColor(14, 45, 22));
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        fromBottom(painter, side);
        Xorshift random(0x7E17E7C0DE5EED);
        const auto u = [&] { return random.uniform(); };
        // Soft blobs, drawn at every neighbouring tile position that reaches the tile, so the
        // texture repeats without a seam.
        const QRgb lightPalette[] = {0x1A4222, 0x1F4C28, 0x16381C}, darkPalette[] = {0x071A0B, 0x0A2010};
        for (int blob = 0; blob < 360; ++blob) {
            QColor colour;
            // Either branch uses exactly one more draw, so the choice of palette does not shift
            // the rest of the sequence.
            if (u() < 0.5) colour = QColor(lightPalette[std::min(int(u() * 3), 2)]);
            else colour = QColor(darkPalette[std::min(int(u() * 2), 1)]);
            const double alpha = 0.14 + 0.22 * u(), radius = 70 + 190 * u();
            const double x = u() * side, y = u() * side, aspect = 0.45 + 0.55 * u(), angle = M_PI * u();
            // The rim keeps the centre's colour and loses only its opacity, so the blob fades out
            // without a tint of another colour.
            QColor centre = colour, rim = colour;
            centre.setAlphaF(float(alpha));
            rim.setAlphaF(0);
            QRadialGradient gradient(QPointF(0, 0), radius);
            gradient.setColorAt(0, centre);
            gradient.setColorAt(1, rim);
            for (int i = -1; i <= 1; ++i)
                for (int j = -1; j <= 1; ++j) {
                    const double cx = x + i * side, cy = y + j * side;
                    // Tests the full circle, which encloses the squashed ellipse, so no visible
                    // copy is lost. A blob at x = 1000 with radius 100 is also drawn at -24, but
                    // not at 2024.
                    if (cx + radius < 0 || cx - radius > side || cy + radius < 0 || cy - radius > side) continue;
                    painter.save();
                    // The ellipse is squashed along its own axis, then turned, then moved into
                    // place; QPainter applies the last call first. Its rotate takes degrees, hence
                    // the conversion.
                    painter.translate(cx, cy);
                    painter.rotate(angle * 180 / M_PI);
                    painter.scale(1, aspect);
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(gradient);
                    painter.drawEllipse(QPointF(0, 0), radius, radius);
                    painter.restore();
                }
        }
        // Brush strokes of the nap, each bent into a quadratic curve.
        for (int stroke = 0; stroke < 90; ++stroke) {
            const double x = u() * side, y = u() * side;
            const double jitter = u(), direction = u();
            // Strokes run roughly across or up the tile, at most 0.45 radians off either
            // direction.
            const double theta = (jitter - 0.5) * 0.9 + (direction < 0.5 ? M_PI / 2 : 0);
            const double length = 180 + 420 * u();
            QColor colour = u() < 0.55 ? QColor(29, 72, 38) : QColor(8, 25, 12);
            colour.setAlphaF(float(0.05 + 0.07 * u()));
            const double width = 18 + 46 * u(), bend = (u() - 0.5) * 60;
            const QPointF from(x, y), to(x + length * std::cos(theta), y + length * std::sin(theta));
            // Pushes the midpoint sideways by up to 30 pixels, at right angles to the stroke.
            const QPointF control = (from + to) / 2 + bend * QPointF(std::cos(theta + M_PI / 2), std::sin(theta + M_PI / 2));
            QPen pen(colour, width);
            pen.setCapStyle(Qt::RoundCap);
            for (int i = -1; i <= 1; ++i)
                for (int j = -1; j <= 1; ++j) {
                    // All nine copies are drawn without a reach test. One tile of offset is
                    // enough, since a stroke starts inside the tile and is at most 600 pixels
                    // long.
                    const QPointF offset(i * side, j * side);
                    QPainterPath path(from + offset);
                    path.quadTo(control + offset, to + offset);
                    painter.strokePath(path, pen);
                }
        }
        // The restore after each blob brought back the default pen, which would outline every
        // speck.
        painter.setPen(Qt::NoPen);
        for (int speck = 0; speck < 42000; ++speck) {
            // Centres stay 2 pixels from the edges and radii stay below 1.7, so no speck crosses
            // the seam and none needs copies.
            const double x = 2 + 1020 * u(), y = 2 + 1020 * u();
            QColor colour = u() < 0.5 ? QColor(42, 90, 51) : QColor(5, 19, 10);
            colour.setAlphaF(float(0.06 + 0.12 * u()));
            const double radius = 0.6 + 1.1 * u();
            painter.setBrush(colour);
            painter.drawEllipse(QPointF(x, y), radius, radius);
        }
    }
    drawn = picture(std::move(image));
    return drawn;
}

} // namespace Velvet

namespace ShopFixtures {

double plankHeight(double depthCm, double thicknessCm) {
    return depthCm * 0.766044443118978 + thicknessCm * 0.6427876096865393 + 0.4;
}

// Adds a warm key light with shadows, a cool fill and an ambient light, all aimed at or around
// over. The reach sets the shadow's extent and must cover the object. The environment is set as
// well, so a caller wanting another intensity has to change it after this call.
void rig(Scene& scene, QVector3D over, double reach) {
    // Unit vector towards the key light, so reach + 60 is its true distance from over.
    const QVector3D u(0.46734521752829616f, 0.7222607907255485f, 0.5098311463945049f);
    Light key = lightOf(Light::Type::directional, QColor(255, 227, 191), 1050);
    key.castsShadow = true;
    key.shadowColour = QColor::fromRgbF(0, 0, 0, 0.5f);
    key.shadowRadius = 6;
    key.shadowSamples = 16;
    key.shadowMapSize = 2048;
    key.shadowScale = reach;
    key.shadowNear = 1;
    key.shadowFar = 400;
    NodeRef keyNode = lightNode(key);
    keyNode->position = over + float(reach + 60) * u;
    keyNode->look(over);
    NodeRef fill = lightNode(lightOf(Light::Type::directional, QColor(201, 216, 255), 260));
    fill->position = over + QVector3D(-70, 60, -30);
    fill->look(over);
    for (const NodeRef& node : {keyNode, fill, lightNode(lightOf(Light::Type::ambient, QColor(70, 70, 78), 150))})
        scene.root->add(node);
    scene.environment = Room::tent();
    scene.environmentIntensity = 0.9;
}

NodeRef plankNode(RoomTheme theme, double w, double d, double t) {
    MaterialRef face = Wood::material(theme, false), edge = Wood::material(theme, true);
    // The repeat count grows with the width to keep the grain at one size: 60 cm takes one copy
    // and 120 cm two.
    face->diffuse.contentsTransform.scale(float(w / 60), 1, 1);
    edge->diffuse.contentsTransform.scale(float(w / 60), 0.25f, 1);
    NodeRef node = Parts::solid(box(w, t, d, 0.18, true), {edge, edge, edge, edge, face, edge}, QStringLiteral("plank"));
    // The camera in plank counts on this shift by half of each size, which puts the front lower
    // edge at y = 0 and z = 0.
    node->position = QVector3D(float(w / 2), float(t / 2), float(-d / 2));
    return node;
}

Shot plank(RoomTheme theme, double w, double d, double t, double k) {
    Shot shot;
    shot.scene.background = Qt::transparent;
    shot.scene.root->add(plankNode(theme, w, d, t));
    rig(shot.scene, QVector3D(float(w / 2), 0, float(-d / 2)), std::max(w, d) / 2 + 10);
    const double g = plankHeight(d, t), h = g / 2;
    const double s = std::sin(40 * M_PI / 180), c = std::cos(40 * M_PI / 180);
    shot.camera = orthographic(h, 400);
    shot.camera->setEuler(-50 * M_PI / 180, 0, 0);
    // The position is h - 0.2 along the camera's up axis and 120 back along its line of sight. The
    // view therefore runs from -0.2 to g - 0.2, while the plank fills 0 to g - 0.4, leaving 0.2 cm
    // free above and below. There is no margin at the sides.
    shot.camera->position = QVector3D(float(w / 2), float((h - 0.2) * s + 120 * c), float(-(h - 0.2) * c + 120 * s));
    shot.scene.root->add(shot.camera);
    shot.width = int(w * k);
    shot.height = int(g * k);
    return shot;
}

Shot tag(RoomTheme, double w, double h, double k) {
    Shot shot;
    shot.scene.background = Qt::transparent;
    MaterialRef card = Finish::pbr(QColor(251, 247, 238), 0.9, 0, 0);
    card->normal.contents = Surface::named(QStringLiteral("grain"));
    card->normal.intensity = 0.2;
    constexpr double flatness = 0.05;
    // The hole is 0.6 wide, with its centre 0.75 below the top of the card.
    const Mesh shape = extrudeShape(roundedRectangle(-w / 2, 0, w, h, 0.45, flatness),
                                    {ellipse(-0.3, h - 1.05, 0.6, 0.6, flatness)}, 0.08);
    NodeRef hanging = Node::make(QStringLiteral("tag"));
    hanging->add(Parts::solid(shape, {card}, QStringLiteral("card")));
    NodeRef ring = Parts::solid(torus(0.5, 0.09), {Parts::chrome()}, QStringLiteral("ring"));
    ring->setEuler(M_PI / 2, 0, 0);
    ring->position = QVector3D(0, float(h - 0.35), 0.1f);
    hanging->add(ring);
    // Tilts card and ring together by about 6 degrees, so they stay joined.
    hanging->setEuler(-0.1047, 0, 0);
    shot.scene.root->add(hanging);
    rig(shot.scene, QVector3D(0, float(h / 2), 0), std::max(w, h) / 2 + 10);
    // Replaces the 0.9 set by rig, so it must come after that call.
    shot.scene.environmentIntensity = 1.25;
    // Shows h + 1 cm, half a centimetre beyond the card at the top and at the bottom.
    shot.camera = orthographic(h / 2 + 0.5, 400);
    shot.camera->position = QVector3D(0, float(h / 2), 60);
    shot.scene.root->add(shot.camera);
    // Keeps the card's proportions: w = 4, h = 7 and k = 100 give 457 by 800 pixels. The extra
    // width leaves about 0.29 cm on each side.
    shot.width = int(k * w * (h + 1) / h);
    shot.height = int((h + 1) * k);
    return shot;
}

Shot carpet(double s, double k) {
    Shot shot;
    shot.scene.background = Qt::transparent;
    MaterialRef velvet = Finish::pbr(Velvet::nap(), 0.78, 0, 0);
    velvet->diffuse.wrapS = velvet->diffuse.wrapT = Wrap::repeat;
    velvet->normal.contents = Surface::named(QStringLiteral("nap"));
    velvet->normal.intensity = 0.8;
    velvet->normal.wrapS = velvet->normal.wrapT = Wrap::repeat;
    velvet->normal.contentsTransform.scale(float(s / 6), float(s / 6), 1); // one repeat per 6 cm
    shot.scene.root->add(Parts::solid(plane(s, s), {velvet}, QStringLiteral("carpet")));
    NodeRef key = lightNode(lightOf(Light::Type::directional, QColor(255, 239, 220), 760));
    // A directional light needs only its angle, so no position is set here.
    key->setEuler(-0.8, 0.4, 0);
    NodeRef fill = lightNode(lightOf(Light::Type::directional, QColor(216, 240, 208), 420));
    fill->setEuler(-1.25, -0.6, 0);
    for (const NodeRef& node : {key, fill, lightNode(lightOf(Light::Type::ambient, QColor(46, 58, 46), 200))})
        shot.scene.root->add(node);
    shot.scene.environment = Room::tent();
    shot.scene.environmentIntensity = 0.55;
    // The view is exactly s high and the picture is square, so the carpet fills it to the edges
    // with no transparent border.
    shot.camera = orthographic(s / 2, 100);
    shot.camera->position = QVector3D(0, 0, 40);
    shot.scene.root->add(shot.camera);
    shot.width = shot.height = int(s * k);
    return shot;
}

} // namespace ShopFixtures
} // namespace PedalKit
