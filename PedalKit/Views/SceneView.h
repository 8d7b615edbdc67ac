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
// minimal platforms have none). Asked once per process; the first ask waits for `preloadGraphics`'s
// load if it is still under way.
bool canDrawLive();
// Loads the graphics driver on a thread of its own, before the first 3D view needs it, so that the
// window's thread does not read its libraries. Main thread, the application made; more calls are
// harmless.
void preloadGraphics();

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
    // Puts the view into a quick window's tree at `size`; its reveal begins there.
    void place(QQuickItem* parent, QSizeF size);
    // Whether the view shows its scene, in the room's light and whole: a room's light is
    // prefiltered off the event loop the first time in the process, and until it is given the scene
    // would draw unlit; while the view's shaders are first compiled (see `prepare`) its first frame
    // would hold the event loop for seconds; and then, unless the process has drawn its shaders
    // before (or its window a scene like it), its models join a few a frame, under a cover of the
    // window's colour until the last has drawn. Until then the view shows that colour and nothing is picked in it. The reveal goes
    // on as the view's window draws frames.
    bool isLit() const;
    // Has the shaders of the view compiled off the event loop before it first draws: `picture`,
    // run on the pictures thread, draws a scene like this one (the same materials and lights);
    // the graphics caches then hold what this view's own first frames need. Until it has drawn,
    // the view's reveal does not begin.
    void prepare(std::function<QImage()> picture);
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

// One picture of the scene from a camera node, 4× multisampled, drawn on the calling thread with
// its own context (QuickPicture), waiting for the room's light to be baked: in the studio, on the
// pictures thread only (PictureThread). A null image when none can be made (no camera, an empty or
// non-finite size, no graphics context, the process leaving).
QImage scenePicture(const PedalKit::Scene& scene, const PedalKit::NodeRef& camera, int width, int height);

} // namespace PedalKitViews
