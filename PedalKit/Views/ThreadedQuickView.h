#pragma once
// A widget showing Qt Quick content drawn on a thread of its own, so that the event loop never waits
// for a frame (on a software rasteriser a 3D view's first frames compile shaders for most of a second).
// The items live in `quickWindow()` on the main thread, where they are made, bound and picked as in
// any quick window; each frame the main thread polishes them and is held only while the drawing
// thread syncs them; the drawing thread renders into a texture of its own GL context and hands the
// picture back, which the widget paints. A frame asked for while one is drawing is synced once that
// one's picture has come. Until the first picture the widget shows its clear colour. The window is
// drawn without multisampling (with Qt 6.4 on Mesa a multisampled texture target reads back empty):
// a 3D view smooths its own edges, and the window only lays its picture square on the pixels.
//
// Input the subclass does not take (mouse, wheel, hover, keys, focus) goes on to the quick window.
// When the application's loop ends no frame is begun any more, and nothing waits for one under way;
// the drawing threads end with the application (their GL side first), or each with its widget.
#include <QColor>
#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

class QQuickWindow;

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
    // Lets go of what holds items of the quick window (a 3D view and its scene) once no frame is
    // drawing: Qt Quick 3D's nodes under way in a frame read their items, so an item never goes
    // while the drawing thread renders it. A view's own items are handed here as it goes.
    void retire(std::shared_ptr<void> holder);

protected:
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
        drawing,          // a frame is drawing; nothing changed since it synced
        drawingOutOfDate, // a frame is drawing and the content changed since it synced
        unable,           // no GL context or scene graph could be made: the ground stays
    };
    bool canDraw() const;
    void contentChanged();
    void queueFrame();
    void beginFrame();
    void showPicture(const QImage& picture, bool broken);
    bool forward(QEvent* event);
    void forwardMouse(QMouseEvent* event);

    Drawing* drawing_; // ends itself once its thread has, after the view
    std::vector<std::shared_ptr<void>> retired_;
    QColor ground_ = Qt::black;
    QImage picture_;
    Frame frame_ = Frame::upToDate;
};

} // namespace PedalKitViews
