#include "PedalKit/Views/QuickPicture.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <mutex>

namespace PedalKitViews::QuickPicture {

namespace {

std::mutex descriptionLock;
QString lastDescription;

QString apiName(QSGRendererInterface::GraphicsApi api) {
    switch (api) {
    case QSGRendererInterface::OpenGL: return QStringLiteral("OpenGL");
    case QSGRendererInterface::Vulkan: return QStringLiteral("Vulkan");
    case QSGRendererInterface::Software: return QStringLiteral("software");
    case QSGRendererInterface::Null: return QStringLiteral("null");
    default: return QStringLiteral("other (%1)").arg(int(api));
    }
}

// The renderer string of the GL driver the platform hands out; the scene graph's own context is gone
// once the grab returns, so a short-lived one of the same platform asks instead.
QString glRenderer() {
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!context.create() || !context.makeCurrent(&surface))
        return QStringLiteral("no GL context");
    const auto* text = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    QString renderer = text ? QString::fromLatin1(text) : QStringLiteral("unknown");
    context.doneCurrent();
    return renderer;
}

} // namespace

QImage grab(QQuickItem* item, QSize size) {
    if (!item || size.isEmpty())
        return {};
    QQuickWindow window;
    window.setColor(Qt::transparent); // what the content leaves clear stays clear in the picture
    window.resize(size);
    QQuickItem* formerParent = item->parentItem();
    item->setParentItem(window.contentItem());
    item->setSize(QSizeF(size));
    // A hidden window is never exposed, so this renders one frame into an off-screen target.
    QImage picture = window.grabWindow();
    const auto api = window.rendererInterface() ? window.rendererInterface()->graphicsApi()
                                                : QSGRendererInterface::Unknown;
    item->setParentItem(formerParent);
    QString description = QStringLiteral("RHI backend: %1").arg(apiName(api));
    if (api == QSGRendererInterface::OpenGL)
        description += QStringLiteral("; GL renderer: %1").arg(glRenderer());
    {
        std::lock_guard lock(descriptionLock);
        lastDescription = description;
    }
    if (picture.isNull())
        return {};
    picture.setDevicePixelRatio(1);
    return picture.size() == size ? picture : picture.scaled(size);
}

QString backendDescription() {
    std::lock_guard lock(descriptionLock);
    return lastDescription;
}

} // namespace PedalKitViews::QuickPicture
