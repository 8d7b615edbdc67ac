#include "PedalKit/Views/ThreadedQuickView.h"

#include "PedalKit/Views/Leaving.h"
#include "PedalKit/Views/QuickPicture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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
#include <QTimer>
#include <QWheelEvent>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <utility>

namespace PedalKitViews {

namespace {

// How long the main thread waits for the drawing thread to begin a step it is held for (a frame's
// sync, the scene graph's end): the drawing thread has no frame under way then, so only a thread
// that hangs, or gets no core, keeps it waiting that long. A step not begun by then is given up.
constexpr std::chrono::milliseconds beginBound{200};
// How long a view goes on asking a drawing thread that begins no sync before it gives up on it.
constexpr qint64 syncBoundMs = 5000;
// How long a step under way holds the main thread before the log says so; it is waited for all the
// same, as it reads the items.
constexpr std::chrono::seconds slowStep{1};

std::atomic<void (*)(ThreadedQuickView::Step)> stepHook = nullptr;

void stepping(ThreadedQuickView::Step step) {
    if (auto* hook = stepHook.load()) hook(step);
}

qint64 nowMs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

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

    // Where the drawing thread's answers come on the main thread. It stays until every answer sent to
    // it has come, and a drawing that has ended is no longer reached through it.
    struct Mailbox : QObject {
        Drawing* drawing;
        explicit Mailbox(Drawing* to) : drawing(to) {}
    };

    // What the main thread asked for a frame.
    enum class Asked {
        synced,   // the frame's items are synced; its picture comes
        starting, // the scene graph is being made first (`sceneGraphStarted` comes)
        skipped,  // the drawing thread took no step in time: nothing changed
    };

    explicit Drawing(ThreadedQuickView* shown) : view(shown), mainThread(QThread::currentThread()) {
        surface = std::make_unique<QOffscreenSurface>();
        surface->setFormat(QSurfaceFormat::defaultFormat());
        surface->create();
        control = std::make_unique<QQuickRenderControl>();
        window = std::make_unique<QQuickWindow>(control.get());
        thread = new Thread(*this);
        onDrawingThread = new QObject;
        onDrawingThread->moveToThread(thread);
        control->prepareThread(thread);
        QObject::connect(thread, &QThread::finished, box, [box = box] {
            if (Drawing* drawing = box->drawing) drawing->threadEnded();
        }, Qt::QueuedConnection);
        all().insert(this);
    }

    static int threadsAlive() {
        int alive = 0;
        for (const Drawing* drawing : all()) alive += drawing->started && !drawing->threadOver;
        return alive;
    }

    // Every drawing not yet ended; the main thread's.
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
            if (drawing->started) drawing->threadOver = true;
        }
    }

    // Main thread, items polished, no frame under way: the drawing thread syncs them while this
    // thread is held, then renders on its own, unless the scene graph must be made first.
    Asked ask(QSize pixels, qreal ratio) {
        if (!started) {
            if (endingOther()) {
                waitsForAnEnd = true;
                return Asked::starting;
            }
            startThread();
        }
        if (!sceneGraphReady) {
            startSceneGraph(false);
            return Asked::starting;
        }
        if (targetPixels.isValid() && targetPixels != pixels) {
            // What Qt Quick and Qt Quick 3D made for the old size goes with the old scene graph; its
            // end reads the items, the new one's start does not.
            if (!held(Step::end, [this](const std::function<void()>&) { endSceneGraph(); })) return Asked::skipped;
            sceneGraphReady = false;
            targetPixels = QSize();
            startSceneGraph(true);
            return Asked::starting;
        }
        if (!held(Step::sync, [this, pixels, ratio](const std::function<void()>& letGo) { draw(pixels, ratio, letGo); }))
            return Asked::skipped;
        targetPixels = pixels;
        return Asked::synced;
    }

    // The view has gone: a step under way stops where it can and its answer ends the drawing; with
    // none under way the scene graph ends now while this thread is held, and the thread then ends.
    // What is left goes on the main thread, what held items of the window first.
    void end(std::vector<std::shared_ptr<void>> holders, bool stepUnderWay) {
        view = nullptr;
        dropped = true;
        retired = std::move(holders);
        if (!started) return ended();
        if (!stepUnderWay) close();
    }

    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QQuickRenderControl> control;
    std::unique_ptr<QQuickWindow> window;
    ThreadedQuickView* view; // null once the view has gone; main thread only
    std::vector<std::shared_ptr<void>> retired; // main thread only

private:
    // Whether a view that has gone still has its thread: a new thread waits for it to end.
    bool endingOther() const {
        for (const Drawing* other : all())
            if (other != this && !other->view && other->started && !other->threadOver) return true;
        return false;
    }

    void startThread() {
        started = true;
        thread->start(QThread::LowPriority);
    }

    // A drawing whose thread has ended lets the views that waited for it start theirs.
    static void startWaiting() {
        for (Drawing* drawing : all()) {
            if (!drawing->waitsForAnEnd || drawing->endingOther()) continue;
            drawing->waitsForAnEnd = false;
            drawing->startThread();
            drawing->startSceneGraph(false);
        }
    }

    // Main thread: the drawing thread makes the GL context and the scene graph (or the scene graph
    // again on the same context) while this thread goes on; `sceneGraphStarted` follows.
    void startSceneGraph(bool again) {
        QMetaObject::invokeMethod(onDrawingThread, [this, again] {
            bool made = false;
            if (!dropped && !Leaving::underWay()) {
                stepping(Step::start);
                made = again ? context->makeCurrent(surface.get()) && sceneGraph.restart(*control)
                             : sceneGraph.start(*surface, *window, *control, context) && context->makeCurrent(surface.get());
            }
            QMetaObject::invokeMethod(box, [box = box, made] {
                if (Drawing* drawing = box->drawing) drawing->sceneGraphStarted(made);
            }, Qt::QueuedConnection);
        }, Qt::QueuedConnection);
    }

    // Main thread.
    void sceneGraphStarted(bool made) {
        sceneGraphReady = made;
        if (view) view->sceneGraphStarted(made);
        else close();
    }

    // Drawing thread, the main thread held.
    void endSceneGraph() {
        stepping(Step::end);
        if (context && context->makeCurrent(surface.get())) sceneGraph.end(*control);
    }

    // Main thread: runs `step` on the drawing thread while this thread waits, until the step lets go
    // or ends. False, and the step never runs, when the drawing thread did not begin it within
    // `beginBound`; once begun it is waited for, however long it takes, as it reads the items.
    bool held(Step which, std::function<void(const std::function<void()>&)> step) {
        std::unique_lock guard(lock);
        const quint64 hold = ++holds;
        holding = hold;
        phase = Phase::asked;
        QMetaObject::invokeMethod(onDrawingThread, [this, hold, step = std::move(step)] {
            {
                std::lock_guard taken(lock);
                if (holding != hold) return; // the main thread no longer waits: nothing may touch its items
                phase = Phase::begun;
            }
            bool let = false;
            const auto letGo = [&] {
                if (std::exchange(let, true)) return;
                {
                    std::lock_guard taken(lock);
                    phase = Phase::letGo;
                }
                released.notify_all();
            };
            step(letGo);
            letGo();
        }, Qt::QueuedConnection);
        if (!released.wait_for(guard, beginBound, [this] { return phase != Phase::asked; })) {
            holding = 0;
            return false;
        }
        for (int waited = 1; !released.wait_for(guard, slowStep, [this] { return phase == Phase::letGo; }); ++waited)
            qWarning("ThreadedQuickView: the drawing thread's %s has held the window %d s",
                     which == Step::sync ? "sync" : "scene graph's end", waited);
        holding = 0;
        return true;
    }

    // Drawing thread, the main thread held until `letGo`.
    void draw(QSize pixels, qreal ratio, const std::function<void()>& letGo) {
        if (!context->makeCurrent(surface.get())) {
            letGo();
            return hand(QImage(), true);
        }
        if (!target || target->size() != pixels) {
            // The new texture is the window's before the old one goes.
            auto made = std::make_unique<QOpenGLFramebufferObject>(pixels);
            window->setRenderTarget(QQuickRenderTarget::fromOpenGLTexture(made->texture(), pixels));
            target = std::move(made);
        }
        stepping(Step::sync);
        control->beginFrame();
        control->sync();
        letGo();
        // A view that went meanwhile wants nothing more of the frame: only what Qt Quick began ends.
        if (!dropped) {
            stepping(Step::render);
            control->render();
        }
        control->endFrame();
        if (dropped) return hand(QImage(), false);
        QImage picture = target->toImage();
        picture.setDevicePixelRatio(ratio);
        hand(picture, false);
    }

    void hand(const QImage& picture, bool broken) {
        QMetaObject::invokeMethod(box, [box = box, picture, broken] {
            Drawing* drawing = box->drawing;
            if (!drawing) return;
            if (drawing->view) drawing->view->showPicture(picture, broken);
            else drawing->close();
        }, Qt::QueuedConnection);
    }

    // Main thread, the view gone and no step under way: the scene graph ends as Qt's own loop ends a
    // window's, the main thread held meanwhile (it reads and resets the window's items), and then the
    // thread, whose end comes back to `threadEnded`. A thread that does not begin the end in time
    // ends its scene graph as it ends.
    void close() {
        if (threadOver) return ended();
        if (sceneGraphReady && !thread->isFinished()) held(Step::end, [this](const std::function<void()>&) { endSceneGraph(); });
        thread->quit();
    }

    // Main thread: the thread's `finished` has come (or the application's end waited for it).
    void threadEnded() {
        threadOver = true;
        if (!view) ended();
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
        // An application gone before this thread ended (a program that ends while a step still ran)
        // ends nothing more: the context is let go of here, with the process.
        if (!QCoreApplication::instance()) {
            (void)context.release();
            return;
        }
        // Its share group goes with it later on the thread it lives on: the main thread's loop runs then.
        // A context the platform could not make (Qt's offscreen platform without an X server) has no
        // share group: it goes over alone, and ends in the same place as every other.
        if (QOpenGLContextGroup* group = context->shareGroup()) group->moveToThread(mainThread);
        context->moveToThread(mainThread);
    }

    // Main thread, once: the view gone and its thread ended or never started. The window goes before
    // the render control it was made with, and the control's graphics with the context current, as
    // Qt's own render control does. What the thread sent and has not yet come finds the mailbox empty.
    void ended() {
        all().erase(this);
        box->drawing = nullptr;
        box->deleteLater();
        retired.clear();
        const bool current = context && context->makeCurrent(surface.get());
        window.reset();
        control.reset();
        if (current) context->doneCurrent();
        context.reset();
        surface.reset();
        if (!started) delete onDrawingThread; // a thread never started has left it to the main thread
        thread->deleteLater();
        delete this;
        startWaiting();
    }

    enum class Phase { asked, begun, letGo };

    Thread* thread;
    QThread* const mainThread;             // where the context goes at the thread's end
    QObject* onDrawingThread;              // steps are asked of it
    Mailbox* box = new Mailbox(this);      // answers come to it
    std::mutex lock;
    std::condition_variable released;
    quint64 holds = 0;             // main thread only
    quint64 holding = 0;           // the hold the main thread waits in; 0 when it waits in none
    Phase phase = Phase::asked;    // of the hold waited in
    std::atomic<bool> dropped = false; // the view has gone: the drawing thread draws nothing more
    // Main thread only.
    bool started = false;          // the thread was started
    bool waitsForAnEnd = false;    // a view's first frame waits for another view's thread to end
    bool threadOver = false;       // the thread has ended
    bool sceneGraphReady = false;  // as the drawing thread last said
    QSize targetPixels;            // the size the last frame synced at
    // Drawing thread only, until it ends.
    std::unique_ptr<QOpenGLContext> context;
    std::unique_ptr<QOpenGLFramebufferObject> target;
    QuickPicture::SceneGraph sceneGraph;
};

void ThreadedQuickView::setStepHook(void (*hook)(Step)) { stepHook = hook; }

int ThreadedQuickView::threadsAlive() { return Drawing::threadsAlive(); }

ThreadedQuickView::ThreadedQuickView(QWidget* parent) : QWidget(parent), answerWatch_(new QTimer(this)) {
    Leaving::hook(nullptr, Drawing::endAll);
    drawing_ = new Drawing(this);
    answerWatch_->setSingleShot(true);
    answerWatch_->setTimerType(Qt::PreciseTimer);
    answerWatch_->setInterval(answerBoundMs);
    connect(answerWatch_, &QTimer::timeout, this, [this] { unanswered(); });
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
    switch (drawing_->ask((QSizeF(size()) * ratio).toSize(), ratio)) {
    case Drawing::Asked::synced: skippingSince_ = -1; awaitAnswer(); break;
    case Drawing::Asked::starting: awaitAnswer(); break;
    case Drawing::Asked::skipped: frameSkipped(); break;
    }
}

void ThreadedQuickView::awaitAnswer() {
    if (!answerWatch_->isActive()) answerWatch_->start();
}

void ThreadedQuickView::answered() {
    answerWatch_->stop();
    if (!std::exchange(stalled_, false)) return;
    qInfo("ThreadedQuickView: the drawing thread answers again; the view draws");
    update();
}

void ThreadedQuickView::unanswered() {
    if (frame_ != Frame::drawing && frame_ != Frame::drawingOutOfDate) return;
    if (stalled_) return;
    stalled_ = true;
    qWarning("ThreadedQuickView: the drawing thread has not answered for %d s; the view shows its flat face until it does",
             answerBoundMs / 1000);
    update();
}

void ThreadedQuickView::paintFlat(QPainter& painter) { painter.fillRect(rect(), ground_); }

void ThreadedQuickView::frameSkipped() {
    const qint64 now = nowMs();
    if (skippingSince_ < 0) skippingSince_ = now;
    if (now - skippingSince_ >= syncBoundMs) {
        qWarning("ThreadedQuickView: the drawing thread has begun no sync for %lld s; the view draws no more",
                 static_cast<long long>((now - skippingSince_) / 1000));
        frame_ = Frame::unable;
        picture_ = QImage();
        update();
        return;
    }
    frame_ = Frame::outOfDate; // the last picture stays until a later turn's sync
    queueFrame();
}

void ThreadedQuickView::sceneGraphStarted(bool made) {
    answered();
    if (frame_ == Frame::unable) return;
    if (!made) return showPicture(QImage(), true);
    frame_ = Frame::outOfDate; // nothing was synced: the frame is still to come
    queueFrame();
}

void ThreadedQuickView::retire(std::shared_ptr<void> holder) {
    if (frame_ == Frame::drawing || frame_ == Frame::drawingOutOfDate) retired_.push_back(std::move(holder));
}

void ThreadedQuickView::showPicture(const QImage& picture, bool broken) {
    answered();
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
    if (stalled_) return paintFlat(painter);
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
