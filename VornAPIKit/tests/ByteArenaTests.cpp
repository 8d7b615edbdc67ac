#include "VornAPIKit/Core/ByteArena.h"

#include <QList>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

using namespace VornAPIKit;

namespace {

// Copies across many blocks keep their bytes and their terminating zero, outlive the arena, and
// change (or grow) without touching their neighbours, whichever of them is let go first.
TEST(ByteArena, CopiesAreArraysOfTheirOwn)
{
    QList<QByteArray> copies;
    QList<QByteArray> expected;
    {
        ByteArena arena;
        for (int i = 0; i < 5000; ++i) {
            const QByteArray bytes = QByteArray::number(i) + QByteArray(i % 200, char('a' + i % 26));
            copies << arena.copy(bytes);
            expected << bytes;
        }
        copies << arena.copy(QByteArrayView("")) << arena.copy(QByteArray(ByteArena::largestCopy + 1, 'L'));
        expected << QByteArray("") << QByteArray(ByteArena::largestCopy + 1, 'L');
    }
    ASSERT_EQ(copies, expected);
    for (const QByteArray &copy : copies)
        EXPECT_EQ(copy.constData()[copy.size()], '\0');

    // Changing a copy while its block is shared leaves the others as they were.
    copies[1] += "-grown";
    copies[2][0] = 'X';
    EXPECT_EQ(copies[1], expected[1] + "-grown");
    EXPECT_EQ(copies[2][0], 'X');
    EXPECT_EQ(copies[3], expected[3]);
    EXPECT_EQ(copies[0], expected[0]);

    // The last copy of a block is its only owner once the arena (moved or not) and the other
    // copies have gone, so it may grow in place; nothing else is left to overwrite.
    std::optional<QByteArray> last;
    {
        ByteArena arena;
        last = arena.copy(QByteArrayView("first"));
        ByteArena moved = std::move(arena);
        const QByteArray second = moved.copy(QByteArrayView("second"));
        EXPECT_FALSE(last->isDetached());
    }
    EXPECT_TRUE(last->isDetached());
    last->append(QByteArray(100, 'z'));
    EXPECT_EQ(*last, "first" + QByteArray(100, 'z'));
}

} // namespace
