#include "PedalKit/Views/ThreadedQuickView.h"

#include "PedalKit/Views/QuickPicture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QPainter>
#include <QQuickItem>
#include <QQuickRenderControl>
#include <QQuickRenderTarget>
#include <QQuickWindow>
#include <QThread>
#include <QWheelEvent>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>

namespace PedalKitViews {

namespace {

// From the end of the application's event loop on, no frame is begun.
std::atomic<bool> leaving = false;

} // namespace

// What a view draws with: its quick window and render control on the main thread, and the drawing
// thread with its GL context, offscreen surface and texture. It outlives its view until the thread
// has ended, so that a view that goes never waits for a frame under way.
struct ThreadedQuickView::Drawing {
    class Thread : public QThread {
    public:
        explicit Thread(Drawing& drawing) : drawing_(drawing) { setObjectName(QStringLiteral("oxb-quick-view")); }

    protected:
        void run() override {
            exec();
            drawing_.release();
        }

    private:
        Drawing& drawing_;
    };

    explicit Drawing(ThreadedQuickView* shown) : view(shown) {
        surface = std::make_unique<QOffscreenSurface>();
        surface->setFormat(QSurfaceFormat::defaultFormat());
        surface->create();
        control = std::make_unique<QQuickRenderControl>();
        window = std::make_unique<QQuickWindow>(control.get());
        thread = new Thread(*this);
        drawer = new QObject;
        drawer->moveToThread(thread);
        control->prepareThread(thread);
        all().insert(this);
        thread->start(QThread::LowPriority);
    }

    // Every drawing whose thread runs; the main thread's.
    static std::set<Drawing*>& all() {
        static std::set<Drawing*> drawings;
        return drawings;
    }

    // The application's end: each thread ends after the frame it draws, its GL side first.
    static void endAll() {
        leaving = true;
        for (Drawing* drawing : all()) {
            drawing->thread->quit();
            drawing->thread->wait();
        }
    }

    // Main thread, items polished: the drawing thread syncs them while this thread waits, then
    // renders on its own. The drawing thread has no frame under way: only the sync is waited for.
    void hold(QSize pixels, qreal ratio) {
        std::unique_lock held(lock);
        syncing = true;
        QMetaObject::invokeMethod(drawer, [this, pixels, ratio] { draw(pixels, ratio); }, Qt::QueuedConnection);
        synced.wait(held, [this] { return !syncing; });
    }

    // The view has gone: the thread ends after its frame, and what is left goes on the main thread,
    // what held items of the window first.
    void end(std::vector<std::shared_ptr<void>> holders) {
        view = nullptr;
        retired = std::move(holders);
        QObject::connect(thread, &QThread::finished, receiver, [this] { ended(); }, Qt::QueuedConnection);
        thread->quit();
    }

    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QQuickRenderControl> control;
    std::unique_ptr<QQuickWindow> window;
    ThreadedQuickView* view; // null once the view has gone; main thread only
    std::vector<std::shared_ptr<void>> retired; // main thread only

private:
    // Drawing thread.
    void draw(QSize pixels, qreal ratio) {
        std::unique_lock held(lock);
        const auto synced_ = [&] {
            syncing = false;
            held.unlock();
            synced.notify_all();
        };
        if (leaving || !begun() || !context->makeCurrent(surface.get())) {
            synced_();
            return hand(QImage(), failed);
        }
        if (target && target->size() != pixels && !restarted()) {
            synced_();
            return hand(QImage(), true);
        }
        if (!target || target->size() != pixels) {
            // The new texture is the window's before the old one goes.
            auto made = std::make_unique<QOpenGLFramebufferObject>(pixels);
            window->setRenderTarget(QQuickRenderTarget::fromOpenGLTexture(made->texture(), pixels));
            target = std::move(made);
        }
        control->beginFrame();
        control->sync();
        synced_();
        control->render();
        control->endFrame();
        QImage picture = target->toImage();
        picture.setDevicePixelRatio(ratio);
        hand(picture, false);
    }

    // The GL context and Qt Quick's scene graph on it, made with the first frame.
    bool begun() {
        if (ready || failed) return ready;
        failed = true;
        if (!QuickPicture::startSceneGraph(*surface, *window, *control, context)) return false;
        failed = false;
        ready = true;
        return true;
    }

    // At a new size, before its first frame: Qt Quick and Qt Quick 3D keep what they made for a
    // render target (its pipelines and their GL programs, the 3D view's own textures and the
    // effects' buffers) as long as their scene graph lives, each keyed by that target, so every
    // size a window was drawn at stayed for good, megabytes a size. The scene graph starts again
    // for the new size, on the same GL context, and all that goes with the old one. The main
    // thread is held meanwhile, as it is while the scene graph syncs.
    bool restarted() {
        control->invalidate();
        if (control->initialize()) return true;
        ready = false;
        failed = true;
        return false;
    }

    void hand(const QImage& picture, bool broken) {
        QMetaObject::invokeMethod(receiver, [this, picture, broken] {
            if (view) view->took(picture, broken);
        }, Qt::QueuedConnection);
    }

    // Drawing thread, at its end: the scene graph lets go of its GL resources here, where it made
    // them, before the graphics driver goes with the application; the context then goes over to
    // the main thread, where the window and its render control end (see `ended`).
    void release() {
        delete drawer;
        if (!context) return;
        context->makeCurrent(surface.get());
        if (ready) control->invalidate();
        window->setRenderTarget(QQuickRenderTarget());
        target.reset();
        context->doneCurrent();
        context->moveToThread(QCoreApplication::instance()->thread());
    }

    // Main thread, the thread ended: the window goes before the render control it was made with,
    // and the control's graphics with the context current, as Qt's own render control does.
    void ended() {
        all().erase(this);
        retired.clear();
        const bool current = context && context->makeCurrent(surface.get());
        window.reset();
        control.reset();
        if (current) context->doneCurrent();
        context.reset();
        surface.reset();
        receiver->deleteLater();
        thread->deleteLater();
        delete this;
    }

    Thread* thread;
    QObject* drawer;                    // the drawing thread's: frames are asked of it
    QObject* receiver = new QObject;    // the main thread's: pictures come to it
    std::mutex lock;
    std::condition_variable synced;
    bool syncing = false;
    // Drawing thread only, until it ends.
    std::unique_ptr<QOpenGLContext> context;
    std::unique_ptr<QOpenGLFramebufferObject> target;
    bool ready = false, failed = false;
};

ThreadedQuickView::ThreadedQuickView(QWidget* parent) : QWidget(parent) {
    static const bool hooked = [] {
        qAddPostRoutine(Drawing::endAll);
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { leaving = true; });
        return true;
    }();
    (void)hooked;
    drawing_ = new Drawing(this);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    QQuickWindow* window = drawing_->window.get();
    window->setColor(ground_);
    window->resize(size());
    window->contentItem()->setSize(QSizeF(size()));
    connect(drawing_->control.get(), &QQuickRenderControl::renderRequested, this, [this] { ask(); });
    connect(drawing_->control.get(), &QQuickRenderControl::sceneChanged, this, [this] { ask(); });
}

ThreadedQuickView::~ThreadedQuickView() {
    disconnect(drawing_->control.get(), nullptr, this, nullptr);
    drawing_->end(std::move(retired_));
}

QQuickWindow* ThreadedQuickView::quickWindow() const { return drawing_->window.get(); }

void ThreadedQuickView::setClearColor(const QColor& colour) {
    if (colour == ground_) return;
    ground_ = colour;
    drawing_->window->setColor(colour);
    update();
}

bool ThreadedQuickView::isDrawn() const {
    return !busy_ && !(wanted_ && !broken_ && !leaving && isVisible() && !size().isEmpty());
}

void ThreadedQuickView::ask() {
    wanted_ = true;
    schedule();
}

void ThreadedQuickView::schedule() {
    if (asked_ || busy_ || !wanted_ || broken_) return;
    asked_ = true;
    // In a turn of its own: what the rest of this turn changes goes into the same frame.
    QMetaObject::invokeMethod(this, [this] { frame(); }, Qt::QueuedConnection);
}

void ThreadedQuickView::frame() {
    asked_ = false;
    if (busy_ || broken_ || leaving || !isVisible() || size().isEmpty()) return; // showing again asks
    wanted_ = false;
    busy_ = true;
    const qreal ratio = devicePixelRatioF();
    drawing_->control->polishItems();
    drawing_->hold((QSizeF(size()) * ratio).toSize(), ratio);
}

void ThreadedQuickView::retire(std::shared_ptr<void> holder) {
    if (busy_) retired_.push_back(std::move(holder));
}

void ThreadedQuickView::took(const QImage& picture, bool broken) {
    busy_ = false;
    retired_.clear();
    broken_ = broken;
    if (!picture.isNull()) {
        picture_ = picture;
        update();
    }
    schedule();
}

void ThreadedQuickView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QSizeF shown = picture_.isNull() ? QSizeF() : picture_.deviceIndependentSize();
    // A picture drawn before a resize covers what it covers; the ground shows round it until the next.
    if (shown.width() < width() || shown.height() < height()) painter.fillRect(rect(), ground_);
    if (!picture_.isNull()) painter.drawImage(QPointF(0, 0), picture_);
}

void ThreadedQuickView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    drawing_->window->resize(size());
    drawing_->window->contentItem()->setSize(QSizeF(size()));
    ask();
}

void ThreadedQuickView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    schedule();
}

bool ThreadedQuickView::forward(QEvent* event) { return QCoreApplication::sendEvent(drawing_->window.get(), event); }

bool ThreadedQuickView::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Leave:
        forward(event);
        break;
    case QEvent::Enter: {
        auto* enter = static_cast<QEnterEvent*>(event);
        QEnterEvent mapped(enter->position(), enter->position(), enter->globalPosition());
        forward(&mapped);
        break;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

namespace {

// The quick window covers the widget: the widget's points are the window's.
QMouseEvent mappedMouse(const QMouseEvent& event) {
    return QMouseEvent(event.type(), event.position(), event.position(), event.globalPosition(), event.button(),
                       event.buttons(), event.modifiers(), event.pointingDevice());
}

} // namespace

void ThreadedQuickView::forwardMouse(QMouseEvent* event) {
    QMouseEvent mapped = mappedMouse(*event);
    forward(&mapped);
    event->setAccepted(mapped.isAccepted());
}

void ThreadedQuickView::mousePressEvent(QMouseEvent* event) { forwardMouse(event); }
void ThreadedQuickView::mouseReleaseEvent(QMouseEvent* event) { forwardMouse(event); }
void ThreadedQuickView::mouseDoubleClickEvent(QMouseEvent* event) { forwardMouse(event); }
void ThreadedQuickView::mouseMoveEvent(QMouseEvent* event) { forwardMouse(event); }

void ThreadedQuickView::wheelEvent(QWheelEvent* event) {
    QWheelEvent mapped(event->position(), event->globalPosition(), event->pixelDelta(), event->angleDelta(), event->buttons(),
                       event->modifiers(), event->phase(), event->inverted(), event->source(), event->pointingDevice());
    forward(&mapped);
    event->setAccepted(mapped.isAccepted());
}

void ThreadedQuickView::keyPressEvent(QKeyEvent* event) { forward(event); }

void ThreadedQuickView::keyReleaseEvent(QKeyEvent* event) { forward(event); }

} // namespace PedalKitViews
