/*
 * Implements the scene's data: typed reads of material slots, packing of geometry into
 * little-endian bytes, and the node tree. A parent owns its children through shared pointers while
 * a child points back with a raw one, so add and removeFromParent keep both sides in step. World
 * transforms are worked out up the parent chain on each call, with nothing cached.
 */
#include "PedalKit/Scene/SceneModel.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace PedalKit {

Picture picture(QImage image) { return std::make_shared<const QImage>(std::move(image)); }

std::optional<QColor> MaterialProperty::colour() const {
    if (const auto* c = std::get_if<QColor>(&contents)) return *c;
    return std::nullopt;
}

std::optional<double> MaterialProperty::number() const {
    if (const auto* n = std::get_if<double>(&contents)) return *n;
    return std::nullopt;
}

Picture MaterialProperty::image() const {
    if (const auto* p = std::get_if<Picture>(&contents)) return *p;
    return nullptr;
}

// Integer division drops an incomplete last vector from the count, though its bytes stay in the
// data: 7 floats at 3 components count as 2 vectors with a stride of 12. `components` must not be
// zero.
GeometrySource GeometrySource::floats(Semantic semantic, const std::vector<float>& values, int components) {
    GeometrySource source;
    source.semantic = semantic;
    source.componentsPerVector = components;
    source.bytesPerComponent = 4;
    source.dataStride = 4 * components;
    source.vectorCount = int(values.size()) / components;
    source.data.resize(qsizetype(values.size() * 4));
    for (size_t i = 0; i < values.size(); ++i)
        qToLittleEndian(values[i], source.data.data() + i * 4);
    return source;
}

GeometryElement GeometryElement::triangles(const std::vector<std::uint32_t>& indices) {
    GeometryElement element;
    element.primitiveCount = int(indices.size() / 3);
    element.data.resize(qsizetype(indices.size() * 4));
    for (size_t i = 0; i < indices.size(); ++i)
        qToLittleEndian(indices[i], element.data.data() + i * 4);
    return element;
}

// The pointer leads into `sources` and is valid only until that vector reallocates or drops the
// entry.
const GeometrySource* Geometry::source(Semantic semantic) const {
    for (const GeometrySource& s : sources)
        if (s.semantic == semantic) return &s;
    return nullptr;
}

std::shared_ptr<Node> Node::make(QString name) {
    std::shared_ptr<Node> node(new Node);
    node->name = std::move(name);
    return node;
}

// A child has one parent at a time, so it leaves the old one first; adding it again to the same
// parent moves it to the end.
void Node::add(std::shared_ptr<Node> child) {
    if (!child || child.get() == this) return;
    child->removeFromParent();
    child->parent_ = this;
    children_.push_back(std::move(child));
}

void Node::removeFromParent() {
    if (!parent_) return;
    // The parent may hold the only reference: keep this node alive until it is done with itself.
    const std::shared_ptr<Node> self = shared_from_this();
    auto& siblings = parent_->children_;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [this](const auto& n) { return n.get() == this; }),
                   siblings.end());
    parent_ = nullptr;
}

std::shared_ptr<Node> Node::find(const QString& wanted) {
    if (name == wanted) return shared_from_this();
    for (const auto& child : children_)
        if (auto found = child->find(wanted)) return found;
    return nullptr;
}

void Node::setEuler(double x, double y, double z) {
    const auto turn = [](double angle, QVector3D axis) {
        // Qt's quaternion takes degrees, the callers give radians.
        return QQuaternion::fromAxisAndAngle(axis, float(angle * 180 / M_PI));
    };
    orientation = turn(x, {1, 0, 0}) * turn(y, {0, 1, 0}) * turn(z, {0, 0, 1});
}

void Node::look(const QVector3D& target, const QVector3D& up) {
    // fromDirection aims +z, so it is given the direction away from the target, which leaves −z
    // facing it. The target is in the parent's frame, like position; a target equal to position
    // keeps the old orientation.
    const QVector3D back = position - target;
    if (back.lengthSquared() <= 0) return;
    orientation = QQuaternion::fromDirection(back.normalized(), up);
}

QMatrix4x4 Node::transform() const {
    QMatrix4x4 m;
    m.translate(position);
    m.rotate(orientation);
    m.scale(scale);
    // The inverse pivot acts on a point first: with a pivot translated by c, the point c moves to
    // the origin, stays there through scale and rotation, and lands on `position`.
    return pivot.isIdentity() ? m : m * pivot.inverted();
}

QMatrix4x4 Node::worldTransform() const { return parent_ ? parent_->worldTransform() * transform() : transform(); }

} // namespace PedalKit
