/*
 * Turns a finish into numbers and the numbers into materials. The rule of a finish supplies
 * roughness, metalness, coat and normal map; sides and top hand the first three to pbr, which
 * makes a fresh Material, and then set up its texture slots. For sparkle, steel and striped looks
 * sides paints its own bitmap, while top is given its pictures by the caller.
 */
#include "PedalKit/Finishes/Finish.h"

#include "PedalKit/Finishes/Surface.h"

#include <QColorSpace>

namespace PedalKit::Finish {

QColor colour(std::uint32_t rgb) { return QColor::fromRgb(QRgb(0xFF000000u | (rgb & 0xFFFFFF))); }

// The values follow the field order of FinishRule: rough, metal, coat, surface, depth, room, tent.
// Steel has no normal map, because sides paints its brushing into the diffuse picture. A value
// outside the six cases gets the gloss rule.
FinishRule rule(PedalFinish finish) {
    switch (finish) {
    case PedalFinish::gloss: return {0.38, 0, 0.55, Surface::named("peel"), 0.22, 1.25, false};
    case PedalFinish::matte: return {0.78, 0, 0, Surface::named("grain"), 0.75, 1.3, false};
    case PedalFinish::hammered: return {0.34, 0.5, 0.3, Surface::named("hammer"), 0.36, 1.3, false};
    case PedalFinish::sparkle: return {0.26, 0.55, 0.9, Surface::named("flake"), 1.0, 1.3, false};
    case PedalFinish::steel: return {0.48, 0.66, 0, nullptr, 0, 1.0, true};
    case PedalFinish::aluminium: return {0.56, 0.7, 0, Surface::named("blast"), 0.9, 1.05, true};
    }
    return rule(PedalFinish::gloss);
}

QString title(PedalFinish finish) {
    // The enum's value indexes this array directly, so a new finish needs its title at the
    // matching position.
    static const char* const titles[] = {"Gloss paint", "Matte powder coat", "Hammered",
                                         "Sparkle",     "Brushed steel",     "Bare aluminium"};
    return QString::fromLatin1(titles[int(finish)]);
}

MaterialRef pbr(const Contents& contents, double rough, double metal, double coat) {
    auto material = std::make_shared<Material>();
    material->lighting = LightingModel::physicallyBased;
    if (const auto* rgb = std::get_if<std::uint32_t>(&contents)) material->diffuse.contents = colour(*rgb);
    if (const auto* c = std::get_if<QColor>(&contents)) material->diffuse.contents = *c;
    if (const auto* p = std::get_if<Picture>(&contents)) material->diffuse.contents = *p;
    material->roughness.contents = rough;
    material->metalness.contents = metal;
    // Without a coat both clear-coat properties keep the defaults of Material.
    if (coat > 0) {
        material->clearCoat.contents = coat;
        material->clearCoatRoughness.contents = 0.12;
    }
    return material;
}

namespace {

QMatrix4x4 scaledBy(double x, double y) {
    QMatrix4x4 m;
    m.scale(float(x), float(y), 1);
    return m;
}

// QImage leaves new pixels uninitialised, so a caller must cover the whole bitmap before blending
// marks over it, as each branch of sides does.
QImage finishBitmap(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.setColorSpace(QColorSpace(QColorSpace::SRgb));
    return image;
}

} // namespace

MaterialRef sides(const PedalLook& look) {
    const FinishRule r = rule(look.finish);
    const bool striped = look.artwork == Artwork::kessyl && look.level == PrintLevel::lit;
    Contents contents = look.body;
    if (look.finish == PedalFinish::sparkle) {
        QImage image = finishBitmap(512, 512);
        image.fill(colour(look.body));
        QPainter painter(&image);
        Surface::speckle(painter, 512, 512);
        // The painter has to end before the image it draws on is moved away.
        painter.end();
        contents = picture(std::move(image));
    } else if (look.finish == PedalFinish::steel) {
        QImage image = finishBitmap(2048, 512);
        QPainter painter(&image);
        Surface::brushed(painter, 2048, 512, colour(look.body));
        painter.end();
        contents = picture(std::move(image));
    } else if (striped) {
        // Top-left origin: the stripes sit 18–25 % and 28–30 % down the wall's texture.
        QImage image = finishBitmap(8, 512);
        image.fill(colour(look.body));
        QPainter painter(&image);
        painter.fillRect(QRectF(0, 92.16, 8, 128 - 92.16), colour(look.accent2.value_or(look.accent)));
        painter.fillRect(QRectF(0, 143.36, 8, 153.6 - 143.36), colour(look.accent));
        painter.end();
        contents = picture(std::move(image));
    }
    MaterialRef material = pbr(contents, r.rough, r.metal, r.coat);
    MaterialProperty& diffuse = material->diffuse;
    if (striped && !bare(look.finish)) {
        // The picture covers five texture units down the wall, which puts the first stripe at 0.9
        // to 1.25 units. Clamping lets the body colour of the outer rows run on beyond the
        // picture, so the stripes appear once, while the 8-pixel width repeats along the wall.
        diffuse.contentsTransform = scaledBy(1, 0.2);
        diffuse.wrapS = Wrap::repeat;
        diffuse.wrapT = Wrap::clamp;
    } else if (look.finish == PedalFinish::steel) {
        // One copy spans 16 by 4 texture units, so 2048 by 512 pixels come to 128 pixels per unit
        // both ways and the streaks are not distorted.
        diffuse.contentsTransform = scaledBy(0.0625, 0.25);
        diffuse.wrapS = diffuse.wrapT = Wrap::repeat;
    } else if (look.finish == PedalFinish::sparkle) {
        diffuse.contentsTransform = scaledBy(0.5, 0.5);
        diffuse.wrapS = diffuse.wrapT = Wrap::repeat;
    }
    if (r.surface) {
        material->normal.contents = r.surface;
        material->normal.intensity = r.depth;
        material->normal.contentsTransform = scaledBy(0.25, 0.25);
        material->normal.wrapS = material->normal.wrapT = Wrap::repeat;
        material->normal.mipLinear = true;
    }
    return material;
}

MaterialRef top(const PedalLook& look, Picture art, Picture mask, Picture glow) {
    const FinishRule r = rule(look.finish);
    MaterialRef material = pbr(art, r.rough, r.metal, r.coat);
    material->diffuse.mipLinear = true;
    material->diffuse.maxAnisotropy = 8;
    // A mask replaces the single metalness of the rule, so metal can vary over the face.
    if (mask) material->metalness.contents = mask;
    if (glow) {
        material->emission.contents = glow;
        material->emission.mipLinear = true;
    }
    if (r.surface) {
        // Repeats of the normal map across and down the face, one row per enclosure box in the
        // order of the enum's values; a new box needs a row here.
        static const double repeats[][2] = {{1.0, 2.3}, {1.65, 3.05}, {3.0, 2.375}, {2.2, 2.65}, {4.375, 3.5}};
        material->normal.contents = r.surface;
        material->normal.intensity = r.depth;
        material->normal.contentsTransform = scaledBy(repeats[int(look.box)][0], repeats[int(look.box)][1]);
        material->normal.wrapS = material->normal.wrapT = Wrap::repeat;
        material->normal.mipLinear = true;
    }
    return material;
}

} // namespace PedalKit::Finish
