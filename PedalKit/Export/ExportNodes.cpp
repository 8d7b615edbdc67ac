/*
 * Walks the node tree, children before parents, and writes nodes and their triangle meshes into
 * the glTF document. glb starts the walk at the root, node asks mesh for each geometry, and mesh
 * decodes the vertex sources, welds equal corners, shares repeated meshes by hash and stores
 * positions as 16-bit integers. The step that undoes this rounding travels back to node, which has
 * to write it as a scale. Materials are resolved before welding, because they decide whether
 * texture coordinates count. Sources or indices that reach past their data end the export with an
 * ExportError.
 */
#include "PedalKit/Export/ExportBuilder.h"

#include <QtEndian>

#include <charconv>
#include <cmath>
#include <cstring>

namespace PedalKit::PedalExport {

ExportError::ExportError(Kind kind, const QString& description)
    : std::runtime_error(description.toStdString()), kind_(kind) {}

ExportError ExportError::noGeometry(const QString& name) {
    return {Kind::noGeometry, name + QStringLiteral(" has no geometry to export")};
}

ExportError ExportError::png(const QString& textureName) {
    return {Kind::png, QStringLiteral("the texture ") + textureName + QStringLiteral(" could not be written as PNG")};
}

ExportError ExportError::unreadable(const QString& what) { return {Kind::unreadable, what}; }

// to_chars writes no terminating zero, so the string is built from the two pointers. A float
// widened to double shows its full value: 0.1f gives "0.10000000149011612", not "0.1".
std::string keyNumber(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

namespace {

using Vectors = std::vector<std::vector<float>>;

// One source's vectors as floats. A source whose declared vectors lie past its bytes ends the
// export: reading on would only invent zeros.
Vectors vectors(const GeometrySource& source, const QString& owner) {
    const int width = source.bytesPerComponent;
    const bool known = source.floatComponents ? (width == 2 || width == 4 || width == 8) : (width == 1 || width == 2 || width == 4);
    // End of the last vector in bytes. It counts the stride only between vectors, because in
    // interleaved data the last one need not fill a whole stride: two vectors of three floats at
    // offset 12 with stride 32 end at 12 + 32 + 12 = 56. The 64-bit sum keeps large counts from
    // overflowing.
    const std::int64_t last = std::int64_t(source.dataOffset) + std::int64_t(source.vectorCount - 1) * source.dataStride +
                              std::int64_t(source.componentsPerVector) * width;
    // An empty source passes whatever its offset, provided nothing is negative. The negative tests
    // also protect the size_t casts below, where -1 would turn into a huge allocation.
    if (source.vectorCount < 0 || source.dataOffset < 0 || source.dataStride < 0 || source.componentsPerVector < 0 ||
        (source.vectorCount > 0 && last > source.data.size()))
        throw ExportError::unreadable(owner + QStringLiteral(": a vertex source reads past its data"));
    const auto* bytes = reinterpret_cast<const uchar*>(source.data.constData());
    Vectors out(size_t(source.vectorCount), std::vector<float>(size_t(source.componentsPerVector), 0.0f));
    for (int v = 0; v < source.vectorCount; ++v) {
        for (int c = 0; c < source.componentsPerVector; ++c) {
            if (!known) continue;
            const uchar* at = bytes + source.dataOffset + std::int64_t(v) * source.dataStride + std::int64_t(c) * width;
            float value = 0;
            if (source.floatComponents) {
                if (width == 2) value = float(qFromLittleEndian<qfloat16>(at));
                if (width == 4) value = qFromLittleEndian<float>(at);
                if (width == 8) value = float(qFromLittleEndian<double>(at));
            } else {
                // Integer components are signed and keep their plain value, so a byte of 127
                // becomes 127.0 and not 1.0. For normals that makes no difference, as mesh brings
                // them to unit length.
                if (width == 1) value = float(std::int8_t(*at));
                if (width == 2) value = float(qFromLittleEndian<std::int16_t>(at));
                if (width == 4) value = float(qFromLittleEndian<std::int32_t>(at));
            }
            out[size_t(v)][size_t(c)] = value;
        }
    }
    return out;
}

// The triangle corners of an element, or none when it does not describe triangles.
std::optional<std::vector<std::uint32_t>> indices(const GeometryElement& element, const QString& owner, int k) {
    // A width other than 1 or 2 is read as 4 bytes. The division below drops an incomplete index
    // at the end of the data.
    const int width = element.bytesPerIndex == 1 ? 1 : element.bytesPerIndex == 2 ? 2 : 4;
    const auto* bytes = reinterpret_cast<const uchar*>(element.data.constData());
    std::vector<std::uint32_t> raw(size_t(element.data.size() / width));
    for (size_t i = 0; i < raw.size(); ++i) {
        const uchar* at = bytes + i * size_t(width);
        raw[i] = width == 1 ? *at : width == 2 ? qFromLittleEndian<quint16>(at) : qFromLittleEndian<quint32>(at);
    }
    const size_t count = size_t(std::max(0, element.primitiveCount));
    if (element.type == PrimitiveType::triangles) {
        // Takes no more than the declared triangles and then cuts to whole ones: 10 indices with a
        // count of 4 give min(10, 12) = 10, then 9. The corner loop in mesh relies on this
        // multiple of three.
        raw.resize(std::min(raw.size(), 3 * count));
        raw.resize(raw.size() / 3 * 3);
        return raw;
    }
    if (element.type == PrimitiveType::triangleStrip) {
        // A strip of n triangles needs n + 2 indices, and the loop below reads raw[t + 2] without
        // further checks.
        if (count > 0 && raw.size() < count + 2)
            throw ExportError::unreadable(owner + QStringLiteral(": element %1 is a strip shorter than its triangles").arg(k));
        std::vector<std::uint32_t> corners;
        corners.reserve(3 * count);
        for (size_t t = 0; t < count; ++t) {
            // Each strip triangle reverses the winding of the one before, so odd ones swap their
            // first two corners to keep all faces to the same side. The strip 0 1 2 3 becomes (0,
            // 1, 2) and (2, 1, 3).
            if (t % 2 == 0) corners.insert(corners.end(), {raw[t], raw[t + 1], raw[t + 2]});
            else corners.insert(corners.end(), {raw[t + 1], raw[t], raw[t + 2]});
        }
        return corners;
    }
    return std::nullopt;
}

// The welded output of one element, as flat arrays: three floats a vertex for positions and
// normals, two for texture coordinates. The three run in step, so one index serves all of them.
struct Primitive {
    std::vector<float> positions, normals, uvs;
    std::vector<std::uint32_t> indices;
    int material = 0;
    bool textured = false;
};

using VertexKey = std::array<std::int64_t, 8>;

// The welding key: position × 10000, normal × 1000, texture coordinate × 10000, truncated.
VertexKey vertexKey(const std::vector<float>& position, const std::array<float, 3>& normal, const std::array<float, 2>& uv) {
    // Truncation goes toward zero, so x = 1.23452 and 1.23458 both give 12345 and can weld, and so
    // can small values on either side of zero. A corner welds only when all eight numbers agree,
    // which keeps hard edges, where normals differ, split. The position must have three
    // components, which mesh checks beforehand.
    const auto t = [](double v) { return std::int64_t(std::trunc(v)); };
    return {t(double(position[0]) * 10000), t(double(position[1]) * 10000), t(double(position[2]) * 10000),
            t(double(normal[0]) * 1000),    t(double(normal[1]) * 1000),    t(double(normal[2]) * 1000),
            t(double(uv[0]) * 10000),       t(double(uv[1]) * 10000)};
}

// FNV-1a over the raw bytes of each value. The order and the type of what is added both matter:
// the same number added as 32 and as 64 bits gives different hashes, and so do 0.0f and -0.0f.
class Hash64 {
public:
    template <typename T> void add(T value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) {
            hash_ ^= b;
            hash_ *= 0x100000001B3ull;
        }
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

} // namespace

// Returns the mesh's index and the size of one position step, or none when there are no positions
// or no triangles remain. The caller must apply the step as a scale, since the stored positions
// are whole numbers of steps. An equal mesh met earlier is returned as it stands, under its first
// name and without counting again in the report.
std::optional<std::pair<int, float>> Builder::mesh(const Geometry& geometry, const QString& name) {
    const QString owner = name.isEmpty() ? QStringLiteral("a mesh") : name;
    const GeometrySource* positionSource = geometry.source(Semantic::vertex);
    if (!positionSource) return std::nullopt;
    const Vectors positions = vectors(*positionSource, owner);
    const GeometrySource* normalSource = geometry.source(Semantic::normal);
    const GeometrySource* uvSource = geometry.source(Semantic::texcoord);
    const Vectors normals = normalSource ? vectors(*normalSource, owner) : Vectors();
    const Vectors uvs = uvSource ? vectors(*uvSource, owner) : Vectors();
    for (const auto& list : positions)
        if (list.size() < 3) throw ExportError::unreadable(owner + QStringLiteral(": positions need three components"));

    std::vector<Primitive> kept;
    Hash64 hash;
    for (size_t k = 0; k < geometry.elements.size(); ++k) {
        const auto corners = indices(geometry.elements[k], owner, int(k));
        if (!corners) {
            report.notes.append(owner + QStringLiteral(": element %1 is not triangles and was left out").arg(k));
            continue;
        }
        MaterialRef material;
        if (geometry.materials.empty()) {
            material = std::make_shared<Material>();
            material->diffuse.contents = QColor(Qt::white);
            madeMaterials_.push_back(material);
        } else {
            // A list shorter than the elements starts over: three elements with two materials use
            // 0, 1 and 0.
            material = geometry.materials[k % geometry.materials.size()];
        }
        Primitive primitive;
        primitive.material = this->material(material);
        // Has to be known before welding starts. Untextured corners all get the coordinate (0, 0),
        // so a seam in the texture layout does not split their vertices.
        primitive.textured = texturedMaterials_.count(primitive.material) > 0;
        std::map<VertexKey, std::uint32_t> welded;
        const auto prepared = [&](std::uint32_t n) {
            if (n >= positions.size() || (normalSource && n >= normals.size()) ||
                (primitive.textured && uvSource && n >= uvs.size()))
                throw ExportError::unreadable(owner + QStringLiteral(": element %1 names a vertex past its sources").arg(k));
            std::array<float, 3> normal{0, 1, 0};
            if (normalSource && normals[n].size() >= 3) {
                const auto& raw = normals[n];
                const double length = std::sqrt(double(raw[0]) * raw[0] + double(raw[1]) * raw[1] + double(raw[2]) * raw[2]);
                if (length > 1e-6) normal = {float(raw[0] / length), float(raw[1] / length), float(raw[2] / length)};
            }
            std::array<float, 2> uv{0, 0};
            if (primitive.textured && uvSource && uvs[n].size() >= 2) uv = {uvs[n][0], uvs[n][1]};
            return std::make_tuple(normal, uv, vertexKey(positions[n], normal, uv));
        };
        for (size_t i = 0; i < corners->size(); ++i) {
            const std::uint32_t n = (*corners)[i];
            const auto [normal, uv, key] = prepared(n);
            const auto found = welded.find(key);
            // The third corner decides whether the triangle has collapsed through welding. If the
            // list ends in 4, 5 and this corner welds to 5, the two indices are taken back and the
            // third is never added, so the list stays a multiple of three.
            if (i % 3 == 2 && primitive.indices.size() >= 2 && found != welded.end()) {
                const std::uint32_t u = found->second, last = primitive.indices.back(),
                                    before = primitive.indices[primitive.indices.size() - 2];
                if (u == last || u == before || last == before) {
                    primitive.indices.resize(primitive.indices.size() - 2);
                    continue;
                }
            }
            if (found != welded.end()) {
                primitive.indices.push_back(found->second);
                continue;
            }
            // The next free vertex number, taken before the position is appended: with 9 floats
            // stored it is 3.
            const std::uint32_t index = std::uint32_t(primitive.positions.size() / 3);
            welded.emplace(key, index);
            primitive.positions.insert(primitive.positions.end(), positions[n].begin(), positions[n].begin() + 3);
            primitive.normals.insert(primitive.normals.end(), normal.begin(), normal.end());
            primitive.uvs.insert(primitive.uvs.end(), uv.begin(), uv.end());
            primitive.indices.push_back(index);
        }
        if (primitive.indices.empty()) continue;
        // The material is part of the hash, so one shape in two materials makes two meshes. The
        // full float values go in, before any rounding to steps, and the geometry's name stays
        // out.
        hash.add(primitive.material);
        for (float v : primitive.positions) hash.add(v);
        for (float v : primitive.normals) hash.add(v);
        for (float v : primitive.uvs) hash.add(v);
        hash.add(std::uint64_t(primitive.indices.size()));
        for (std::uint32_t index : primitive.indices) hash.add(index);
        kept.push_back(std::move(primitive));
    }
    if (kept.empty()) return std::nullopt;
    if (const auto known = meshesByHash_.find(hash.value()); known != meshesByHash_.end()) {
        const auto scale = meshScales_.find(known->second);
        return std::make_pair(known->second, scale == meshScales_.end() ? 1.0f : scale->second);
    }

    // The largest coordinate in any primitive sets a single step, because one node scale has to
    // serve the whole mesh. An extent of 16.383 gives a step of 0.0005, so 1.0 is stored as 2000
    // and the extent as 32766, inside the 16-bit range. The floor of 0.001 prevents division by
    // zero when every point is at the origin.
    double extent = 0.001;
    for (const Primitive& p : kept)
        for (float v : p.positions) extent = std::max(extent, double(std::abs(v)));
    const float step = float(extent / 32766);

    JSON primitives = JSON::array();
    for (const Primitive& p : kept) {
        report.vertices += std::int64_t(p.positions.size() / 3);
        report.triangles += std::int64_t(p.indices.size() / 3);
        std::vector<std::int16_t> quantised(p.positions.size());
        for (size_t i = 0; i < p.positions.size(); ++i)
            quantised[i] = std::int16_t(std::clamp(std::round(double(p.positions[i]) / double(step)), -32768.0, 32767.0));
        // Normals shrink to signed bytes that stand for -1..1: 0.7071 × 127 = 89.8 is stored as
        // 90.
        std::vector<std::int8_t> packed(p.normals.size());
        for (size_t i = 0; i < p.normals.size(); ++i)
            packed[i] = std::int8_t(std::clamp(std::round(double(p.normals[i]) * 127), -127.0, 127.0));
        JSON attributes = {{"POSITION", doc.accessorInt16(quantised, "VEC3", true)},
                           {"NORMAL", doc.accessorInt8Normalized(packed, "VEC3")}};
        if (p.textured)
            attributes["TEXCOORD_0"] = doc.accessorFloats(p.uvs, "VEC2", false, GLBDocument::Target::arrayBuffer);
        const int indexAccessor = doc.accessorIndices(p.indices);
        primitives.push_back({{"attributes", attributes}, {"indices", indexAccessor}, {"material", p.material}, {"mode", 4}});
    }
    JSON meshObject = {{"primitives", primitives}};
    if (!name.isEmpty()) meshObject["name"] = name.toStdString();
    doc.meshes.push_back(std::move(meshObject));
    const int index = int(doc.meshes.size() - 1);
    // Core glTF allows neither 16-bit integer positions nor byte normals, so a reader that lacks
    // this extension cannot load the file and it must be listed as required. The material
    // extensions are listed only as used.
    noteExtension("KHR_mesh_quantization");
    doc.extensionsRequired = {"KHR_mesh_quantization"};
    meshesByHash_[hash.value()] = index;
    meshScales_[index] = step;
    return std::make_pair(index, step);
}

// The set keeps the names unique and sorted, and the document's list is replaced with it on each
// call, so repeated calls add nothing.
void Builder::noteExtension(const std::string& name) {
    extensions_.insert(name);
    doc.extensionsUsed.assign(extensions_.begin(), extensions_.end());
}

// Returns the index of the written node, or none when neither it nor anything below it has a mesh;
// cameras, lights and empty groups without meshes below them thus drop out. Children are written
// first because the parent needs their indices, which makes the root the last node in the
// document.
std::optional<int> Builder::node(const Node& n) {
    std::vector<int> children;
    for (const NodeRef& child : n.children())
        if (const auto index = node(*child)) children.push_back(*index);
    bool madeMesh = false;
    if (n.geometry) {
        // The first material alone decides this. An invisible shadow catcher would turn into a
        // solid surface in the export, so its mesh is skipped while its children are still kept.
        const bool shadowOnly =
            !n.geometry->materials.empty() && n.geometry->materials.front()->lighting == LightingModel::shadowOnly;
        if (!shadowOnly) {
            if (const auto written = mesh(*n.geometry, n.name)) {
                const auto [meshIndex, step] = *written;
                // The mesh gets a child node of its own to carry the step as its scale. On the
                // node itself that scale would shrink the real children too.
                JSON holder = {{"mesh", meshIndex}, {"scale", {step, step, step}}};
                if (!n.name.isEmpty()) holder["name"] = (n.name + QStringLiteral(".mesh")).toStdString();
                doc.nodes.push_back(std::move(holder));
                children.insert(children.begin(), int(doc.nodes.size() - 1));
                madeMesh = true;
            }
        }
    }
    if (!madeMesh && children.empty()) return std::nullopt;
    JSON object = JSON::object();
    if (!n.name.isEmpty()) {
        object["name"] = n.name.toStdString();
        report.names.append(n.name);
    }
    // Position, rotation and scale are written only where they differ from glTF's defaults. The
    // rotation goes out as x, y, z, w, with the scalar last, whereas QQuaternion's constructor
    // takes it first.
    if (n.position != QVector3D(0, 0, 0)) object["translation"] = {n.position.x(), n.position.y(), n.position.z()};
    const QQuaternion& q = n.orientation;
    if (!(q.x() == 0 && q.y() == 0 && q.z() == 0 && q.scalar() == 1)) object["rotation"] = {q.x(), q.y(), q.z(), q.scalar()};
    if (n.scale != QVector3D(1, 1, 1)) object["scale"] = {n.scale.x(), n.scale.y(), n.scale.z()};
    if (!n.pivot.isIdentity())
        report.notes.append((n.name.isEmpty() ? QStringLiteral("a node") : n.name) +
                            QStringLiteral(" has a pivot, which is not exported"));
    if (!children.empty()) object["children"] = children;
    doc.nodes.push_back(std::move(object));
    return int(doc.nodes.size() - 1);
}

// A null root and a tree without any mesh end in the same error. The scene has to be set before
// data() is called, since that call produces the finished bytes.
Result glb(const NodeRef& root, int textureMax) {
    Builder builder(textureMax);
    const auto index = root ? builder.node(*root) : std::nullopt;
    if (!index)
        throw ExportError::noGeometry(root && !root->name.isEmpty() ? root->name : QStringLiteral("the root"));
    builder.doc.scenes = {{{"nodes", {*index}}}};
    Result result{builder.doc.data(), builder.report};
    // These totals go into the result's own copy of the report: the byte count exists only once
    // the document is written, and the other three count shared entries once.
    result.report.bytes = std::int64_t(result.bytes.size());
    result.report.meshes = int(builder.doc.meshes.size());
    result.report.materials = int(builder.doc.materials.size());
    result.report.textures = int(builder.doc.textures.size());
    return result;
}

} // namespace PedalKit::PedalExport
