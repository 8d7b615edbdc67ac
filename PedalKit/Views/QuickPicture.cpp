#include "PedalKit/Views/QuickPicture.h"

#include "PedalKit/Views/JavaScriptHeapRoots.h"
#include "PedalKit/Views/LibrariesKept.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QQmlEngine>
#include <QQuickGraphicsDevice>
#include <QQuickItem>
#include <QQuickRenderControl>
#include <QQuickRenderTarget>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QThread>

#include <memory>
#include <mutex>
#include <utility>

namespace PedalKitViews::QuickPicture {

struct Stage {
    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QQuickRenderControl> control;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QOpenGLContext> context; // made on the stage's thread, with its first picture
    std::unique_ptr<QQmlEngine> engine;
    SceneGraph sceneGraph;
};

namespace {

std::mutex descriptionLock;
QString lastDescription;

thread_local Stage* current = nullptr;

QString apiName(QSGRendererInterface::GraphicsApi api) {
    switch (api) {
    case QSGRendererInterface::OpenGL: return QStringLiteral("OpenGL");
    case QSGRendererInterface::Vulkan: return QStringLiteral("Vulkan");
    case QSGRendererInterface::Software: return QStringLiteral("software");
    case QSGRendererInterface::Null: return QStringLiteral("null");
    default: return QStringLiteral("other (%1)").arg(int(api));
    }
}

bool onMainThread() {
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// The calling thread's stage, made here on the main thread; other threads have theirs handed over.
Stage* stage() {
    if (!current && onMainThread()) current = prepare(); // kept for the process, like the thread
    return current;
}

// The stage's GL context and Qt Quick's scene graph on it, made with the stage's first picture.
bool begun(Stage& s) {
    const bool made = !s.sceneGraph.ready && !s.sceneGraph.failed;
    if (!s.sceneGraph.start(*s.surface, *s.window, *s.control, s.context)) return false;
    if (!made) return true;
    const auto* text = reinterpret_cast<const char*>(s.context->functions()->glGetString(GL_RENDERER));
    const auto api = s.window->rendererInterface() ? s.window->rendererInterface()->graphicsApi() : QSGRendererInterface::Unknown;
    QString description = QStringLiteral("RHI backend: %1").arg(apiName(api));
    if (api == QSGRendererInterface::OpenGL)
        description += QStringLiteral("; GL renderer: %1").arg(text ? QString::fromLatin1(text) : QStringLiteral("unknown"));
    std::lock_guard lock(descriptionLock);
    lastDescription = description;
    return true;
}

// A stage's window: it lives on its pictures thread with its items, and the main thread's changes of
// the whole application (palette, font, theme, layout direction, a screen's) are sent to every
// window from the main thread. A picture takes its look from what it is given, never from the
// application's: such a change is left unread here, where it would touch the items under the
// pictures thread's feet.
class StageWindow : public QQuickWindow {
public:
    using QQuickWindow::QQuickWindow;

protected:
    bool event(QEvent* event) override {
        if (QThread::currentThread() != thread()) return true;
        return QQuickWindow::event(event);
    }
};

} // namespace

Stage* prepare() {
    auto* s = new Stage;
    s->surface = std::make_unique<QOffscreenSurface>();
    s->surface->setFormat(QSurfaceFormat::defaultFormat());
    s->surface->create();
    LibrariesKept::toTheLeakCheck();
    s->control = std::make_unique<QQuickRenderControl>();
    s->window = std::make_unique<StageWindow>(s->control.get());
    s->window->setColor(Qt::transparent); // what the content leaves clear stays clear in the picture
    return s;
}

void hand(Stage* s, QThread* to) {
    // The scene graph syncs and renders on that thread; the window and its items live there.
    s->control->prepareThread(to);
    s->control->moveToThread(to);
    s->window->moveToThread(to);
    s->surface->moveToThread(to);
}

void adopt(Stage* s) { current = s; }

void release() {
    Stage* s = std::exchange(current, nullptr);
    if (!s || !s->context) return;
    // Only the GL side ends here, before the graphics driver goes with the application; the window,
    // its render control and the engine are left to the process's end, which is when a stage ends.
    s->context->makeCurrent(s->surface.get());
    s->sceneGraph.end(*s->control);
    s->context->doneCurrent();
}

QQmlEngine& engine() {
    Stage* s = stage();
    if (!s->engine) {
        s->engine = std::make_unique<QQmlEngine>();
        JavaScriptHeapRoots::seenByTheLeakCheck();
    }
    return *s->engine;
}

QImage grab(QQuickItem* item, QSize size) {
    if (!item || size.isEmpty()) return {};
    Stage* s = stage();
    if (!s || !begun(*s) || !s->context->makeCurrent(s->surface.get())) return {};
    QQuickWindow& window = *s->window;
    QQuickItem* formerParent = item->parentItem();
    item->setParentItem(window.contentItem());
    item->setSize(QSizeF(size));
    window.resize(size);
    window.contentItem()->setSize(QSizeF(size));
    QImage picture;
    {
        QOpenGLFramebufferObject target(size, QOpenGLFramebufferObject::CombinedDepthStencil);
        window.setRenderTarget(QQuickRenderTarget::fromOpenGLTexture(target.texture(), size));
        s->control->polishItems();
        s->control->beginFrame();
        s->control->sync();
        s->control->render();
        s->control->endFrame();
        picture = target.toImage();
        // What the picture's items made at its size (for a 3D view: its layers, their multisampled
        // and depth buffers, its effects' and shadows' textures) goes with their nodes, and those go
        // at the window's next sync: one now, with the item out of the window, and an empty frame
        // after it, as which the graphics layer lets go of what that sync released. Otherwise the
        // stage would hold them until its next picture, which may come much later or never.
        item->setParentItem(formerParent);
        window.setRenderTarget(QQuickRenderTarget());
        s->control->polishItems();
        s->control->beginFrame();
        s->control->sync();
        s->control->endFrame();
        s->control->beginFrame();
        s->control->endFrame();
    }
    if (picture.isNull()) return {};
    picture.setDevicePixelRatio(1);
    return picture.size() == size ? picture : picture.scaled(size);
}

bool SceneGraph::start(QOffscreenSurface& surface, QQuickWindow& window, QQuickRenderControl& control,
                       std::unique_ptr<QOpenGLContext>& context) {
    if (ready || failed) return ready;
    failed = true;
    context = std::make_unique<QOpenGLContext>();
    context->setFormat(surface.requestedFormat());
    if (!context->create() || !context->makeCurrent(&surface)) return false;
    LibrariesKept::toTheLeakCheck();
    window.setGraphicsDevice(QQuickGraphicsDevice::fromOpenGLContext(context.get()));
    if (!control.initialize()) return false;
    failed = false;
    ready = true;
    return true;
}

bool SceneGraph::restart(QQuickRenderControl& control) {
    end(control);
    ready = control.initialize();
    failed = !ready;
    return ready;
}

void SceneGraph::end(QQuickRenderControl& control) {
    if (std::exchange(ready, false)) control.invalidate();
}

QString backendDescription() {
    std::lock_guard lock(descriptionLock);
    return lastDescription;
}

} // namespace PedalKitViews::QuickPicture
