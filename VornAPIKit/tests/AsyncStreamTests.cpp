/*
 * Checks the order, ending and thread behaviour of a stream whose producer half and consumer half
 * are made together, and the callbacks of a cancellation token. Producers push single items or
 * batches, and consumers await them one at a time until an empty result or an exception marks the
 * end. Closing, dropping or finishing a stream leads to one termination callback, and items pushed
 * after the end are dropped.
 */
#include "TestSupport.h"

#include "VornAPIKit/Core/AsyncStream.h"
#include "VornAPIKit/Core/CancellationToken.h"

#include <QTimer>

#include <thread>

using namespace VornAPIKit;
using VornAPIKit::Test::run;

namespace {

// Collects items until next() gives an empty result. The loop tests for presence, not value, so an
// item of 0 would not stop it.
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
    // The timer can fire only while an event loop is running, so 3 arrives once the consumer has
    // taken 1 and 2 and is waiting.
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
    // The lambda captures nothing because its parameters are kept in the coroutine's frame.
    // Writing through a pointer keeps the items that arrived before the exception; a returned
    // vector would be lost.
    auto consume = [](AsyncStream<int> s, std::vector<int> *out) -> QCoro::Task<> {
        while (auto item = co_await s.next())
            out->push_back(*item);
    };
    EXPECT_THROW(run(consume(stream, &items)), std::runtime_error);
    EXPECT_EQ(items, std::vector<int>{1});
}

TEST(AsyncStream, BatchesAndSingleItemsKeepTheirOrderAndTheErrorComesLast)
{
    auto [stream, feed] = AsyncStream<int>::make();
    std::vector<int> batch{2, 3, 4};
    feed.yield(1);
    feed.yieldAll(batch);
    // yieldAll leaves the caller's vector empty, so a producer can refill the same one.
    EXPECT_TRUE(batch.empty());
    feed.yield(5);
    batch = {6, 7};
    feed.yieldAll(batch);
    feed.fail(std::make_exception_ptr(std::runtime_error("read failed")));
    batch = {8};
    feed.yieldAll(batch); // after the end: dropped
    std::vector<int> items;
    auto consume = [](AsyncStream<int> s, std::vector<int> *out) -> QCoro::Task<> {
        while (auto item = co_await s.next())
            out->push_back(*item);
    };
    EXPECT_THROW(run(consume(stream, &items)), std::runtime_error);
    EXPECT_EQ(items, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

// The consumer takes a whole batch at its first next(); closing must drop the rest of it too.
TEST(AsyncStream, ClosingDropsWhatTheConsumerHadAlreadyTaken)
{
    auto [stream, feed] = AsyncStream<int>::make();
    std::vector<int> batch{1, 2, 3};
    feed.yieldAll(batch);
    auto consume = [](AsyncStream<int> s) -> QCoro::Task<std::vector<int>> {
        std::vector<int> items;
        // Dereferenced without a check, which relies on the batch having been queued beforehand.
        items.push_back(*co_await s.next());
        s.close();
        while (auto item = co_await s.next())
            items.push_back(*item);
        co_return items;
    };
    EXPECT_EQ(run(consume(stream)), std::vector<int>{1});
    EXPECT_TRUE(feed.isTerminated());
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
        // Termination depends on the last consuming handle: replacing one leaves the count at 1,
        // and the copy going out of scope brings it to 2.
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
    // Single items and batches of every size up to 9, racing the consumer's takes.
    std::thread producer([feed = feed] {
        std::vector<int> batch;
        for (int i = 0; i < 1000; ++i) {
            if (i % 10 == 0) {
                feed.yieldAll(batch);
                feed.yield(i);
            } else {
                batch.push_back(i);
            }
        }
        // The loop flushes at multiples of ten, so 991 to 999 are still held here and must go out
        // before finish().
        feed.yieldAll(batch);
        feed.finish();
    });
    auto consume = [](AsyncStream<int> s, std::thread::id expected) -> QCoro::Task<int> {
        int count = 0;
        while (auto item = co_await s.next()) {
            EXPECT_EQ(std::this_thread::get_id(), expected);
            // The count doubles as the expected value, so a lost, repeated or reordered item fails
            // at once.
            EXPECT_EQ(*item, count);
            ++count;
        }
        co_return count;
    };
    EXPECT_EQ(run(consume(stream, consumerThread)), 1000);
    // Destroying a thread that is still joinable would end the process.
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
    // Adds 100 so that a removed callback that still ran would show as 101 instead of 1.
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
