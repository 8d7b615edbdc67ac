#pragma once
// Pictures of Qt Quick content made off screen: the content is put in a window that is never shown
// and Qt Quick renders one frame of it into a texture of the calling thread's own GL context, with
// the GPU device Qt picks for the platform. Each thread that makes pictures has its own stage (that
// window, its render control and its context) and its own QML engine; the studio makes them on its
// pictures thread only (see PictureThread), the kit's tests on their main thread.
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

class QOffscreenSurface;
class QOpenGLContext;
class QQmlEngine;
class QQuickItem;
class QQuickRenderControl;
class QQuickWindow;
class QThread;

namespace PedalKitViews {

namespace QuickPicture {

// One frame of the item at the size, in device-independent pixels at a device pixel ratio of one.
// The item lives on the calling thread. A null image when no picture can be made: no item, an empty
// size, or no graphics context.
QImage grab(QQuickItem* item, QSize size);

// The engine the calling thread's pictures are built with.
QQmlEngine& engine();

// What drew the last picture: the scene graph's graphics API and, for OpenGL, the GL renderer.
// For the run logs of the render tests; empty before the first picture.
QString backendDescription();

// A stage for a thread that makes pictures: made on the main thread (a window made elsewhere would
// change the application's list of windows under the main thread's feet), handed to the thread,
// which adopts it as its own once it runs, and releases its GL side before it ends.
struct Stage;
Stage* prepare();
void hand(Stage* stage, QThread* to);
void adopt(Stage* stage);
void release();

// The scene graph of a window drawn off screen, on a GL context of its own: what every such window
// draws with. From the thread the window draws on, one at a time.
struct SceneGraph {
    bool ready = false;  // made and not ended
    bool failed = false; // could not be made: it is not tried again
    // Makes `context`, a GL context for `surface` current on the calling thread, and the scene
    // graph of `control`'s `window` on it. False when either cannot be made
    // (then and from then on); the context is kept all the same, as the window may have been given it.
    bool start(QOffscreenSurface& surface, QQuickWindow& window, QQuickRenderControl& control,
               std::unique_ptr<QOpenGLContext>& context);
    // Ends the scene graph and makes it again on the same context, its context current: with it goes
    // all that the old one made. False when it cannot be made again.
    bool restart(QQuickRenderControl& control);
    // Lets go of the scene graph's GL resources, its context current; nothing when it was not made.
    void end(QQuickRenderControl& control);
};

} // namespace QuickPicture
} // namespace PedalKitViews
