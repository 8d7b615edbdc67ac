#include "Platform/ViewKit/tests/EventLoopTurns.h"
#include "Platform/ViewKit/tests/TestApp.h"

#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

using Platform::ViewKit::Testing::EventLoopTurns;

namespace {

// Runs the main thread's loop as the studio does, sleeping between events, for ms.
void runLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Deleting it holds the thread it is deleted on for 500 ms.
class SlowToDelete : public QObject {
public:
    explicit SlowToDelete(bool& deleted) : deleted_(deleted) {}
    ~SlowToDelete() override {
        QThread::msleep(500);
        deleted_ = true;
    }

private:
    bool& deleted_;
};

TEST(EventLoopTurns, AHoldInWhatWokeTheLoopReadsAsOneLongTurn) {
    testApp();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton(QStringLiteral("Hold"), &window);
    layout->addWidget(button);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, &window, [&] {
        ++clicks;
        QThread::msleep(500);
    });
    window.resize(200, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    struct Case {
        const char* name;
        std::function<void()> start;
        std::function<bool()> happened;
    };
    bool timed = false, deleted = false;
    const Case cases[] = {
        {"a click through the window whose handler sleeps",
         [&] {
             QTimer::singleShot(50, &window, [&] {
                 QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                                   button->mapTo(&window, button->rect().center()));
             });
         },
         [&] { return clicks == 1; }},
        {"a timer whose handler sleeps",
         [&] { QTimer::singleShot(50, &window, [&] {
             QThread::msleep(500);
             timed = true;
         }); },
         [&] { return timed; }},
        {"a deferred delete whose destructor sleeps",
         [&] { QTimer::singleShot(50, &window, [&] { (new SlowToDelete(deleted))->deleteLater(); }); },
         [&] { return deleted; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runLoop(100);  // whatever the window's showing left behind
        EventLoopTurns turns;
        ASSERT_TRUE(turns.works());
        c.start();
        runLoop(900);
        EXPECT_TRUE(c.happened());
        EXPECT_GE(turns.longestHeld().held, 500.0);
        EXPECT_GE(turns.longestWall().wall, 500.0);
    }
}

TEST(EventLoopTurns, ALoopThatSleepsBetweenShortEventsHasOnlyShortTurns) {
    testApp();
    QTimer ticks;
    int ticked = 0;
    QObject::connect(&ticks, &QTimer::timeout, [&] { ++ticked; });
    ticks.start(100);
    EventLoopTurns turns;
    runLoop(700);
    EXPECT_GE(ticked, 3);
    EXPECT_GT(turns.turns(), ticked);
    EXPECT_LT(turns.longestHeld().held, 50.0) << "the loop's sleep counted as holding it";
}

}  // namespace
