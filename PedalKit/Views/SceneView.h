#pragma once
// Draws the scene model with Qt Quick 3D: every node, geometry, material, light and camera of the
// model becomes its Qt Quick 3D counterpart, created from C++ through the public QML types.
#include "PedalKit/Scene/SceneModel.h"

#include <QImage>
#include <QPointF>

#include <functional>
#include <memory>

class QQmlEngine;
class QQuickItem;

namespace PedalKitViews {

// A View3D showing a scene through one of its camera nodes. The item owns everything it made;
// the scene itself is only read while building.
std::unique_ptr<QQuickItem> sceneView(QQmlEngine& engine, const PedalKit::Scene& scene,
                                      const PedalKit::NodeRef& camera);

// Whether live 3D views can draw here: a windowing platform with a GL context (the offscreen and
// minimal platforms have none). Asked once per process.
bool canDrawLive();

// A View3D that stays with its scene: what the model changes in place (a knob's turn, an LED) is
// written again by `sync`, and a point of the view names the scene node drawn there. A scene whose
// nodes were added or removed needs a new LiveScene.
class LiveScene {
public:
    LiveScene(QQmlEngine& engine, const PedalKit::Scene& scene, const PedalKit::NodeRef& camera);
    ~LiveScene();
    LiveScene(const LiveScene&) = delete;
    LiveScene& operator=(const LiveScene&) = delete;

    QQuickItem* item() const; // null when the view could not be made
    // Whether the view draws its scene in the room's light: a room's light is prefiltered off the
    // event loop the first time in the process, and until it is given the scene would draw unlit.
    bool isLit() const;
    // Called once the room's light is given to a view that was made before it was ready.
    void whenLit(std::function<void()> lit);
    void sync();
    // What the view shows where the scene draws nothing, in place of the scene's own background:
    // a live view over a window takes the window's ground, and follows it when it changes.
    void setBackground(const QColor& colour);
    // The node of the nearest model under a point of the item, null over nothing.
    const PedalKit::Node* pick(QPointF at) const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// One picture of the scene from a camera node, 4× multisampled. A null image when none can be
// made (no camera, an empty or non-finite size, no graphics context).
QImage scenePicture(const PedalKit::Scene& scene, const PedalKit::NodeRef& camera, int width, int height);

} // namespace PedalKitViews
