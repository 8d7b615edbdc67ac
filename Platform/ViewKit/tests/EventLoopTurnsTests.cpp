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

#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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


// A turn that waits on another thread of the process is held for as long as that thread works, or
// sleeps itself, but not while it stands ready behind other programs for a core: that is the
// machine's load, as when Qt's raster engine hands a fill to its pool's threads on a busy machine.
TEST(EventLoopTurns, AWaitOnAThreadThatStandsReadyIsNotHeld) {
    testApp();
    // The helper shares one core with eight busy programs: its 20 ms on the core take some 180 ms
    // by the clock, the rest of them standing ready.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
    int core = 0;
    while (!CPU_ISSET(core, &allowed)) ++core;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    const auto spin = [](std::chrono::milliseconds cpu) {
        timespec start{}, now{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
        do ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        while ((now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000 < cpu.count());
    };
    struct Case {
        const char* name;
        bool crowded;                    // the helper's core is busy with other programs
        std::chrono::milliseconds work;  // on a core, or asleep
        bool sleeps;
        double heldAtLeast, heldBelow;
    };
    const Case cases[] = {
        {"a helper that stands ready", true, std::chrono::milliseconds(20), false, 15, 60},
        {"a helper that sleeps", false, std::chrono::milliseconds(150), true, 140, 1e9},
        {"a helper that works", false, std::chrono::milliseconds(150), false, 140, 1e9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<pid_t> busy;
        for (int k = 0; c.crowded && k < 8; ++k) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::sched_setaffinity(0, sizeof one, &one);
                for (;;) {}
            }
            busy.push_back(child);
        }
        // A helper that lives on, as a pool's threads do: one that ends leaves no count behind. It
        // then sleeps until it is let go, as they do: one that woke every millisecond would stand
        // ready beside the main thread as that woke up, and its share would be taken off twice.
        std::promise<void> go, done, stop;
        std::thread helper([&, asked = go.get_future(), let = stop.get_future()]() mutable {
            if (c.crowded) ::pthread_setaffinity_np(::pthread_self(), sizeof one, &one);
            asked.wait();
            if (c.sleeps) std::this_thread::sleep_for(c.work);
            else spin(c.work);
            done.set_value();
            let.wait();
        });
        runLoop(100);
        EventLoopTurns turns;
        double waited = 0;
        QTimer::singleShot(20, [&] {
            const auto began = std::chrono::steady_clock::now();
            go.set_value();
            done.get_future().wait();
            waited = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
        });
        runLoop(c.crowded ? 3000 : 500);
        stop.set_value();
        helper.join();
        for (const pid_t child : busy) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        ASSERT_GT(waited, 0.0) << "the turn never ran";
        if (c.crowded) EXPECT_GT(waited, 100.0) << "the helper never stood ready: nothing is shown";
        EXPECT_GE(turns.longestHeld().held, c.heldAtLeast) << "waited " << waited << " ms";
        EXPECT_LT(turns.longestHeld().held, c.heldBelow) << "waited " << waited << " ms";
    }
}

}  // namespace
