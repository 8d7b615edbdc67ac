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
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <memory>
#include <mutex>

namespace {

// Turns the event loop until `done`, for at most a minute.
template <class Done>
bool turnUntil(Done done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

int drawingThreads() { return PedalKitViews::ThreadedQuickView::threadsAlive(); }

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

namespace {

// Views made, shown, drawn once and deleted one after another, the loop turning between them: each
// view's end runs once, whether its thread has ended by the time the view goes or not (under
// AddressSanitizer a second end reads the freed drawing).
TEST(PedalKit3DThreads, ViewsMadeDrawnAndDeletedEachEndOnce) {
    for (int i = 0; i < 300; ++i) {
        auto view = std::make_unique<PedalKitViews::ThreadedQuickView>();
        view->resize(24, 16);
        view->show();
        ASSERT_TRUE(turnUntil([&] { return !view->picture().isNull() && view->isDrawn(); })) << "view " << i << " never drew";
        view.reset();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    // What the last views' threads send once they have ended comes to the main thread too.
    ASSERT_TRUE(turnUntil([] { return drawingThreads() == 0; })) << drawingThreads() << " drawing threads never ended";
    QCoreApplication::processEvents();
}

} // namespace

namespace {

using Step = PedalKitViews::ThreadedQuickView::Step;

// The steps a test makes slow, each once: the next drawing thread to take it sleeps in it.
std::atomic<bool> sleepInStart = false, sleepInRender = false;

void sleepingSteps(Step step) {
    if ((step == Step::start && sleepInStart.exchange(false)) || (step == Step::render && sleepInRender.exchange(false)))
        QThread::sleep(12);
}

// The longest turn of the loop while turning it until `done`, in ms.
template <class Done>
qint64 longestTurnUntil(Done done) {
    qint64 longest = 0;
    QElapsedTimer waited, turn;
    waited.start();
    while (!done() && waited.elapsed() < 60000) {
        turn.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        longest = std::max(longest, turn.elapsed());
    }
    return done() ? longest : -1;
}

// One view whose context's creation takes twelve seconds and one whose frame's render does, shown,
// resized and drawn while the window goes on: the window is held only for the syncs.
TEST(PedalKit3DThreads, ADrawingThreadSlowInAnyStepButTheSyncHoldsTheWindowNoLonger) {
    PedalKitViews::ThreadedQuickView::setStepHook(sleepingSteps);
    sleepInStart = true;
    auto starting = std::make_unique<PedalKitViews::ThreadedQuickView>();
    starting->resize(40, 30);
    starting->show();
    qint64 longest = longestTurnUntil([] { return !sleepInStart; });
    sleepInRender = true;
    auto rendering = std::make_unique<PedalKitViews::ThreadedQuickView>();
    rendering->resize(40, 30);
    rendering->show();
    longest = std::max(longest, longestTurnUntil([] { return !sleepInRender; }));
    starting->resize(48, 36);
    rendering->resize(48, 36);
    const qint64 drawing = longestTurnUntil([&] {
        return !starting->picture().isNull() && starting->isDrawn() && !rendering->picture().isNull() && rendering->isDrawn();
    });
    PedalKitViews::ThreadedQuickView::setStepHook(nullptr);
    ASSERT_NE(drawing, -1) << "the views never drew";
    longest = std::max(longest, drawing);
    EXPECT_LT(longest, 300) << "a turn of the window took " << longest << " ms";
    EXPECT_EQ(starting->picture().size(), QSize(48, 36) * starting->devicePixelRatio());
    EXPECT_EQ(rendering->picture().size(), QSize(48, 36) * rendering->devicePixelRatio());
}

// A drawing thread that takes no step for seconds, busy outside any of them: each sync it cannot begin
// within a fifth of a second is left for a later turn, the last picture kept, and after seconds of
// that the log says so and the view shows its ground.
TEST(PedalKit3DThreads, AViewWhoseThreadAnswersNoSyncForSecondsSaysSoAndShowsItsGround) {
    auto view = std::make_unique<PedalKitViews::ThreadedQuickView>();
    view->setClearColor(QColor(10, 20, 30));
    view->resize(40, 30);
    view->show();
    ASSERT_TRUE(turnUntil([&] { return !view->picture().isNull() && view->isDrawn(); })) << "the view never drew";
    std::atomic<bool> busy = false;
    // Right after the next frame, the drawing thread's loop is kept busy for seven seconds.
    QObject::connect(view->quickWindow(), &QQuickWindow::afterRendering, view->quickWindow(), [&busy] {
        if (busy.exchange(true)) return;
        auto* onTheDrawingThread = new QObject;
        QMetaObject::invokeMethod(onTheDrawingThread, [onTheDrawingThread] {
            QThread::sleep(7);
            delete onTheDrawingThread;
        }, Qt::QueuedConnection);
    }, Qt::DirectConnection);
    view->quickWindow()->update();
    ASSERT_TRUE(turnUntil([&] { return busy && view->isDrawn(); })) << "the frame never came";
    const QImage before = view->picture();
    static std::mutex saying;
    static QStringList said;
    said.clear();
    const QtMessageHandler former = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        std::lock_guard lock(saying);
        said << text;
    });
    view->resize(44, 30); // a new frame is asked for
    QElapsedTimer asked;
    asked.start();
    const qint64 longest = longestTurnUntil([&] { return view->isDrawn(); });
    qInstallMessageHandler(former);
    ASSERT_NE(longest, -1) << "the view never gave up";
    EXPECT_LT(longest, 300) << "a turn of the window took " << longest << " ms";
    EXPECT_GE(asked.elapsed(), 4000) << "the view gave up before seconds had passed";
    EXPECT_TRUE(view->picture().isNull()) << "the view still shows a picture of its content";
    EXPECT_EQ(view->grab().toImage().pixelColor(20, 15), QColor(10, 20, 30)) << "the view does not show its ground";
    std::lock_guard lock(saying);
    EXPECT_TRUE(said.join('\n').contains("has begun no sync")) << said.join('\n').toStdString();
}

// A view that shows a colour of its own for its flat face.
struct FlatFaced : PedalKitViews::ThreadedQuickView {
    void paintFlat(QPainter& painter) override { painter.fillRect(rect(), QColor(200, 0, 200)); }
};

std::atomic<Step> stallIn = Step::end;
std::atomic<bool> stalling = false;

// The drawing thread's next step of the kind asked for sleeps five seconds.
void stallOnce(Step step) {
    if (step != stallIn || !stalling.exchange(false)) return;
    QThread::sleep(5);
}

// A drawing thread that hangs in its context's creation or in a frame's render: after two seconds
// the view shows its flat face and the log says so once; when the thread comes back the view draws
// again. The window is never held meanwhile.
TEST(PedalKit3DThreads, AViewWhoseThreadDoesNotAnswerShowsItsFlatFaceAndDrawsAgainWhenItDoes) {
    struct Case {
        const char* name;
        Step step;
    };
    for (const Case& c : {Case{"the context's creation", Step::start}, Case{"a frame's render", Step::render}}) {
        SCOPED_TRACE(c.name);
        static std::mutex saying;
        static QStringList said;
        {
            std::lock_guard lock(saying);
            said.clear();
        }
        const QtMessageHandler former = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            std::lock_guard lock(saying);
            said << text;
        });
        PedalKitViews::ThreadedQuickView::setStepHook(stallOnce);
        stallIn = c.step;
        stalling = c.step == Step::start;
        FlatFaced view;
        view.setClearColor(QColor(10, 20, 30));
        view.resize(40, 30);
        view.show();
        if (c.step == Step::render) {
            ASSERT_TRUE(turnUntil([&] { return !view.picture().isNull() && view.isDrawn(); })) << "the view never drew";
            stalling = true;
            view.resize(44, 30); // a new frame, whose render hangs
        }
        QElapsedTimer asked;
        asked.start();
        const qint64 untilFlat = longestTurnUntil([&] { return !view.answering(); });
        const qint64 flatAfter = asked.elapsed();
        ASSERT_NE(untilFlat, -1) << "the view never gave up on its thread";
        EXPECT_GE(flatAfter, PedalKitViews::ThreadedQuickView::answerBoundMs - 50);
        EXPECT_EQ(view.grab().toImage().pixelColor(20, 15), QColor(200, 0, 200)) << "the view does not show its flat face";
        const qint64 untilBack = longestTurnUntil([&] { return view.answering() && !view.picture().isNull() && view.isDrawn(); });
        qInstallMessageHandler(former);
        PedalKitViews::ThreadedQuickView::setStepHook(nullptr);
        ASSERT_NE(untilBack, -1) << "the view never drew again";
        EXPECT_LT(std::max(untilFlat, untilBack), 300) << "a turn of the window took that long";
        EXPECT_EQ(view.picture().size(), QSize(view.width(), 30) * view.devicePixelRatio());
        EXPECT_EQ(view.grab().toImage().pixelColor(20, 15), QColor(10, 20, 30)) << "the view does not show its picture again";
        std::lock_guard lock(saying);
        EXPECT_EQ(said.filter(QStringLiteral("has not answered")).size(), 1) << said.join('\n').toStdString();
    }
}

// Renders that each take 150 ms, as a board's first frames do on a busy machine.
std::atomic<bool> rendering = false;

void slowRenders(Step step) {
    if (step != Step::render) return;
    rendering = true;
    QThread::msleep(150);
}

// Views that go as soon as their first frame renders, one after another faster than any renders: a
// new view's thread waits for the last one's to end, so no more than one thread that ends and one
// that draws run at any time, and the frames of the views gone are dropped.
TEST(PedalKit3DThreads, ViewsGoneWhileDrawingLeaveNoPileOfThreads) {
    PedalKitViews::ThreadedQuickView::setStepHook(slowRenders);
    int most = 0;
    for (int i = 0; i < 20; ++i) {
        rendering = false;
        auto view = std::make_unique<PedalKitViews::ThreadedQuickView>();
        view->resize(64, 48);
        view->show();
        ASSERT_TRUE(turnUntil([&] { return rendering.load(); })) << "view " << i << " never rendered";
        most = std::max(most, drawingThreads());
        view.reset();
        QCoreApplication::processEvents();
        most = std::max(most, drawingThreads());
    }
    PedalKitViews::ThreadedQuickView::setStepHook(nullptr);
    auto view = std::make_unique<PedalKitViews::ThreadedQuickView>();
    view->resize(64, 48);
    view->show();
    ASSERT_TRUE(turnUntil([&] { return !view->picture().isNull() && view->isDrawn(); })) << "the last view never drew";
    EXPECT_LE(most, 2) << "drawing threads alive at once";
    EXPECT_EQ(drawingThreads(), 1);
}

// What a picture's ask holds was made on the main thread, and goes there, whether the picture is made
// and handed over or dropped unmade because its asker went: a list's worth of asks, each noting the
// thread it goes on (Qt may end a queued call's function on the thread that posted it).
class Noting {
public:
    Noting(std::atomic<int>& onMain, std::atomic<int>& elsewhere) : onMain_(&onMain), elsewhere_(&elsewhere) {}
    Noting(const Noting& other) = default;
    ~Noting() { ++*(QThread::currentThread() == QCoreApplication::instance()->thread() ? onMain_ : elsewhere_); }

private:
    std::atomic<int>* onMain_;
    std::atomic<int>* elsewhere_;
};

TEST(PedalKit3DThreads, WhatAPicturesAskHoldsGoesOnTheMainThreadMadeOrDropped) {
    constexpr int asks = 500;
    for (const bool dropped : {true, false}) {
        SCOPED_TRACE(dropped ? "asks dropped" : "pictures made");
        // The pictures thread held on a first ask while the others are asked for.
        QObject first;
        std::atomic<bool> letGo = false;
        PedalKitViews::PictureThread::make(&first, [&] {
            while (!letGo) QThread::msleep(1);
            return QImage();
        }, [](const QImage&) {});
        std::atomic<int> onMain = 0, elsewhere = 0;
        int handed = 0;
        auto asker = std::make_unique<QObject>();
        for (int i = 0; i < asks; ++i)
            PedalKitViews::PictureThread::make(asker.get(), [] { return QImage(); },
                                               [&handed, noting = Noting(onMain, elsewhere)](const QImage&) { ++handed; });
        onMain = 0; // the copies made while asking
        elsewhere = 0;
        if (dropped) asker.reset();
        letGo = true;
        ASSERT_TRUE(turnUntil([&] { return onMain + elsewhere == asks; }))
            << onMain << " asks let go of on the main thread, " << elsewhere << " elsewhere, of " << asks;
        EXPECT_EQ(elsewhere, 0) << "asks let go of off the main thread";
        EXPECT_EQ(handed, dropped ? 0 : asks);
    }
}

} // namespace

namespace {

// Views deleted while the loop runs, at each point of their drawing thread's life, one after
// another: each thread ends and hands what it drew with back to the main thread, whether its GL
// context could be made (on X) or not (Qt's offscreen platform without an X server).
std::atomic<bool> holdStart = false, startHeld = false, viewGone = false;

void heldStart(Step step) {
    if (step != Step::start || !holdStart.exchange(false)) return;
    startHeld = true;
    QElapsedTimer waited;
    waited.start();
    while (!viewGone && waited.elapsed() < 30000) QThread::msleep(1);
}

TEST(PedalKit3DViewEnds, ViewsDeletedWhileTheLoopRunsEndTheirThreads) {
    enum class Deleted { shown, makingItsContext, drawn };
    const struct {
        Deleted when;
        const char* what;
    } cases[] = {
        {Deleted::shown, "as soon as it is shown"},
        {Deleted::makingItsContext, "while its thread makes its GL context"},
        {Deleted::drawn, "once it has drawn, or found it cannot"},
    };
    PedalKitViews::ThreadedQuickView::setStepHook(heldStart);
    for (int i = 0; i < 50; ++i) {
        const auto& at = cases[i % std::size(cases)];
        SCOPED_TRACE(testing::Message() << "view " << i << ", deleted " << at.what);
        viewGone = false;
        startHeld = false;
        holdStart = at.when == Deleted::makingItsContext;
        auto view = std::make_unique<PedalKitViews::ThreadedQuickView>();
        view->resize(48, 32);
        view->show();
        switch (at.when) {
        case Deleted::shown: QCoreApplication::processEvents(); break;
        case Deleted::makingItsContext: ASSERT_TRUE(turnUntil([] { return startHeld.load(); })) << "no thread began its context"; break;
        case Deleted::drawn:
            ASSERT_TRUE(turnUntil([&] { return drawingThreads() > 0 && view->isDrawn(); })) << "the view never drew";
            break;
        }
        view.reset();
        viewGone = true;
        ASSERT_TRUE(turnUntil([] { return drawingThreads() == 0; })) << "the drawing thread never ended";
    }
    PedalKitViews::ThreadedQuickView::setStepHook(nullptr);
}

} // namespace
