#pragma once
// A widget showing Qt Quick content drawn on a thread of its own, so that the event loop never waits
// for a frame (on a software rasteriser a 3D view's first frames compile shaders for most of a second).
// The items live in `quickWindow()` on the main thread, where they are made, bound and picked as in
// any quick window; each frame the main thread polishes them and is held only while the drawing
// thread syncs them; the drawing thread renders into a texture of its own GL context and hands the
// picture back, which the widget paints. The GL context and the scene graph are made (and made again
// at a new size) on the drawing thread while the main thread goes on; the old scene graph's end reads
// the items, and holds the main thread as a sync does. A frame asked for while one is
// drawing is synced once that one's picture has come; a sync the drawing thread cannot begin within
// a fifth of a second is left for a later turn, the last picture kept, and a drawing thread that
// answers no sync for seconds is said in the log, the view showing its clear colour from then on.
// A frame, or a scene graph's start, that the drawing thread has not answered for two seconds (a
// hung driver, a thread that gets no core) is said in the log once, and the view shows its flat face
// (`paintFlat`) until the answer comes; then it draws again. Until the first picture the widget
// shows its clear colour. The window is
// drawn without multisampling (with Qt 6.4 on Mesa a multisampled texture target reads back empty):
// a 3D view smooths its own edges, and the window only lays its picture square on the pixels.
//
// A view that goes drops its frame under way: what is left of it is neither rendered nor read back.
// A view made while another view's thread is still ending starts its own thread once that one has
// ended, so views made and dropped quickly one after another never draw side by side.
//
// Input the subclass does not take (mouse, wheel, hover, keys, focus) goes on to the quick window.
// When the application's loop ends no frame is begun any more, and nothing waits for one under way;
// the drawing threads end with the application (their GL side first), or each with its widget. A
// thread still in a step when the application has gone lets go of what it holds without reaching
// for it.
#include <QColor>
#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

class QPainter;
class QQuickWindow;
class QTimer;

namespace PedalKitViews {

class ThreadedQuickView : public QWidget {
public:
    explicit ThreadedQuickView(QWidget* parent = nullptr);
    ~ThreadedQuickView() override;

    // The window the items are put in; it is never shown.
    QQuickWindow* quickWindow() const;
    // What the widget shows before its first picture, and where the content draws nothing.
    void setClearColor(const QColor& colour);
    QColor clearColor() const { return ground_; }
    // Whether nothing is left to draw: no frame under way, and none asked for that the view would
    // draw as it stands (shown, of some size, able to draw).
    bool isDrawn() const;
    // The picture shown, in device pixels; null before the first one.
    const QImage& picture() const { return picture_; }
    // Whether the drawing thread answers: false while a frame under way has gone unanswered too long
    // and the view shows its flat face.
    bool answering() const { return !stalled_; }
    // How long a frame may go unanswered before the view shows its flat face.
    static constexpr int answerBoundMs = 2000;
    // Lets go of what holds items of the quick window (a 3D view and its scene) once no frame is
    // drawing: Qt Quick 3D's nodes under way in a frame read their items, so an item never goes
    // while the drawing thread renders it. A view's own items are handed here as it goes.
    void retire(std::shared_ptr<void> holder);

    // The drawing thread's steps, for the tests that make one slow: called on the drawing thread as
    // each begins. The sync and the scene graph's end are the ones the main thread is held for.
    enum class Step { start, sync, render, end };
    static void setStepHook(void (*hook)(Step));
    // The drawing threads not yet ended: the views' and those of views gone that still end. Main thread.
    static int threadsAlive();

protected:
    // What the view shows while its drawing thread does not answer: its content drawn flat, without
    // the drawing thread. The clear colour unless a view draws more.
    virtual void paintFlat(QPainter& painter);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    struct Drawing;
    // Where the view's frames stand.
    enum class Frame {
        upToDate,         // the picture shows the content as it stands
        outOfDate,        // the content changed and no frame is queued: hidden, of no size, or leaving
        queued,           // a frame is queued for the next turn
        drawing,          // a frame is drawing, or the scene graph it needs is being made
        drawingOutOfDate, // a frame is drawing and the content changed since it synced
        unable,           // no GL context or scene graph could be made: the ground stays
    };
    bool canDraw() const;
    void contentChanged();
    void queueFrame();
    void beginFrame();
    void showPicture(const QImage& picture, bool broken);
    void sceneGraphStarted(bool made);
    void frameSkipped();
    void awaitAnswer();
    void answered();
    void unanswered();
    bool forward(QEvent* event);
    void forwardMouse(QMouseEvent* event);

    Drawing* drawing_; // ends itself once its thread has, after the view
    std::vector<std::shared_ptr<void>> retired_;
    QColor ground_ = Qt::black;
    QImage picture_;
    Frame frame_ = Frame::upToDate;
    qint64 skippingSince_ = -1; // when the syncs began to be skipped, in ms of the process's clock; -1 when none is
    QTimer* answerWatch_;       // runs while a frame or a scene graph's start waits for the drawing thread
    bool stalled_ = false;      // the wait ran past the bound: the flat face shows
};

} // namespace PedalKitViews
