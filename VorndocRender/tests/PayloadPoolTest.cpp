#include "VorndocRender/Operations.h"
#include "VorndocRender/Runtime/PayloadPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace VorndocRender {
namespace {

using namespace PayloadPool;

// Under AddressSanitizer the pool keeps nothing and every payload goes to the allocator.
bool poolKeeps()
{
    void* p = take(32);
    const std::size_t before = keptBytes();
    give(p, 32);
    const bool keeps = keptBytes() > before;
    give(take(32), 32); // leaves the pool as it was
    return keeps;
}

TEST(PayloadPool, MemoryGivenBackIsHandedOutAgainForItsSizeOnly)
{
    if (!poolKeeps()) GTEST_SKIP() << "the pool is off in this build";
    struct Case {
        std::size_t size, sameClass, otherClass;
    };
    for (const Case c : {Case{1, 16, 17}, Case{17, 32, 33}, Case{100, 112, 113}, Case{512, 497, 496}}) {
        SCOPED_TRACE(c.size);
        void* p = take(c.size);
        std::memset(p, 0xAB, c.size);
        give(p, c.size);
        void* other = take(c.otherClass); // another size class leaves p where it is
        void* same = take(c.sameClass);
        EXPECT_EQ(same, p);
        EXPECT_NE(other, p);
        std::memset(same, 0xCD, c.sameClass);
        give(other, c.otherClass);
        give(same, c.sameClass);
    }
}

TEST(PayloadPool, LargePayloadsAndMemoryBeyondTheBoundGoToTheAllocator)
{
    const std::size_t before = keptBytes();
    give(take(kLargestKept + 1), kLargestKept + 1);
    EXPECT_EQ(keptBytes(), before);

    std::vector<void*> blocks(2 * kMostKept / kLargestKept);
    for (void*& b : blocks) b = take(kLargestKept);
    for (void* b : blocks) give(b, kLargestKept);
    EXPECT_LE(keptBytes(), kMostKept);
    // Handed out again, memory leaves the count.
    for (void*& b : blocks) b = take(kLargestKept);
    EXPECT_LE(keptBytes(), before);
    for (void* b : blocks) give(b, kLargestKept);
}

// A document's payloads come from the thread that lifted it and go back to whichever thread
// releases it, also after the first thread has ended; a thread that ends lets its kept memory
// go (the leak check run of these tests sees that), and a thread that releases what it did not
// lift keeps none of it: no lift of its own would take it again.
TEST(PayloadPool, DocumentsLiftedOnOneThreadAreReleasedOnAnother)
{
    const QString source = QStringLiteral("# T\n\n::callout[id=c]\ntext\n::\n\n::metric[label=L value=3]\n::\n\n"
                                          "::tabs\n::tab[label=A]\none\n::\n::\n");
    NativeDoc doc;
    std::size_t keptThere = 0;
    std::thread([&] {
        doc = parseToNative(source);
        parseToNative(source); // released here, its payloads kept by this thread
        keptThere = keptBytes();
    }).join();
    EXPECT_EQ(doc, parseToNative(source));
    const std::size_t keptHere = keptBytes();
    doc = NativeDoc();
    if (poolKeeps()) {
        EXPECT_GT(keptThere, 0u);
        EXPECT_EQ(keptBytes(), keptHere) << "the releasing thread kept memory it never took";
    }
}

} // namespace
} // namespace VorndocRender
