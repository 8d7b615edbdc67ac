// What the threads that draw share with the main thread, and when: a live view's scene graph ends
// while the main thread is held, as Qt's own loop ends a window's, and the pictures thread's items
// hear nothing the main thread sends to every window. Races: a build with ThreadSanitizer reports
// any access of the two threads that no hold orders.
#include "PedalKit/Views/PictureThread.h"
#include "PedalKit/Views/QuickPicture.h"
#include "PedalKit/Views/ThreadedQuickView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>
#include <QWindow>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

// Turns the event loop until `done`, for at most a minute.
template <class Done>
bool turnUntil(Done done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// A view that goes: what Qt Quick and its items do when their scene graph ends runs on the drawing
// thread and reads the items (Qt promises them the main thread is held then), and the main thread
// goes on with the items' state right after the view has gone.
TEST(PedalKit3DThreads, AViewsSceneGraphEndsWhileTheMainThreadIsHeld) {
    auto view = std::make_unique<PedalKitViews::ThreadedQuickView>();
    view->resize(160, 120);
    view->show();
    ASSERT_TRUE(turnUntil([&] { return !view->picture().isNull() && view->isDrawn(); })) << "the view never drew";
    int state = 0; // what the main thread changes once the view has gone
    std::atomic<int> seenAtTheEnd = -1;
    QObject::connect(view->quickWindow(), &QQuickWindow::sceneGraphInvalidated, view->quickWindow(),
                     [&] {
        QThread::msleep(200); // the end of a scene graph with much to let go of
        seenAtTheEnd = state;
    }, Qt::DirectConnection);
    view.reset();
    state = 1;
    ASSERT_TRUE(turnUntil([&] { return seenAtTheEnd != -1; })) << "the scene graph never ended";
    EXPECT_EQ(seenAtTheEnd, 0) << "the scene graph ended after the main thread went on";
}

// An item drawn on the pictures thread that counts what it is sent from any other thread; its frame
// is held until the main thread has sent its events.
class Listening : public QQuickItem {
public:
    Listening(std::atomic<bool>& drawing, std::atomic<bool>& sent) : drawing_(drawing), sent_(sent) { setFlag(ItemHasContents); }
    int heardFromElsewhere = 0;

protected:
    bool event(QEvent* event) override {
        if (QThread::currentThread() != thread()) ++heardFromElsewhere;
        return QQuickItem::event(event);
    }
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData*) override {
        drawing_ = true;
        QElapsedTimer waited;
        waited.start();
        while (!sent_ && waited.elapsed() < 30000) QThread::msleep(1);
        return node;
    }

private:
    std::atomic<bool>& drawing_;
    std::atomic<bool>& sent_;
};

// What Qt sends every window from the main thread when the whole application changes (a palette,
// a font, the desktop's theme, the layout direction, a screen), sent while a picture draws.
TEST(PedalKit3DThreads, APicturesItemsHearNothingTheMainThreadSendsEveryWindow) {
    QObject asker;
    std::atomic<bool> drawing = false, sent = false;
    std::atomic<int> heard = -1;
    PedalKitViews::PictureThread::make(&asker, [&] {
        Listening item(drawing, sent);
        QImage picture = PedalKitViews::QuickPicture::grab(&item, QSize(32, 32));
        heard = item.heardFromElsewhere;
        return picture;
    }, [](const QImage&) {});
    ASSERT_TRUE(turnUntil([&] { return drawing.load(); })) << "the picture never drew";
    for (QWindow* window : QGuiApplication::allWindows()) {
        for (const QEvent::Type type : {QEvent::ApplicationPaletteChange, QEvent::ApplicationFontChange, QEvent::ThemeChange,
                                        QEvent::ApplicationLayoutDirectionChange, QEvent::ScreenChangeInternal}) {
            QEvent change(type);
            QCoreApplication::sendEvent(window, &change);
        }
    }
    sent = true;
    ASSERT_TRUE(turnUntil([&] { return heard != -1; })) << "the picture never came";
    EXPECT_EQ(heard, 0) << "the main thread's events reached an item of the pictures thread";
}

} // namespace
