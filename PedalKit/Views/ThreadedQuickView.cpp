#include "PedalKit/Views/ThreadedQuickView.h"

#include "PedalKit/Views/Leaving.h"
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

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>

namespace PedalKitViews {

namespace {

// How long the main thread waits for the drawing thread to take a step it is held for (a frame's
// sync, the scene graph's end): the drawing thread has no frame under way then, so only a thread
// that hangs keeps it waiting that long.
constexpr std::chrono::seconds holdBound{10};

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
            drawing_.releaseContext();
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
        onDrawingThread = new QObject;
        onDrawingThread->moveToThread(thread);
        control->prepareThread(thread);
        all().insert(this);
        thread->start(QThread::LowPriority);
    }

    // Every drawing whose thread runs; the main thread's.
    static std::set<Drawing*>& all() {
        static std::set<Drawing*> drawings;
        return drawings;
    }

    // The application's very end: each thread ends after the frame it draws, its GL side first,
    // while the main thread waits for it.
    static void endAll() {
        for (Drawing* drawing : all()) {
            drawing->thread->quit();
            drawing->thread->wait();
        }
    }

    // Main thread, items polished, no frame under way: the drawing thread syncs them while this
    // thread is held, then renders on its own. False when the drawing thread took no step within
    // the bound: the frame is given up, and the view draws no more.
    bool syncFrame(QSize pixels, qreal ratio) {
        return heldFor([this, pixels, ratio](const std::function<void()>& letGo) { draw(pixels, ratio, letGo); });
    }

    // The view has gone: its scene graph ends while this thread is held, once no frame is under
    // way (at once, or when the frame under way has been drawn); the thread then ends, and what
    // is left goes on the main thread, what held items of the window first.
    void end(std::vector<std::shared_ptr<void>> holders, bool frameUnderWay) {
        view = nullptr;
        retired = std::move(holders);
        if (!frameUnderWay) close();
    }

    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QQuickRenderControl> control;
    std::unique_ptr<QQuickWindow> window;
    ThreadedQuickView* view; // null once the view has gone; main thread only
    std::vector<std::shared_ptr<void>> retired; // main thread only

private:
    // Main thread: runs `step` on the drawing thread while this thread waits, until the step lets
    // go or the bound passes. A step that comes after the bound does nothing.
    bool heldFor(std::function<void(const std::function<void()>&)> step) {
        std::unique_lock held(lock);
        const quint64 hold = ++holds;
        holding = hold;
        QMetaObject::invokeMethod(onDrawingThread, [this, hold, step = std::move(step)] {
            std::unique_lock taken(lock);
            if (holding != hold) return; // the main thread no longer waits: nothing may touch its items
            bool let = false;
            const auto letGo = [&] {
                if (std::exchange(let, true)) return;
                holding = 0;
                taken.unlock();
                released.notify_all();
            };
            step(letGo);
            letGo();
        }, Qt::QueuedConnection);
        if (released.wait_for(held, holdBound, [&] { return holding != hold; })) return true;
        holding = 0;
        qCritical("ThreadedQuickView: the drawing thread took no step within %lld s; the view draws no more",
                  static_cast<long long>(holdBound.count()));
        return false;
    }

    // Drawing thread, the main thread held until `letGo`.
    void draw(QSize pixels, qreal ratio, const std::function<void()>& letGo) {
        if (Leaving::underWay() || !sceneGraph.start(*surface, *window, *control, context) || !context->makeCurrent(surface.get())) {
            letGo();
            return hand(QImage(), sceneGraph.failed);
        }
        if (target && target->size() != pixels && !sceneGraph.restart(*control)) {
            letGo();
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
        letGo();
        control->render();
        control->endFrame();
        QImage picture = target->toImage();
        picture.setDevicePixelRatio(ratio);
        hand(picture, false);
    }

    void hand(const QImage& picture, bool broken) {
        QMetaObject::invokeMethod(onMainThread, [this, picture, broken] {
            if (view) view->showPicture(picture, broken);
            else close();
        }, Qt::QueuedConnection);
    }

    // Main thread, the view gone and no frame under way: the scene graph ends as Qt's own loop
    // ends a window's, the main thread held meanwhile (it reads and resets the window's items),
    // and then the thread.
    void close() {
        // A thread that has already ended (the application's end quit it) ended its scene graph and
        // sends nothing more.
        if (thread->isFinished()) return ended();
        heldFor([this](const std::function<void()>&) {
            if (context && context->makeCurrent(surface.get())) sceneGraph.end(*control);
        });
        QObject::connect(thread, &QThread::finished, onMainThread, [this] { ended(); }, Qt::QueuedConnection);
        thread->quit();
        // It may have ended meanwhile, before the connection was made.
        if (thread->isFinished()) ended();
    }

    // Drawing thread, at its end: what is left of the GL side goes here, where it was made, before
    // the graphics driver goes with the application; the context then goes over to the main
    // thread, where the window and its render control end (see `ended`).
    void releaseContext() {
        delete onDrawingThread;
        if (!context) return;
        context->makeCurrent(surface.get());
        sceneGraph.end(*control);
        window->setRenderTarget(QQuickRenderTarget());
        target.reset();
        context->doneCurrent();
        context->moveToThread(QCoreApplication::instance()->thread());
    }

    // Main thread, the thread ended: the window goes before the render control it was made with,
    // and the control's graphics with the context current, as Qt's own render control does.
    void ended() {
        if (std::exchange(over, true)) return;
        all().erase(this);
        retired.clear();
        const bool current = context && context->makeCurrent(surface.get());
        window.reset();
        control.reset();
        if (current) context->doneCurrent();
        context.reset();
        surface.reset();
        onMainThread->deleteLater();
        thread->deleteLater();
        delete this;
    }

    Thread* thread;
    QObject* onDrawingThread;                // frames are asked of it
    QObject* onMainThread = new QObject;     // pictures come to it
    std::mutex lock;
    std::condition_variable released;
    quint64 holds = 0;   // main thread only
    quint64 holding = 0; // the hold the main thread waits in; 0 when it waits in none
    bool over = false;   // main thread only: `ended` has run
    // Drawing thread only, until it ends.
    std::unique_ptr<QOpenGLContext> context;
    std::unique_ptr<QOpenGLFramebufferObject> target;
    QuickPicture::SceneGraph sceneGraph;
};

ThreadedQuickView::ThreadedQuickView(QWidget* parent) : QWidget(parent) {
    Leaving::hook(nullptr, Drawing::endAll);
    drawing_ = new Drawing(this);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    QQuickWindow* window = drawing_->window.get();
    window->setColor(ground_);
    window->resize(size());
    window->contentItem()->setSize(QSizeF(size()));
    connect(drawing_->control.get(), &QQuickRenderControl::renderRequested, this, [this] { contentChanged(); });
    connect(drawing_->control.get(), &QQuickRenderControl::sceneChanged, this, [this] { contentChanged(); });
}

ThreadedQuickView::~ThreadedQuickView() {
    disconnect(drawing_->control.get(), nullptr, this, nullptr);
    drawing_->end(std::move(retired_), frame_ == Frame::drawing || frame_ == Frame::drawingOutOfDate);
}

QQuickWindow* ThreadedQuickView::quickWindow() const { return drawing_->window.get(); }

void ThreadedQuickView::setClearColor(const QColor& colour) {
    if (colour == ground_) return;
    ground_ = colour;
    drawing_->window->setColor(colour);
    update();
}

bool ThreadedQuickView::canDraw() const { return !Leaving::underWay() && isVisible() && !size().isEmpty(); }

bool ThreadedQuickView::isDrawn() const {
    switch (frame_) {
    case Frame::upToDate:
    case Frame::unable: return true;
    case Frame::outOfDate:
    case Frame::queued: return !canDraw();
    case Frame::drawing:
    case Frame::drawingOutOfDate: return false;
    }
    return true;
}

void ThreadedQuickView::contentChanged() {
    switch (frame_) {
    case Frame::upToDate: frame_ = Frame::outOfDate; break;
    case Frame::drawing: frame_ = Frame::drawingOutOfDate; break;
    default: break;
    }
    queueFrame();
}

void ThreadedQuickView::queueFrame() {
    if (frame_ != Frame::outOfDate) return;
    frame_ = Frame::queued;
    // In a turn of its own: what the rest of this turn changes goes into the same frame.
    QMetaObject::invokeMethod(this, [this] { beginFrame(); }, Qt::QueuedConnection);
}

void ThreadedQuickView::beginFrame() {
    if (frame_ != Frame::queued) return;
    if (!canDraw()) {
        frame_ = Frame::outOfDate; // showing again queues it
        return;
    }
    frame_ = Frame::drawing;
    const qreal ratio = devicePixelRatioF();
    drawing_->control->polishItems();
    if (!drawing_->syncFrame((QSizeF(size()) * ratio).toSize(), ratio)) showPicture(QImage(), true);
}

void ThreadedQuickView::retire(std::shared_ptr<void> holder) {
    if (frame_ == Frame::drawing || frame_ == Frame::drawingOutOfDate) retired_.push_back(std::move(holder));
}

void ThreadedQuickView::showPicture(const QImage& picture, bool broken) {
    if (frame_ == Frame::unable) return; // a frame given up that came after all
    retired_.clear();
    frame_ = broken ? Frame::unable : frame_ == Frame::drawingOutOfDate ? Frame::outOfDate : Frame::upToDate;
    if (!picture.isNull()) {
        picture_ = picture;
        update();
    }
    queueFrame();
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
    contentChanged();
}

void ThreadedQuickView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    queueFrame();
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
