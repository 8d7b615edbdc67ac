#pragma once
// Draws the scene model with Qt Quick 3D: every node, geometry, material, light and camera of the
// model becomes its Qt Quick 3D counterpart, created from C++ through the public QML types.
#include "PedalKit/Scene/SceneModel.h"

#include <QImage>

#include <memory>

class QQmlEngine;
class QQuickItem;

namespace PedalKitViews {

// A View3D showing a scene through one of its camera nodes. The item owns everything it made;
// the scene itself is only read while building.
std::unique_ptr<QQuickItem> sceneView(QQmlEngine& engine, const PedalKit::Scene& scene,
                                      const PedalKit::NodeRef& camera);

// One picture of the scene from a camera node, 4× multisampled. A null image when none can be
// made (no camera, an empty or non-finite size, no graphics context).
QImage scenePicture(const PedalKit::Scene& scene, const PedalKit::NodeRef& camera, int width, int height);

} // namespace PedalKitViews
