/*
 * Sizes a pedalboard to the pedals on it, builds its furniture from simple solids, and paints the
 * room's floor and wall. fitting() gives the body that build() then needs, and both should get the
 * same footprints, since build() takes the board's middle from them again. The heights stack down
 * from y = 0, the top of the strips. The room pictures are painted on first use and shared from a
 * cache behind one lock.
 */
#include "PedalKit/Board/BoardBody.h"

#include "PedalKit/Finishes/Finish.h"
#include "PedalKit/Finishes/Surface.h"
#include "PedalKit/Mesh/Mesh.h"
#include "PedalKit/Parts/Parts.h"

#include <QColorSpace>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <map>
#include <mutex>

namespace PedalKit {

QString word(RoomTheme theme) { return theme == RoomTheme::dark ? QStringLiteral("dark") : QStringLiteral("light"); }

BoardBody BoardBody::fitting(const std::vector<Footprint>& footprints) {
    // An empty board gets the size of a 12 wide, 12.2 long load: 12 + 4.4 = 16.4 and 12.2 + 2.8 =
    // 15.
    if (footprints.empty()) return {16.4, 15, -2.2};
    double right = -INFINITY, longest = 0;
    for (const Footprint& f : footprints) {
        right = std::max(right, f.left + f.width);
        longest = std::max(longest, f.length);
    }
    // The first footprint is taken as the leftmost, so the list must run from left to right; the
    // right end is searched for.
    const double first = footprints.front().left;
    return {right - first + 2 * endMargin, longest + 2 * sideMargin, first - endMargin};
}

void BoardBody::build(Node& furniture, const BoardBody& b, const std::vector<Footprint>& footprints) {
    while (!furniture.children().empty()) furniture.children().back()->removeFromParent();
    double longest = 0;
    for (const Footprint& f : footprints) longest = std::max(longest, f.length);
    // Pedals reach back from z = 0, so the board's middle lies half the longest one behind it;
    // -6.1 matches the 12.2 of an empty board.
    const double zc = footprints.empty() ? -6.1 : -longest / 2;
    const double cx = b.left + b.width / 2;
    const double zBack = zc - b.depth / 2, zFront = zc + b.depth / 2;
    const double rw = b.railWidth();
    const auto place = [&](const Mesh& mesh, MaterialRef material, double x, double y, double z) {
        NodeRef node = Parts::solid(mesh, {std::move(material)});
        node->position = QVector3D(float(x), float(y), float(z));
        furniture.add(node);
    };

    MaterialRef slab = Finish::pbr(QColor(31, 31, 34), 0.9, 0.15, 0);
    slab->normal.contents = Surface::named("grain");
    slab->normal.intensity = 0.6;
    slab->normal.wrapS = slab->normal.wrapT = Wrap::repeat;
    // The scale grows with the board, so the grain is not stretched on a wide one: 16.4 by 15
    // gives 4.1 by 3.75 repeats, which needs the repeat wrap.
    slab->normal.contentsTransform.scale(float(b.width / 4), float(b.depth / 4), 1);
    // Each y below is a middle height: slab -1.78 to -0.58, rails up to -0.08, strips up to 0,
    // feet down to -2.78. Changing one thickness means moving its neighbours and BoardBody::height
    // with it.
    place(box(b.width, 1.2, b.depth, 0.25), slab, cx, -1.18, zc);

    const MaterialRef rail = Finish::pbr(QColor(44, 44, 48), 0.46, 0.65, 0);
    // A depth of 15 leaves four rails of 2.5 with five gaps of 1, so the rails repeat every 3.5.
    for (int k = 0; k < rails; ++k) place(box(b.width - 1.2, 0.5, rw, 0.1), rail, cx, -0.33, zBack + 1 + rw / 2 + k * (rw + 1));
    place(box(b.width, 0.9, 0.6, 0.12), Parts::aluminium(), cx, -0.13, zBack + 0.3);
    place(box(b.width, 0.9, 0.6, 0.12), Parts::aluminium(), cx, -0.13, zFront - 0.3);

    const MaterialRef strip = Finish::pbr(QColor(20, 20, 20), 1, 0, 0);
    for (const Footprint& f : footprints) {
        // Short pedals still get a strip 2 long; one of 12.2 gets 10.8.
        const Mesh mesh = box(1.6, 0.08, std::max(f.length - 1.4, 2.0));
        place(mesh, strip, f.left + f.width / 2 - 0.22 * f.width, -0.04, zc);
        place(mesh, strip, f.left + f.width / 2 + 0.22 * f.width, -0.04, zc);
    }

    const MaterialRef foot = Finish::pbr(QColor(16, 16, 16), 0.95, 0, 0);
    // A cylinder of radius 1.1 and height 1, standing on its base, centred on its middle.
    const Mesh cylinder = lathe({{0, -0.5}, {1.1, -0.5}, {1.1, 0.5}, {0, 0.5}}, 48, 40);
    for (const auto& [x, z] : {std::pair{b.left + 2.5, zBack + 2.2}, std::pair{b.left + 2.5, zFront - 2.2},
                               std::pair{b.right() - 2.5, zBack + 2.2}, std::pair{b.right() - 2.5, zFront - 2.2}})
        place(cylinder, foot, x, -2.28, z);
}

namespace Room {

namespace {

std::mutex paintedLock;
std::map<QString, Picture>& painted() {
    static std::map<QString, Picture> cache;
    return cache;
}

Picture paintedOnce(const QString& key, const std::function<QImage()>& paint) {
    // The lock is held while painting, so a second caller waits for the picture instead of
    // painting it again. The paint function must not call paintedOnce() itself, as the mutex is
    // not recursive, and the key must name everything the picture depends on.
    std::lock_guard guard(paintedLock);
    Picture& made = painted()[key];
    if (!made) made = picture(paint());
    return made;
}

QImage roomBitmap(int width, int height) {
    // The pixels start uninitialised, so a caller has to fill the whole image.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.setColorSpace(QColorSpace(QColorSpace::SRgb));
    return image;
}

QColor blend(QColor a, QColor b) {
    return QColor::fromRgbF((a.redF() + b.redF()) / 2, (a.greenF() + b.greenF()) / 2, (a.blueF() + b.blueF()) / 2);
}

} // namespace

std::vector<FloorSpeck> floorSpecks(int count) {
    // The fixed seed gives the same floor on every run. The draws go x, y, colour; changing their
    // order changes every speck.
    Xorshift random(0x6F1D3B5A9C2E4D71ull);
    std::vector<FloorSpeck> specks;
    specks.reserve(size_t(std::max(0, count)));
    for (int speck = 0; speck < count; ++speck) {
        const double x = random.uniform() * 1024, y = random.uniform() * 1024;
        specks.push_back({x, y, random.uniform() > 0.5});
    }
    return specks;
}

Picture floor(RoomTheme theme) {
    return paintedOnce(QStringLiteral("floor-") + word(theme), [theme] {
        QImage image = roomBitmap(1024, 1024);
        const bool light = theme == RoomTheme::light;
        const QColor a(light ? 0xF6F6F8 : 0x2B2B30), b(light ? 0xC4C4CB : 0x08080A);
        QPainter painter(&image);
        // The corners lie about 724 from the centre, inside the radius of 760, so the gradient
        // covers the whole image.
        QRadialGradient gradient(512, 512, 760);
        gradient.setColorAt(0, a);
        gradient.setColorAt(0.45, blend(a, b));
        gradient.setColorAt(1, b);
        gradient.setSpread(QGradient::PadSpread);
        painter.fillRect(image.rect(), gradient);
        for (const FloorSpeck& speck : floorSpecks(60000)) {
            QColor colour = speck.white ? QColor(Qt::white) : QColor(Qt::black);
            colour.setAlphaF(0.025f);
            // Speck y counts from the bottom and the painter's from the top: y = 0 fills rows 1022
            // and 1023.
            painter.fillRect(QRectF(speck.x, 1024 - speck.y - 2, 2, 2), colour);
        }
        return image;
    });
}

Picture wall(RoomTheme theme) {
    return paintedOnce(QStringLiteral("wall-") + word(theme), [theme] {
        QImage image = roomBitmap(64, 512);
        const bool light = theme == RoomTheme::light;
        QLinearGradient gradient(0, 512, 0, 0); // bottom to top
        gradient.setColorAt(0, QColor(light ? 0xE4E4E9 : 0x1A1A1E));
        gradient.setColorAt(1, QColor(light ? 0xF7F7FA : 0x050506));
        QPainter painter(&image);
        painter.fillRect(image.rect(), gradient);
        return image;
    });
}

} // namespace Room

namespace Shelving {

int perShelf(double width, double item, double gap) {
    // n items need n - 1 gaps, hence the extra gap on the width: 100 wide with items of 20 and
    // gaps of 5 gives 105 / 25 = 4.2, so 4.
    const double n = std::floor((width + gap) / (item + gap));
    if (!std::isfinite(n) || n < 2) return 1;
    // The cap comes before the cast, because converting a double beyond int's range is undefined.
    return n > 1e6 ? 1000000 : int(n);
}

} // namespace Shelving
} // namespace PedalKit
