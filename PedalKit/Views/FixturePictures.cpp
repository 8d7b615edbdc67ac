/*
 * Checks the size a picture would have before building its shot, then renders the shot and falls
 * back to a transparent image if the renderer gives none.
 */
#include "PedalKit/Views/FixturePictures.h"

#include "PedalKit/Views/SceneView.h"

#include <cmath>

namespace PedalKitViews::ShopFixtures {

namespace {

bool pictureSize(double width, double height) {
    return std::isfinite(width) && std::isfinite(height) && width >= 1 && height >= 1 && width <= 16384 && height <= 16384;
}

QImage shoot(const PedalKit::ShopFixtures::Shot& shot) {
    // The shot carries its own whole-number size, so the limits are tested again on what is really
    // rendered.
    if (shot.width < 1 || shot.height < 1 || shot.width > 16384 || shot.height > 16384) return {};
    QImage image = scenePicture(shot.scene, shot.camera, shot.width, shot.height);
    if (image.isNull()) {
        image = QImage(shot.width, shot.height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    return image;
}

} // namespace

QImage plank(PedalKit::RoomTheme theme, double w, double d, double t, double k) {
    if (!pictureSize(w * k, PedalKit::ShopFixtures::plankHeight(d, t) * k)) return {};
    return shoot(PedalKit::ShopFixtures::plank(theme, w, d, t, k));
}

QImage tag(PedalKit::RoomTheme theme, double w, double h, double k) {
    // The height is tested first because the width divides by it. Width 6, height 3 and 10 dots
    // per cm make 80 × 40.
    if (!(h > 0) || !pictureSize(k * w * (h + 1) / h, (h + 1) * k)) return {};
    return shoot(PedalKit::ShopFixtures::tag(theme, w, h, k));
}

QImage carpet(double s, double k) {
    if (!pictureSize(s * k, s * k)) return {};
    return shoot(PedalKit::ShopFixtures::carpet(s, k));
}

} // namespace PedalKitViews::ShopFixtures
