#include "PedalKit/Views/QuickPicture.h"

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

namespace PedalKitViews::QuickPicture {

struct Stage {
    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QQuickRenderControl> control;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QOpenGLContext> context; // made on the stage's thread, with its first picture
    std::unique_ptr<QQmlEngine> engine;
    bool ready = false, failed = false;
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
    if (s.ready || s.failed) return s.ready;
    s.failed = true;
    if (!startSceneGraph(*s.surface, *s.window, *s.control, s.context)) return false;
    const auto* text = reinterpret_cast<const char*>(s.context->functions()->glGetString(GL_RENDERER));
    const auto api = s.window->rendererInterface() ? s.window->rendererInterface()->graphicsApi() : QSGRendererInterface::Unknown;
    QString description = QStringLiteral("RHI backend: %1").arg(apiName(api));
    if (api == QSGRendererInterface::OpenGL)
        description += QStringLiteral("; GL renderer: %1").arg(text ? QString::fromLatin1(text) : QStringLiteral("unknown"));
    {
        std::lock_guard lock(descriptionLock);
        lastDescription = description;
    }
    s.failed = false;
    s.ready = true;
    return true;
}

} // namespace

Stage* prepare() {
    auto* s = new Stage;
    s->surface = std::make_unique<QOffscreenSurface>();
    s->surface->setFormat(QSurfaceFormat::defaultFormat());
    s->surface->create();
    s->control = std::make_unique<QQuickRenderControl>();
    s->window = std::make_unique<QQuickWindow>(s->control.get());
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
    if (s->ready) s->control->invalidate();
    s->context->doneCurrent();
}

QQmlEngine& engine() {
    Stage* s = stage();
    if (!s->engine) s->engine = std::make_unique<QQmlEngine>();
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
        window.setRenderTarget(QQuickRenderTarget());
    }
    item->setParentItem(formerParent);
    if (picture.isNull()) return {};
    picture.setDevicePixelRatio(1);
    return picture.size() == size ? picture : picture.scaled(size);
}

bool startSceneGraph(QOffscreenSurface& surface, QQuickWindow& window, QQuickRenderControl& control,
                     std::unique_ptr<QOpenGLContext>& context) {
    context = std::make_unique<QOpenGLContext>();
    context->setFormat(surface.requestedFormat());
    if (!context->create() || !context->makeCurrent(&surface)) return false;
    window.setGraphicsDevice(QQuickGraphicsDevice::fromOpenGLContext(context.get()));
    return control.initialize();
}

QString backendDescription() {
    std::lock_guard lock(descriptionLock);
    return lastDescription;
}

} // namespace PedalKitViews::QuickPicture
