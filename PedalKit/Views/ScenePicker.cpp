#include "PedalKit/Views/ScenePicker.h"

#include <QMatrix4x4>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace PedalKitViews {

using namespace PedalKit;

float vertexComponent(const GeometrySource* source, int vertex, int component) {
    if (!source || vertex >= source->vectorCount || component >= source->componentsPerVector || !source->floatComponents ||
        source->bytesPerComponent != 4)
        return 0;
    const qsizetype at = source->dataOffset + qsizetype(vertex) * source->dataStride + 4 * component;
    if (at < 0 || at + 4 > source->data.size()) return 0;
    return qFromLittleEndian<float>(source->data.constData() + at);
}

std::vector<quint32> triangleCorners(const GeometryElement& element, int vertexCount) {
    std::vector<quint32> corners;
    if (element.type != PrimitiveType::triangles) return corners;
    const int width = element.bytesPerIndex == 1 ? 1 : element.bytesPerIndex == 2 ? 2 : 4;
    const int count = std::min<int>(int(element.data.size() / width), 3 * element.primitiveCount);
    corners.reserve(size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        const auto* at = reinterpret_cast<const uchar*>(element.data.constData()) + i * width;
        quint32 index = width == 1 ? *at : width == 2 ? qFromLittleEndian<quint16>(at) : qFromLittleEndian<quint32>(at);
        if (index >= quint32(std::max(0, vertexCount))) index = 0; // never read past the vertices
        corners.push_back(index);
    }
    return corners;
}

namespace {

// Whether the ray meets the box at a distance ahead of its origin (slabs).
bool meetsBox(const QVector3D& origin, const QVector3D& direction, const QVector3D& low, const QVector3D& high) {
    double near = 0, far = std::numeric_limits<double>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const double o = origin[axis], d = direction[axis];
        if (std::abs(d) < 1e-12) {
            if (o < low[axis] || o > high[axis]) return false;
            continue;
        }
        double t0 = (low[axis] - o) / d, t1 = (high[axis] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        near = std::max(near, t0), far = std::min(far, t1);
        if (near > far) return false;
    }
    return true;
}

// The distance along the ray to the triangle, either face; none when it misses (Möller–Trumbore).
std::optional<double> meetsTriangle(const QVector3D& origin, const QVector3D& direction, const QVector3D& a,
                                    const QVector3D& b, const QVector3D& c) {
    const QVector3D ab = b - a, ac = c - a;
    const QVector3D p = QVector3D::crossProduct(direction, ac);
    const double det = QVector3D::dotProduct(ab, p);
    if (std::abs(det) < 1e-12) return std::nullopt;
    const QVector3D s = origin - a;
    const double u = QVector3D::dotProduct(s, p) / det;
    if (u < 0 || u > 1) return std::nullopt;
    const QVector3D q = QVector3D::crossProduct(s, ab);
    const double v = QVector3D::dotProduct(direction, q) / det;
    if (v < 0 || u + v > 1) return std::nullopt;
    const double t = QVector3D::dotProduct(ac, q) / det;
    return t > 0 ? std::optional<double>(t) : std::nullopt;
}

} // namespace

const ScenePicker::Mesh& ScenePicker::mesh(const GeometryRef& geometry) const {
    const auto found = meshes_.find(geometry.get());
    if (found != meshes_.end()) return found->second;
    Mesh made;
    made.geometry = geometry;
    const GeometrySource* positions = geometry->source(Semantic::vertex);
    const int count = positions ? positions->vectorCount : 0;
    made.low = QVector3D(1e9f, 1e9f, 1e9f), made.high = QVector3D(-1e9f, -1e9f, -1e9f);
    for (const GeometryElement& element : geometry->elements)
        for (const quint32 index : triangleCorners(element, count)) {
            const QVector3D p(vertexComponent(positions, int(index), 0), vertexComponent(positions, int(index), 1),
                              vertexComponent(positions, int(index), 2));
            made.corners.push_back(p);
            made.low = QVector3D(std::min(made.low.x(), p.x()), std::min(made.low.y(), p.y()), std::min(made.low.z(), p.z()));
            made.high = QVector3D(std::max(made.high.x(), p.x()), std::max(made.high.y(), p.y()), std::max(made.high.z(), p.z()));
        }
    return meshes_.emplace(geometry.get(), std::move(made)).first->second;
}

const Node* ScenePicker::pick(QSizeF view, QPointF at) const {
    if (!camera_ || !camera_->camera || view.height() <= 0 || view.width() <= 0) return nullptr;
    // The camera looks down its -z; a point of the view lies `across` the middle, y growing up.
    const Camera& lens = *camera_->camera;
    const double half = view.height() / 2;
    const double x = (at.x() - view.width() / 2) / half, y = (half - at.y()) / half;
    QVector3D origin, direction;
    if (lens.orthographic) {
        // Half the view's height shows `orthographicScale` units (as the view's magnification has it).
        origin = QVector3D(float(x * lens.orthographicScale), float(y * lens.orthographicScale), 0);
        direction = QVector3D(0, 0, -1);
    } else {
        const double spread = std::tan(lens.fieldOfView * M_PI / 360);
        direction = QVector3D(float(x * spread), float(y * spread), -1);
    }
    const QMatrix4x4 seen = camera_->worldTransform();
    origin = seen.map(origin);
    direction = seen.mapVector(direction);

    const Node* nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (const Node* model : models_) {
        if (!model->geometry) continue;
        bool invertible = false;
        const QMatrix4x4 into = model->worldTransform().inverted(&invertible);
        if (!invertible) continue;
        // The same ray in the model's own space: distances along it stay as they were.
        const QVector3D o = into.map(origin), d = into.mapVector(direction);
        const Mesh& shape = mesh(model->geometry);
        if (shape.corners.empty() || !meetsBox(o, d, shape.low, shape.high)) continue;
        for (size_t i = 0; i + 2 < shape.corners.size(); i += 3)
            if (const auto t = meetsTriangle(o, d, shape.corners[i], shape.corners[i + 1], shape.corners[i + 2]); t && *t < best)
                best = *t, nearest = model;
    }
    return nearest;
}

} // namespace PedalKitViews
