#pragma once
// What a live view shows under a point, found in the scene model itself on the event loop's thread:
// the view draws on a thread of its own, and Qt Quick 3D's own pick reads the drawing's data (its
// meshes and render lists) while that thread renders. A ray from the camera through the point meets
// the triangles of the models as they stand now, where the next frame draws them.
#include "PedalKit/Scene/SceneModel.h"

#include <QPointF>
#include <QSizeF>
#include <QVector3D>

#include <unordered_map>
#include <vector>

namespace PedalKitViews {

// One component of a vertex of a geometry's source: 0 for what the source does not hold.
float vertexComponent(const PedalKit::GeometrySource* source, int vertex, int component);
// The corners of a triangle element, three to a triangle, as indices of its vertices; an index past
// the `vertexCount` vertices reads as the first.
std::vector<quint32> triangleCorners(const PedalKit::GeometryElement& element, int vertexCount);

class ScenePicker {
public:
    ScenePicker(PedalKit::NodeRef camera, std::vector<const PedalKit::Node*> models)
        : camera_(std::move(camera)), models_(std::move(models)) {}

    // The nearest of the models drawn at a point of a view of `view`'s size; null over none.
    const PedalKit::Node* pick(QSizeF view, QPointF at) const;

private:
    struct Mesh {
        PedalKit::GeometryRef geometry; // kept, so that its address names no other
        std::vector<QVector3D> corners; // three to a triangle
        QVector3D low, high;
    };
    const Mesh& mesh(const PedalKit::GeometryRef& geometry) const;

    PedalKit::NodeRef camera_;
    std::vector<const PedalKit::Node*> models_;
    mutable std::unordered_map<const PedalKit::Geometry*, Mesh> meshes_;
};

} // namespace PedalKitViews
