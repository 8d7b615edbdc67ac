/*
 * Turns a scene material into a glTF material entry, together with the images, samplers and
 * textures it needs, and returns its index in the document. Builder::material reads each property
 * as a picture or a number or colour, sends pictures through texture, and builds a text key beside
 * the JSON so that materials with equal keys become one entry. Pictures are scaled down to
 * textureMax and encoded as JPEG or PNG before they reach the document. The maps in Builder carry
 * the indices from one call to the next, so one Builder has to serve the whole export. A picture
 * that can't be drawn or encoded ends the export with an ExportError.
 */
#include "PedalKit/Export/ExportBuilder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>
#include <QPainter>

#include <cmath>

namespace PedalKit::PedalExport {

namespace {

double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// None when the property holds no colour, so callers can fall through to a default. toRgb comes
// first because a QColor may be stored in another model such as HSV; its alpha is dropped.
std::optional<std::array<double, 3>> linearColour(const MaterialProperty& property) {
    const auto colour = property.colour();
    if (!colour) return std::nullopt;
    const QColor srgb = colour->toRgb();
    return std::array<double, 3>{linear(srgb.redF()), linear(srgb.greenF()), linear(srgb.blueF())};
}

// glTF takes the OpenGL wrap codes. Clamp leaves the switch and shares the final return with a
// value that no case names.
int wrapCode(Wrap wrap) {
    switch (wrap) {
    case Wrap::repeat: return 10497;
    case Wrap::mirror: return 33648;
    case Wrap::clamp: break;
    }
    return 33071;
}

// Empty bytes mean that the writer failed; the callers turn that into an ExportError. The image is
// taken by value, so clearing its colour space leaves the caller's copy alone. A negative quality
// keeps the writer's default.
Bytes encoded(QImage image, const char* format, int quality) {
    // glTF pictures are sRGB by definition; an embedded colour profile only makes readers wary.
    image.setColorSpace(QColorSpace());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0) writer.setQuality(quality);
    if (!writer.write(image)) return {};
    return Bytes(bytes.begin(), bytes.end());
}

// Scales both sides by the same factor so that the longer one meets textureMax, and never
// enlarges. With a limit of 2048, 4000 × 1000 becomes 2048 × 512; with a limit of 1000, 5000 × 2
// would round to a height of 0, so a side is held at 1 or more.
QSize fitted(QSize size, int textureMax) {
    const int longer = std::max(size.width(), size.height());
    const double scale = textureMax < longer ? double(textureMax) / longer : 1.0;
    const auto side = [&](int n) { return std::max(1, int(std::round(scale * n))); };
    return {side(size.width()), side(size.height())};
}

// Redraws the image at the given size as four bytes a pixel. Source composition copies alpha as it
// is instead of blending it with the canvas. The result is null when the canvas could not be
// allocated, which callers have to expect.
QImage drawnAt(const QImage& image, QSize size) {
    QImage canvas(size, QImage::Format_RGBA8888_Premultiplied);
    if (canvas.isNull()) return canvas;
    canvas.setColorSpace(QColorSpace(QColorSpace::SRgb));
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRect(QPoint(0, 0), size), image);
    painter.end();
    return canvas;
}

} // namespace

// Draws even a picture that already fits, because the alpha scan below depends on the canvas's
// byte layout. The returned flag tells texture which image type to register the bytes as.
Builder::Encoded Builder::picture(const QImage& image, const char* name) const {
    if (image.isNull()) throw ExportError::png(QString::fromLatin1(name));
    const QImage canvas = drawnAt(image, fitted(image.size(), textureMax));
    if (canvas.isNull()) throw ExportError::png(QString::fromLatin1(name));
    bool opaque = true;
    // In RGBA8888 the fourth byte of a pixel is alpha on every platform. One pixel below 255 is
    // enough to keep the alpha channel, so both loops stop there.
    for (int y = 0; y < canvas.height() && opaque; ++y) {
        const uchar* row = canvas.constScanLine(y);
        for (int x = 0; x < canvas.width(); ++x)
            if (row[4 * x + 3] != 255) {
                opaque = false;
                break;
            }
    }
    // JPEG has no alpha channel, so it is used for wholly opaque pictures; the others go out as
    // PNG.
    Bytes bytes = opaque ? encoded(canvas.convertToFormat(QImage::Format_RGB888), "jpeg", 86) : encoded(canvas, "png", -1);
    if (bytes.empty()) throw ExportError::png(QString::fromLatin1(name));
    return {std::move(bytes), opaque};
}

// Lossless path for pictures whose channels hold data instead of colour. Unlike picture, it
// redraws only when the image is over the limit, so a fitting one keeps its exact pixel values.
Bytes Builder::png(const QImage& image, const char* name) const {
    if (image.isNull()) throw ExportError::png(QString::fromLatin1(name));
    const int longer = std::max(image.width(), image.height());
    const QImage source = textureMax < longer ? drawnAt(image, fitted(image.size(), textureMax)) : image;
    Bytes bytes = encoded(source, "png", -1);
    if (bytes.empty()) throw ExportError::png(QString::fromLatin1(name));
    return bytes;
}

QImage Builder::metalRough(const QImage& metalness, double roughness) {
    const QImage grey = metalness.convertToFormat(QImage::Format_Grayscale8);
    QImage out(grey.size(), QImage::Format_RGBX8888);
    out.setColorSpace(QColorSpace(QColorSpace::SRgb));
    const uchar green = uchar(std::clamp(std::lround(roughness * 255), 0L, 255L));
    for (int y = 0; y < grey.height(); ++y) {
        // Row pointers are fetched afresh for each line because the one-byte and four-byte images
        // have different row lengths and padding.
        const uchar* in = grey.constScanLine(y);
        uchar* row = out.scanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            row[4 * x] = 255;
            row[4 * x + 1] = green;
            row[4 * x + 2] = in[x];
            row[4 * x + 3] = 255;
        }
    }
    return out;
}

// Resolves a picture in three cached steps: image, then sampler, then the texture that pairs them.
// Two properties showing one picture with different wrapping therefore share the image and get two
// textures. The returned key must tell apart whatever the returned object tells apart, since
// material builds its own key from it.
Builder::Reference Builder::texture(const Picture& picture, const MaterialProperty& property, const char* name,
                                    TextureKind kind, double roughness) {
    // A metal-roughness picture carries the roughness too: the same metal mask used with another
    // roughness is a picture of its own.
    std::string identity = std::to_string(reinterpret_cast<std::uintptr_t>(picture.get()));
    if (kind == TextureKind::metalRough) identity += " r" + keyNumber(roughness);
    int imageIndex;
    if (const auto known = imagesByObject_.find(identity); known != imagesByObject_.end()) {
        imageIndex = known->second;
    } else {
        if (kind == TextureKind::colour) {
            const Encoded e = this->picture(*picture, name);
            imageIndex = e.opaque ? doc.imageJPEG(e.bytes, name) : doc.imagePNG(e.bytes, name);
        } else {
            imageIndex = doc.imagePNG(png(metalRough(*picture, roughness), name), name);
        }
        imagesByObject_[identity] = imageIndex;
        heldPictures_.push_back(picture);
    }
    const int s = wrapCode(property.wrapS), t = wrapCode(property.wrapT);
    // The dash keeps joined numbers unambiguous: 1 with 12 and 11 with 2 would otherwise both read
    // 112.
    const std::string samplerKey = std::to_string(s) + "-" + std::to_string(t);
    int samplerIndex;
    if (const auto known = samplersByKey_.find(samplerKey); known != samplersByKey_.end()) {
        samplerIndex = known->second;
    } else {
        doc.samplers.push_back({{"magFilter", 9729}, {"minFilter", 9987}, {"wrapS", s}, {"wrapT", t}});
        samplerIndex = int(doc.samplers.size() - 1);
        samplersByKey_[samplerKey] = samplerIndex;
    }
    const std::string textureKey = std::to_string(imageIndex) + "-" + std::to_string(samplerIndex);
    int textureIndex;
    if (const auto known = texturesByKey_.find(textureKey); known != texturesByKey_.end()) {
        textureIndex = known->second;
    } else {
        doc.textures.push_back({{"sampler", samplerIndex}, {"source", imageIndex}});
        textureIndex = int(doc.textures.size() - 1);
        texturesByKey_[textureKey] = textureIndex;
    }
    Reference reference{{{"index", textureIndex}, {"texCoord", 0}}, std::to_string(textureIndex)};
    // The transform's scales sit on the diagonal and its translation in the last column.
    const QMatrix4x4& m = property.contentsTransform;
    // The transform belongs to the reference and not to the texture, so differently tiled uses
    // still share one texture. Within 1e-6 of identity it is left out, and the extension with it.
    // A scale of 2 on texture 3 gives the key "3@2,2,0,0", which keeps that material apart from an
    // untiled one.
    const double sx = m(0, 0), sy = m(1, 1), tx = m(0, 3), ty = m(1, 3);
    if (std::abs(sx - 1) <= 1e-6 && std::abs(sy - 1) <= 1e-6 && std::abs(tx) <= 1e-6 && std::abs(ty) <= 1e-6)
        return reference;
    reference.object["extensions"] = {{"KHR_texture_transform", {{"scale", {sx, sy}}, {"offset", {tx, ty}}}}};
    noteExtension("KHR_texture_transform");
    reference.key += "@" + keyNumber(sx) + "," + keyNumber(sy) + "," + keyNumber(tx) + "," + keyNumber(ty);
    return reference;
}

// Looks first for the same object, then for an equal key. The second test can only come after all
// properties are read, by which time textures have been requested; the caches in texture make that
// harmless, as a repeat finds its images already there.
int Builder::material(const MaterialRef& m) {
    if (const auto known = materialsByObject_.find(m); known != materialsByObject_.end()) return known->second;
    const double roughness = m->roughness.number().value_or(0.5);
    const double metallic = m->metalness.number().value_or(0);
    JSON pbr = {{"roughnessFactor", roughness}, {"metallicFactor", metallic}};
    JSON out = JSON::object();
    JSON extensions = JSON::object();
    std::string key = "r" + keyNumber(roughness) + " m" + keyNumber(metallic) + " ";
    // The name "alpha" acts as a switch: with a base picture it turns on blending. It is not
    // written out as a material name.
    const bool alpha = m->name == u"alpha";

    if (const Picture base = m->diffuse.image()) {
        const Reference r = texture(base, m->diffuse, "base", TextureKind::colour);
        pbr["baseColorTexture"] = r.object;
        key += "bt" + r.key + " ";
        if (alpha) {
            out["alphaMode"] = "BLEND";
            key += "blend ";
        }
    } else if (const auto c = linearColour(m->diffuse)) {
        pbr["baseColorFactor"] = {(*c)[0], (*c)[1], (*c)[2], 1.0};
        key += "bc" + keyNumber((*c)[0]) + " " + keyNumber((*c)[1]) + " " + keyNumber((*c)[2]) + " ";
    } else {
        pbr["baseColorFactor"] = {1, 1, 1, 1};
    }
    if (const Picture metal = m->metalness.image()) {
        const Reference r = texture(metal, m->metalness, "metal", TextureKind::metalRough, roughness);
        pbr["metallicRoughnessTexture"] = r.object;
        // glTF multiplies the factors by the texture's channels. Both go to 1 because the picture
        // already carries the roughness; leaving 0.5 here would halve it.
        pbr["metallicFactor"] = 1;
        pbr["roughnessFactor"] = 1;
        key += "mt" + r.key + " ";
    }
    if (const Picture glow = m->emission.image()) {
        const Reference r = texture(glow, m->emission, "glow", TextureKind::colour);
        out["emissiveTexture"] = r.object;
        out["emissiveFactor"] = {1, 1, 1};
        // An emission at or below 0.001 in all three channels counts as dark and writes nothing,
        // so its intensity is ignored too.
        key += "et" + r.key + " ";
    } else if (const auto c = linearColour(m->emission); c && ((*c)[0] > 0.001 || (*c)[1] > 0.001 || (*c)[2] > 0.001)) {
        // glTF limits emissiveFactor to 0..1 per channel. Extra brightness travels in the strength
        // extension below, which is left out at its default of 1.
        out["emissiveFactor"] = {std::min((*c)[0], 1.0), std::min((*c)[1], 1.0), std::min((*c)[2], 1.0)};
        key += "ec" + keyNumber((*c)[0]) + " " + keyNumber((*c)[1]) + " " + keyNumber((*c)[2]) + " ";
    }
    if (out.contains("emissiveFactor") && m->emission.intensity != 1) {
        extensions["KHR_materials_emissive_strength"] = {{"emissiveStrength", m->emission.intensity}};
        noteExtension("KHR_materials_emissive_strength");
        key += "es" + keyNumber(m->emission.intensity) + " ";
    }
    if (const double coat = m->clearCoat.number().value_or(0); coat > 0) {
        extensions["KHR_materials_clearcoat"] = {{"clearcoatFactor", coat},
                                                 {"clearcoatRoughnessFactor", m->clearCoatRoughness.number().value_or(0.12)}};
        noteExtension("KHR_materials_clearcoat");
        key += "cc" + keyNumber(coat) + " ";
    }
    if (m->normal.isSet()) ++normalMapsSkipped_;
    if (m->doubleSided) {
        out["doubleSided"] = true;
        key += "ds ";
    }
    // The name is not part of the key, so two materials that differ only in name become one entry
    // under the name met first. The object is remembered as well, which spares the next lookup the
    // whole build.
    if (const auto known = materialsBySpec_.find(key); known != materialsBySpec_.end()) {
        materialsByObject_[m] = known->second;
        return known->second;
    }
    out["pbrMetallicRoughness"] = pbr;
    if (!extensions.empty()) out["extensions"] = extensions;
    if (!m->name.isEmpty() && !alpha) out["name"] = m->name.toStdString();
    doc.materials.push_back(out);
    const int index = int(doc.materials.size() - 1);
    doc.extensionsUsed.assign(extensions_.begin(), extensions_.end());
    // Read by Builder::mesh, which writes texture coordinates only for materials in this set.
    if (pbr.contains("baseColorTexture") || pbr.contains("metallicRoughnessTexture") || out.contains("emissiveTexture"))
        texturedMaterials_.insert(index);
    materialsByObject_[m] = index;
    materialsBySpec_[key] = index;
    if (normalMapsSkipped_ >= 1) {
        // The prefix test keeps this note to a single line in the report, however many materials
        // carry a normal map.
        const bool noted = std::any_of(report.notes.begin(), report.notes.end(),
                                       [](const QString& note) { return note.startsWith(u"normal maps"); });
        if (!noted) report.notes.append(QStringLiteral("normal maps left out (the finish's grain): the roughness carries the finish"));
    }
    return index;
}

} // namespace PedalKit::PedalExport
