#include "TestSupport.h"

#include "VornAPIKit/Core/AsyncStream.h"
#include "VornAPIKit/Core/CancellationToken.h"

#include <QTimer>

#include <thread>

using namespace VornAPIKit;
using VornAPIKit::Test::run;

namespace {

QCoro::Task<std::vector<int>> drain(AsyncStream<int> stream)
{
    std::vector<int> items;
    while (auto item = co_await stream.next())
        items.push_back(*item);
    co_return items;
}

TEST(AsyncStream, DeliversBufferedAndLaterItemsThenEnds)
{
    auto [stream, feed] = AsyncStream<int>::make();
    feed.yield(1);
    feed.yield(2);
    QTimer::singleShot(10, [feed] {
        feed.yield(3);
        feed.finish();
        feed.yield(4); // after the end: dropped
    });
    EXPECT_EQ(run(drain(stream)), (std::vector<int>{1, 2, 3}));
}

TEST(AsyncStream, AnErrorComesAfterTheBufferedItems)
{
    auto [stream, feed] = AsyncStream<int>::make();
    feed.yield(1);
    feed.fail(std::make_exception_ptr(std::runtime_error("read failed")));
    std::vector<int> items;
    auto consume = [](AsyncStream<int> s, std::vector<int> *out) -> QCoro::Task<> {
        while (auto item = co_await s.next())
            out->push_back(*item);
    };
    EXPECT_THROW(run(consume(stream, &items)), std::runtime_error);
    EXPECT_EQ(items, std::vector<int>{1});
}

TEST(AsyncStream, TerminationRunsOnceWhenTheConsumerCloseOrDrops)
{
    int closed = 0;
    {
        auto [stream, feed] = AsyncStream<int>::make();
        feed.onTermination([&] { ++closed; });
        stream.close();
        EXPECT_TRUE(feed.isTerminated());
        feed.yield(1);
        stream.close();
    }
    EXPECT_EQ(closed, 1);
    {
        auto [stream, feed] = AsyncStream<int>::make();
        feed.onTermination([&] { ++closed; });
        auto copy = stream;
        stream = AsyncStream<int>();
        EXPECT_EQ(closed, 1); // a copy still consumes
    }
    EXPECT_EQ(closed, 2);
    {
        auto [stream, feed] = AsyncStream<int>::make();
        feed.onTermination([&] { ++closed; });
        feed.finish();
    }
    EXPECT_EQ(closed, 3);
}

TEST(AsyncStream, AProducerOnAnotherThreadResumesTheConsumerOnItsOwn)
{
    auto [stream, feed] = AsyncStream<int>::make();
    const auto consumerThread = std::this_thread::get_id();
    std::thread producer([feed = feed] {
        for (int i = 0; i < 1000; ++i)
            feed.yield(i);
        feed.finish();
    });
    auto consume = [](AsyncStream<int> s, std::thread::id expected) -> QCoro::Task<int> {
        int count = 0;
        while (co_await s.next()) {
            EXPECT_EQ(std::this_thread::get_id(), expected);
            ++count;
        }
        co_return count;
    };
    EXPECT_EQ(run(consume(stream, consumerThread)), 1000);
    producer.join();
}

TEST(AsyncStream, ADefaultMadeStreamIsAtItsEnd)
{
    EXPECT_EQ(run(drain(AsyncStream<int>())), std::vector<int>{});
    AsyncStream<int>().close();
}

TEST(CancellationToken, CallbacksRunOnceAndCopiesShareTheState)
{
    CancellationToken token;
    const CancellationToken copy = token;
    int calls = 0;
    const int removed = token.onCancel([&] { calls += 100; });
    token.onCancel([&] { ++calls; });
    token.removeCallback(removed);
    EXPECT_NO_THROW(copy.throwIfCancelled());
    copy.cancel();
    copy.cancel();
    EXPECT_TRUE(token.isCancelled());
    EXPECT_EQ(calls, 1);
    token.onCancel([&] { ++calls; }); // already cancelled: at once
    EXPECT_EQ(calls, 2);
    EXPECT_THROW(token.throwIfCancelled(), CancelledError);
}

} // namespace
