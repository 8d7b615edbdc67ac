#include "Platform/Process/HandedOver.h"
#include "Platform/Process/OnPool.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using Platform::Process::handedOver;

namespace {

QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "handed-over-tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? QCoreApplication::instance()
                                                                 : new QCoreApplication(argc, argv);
    return *app;
}

// Samples made on one thread, summed on another.
std::shared_ptr<const std::vector<float>> madeHere(int count)
{
    auto samples = std::make_shared<std::vector<float>>(std::size_t(count));
    std::iota(samples->begin(), samples->end(), 1.0f);
    return samples;
}

float sum(const std::vector<float>& samples) { return std::accumulate(samples.begin(), samples.end(), 0.0f); }

// A pool of one thread that a sleeper keeps busy while the next task is given, so that the task is
// taken from Qt's queue by a thread already running: Qt's lock is then the only order between the
// task's making and its run, the hand-over a ThreadSanitizer build cannot see unless it is stated.
struct BusyPool {
    QThreadPool pool;
    BusyPool() { pool.setMaxThreadCount(1); }
    ~BusyPool() { pool.waitForDone(); }
    template <class Task>
    void startBehindASleeper(Task task)
    {
        pool.start([] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); });
        pool.start(std::move(task));
    }
};

} // namespace

// What a render does: samples made on the window's thread, summed on a worker, the sum sent back
// as a queued call, and the next task made from it: each step reads only what the step before made.
// In a ThreadSanitizer build this program ends with the sanitizer's failure if a hand-over is unseen.
TEST(HandedOver, ATaskAndItsAnswerReadWhatTheirMakerWrote)
{
    application();
    BusyPool busy;
    QEventLoop loop;
    std::vector<float> answers;
    std::function<void(std::shared_ptr<const std::vector<float>>)> ask;
    ask = [&](std::shared_ptr<const std::vector<float>> samples) {
        busy.startBehindASleeper(handedOver([samples, &answers, &loop, &ask] {
            auto answer = std::make_shared<float>(sum(*samples));
            QMetaObject::invokeMethod(QCoreApplication::instance(), handedOver([answer, &answers, &loop, &ask] {
                                          answers.push_back(*answer);
                                          if (answers.size() < 3)
                                              ask(madeHere(int(answers.size()) * 10));
                                          else
                                              loop.quit();
                                      }),
                                      Qt::QueuedConnection);
        }));
    };
    ask(madeHere(4));
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(answers, (std::vector<float>{10.0f, 55.0f, 210.0f}));
}

// A task that is never run (its pool cleared) is destroyed as it was made: what it holds goes once.
TEST(HandedOver, ATaskDroppedUnrunLetsGoOfWhatItHolds)
{
    application();
    BusyPool busy;
    auto samples = madeHere(8);
    const std::weak_ptr<const std::vector<float>> watched = samples;
    busy.startBehindASleeper(handedOver([samples = std::move(samples)] { ADD_FAILURE() << "ran " << sum(*samples); }));
    busy.pool.clear();
    busy.pool.waitForDone();
    EXPECT_TRUE(watched.expired());
}

// A hearing as the assistant's tools run one: samples made here, summed on a worker that is busy
// when the task is given, the sum read from the future; a task that throws has its error rethrown
// where its future is read (a chat turn waiting on it is told, not left waiting), and one that
// gives nothing still finishes its future.
TEST(OnPool, TheFutureGetsTheTasksResultOrWhatItThrew)
{
    application();
    BusyPool busy;
    busy.pool.start([] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); });
    const auto samples = madeHere(4);
    QFuture<float> summed = Platform::Process::onPool(busy.pool, [samples] { return sum(*samples); });
    QFuture<float> failed =
        Platform::Process::onPool(busy.pool, []() -> float { throw std::runtime_error("no audio to hear"); });
    std::atomic<bool> ran{false};
    QFuture<void> nothing = Platform::Process::onPool(busy.pool, [&ran] { ran = true; });

    EXPECT_EQ(summed.result(), 10.0f);
    try {
        (void)failed.result();
        ADD_FAILURE() << "the task's error was lost";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "no audio to hear");
    }
    nothing.waitForFinished();
    EXPECT_TRUE(nothing.isFinished());
    EXPECT_TRUE(ran);
}
