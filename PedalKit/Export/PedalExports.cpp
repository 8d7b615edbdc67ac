/*
 * Builds node trees for a pedal, a shelf plank and a card tag and passes each root to glb, which
 * returns the bytes with their report. Only the pedal is held to a byte budget; the plank and the
 * tag are exported once, at a texture side of 1024.
 */
#include "PedalKit/Export/PedalExport.h"

#include "PedalKit/Fixtures/ShopFixtures.h"
#include "PedalKit/Mesh/Mesh.h"
#include "PedalKit/Scene/PedalModel.h"

namespace PedalKit::PedalExport {

Result model(const PedalLook& look, const PedalPress& press, const std::optional<std::vector<double>>& values,
             const QString& name, int side, std::int64_t budget) {
    PedalModel pedal(look, press, values);
    pedal.node()->name = name;
    Result first = glb(pedal.node(), side);
    // Retries at most once: a side of 1024 falls to 512 and 256 to 128, but at 128 or less the
    // first result stands. The second result is returned even when it is still over the budget,
    // with a fresh report that keeps only the first size and side, in its note.
    if (!(budget < first.report.bytes && side > 128)) return first;
    const std::int64_t kilobytes = first.report.bytes / 1024;
    Result second = glb(pedal.node(), side / 2);
    second.report.notes.append(QStringLiteral("textures at %1 px: the file was %2 KB at %3, over the budget of %4 KB")
                                   .arg(side / 2)
                                   .arg(kilobytes)
                                   .arg(side)
                                   .arg(budget / 1024));
    return second;
}

Result plank(RoomTheme theme, double w, double d, double h) {
    const MaterialRef face = Wood::material(theme, false), edge = Wood::material(theme, true);
    // Makes w texture units one repeat of the grain and h units a quarter of one, so both sizes
    // must be above zero. Wood::material makes a new material for each call, so this change
    // reaches no other plank.
    edge->diffuse.contentsTransform.scale(float(1 / w), float(0.25 / h), 1);
    edge->diffuse.wrapS = edge->diffuse.wrapT = Wrap::repeat;
    const Enclosure body = enclosure(w / 2, d / 2, 0.18, h, 0.18, 0, 0, true);
    NodeRef plankNode = Node::make(QStringLiteral("plank"));
    plankNode->geometry = body.mesh.geometry({edge, face, edge});
    plankNode->position = QVector3D(float(w / 2), 0, float(-d / 2));
    NodeRef shelf = Node::make(QStringLiteral("shelf"));
    shelf->add(plankNode);
    return glb(shelf, 1024);
}

Result tag(const QImage& card, double widthCm, double heightCm) {
    auto material = std::make_shared<Material>();
    material->lighting = LightingModel::physicallyBased;
    material->diffuse.contents = picture(card);
    material->roughness.contents = 0.9;
    material->metalness.contents = 0.0;
    material->doubleSided = true;
    material->name = QStringLiteral("alpha");
    NodeRef node = Node::make(QStringLiteral("tag"));
    node->geometry = plane(widthCm, heightCm).geometry({material});
    return glb(node, 1024);
}

} // namespace PedalKit::PedalExport
