/*
 * Exports small hand-made scenes and checks the glTF that comes out, number by number. Geometry
 * and node tests go through whole files: a node tree is exported to bytes and its JSON is read
 * back with GLB::read. Material and texture tests drive a Builder directly and look at its doc and
 * report between calls. A Builder remembers the materials and pictures it has seen, so in those
 * tests the order of the calls decides the indices and counts that are expected.
 */
#include "PedalKit/Export/ExportBuilder.h"
#include "PedalKit/Export/PedalExport.h"
#include "PedalKit/Finishes/Finish.h"
#include "PedalKit/Look/PedalLooks.h"
#include "PedalKit/Mesh/Mesh.h"

#include <QtEndian>

#include <gtest/gtest.h>

using namespace PedalKit;
using PedalExport::Builder;

namespace {

// Nothing is checked here, so tests can pass indices or normals that do not fit the positions.
// Without normals the source is left out, and with a null material the geometry has none.
GeometryRef triangleGeometry(std::vector<float> positions, std::vector<std::uint32_t> indices, MaterialRef material,
                             std::vector<float> normals = {}) {
    auto geometry = std::make_shared<Geometry>();
    geometry->sources.push_back(GeometrySource::floats(Semantic::vertex, positions, 3));
    if (!normals.empty()) geometry->sources.push_back(GeometrySource::floats(Semantic::normal, normals, 3));
    geometry->elements.push_back(GeometryElement::triangles(indices));
    if (material) geometry->materials.push_back(material);
    return geometry;
}

// Each export made through here also has its reported size compared with the real one. An
// ExportError passes through to the caller, and report is then left untouched.
JSON exported(const NodeRef& root, PedalExport::Report* report = nullptr, int textureMax = 1024) {
    const PedalExport::Result result = PedalExport::glb(root, textureMax);
    if (report) *report = result.report;
    EXPECT_EQ(result.report.bytes, std::int64_t(result.bytes.size()));
    return GLB::read(result.bytes).json;
}

TEST(PedalExport, NodesHoldersAndTransforms) {
    const MaterialRef grey = Finish::pbr(0x808080u, 0.5);
    NodeRef root = Node::make("pedal");
    NodeRef part = Node::make("part");
    part->geometry = triangleGeometry({0, 0, 0, 0.5f, 0, 0, 0, 0.25f, 0}, {0, 1, 2}, grey);
    root->add(part);
    NodeRef twin = Node::make();
    // A separate Geometry object with equal contents and the same material, so sharing the mesh
    // cannot rest on the object's address.
    twin->geometry = triangleGeometry({0, 0, 0, 0.5f, 0, 0, 0, 0.25f, 0}, {0, 1, 2}, grey);
    twin->position = {1, 2, 3};
    twin->setEuler(0, 0.5, 0);
    twin->scale = {2, 2, 2};
    twin->pivot.translate(1, 0, 0);
    root->add(twin);
    NodeRef light = Node::make("light");
    // A node with neither geometry nor children that have any; it must not turn up in the file.
    light->light = Light{};
    root->add(light);

    PedalExport::Report report;
    const JSON json = exported(root, &report);
    const JSON& nodes = json["nodes"];
    // Two nodes for each part with a mesh, one holder and the node itself, plus the root. Children
    // are written before their parents, which puts the root last, at index 4.
    ASSERT_EQ(nodes.size(), 5u);
    // The holder comes before its node and carries the mesh with the position step as its scale.
    EXPECT_EQ(nodes[0]["name"], "part.mesh");
    EXPECT_EQ(nodes[0]["mesh"], 0);
    // The largest coordinate is spread over 32766 steps. The quotient is rounded to float before
    // comparing, because the JSON numbers must match exactly.
    const float step = float(0.5 / 32766);
    EXPECT_EQ(nodes[0]["scale"], JSON({step, step, step}));
    EXPECT_EQ(nodes[1]["name"], "part");
    EXPECT_EQ(nodes[1]["children"], JSON({0}));
    // A transform that changes nothing is left out and not written as zeros and ones.
    EXPECT_FALSE(nodes[1].contains("translation"));
    EXPECT_FALSE(nodes[1].contains("rotation"));
    EXPECT_FALSE(nodes[1].contains("scale"));
    // The same geometry again: the first mesh and its step, counted once.
    EXPECT_EQ(nodes[2]["mesh"], 0);
    // A holder takes its name from its node, so the holder of a nameless node is nameless too.
    EXPECT_FALSE(nodes[2].contains("name"));
    EXPECT_EQ(nodes[3]["translation"], JSON({1, 2, 3}));
    EXPECT_TRUE(nodes[3].contains("rotation"));
    EXPECT_EQ(nodes[3]["scale"], JSON({2, 2, 2}));
    EXPECT_EQ(nodes[4]["name"], "pedal");
    EXPECT_EQ(nodes[4]["children"], JSON({1, 3}));
    EXPECT_EQ(json["scenes"][0]["nodes"], JSON({4}));
    EXPECT_EQ(json["meshes"].size(), 1u);
    EXPECT_EQ(report.vertices, 3);
    EXPECT_EQ(report.triangles, 1);
    // Holders and the dropped light are not listed, and nor is the nameless twin.
    EXPECT_EQ(report.names, (QStringList{"part", "pedal"}));
    EXPECT_EQ(report.notes, (QStringList{"a node has a pivot, which is not exported"}));
    // Integer positions are not part of plain glTF, so a reader that does not know the extension
    // must refuse the file; hence it is required as well as used.
    EXPECT_EQ(json["extensionsRequired"], JSON({"KHR_mesh_quantization"}));
    EXPECT_EQ(json["extensionsUsed"], JSON({"KHR_mesh_quantization"}));
    // A coordinate of 0.5, the largest, is written as 32766.
    const JSON& position = json["accessors"][size_t(json["meshes"][0]["primitives"][0]["attributes"]["POSITION"])];
    // In steps of 0.5 / 32766, the 0.25 on the y axis becomes 16383.
    EXPECT_EQ(position["max"], JSON({32766, 16383, 0}));
    EXPECT_FALSE(json["meshes"][0]["primitives"][0]["attributes"].contains("TEXCOORD_0"));
}

// Four ways to end up without a triangle: no geometry at all, a shadow-only material, lines only,
// and an empty index list. The message names the root node, or says "the root" when it has no
// name.
TEST(PedalExport, NothingToExport) {
    struct Case { NodeRef root; const char* failure; };
    NodeRef named = Node::make("board");
    NodeRef catcher = Node::make();
    auto shadow = std::make_shared<Material>();
    shadow->lighting = LightingModel::shadowOnly;
    catcher->geometry = triangleGeometry({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2}, shadow);
    NodeRef lines = Node::make("wire");
    lines->geometry = triangleGeometry({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1}, nullptr);
    // The helper makes triangles, so type and count are changed afterwards to turn the two indices
    // into one line.
    lines->geometry->elements[0].type = PrimitiveType::line;
    lines->geometry->elements[0].primitiveCount = 1;
    NodeRef zeros = Node::make();
    zeros->geometry = triangleGeometry({0, 0, 0, 1, 0, 0, 0, 1, 0}, {}, nullptr);
    const Case cases[] = {{named, "board has no geometry to export"},
                          {catcher, "the root has no geometry to export"},
                          {lines, "wire has no geometry to export"},
                          {zeros, "the root has no geometry to export"}};
    for (const Case& c : cases) {
        try {
            PedalExport::glb(c.root, 1024);
            // Reached only when the export did not throw.
            ADD_FAILURE() << c.failure;
        } catch (const PedalExport::ExportError& error) {
            EXPECT_STREQ(error.what(), c.failure);
            EXPECT_EQ(error.kind(), PedalExport::ExportError::Kind::noGeometry);
        }
    }
}

TEST(PedalExport, ElementsWeldingAndDegenerates) {
    NodeRef node = Node::make("mixed");
    auto geometry = triangleGeometry({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 1e-5f, 0, 0}, {0, 1, 2}, nullptr);
    GeometryElement line = GeometryElement::triangles({0, 1});
    line.type = PrimitiveType::line;
    line.primitiveCount = 1;
    // Put in front, so the line is element 0 and the triangle elements move up. The note counts by
    // these original places, while the exported primitives are numbered without the line.
    geometry->elements.insert(geometry->elements.begin(), line);
    // A strip of four corners: triangles (0,1,2) and (2,1,3). Then a triangle whose third corner
    // welds onto its first (vertex 4 lies within 1e-4 of vertex 0), which is dropped.
    std::vector<std::uint16_t> strip{0, 1, 2, 3};
    GeometryElement stripElement;
    stripElement.type = PrimitiveType::triangleStrip;
    stripElement.bytesPerIndex = 2;
    // A strip of n corners makes n - 2 triangles. The second one swaps its first two corners so
    // that both face the same way.
    stripElement.primitiveCount = 2;
    stripElement.data.resize(8);
    // The element holds raw bytes, so each 16-bit index is written little-endian, 2 bytes apart: 4
    // * 2 = 8 bytes.
    for (int i = 0; i < 4; ++i) qToLittleEndian(strip[size_t(i)], stripElement.data.data() + 2 * i);
    geometry->elements.push_back(stripElement);
    geometry->elements.push_back(GeometryElement::triangles({0, 1, 4, 0, 1, 2}));
    GeometryElement empty = GeometryElement::triangles({});
    geometry->elements.push_back(empty);
    node->geometry = geometry;

    PedalExport::Report report;
    const JSON json = exported(node, &report);
    EXPECT_EQ(report.notes, (QStringList{"mixed: element 0 is not triangles and was left out"}));
    const JSON& primitives = json["meshes"][0]["primitives"];
    // Of five elements the line and the empty one leave no primitive.
    ASSERT_EQ(primitives.size(), 3u);
    const auto count = [&](size_t p) { return int(json["accessors"][size_t(primitives[p]["indices"])]["count"]); };
    EXPECT_EQ(count(0), 3);
    // The strip is written as a plain triangle list, two triangles with three indices each.
    EXPECT_EQ(count(1), 6);
    EXPECT_EQ(count(2), 3); // the degenerate triangle is gone
    // A primitive carries just the vertices it uses: four corners here, although the source has
    // five.
    EXPECT_EQ(json["accessors"][size_t(primitives[1]["attributes"]["POSITION"])]["count"], 4);
    EXPECT_EQ(primitives[0]["mode"], 4);
    // The dropped triangle does not count: one from the first element, two from the strip, one
    // from the last.
    EXPECT_EQ(report.triangles, 1 + 2 + 1);
}

TEST(PedalExport, ReadingSources) {
    // 64-bit float components read as 32-bit ones do; a zero-extent mesh gets the step 0.001 / 32766.
    auto geometry = std::make_shared<Geometry>();
    GeometrySource wide;
    // Three 8-byte components make a stride of 24, and three vertices 72 bytes. The semantic keeps
    // its default, which the export takes for positions.
    wide.bytesPerComponent = 8;
    wide.dataStride = 24;
    wide.vectorCount = 3;
    wide.data.resize(72);
    const double values[] = {0, 0, 0, 0.25, 0, 0, 0, 0.125, 0};
    for (int i = 0; i < 9; ++i) qToLittleEndian(values[i], wide.data.data() + 8 * i);
    geometry->sources.push_back(wide);
    geometry->elements.push_back(GeometryElement::triangles({0, 1, 2}));
    NodeRef node = Node::make();
    node->geometry = geometry;
    const JSON json = exported(node);
    const float step = float(0.25 / 32766);
    EXPECT_EQ(json["nodes"][0]["scale"], JSON({step, step, step}));

    NodeRef flat = Node::make();
    flat->geometry = triangleGeometry({0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 2}, nullptr);
    EXPECT_THROW(exported(flat), PedalExport::ExportError); // all three corners weld: nothing left

    // Reading past a buffer ends the export with a clear error.
    NodeRef past = Node::make("broken");
    // The sources hold vertices 0 to 2, so index 7 points past them.
    past->geometry = triangleGeometry({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 7}, nullptr);
    try {
        exported(past);
        ADD_FAILURE();
    } catch (const PedalExport::ExportError& error) {
        EXPECT_STREQ(error.what(), "broken: element 0 names a vertex past its sources");
    }
    NodeRef short_ = Node::make("short");
    // One normal for three vertices: a source shorter than the positions is refused too.
    short_->geometry = triangleGeometry({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2}, nullptr, {0, 1, 0});
    EXPECT_THROW(exported(short_), PedalExport::ExportError);
    NodeRef truncated = Node::make("truncated");
    truncated->geometry = triangleGeometry({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2}, nullptr);
    // Claims a fourth vertex, 48 bytes, while the data holds 36. The triangle uses only vertices 0
    // to 2, so the declared count itself is what gets refused.
    truncated->geometry->sources[0].vectorCount = 4;
    EXPECT_THROW(exported(truncated), PedalExport::ExportError);
}

MaterialRef textured(QImage image, QString name = {}) {
    auto m = std::make_shared<Material>();
    m->diffuse.contents = picture(std::move(image));
    m->name = std::move(name);
    return m;
}

// The format has an alpha channel even when the colour is opaque, so the tests can tell whether
// the exporter goes by the format or by the pixels.
QImage filled(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

int materialOf(Builder& builder, const MaterialRef& m) { return builder.material(m); }

// Materials are shared by what they contain: a and b are separate objects with equal values and
// both get index 0.
TEST(PedalExport, MaterialsShareAndKeyBySpec) {
    Builder builder(1024);
    const MaterialRef a = Finish::pbr(0x336699u, 0.4), b = Finish::pbr(0x336699u, 0.4);
    EXPECT_EQ(materialOf(builder, a), 0);
    EXPECT_EQ(materialOf(builder, a), 0);
    EXPECT_EQ(materialOf(builder, b), 0);
    // The roughness is not rounded before it is compared, so a difference of 1e-7 already makes a
    // new material.
    EXPECT_EQ(materialOf(builder, Finish::pbr(0x336699u, 0.4000001)), 1);
    const JSON first = builder.doc.materials[0];
    // glTF wants linear colour, so the sRGB value is converted: 0x33 is 51 / 255 = 0.2, and (0.255
    // / 1.055)^2.4 is about 0.033.
    const double c = std::pow((0x33 / 255.0 + 0.055) / 1.055, 2.4);
    EXPECT_NEAR(double(first["pbrMetallicRoughness"]["baseColorFactor"][0]), c, 1e-6);
    EXPECT_EQ(first["pbrMetallicRoughness"]["baseColorFactor"][3], 1.0);

    // "alpha": blended and nameless with a picture; neither with a colour.
    const int blended = materialOf(builder, textured(filled(4, 4, Qt::red), "alpha"));
    EXPECT_EQ(builder.doc.materials[size_t(blended)]["alphaMode"], "BLEND");
    EXPECT_FALSE(builder.doc.materials[size_t(blended)].contains("name"));
    auto plainAlpha = Finish::pbr(0xFF0000u, 0.5);
    plainAlpha->name = "alpha";
    const int plain = materialOf(builder, plainAlpha);
    EXPECT_FALSE(builder.doc.materials[size_t(plain)].contains("alphaMode"));
    EXPECT_FALSE(builder.doc.materials[size_t(plain)].contains("name"));
    auto named = Finish::pbr(0x00FF00u, 0.5);
    named->name = "felt";
    EXPECT_EQ(builder.doc.materials[size_t(materialOf(builder, named))]["name"], "felt");
}

TEST(PedalExport, EmissionCoatAndNormalMaps) {
    Builder builder(1024);
    const auto emissive = [](QColor colour, double intensity) {
        auto m = Finish::pbr(0x000000u, 0.5);
        m->emission.contents = colour;
        m->emission.intensity = intensity;
        return m;
    };
    // The materials are copied out of the doc, as adding further ones may move the list. A colour
    // this close to black counts as no emission, and an intensity of 3 does not change that.
    const JSON faint = builder.doc.materials[size_t(materialOf(builder, emissive(QColor::fromRgbF(0.0005f, 0.0005f, 0.0005f), 3)))];
    EXPECT_FALSE(faint.contains("emissiveFactor"));
    EXPECT_FALSE(faint.contains("extensions"));
    // At intensity 1 the factor says it all, so the strength extension is not needed.
    const JSON unit = builder.doc.materials[size_t(materialOf(builder, emissive(Qt::red, 1)))];
    EXPECT_EQ(unit["emissiveFactor"], JSON({1.0, 0.0, 0.0}));
    EXPECT_FALSE(unit.contains("extensions"));
    const JSON strong = builder.doc.materials[size_t(materialOf(builder, emissive(Qt::red, 1.8)))];
    // emissiveFactor may not go above 1, so the factor stays at the plain colour and the extension
    // carries the 1.8.
    EXPECT_EQ(strong["extensions"]["KHR_materials_emissive_strength"]["emissiveStrength"], 1.8);

    const JSON coated = builder.doc.materials[size_t(materialOf(builder, Finish::pbr(0x111111u, 0.3, 0, 1)))];
    EXPECT_EQ(coated["extensions"]["KHR_materials_clearcoat"]["clearcoatFactor"], 1.0);
    EXPECT_EQ(coated["extensions"]["KHR_materials_clearcoat"]["clearcoatRoughnessFactor"], 0.12);
    auto bare = Finish::pbr(0x222222u, 0.3, 0, 1);
    // With the coat's roughness cleared the export falls back to 0.12, the same value Finish::pbr
    // led to above.
    bare->clearCoatRoughness = {};
    EXPECT_EQ(builder.doc.materials[size_t(materialOf(builder, bare))]["extensions"]["KHR_materials_clearcoat"]
                                   ["clearcoatRoughnessFactor"], 0.12);
    const JSON uncoated = builder.doc.materials[size_t(materialOf(builder, Finish::pbr(0x111111u, 0.3, 0, 0)))];
    EXPECT_FALSE(uncoated.contains("extensions"));

    // Two colours make two materials that cannot be shared, so both are really built and the note
    // must still appear only once.
    for (std::uint32_t colour : {0x010101u, 0x020202u}) {
        auto m = Finish::pbr(colour, 0.5);
        m->normal.contents = picture(filled(2, 2, Qt::blue));
        materialOf(builder, m);
    }
    EXPECT_EQ(builder.report.notes, (QStringList{"normal maps left out (the finish's grain): the roughness carries the finish"}));
    // The emissive strength was used first but comes second, so the list is in alphabetical order
    // and without repeats.
    EXPECT_EQ(builder.doc.extensionsUsed, (std::vector<std::string>{"KHR_materials_clearcoat", "KHR_materials_emissive_strength"}));
}

TEST(PedalExport, TexturesPicturesAndSamplers) {
    Builder builder(1024);
    const Picture big = picture(filled(2048, 1024, Qt::red));
    auto a = std::make_shared<Material>();
    a->diffuse.contents = big;
    auto b = std::make_shared<Material>();
    b->diffuse.contents = big;
    // The other roughness keeps b from being merged with a, so two materials are left to share the
    // one texture.
    b->roughness.contents = 0.7;
    materialOf(builder, a);
    materialOf(builder, b);
    // One picture, one sampler, one texture for both.
    EXPECT_EQ(builder.doc.images().size(), 1u);
    EXPECT_EQ(builder.doc.samplers.size(), 1u);
    EXPECT_EQ(builder.doc.textures.size(), 1u);
    // The values are OpenGL's: linear magnification, linear minification between mipmaps, and
    // clamping to the edge in both directions.
    EXPECT_EQ(builder.doc.samplers[0], JSON({{"magFilter", 9729}, {"minFilter", 9987}, {"wrapS", 33071}, {"wrapT", 33071}}));
    // The picture has an alpha channel but its pixels are opaque, so it can be written as JPEG.
    EXPECT_EQ(builder.doc.images()[0]["mimeType"], "image/jpeg");
    EXPECT_EQ(builder.doc.images()[0]["name"], "base");
    const JSON view = builder.doc.bufferViews()[size_t(builder.doc.images()[0]["bufferView"])];
    const QImage written = QImage::fromData(builder.doc.bin().data() + size_t(view["byteOffset"]), int(view["byteLength"]));
    // The longer side comes down to the limit of 1024 and the other follows in proportion.
    EXPECT_EQ(written.size(), QSize(1024, 512));

    QImage translucent = filled(800, 600, Qt::green);
    // One pixel at 254 is enough to rule out JPEG, which has no alpha.
    translucent.setPixelColor(3, 3, QColor(0, 255, 0, 254));
    const int seeThrough = materialOf(builder, textured(translucent));
    EXPECT_EQ(builder.doc.images()[1]["mimeType"], "image/png");
    const JSON pngView = builder.doc.bufferViews()[size_t(builder.doc.images()[1]["bufferView"])];
    // Both sides are under the limit, so the size stays as it is and is not brought to a power of
    // two.
    EXPECT_EQ(QImage::fromData(builder.doc.bin().data() + size_t(pngView["byteOffset"]), int(pngView["byteLength"])).size(),
              QSize(800, 600));
    EXPECT_EQ(builder.doc.materials[size_t(seeThrough)]["pbrMetallicRoughness"]["baseColorTexture"]["texCoord"], 0);

    // A scaled, repeating texture: its own sampler, and the transform extension (used, not required).
    auto tiled = textured(filled(8, 8, Qt::blue));
    tiled->diffuse.wrapS = tiled->diffuse.wrapT = Wrap::repeat;
    tiled->diffuse.contentsTransform.scale(2, 2, 1);
    const int t = materialOf(builder, tiled);
    const JSON reference = builder.doc.materials[size_t(t)]["pbrMetallicRoughness"]["baseColorTexture"];
    EXPECT_EQ(reference["extensions"]["KHR_texture_transform"], JSON({{"scale", {2.0, 2.0}}, {"offset", {0.0, 0.0}}}));
    // 10497 is repeat. The wrap belongs to the sampler, so this texture cannot use the clamping
    // one.
    EXPECT_EQ(builder.doc.samplers.back()["wrapS"], 10497);
    EXPECT_EQ(builder.doc.extensionsUsed, (std::vector<std::string>{"KHR_texture_transform"}));
    // A reader without the transform extension can still open the file; it just shows the picture
    // without the scaling.
    EXPECT_TRUE(builder.doc.extensionsRequired.empty());

    // Metalness as a picture: green carries the roughness, blue the metal, factors 1.
    auto metal = Finish::pbr(0x808080u, 0.5);
    metal->metalness.contents = picture(filled(4, 4, Qt::white));
    const JSON metallic = builder.doc.materials[size_t(materialOf(builder, metal))]["pbrMetallicRoughness"];
    // Factors multiply what the texture says, so they must be 1 or the roughness in the picture
    // would be applied twice.
    EXPECT_EQ(metallic["metallicFactor"], 1);
    EXPECT_EQ(metallic["roughnessFactor"], 1);
    const QImage combined = Builder::metalRough(filled(4, 4, Qt::white), 0.5);
    // The roughness 0.5 becomes 127.5 and rounds to 128 in green, the white mask gives 255 in
    // blue, and red stays at 255.
    EXPECT_EQ(combined.pixel(1, 1), qRgb(255, 128, 255));
    // The same mask with another roughness is a picture of its own.
    auto rougher = Finish::pbr(0x808080u, 0.9);
    rougher->metalness.contents = metal->metalness.contents;
    const size_t before = builder.doc.images().size();
    materialOf(builder, rougher);
    EXPECT_EQ(builder.doc.images().size(), before + 1);
}

TEST(PedalExport, UnencodablePicturesFail) {
    Builder builder(1024);
    try {
        // A null image has no pixels to encode. The message names the texture by its role in the
        // material, "base".
        materialOf(builder, textured(QImage()));
        FAIL();
    } catch (const PedalExport::ExportError& error) {
        EXPECT_STREQ(error.what(), "the texture base could not be written as PNG");
    }
}

TEST(PedalExport, TagAndPedal) {
    QImage card = filled(64, 32, Qt::white);
    // One clear pixel is enough to make the tag a PNG with blending.
    card.setPixelColor(0, 0, QColor(255, 255, 255, 0));
    const PedalExport::Result tag = PedalExport::tag(card, 6, 3);
    const JSON json = GLB::read(tag.bytes).json;
    ASSERT_EQ(json["nodes"].size(), 2u);
    EXPECT_EQ(json["nodes"][0]["name"], "tag.mesh");
    EXPECT_EQ(json["nodes"][1]["name"], "tag");
    ASSERT_EQ(json["materials"].size(), 1u);
    EXPECT_EQ(json["materials"][0]["alphaMode"], "BLEND");
    EXPECT_FALSE(json["materials"][0].contains("name"));
    EXPECT_EQ(json["materials"][0]["doubleSided"], true);
    EXPECT_EQ(json["images"].size(), 1u);
    EXPECT_EQ(json["images"][0]["name"], "base");
    EXPECT_EQ(json["images"][0]["mimeType"], "image/png");

    const PedalLook look = PedalLooks::look("Tape Echo", PedalFamily::delay);
    const PedalExport::Result pedal = PedalExport::model(look, {}, std::nullopt, "tape-echo");
    EXPECT_LE(pedal.report.bytes, PedalExport::budgetBytes);
    EXPECT_TRUE(pedal.report.names.contains("tape-echo"));
    EXPECT_TRUE(pedal.report.names.contains("knob-0"));
    EXPECT_TRUE(pedal.report.names.contains("foot"));
    for (const QString& note : pedal.report.notes) EXPECT_FALSE(note.startsWith("textures at"));

    // Over budget: exported once more at half the side, and said so.
    const PedalExport::Result squeezed = PedalExport::model(look, {}, std::nullopt, "tape-echo", 1024, 1000);
    const QString note = squeezed.report.notes.last();
    // The budget is shown in whole KB, and 1000 / 1024 is 0.
    EXPECT_EQ(note, QStringLiteral("textures at 512 px: the file was %1 KB at 1024, over the budget of 0 KB").arg(pedal.report.bytes / 1024));
    const PedalExport::Result small = PedalExport::model(look, {}, std::nullopt, "p", 128, 1000);
    // A side of 128 is not halved again, however far the file is over budget. last() needs a list
    // that is not empty, so the pedal must leave some other note here.
    EXPECT_FALSE(small.report.notes.last().startsWith("textures at"));
    const PedalExport::Result retried = PedalExport::model(look, {}, std::nullopt, "p", 129, 1000);
    // 129 is just above that limit and is halved in whole numbers to 64.
    EXPECT_TRUE(retried.report.notes.last().startsWith("textures at 64 px"));
    const PedalExport::Result exact = PedalExport::model(look, {}, std::nullopt, "p", 128, 0);
    const PedalExport::Result fits = PedalExport::model(look, {}, std::nullopt, "p", 1024, exact.report.bytes * 0 + pedal.report.bytes);
    for (const QString& n : fits.report.notes) EXPECT_FALSE(n.startsWith("textures at"));
}

TEST(PedalExport, ShelfPlank) {
    const PedalExport::Result plank = PedalExport::plank(RoomTheme::dark, 60, 9, 2.2);
    const JSON json = GLB::read(plank.bytes).json;
    ASSERT_EQ(json["nodes"].size(), 3u);
    EXPECT_EQ(json["nodes"][0]["name"], "plank.mesh");
    EXPECT_EQ(json["nodes"][1]["name"], "plank");
    EXPECT_EQ(json["nodes"][2]["name"], "shelf");
    EXPECT_EQ(json["nodes"][2]["children"], JSON::array({1}));
    for (const char* key : {"translation", "rotation", "scale", "matrix"}) EXPECT_FALSE(json["nodes"][2].contains(key)) << key;
    // Half the length to the right and half the depth back: 60 / 2 and -9 / 2. The shelf's origin
    // is therefore at the plank's left end and front edge.
    EXPECT_EQ(json["nodes"][1]["translation"], JSON::array({30, 0, -4.5}));
    // Sides and bottom in the edge wood, its grain scaled to the plank; the top in the face wood.
    ASSERT_EQ(json["meshes"][0]["primitives"].size(), 3u);
    EXPECT_EQ(json["materials"].size(), 2u);
    const JSON& edge = json["materials"][int(json["meshes"][0]["primitives"][0]["material"])];
    const JSON transform = edge["pbrMetallicRoughness"]["baseColorTexture"]["extensions"]["KHR_texture_transform"];
    // One repeat of the picture covers 1 / scale units, so the grain runs once over the length of
    // 60. Across the thickness of 2.2 a quarter of the picture is used, 0.25 / 2.2.
    EXPECT_NEAR(double(transform["scale"][0]), 1.0 / 60, 1e-6);
    EXPECT_NEAR(double(transform["scale"][1]), 0.25 / 2.2, 1e-6);
    // The first and third primitives, sides and bottom, point to one material, so three primitives
    // need only two.
    EXPECT_EQ(json["meshes"][0]["primitives"][0]["material"], json["meshes"][0]["primitives"][2]["material"]);
    EXPECT_NE(json["meshes"][0]["primitives"][0]["material"], json["meshes"][0]["primitives"][1]["material"]);
}

} // namespace
