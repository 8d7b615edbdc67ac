/*
 * Pins the byte format handed to foreign callers, from single values up to whole diagram scenes,
 * and the handling of the buffers that carry it. Numbers are written with the high byte first,
 * text and sequences start with a four-byte count, and an optional value starts with a tag byte of
 * 0 or 1. Expected bytes are spelled in hex so that a change of layout shows in the failure text.
 * Other tests cover reading an optional argument back and reusing large storage blocks.
 */
#include "vorn-parse/src/diagram_scene/SceneEncoding.h"
#include "vorn-parse/src/render_native/ByteWriter.h"
#include "vorn-parse/src/render_native/ForeignBytes.h"
#include "vorn-parse/src/render_native/OptionalTextArg.h"
#include "vorn-parse/tests/native/HexBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <vector>

namespace vorn_parse::render_native {
namespace {

using testing::hex;
using testing::unhex;

// A named write and the hex it must give; the function receives a fresh writer, so no case sees
// the bytes of another.
struct ValueCase {
    const char* name;
    std::function<void(ByteWriter&)> write;
    const char* bytes;
};

// Text counts bytes and not characters, so the single letter é is written with count 2. An absent
// text is one byte, while a present empty one is a tag and a zero count, five bytes in all.
// Negative zero keeps its sign bit.
TEST(ByteEncoding, ValuesEncodeAsTheWorkedExamples)
{
    const ValueCase cases[] = {
        {"empty text", [](ByteWriter& w) { w.text(std::string_view()); }, "00 00 00 00"},
        {"empty sequence", [](ByteWriter& w) { w.count(0); }, "00 00 00 00"},
        {"absent optional", [](ByteWriter& w) { w.optional_text(std::nullopt); }, "00"},
        {"present empty text", [](ByteWriter& w) { w.optional_text(std::string()); }, "01 00 00 00 00"},
        {"text counts bytes", [](ByteWriter& w) { w.text(std::string_view("\xC3\xA9")); }, "00 00 00 02 C3 A9"},
        {"true", [](ByteWriter& w) { w.boolean(true); }, "01"},
        {"u32 16", [](ByteWriter& w) { w.u32(16); }, "00 00 00 10"},
        {"i32 -1", [](ByteWriter& w) { w.i32(-1); }, "FF FF FF FF"},
        {"u16 258", [](ByteWriter& w) { w.u16(258); }, "01 02"},
        {"f64 1.0", [](ByteWriter& w) { w.f64(1.0); }, "3F F0 00 00 00 00 00 00"},
        {"f64 -0.0", [](ByteWriter& w) { w.f64(-0.0); }, "80 00 00 00 00 00 00 00"},
        {"f64 infinity", [](ByteWriter& w) { w.f64(std::numeric_limits<double>::infinity()); },
         "7F F0 00 00 00 00 00 00"},
        {"per-class 1 2 3",
         [](ByteWriter& w) {
             // Fields of a record follow one another with no count or separator, so the order of
             // the writes is the format.
             w.u32(1);
             w.u32(2);
             w.u32(3);
         },
         "00 00 00 01 00 00 00 02 00 00 00 03"},
        // A chat reaction: label "x", no count, mine.
        {"chat reaction",
         [](ByteWriter& w) {
             w.text(std::string_view("x"));
             w.tag(false);
             w.boolean(true);
         },
         "00 00 00 01 78 00 01"},
        // An hours row's opens (absent) and closes (258).
        {"hours opens and closes",
         [](ByteWriter& w) {
             w.tag(false);
             w.tag(true);
             w.u16(258);
         },
         "00 01 01 02"},
    };
    for (const ValueCase& c : cases) {
        ByteWriter w;
        c.write(w);
        EXPECT_EQ(hex(w.bytes()), c.bytes) << c.name;
    }
}

TEST(ByteEncoding, NaNPassesAsItsBits)
{
    ByteWriter w;
    // The low bits 123 make this differ from the usual NaN, so a writer that replaced each NaN
    // with a standard one would fail here.
    w.f64(std::bit_cast<double>(std::uint64_t{0x7FF8'0000'0000'0123}));
    EXPECT_EQ(hex(w.bytes()), "7F F8 00 00 00 00 01 23");
}

// Four bytes fit in the first 8, and the second number fills them exactly. The next single byte
// needs 9, so the capacity doubles to 16. The text then adds 4 count bytes and 40 letters, 53 in
// all, which is more than 32.
TEST(ByteEncoding, GrowthDoublesFromEightBytesAndHandsTheStorageOver)
{
    ByteWriter w;
    EXPECT_EQ(w.capacity(), 0u);
    w.u32(16);
    EXPECT_EQ(w.capacity(), 8u);
    w.u32(1);
    w.u8(0);
    EXPECT_EQ(w.capacity(), 16u);
    w.text(std::string(40, 'a'));
    EXPECT_EQ(w.capacity(), 53u); // the length needed beats twice the old capacity
    // Release passes ownership to the buffer and leaves the writer empty, so the storage has to be
    // freed through buffer_release.
    ForeignBuffer buf = w.release();
    EXPECT_EQ(buf.len, 53u);
    EXPECT_EQ(buf.capacity, 53u);
    EXPECT_EQ(w.size(), 0u);
    buffer_release(buf);
}

TEST(ByteEncoding, CountsAbove31BitsStopTheEncoding)
{
    ByteWriter w;
    // The largest count accepted is 2147483647, the highest signed 32-bit value. Only the number
    // is written here, so the test needs no data of that size.
    EXPECT_THROW(w.count(std::size_t{1} << 31), std::length_error);
    EXPECT_NO_THROW(w.count((std::size_t{1} << 31) - 1));
}

TEST(ByteEncoding, TakenTextIsReleasedOnceWritten)
{
    ByteWriter w;
    // A hundred characters are meant to exceed the string's built-in space, so its capacity shows
    // whether heap storage is still held after the move.
    std::string s(100, 'x');
    w.text(std::move(s));
    EXPECT_EQ(s.capacity(), std::string().capacity());
}

TEST(ByteEncoding, ACountToComeIsFilledInWhereItWasLeft)
{
    ByteWriter w;
    w.u8(7);
    // Reserves four bytes and returns their position, for a sequence whose length is known only
    // after its items are written. The position stays usable while the writer grows.
    const std::size_t at = w.count_to_come();
    w.text(std::string_view("hi"));
    w.set_count(at, 300);
    // 300 is hex 12C and lands in the four bytes after the 07, leaving the text behind them
    // unchanged.
    EXPECT_EQ(hex(w.bytes()), "07 00 00 01 2C 00 00 00 02 68 69");
    // A count needs four bytes, and only three remain from this position, so the call must throw
    // instead of writing past the end.
    EXPECT_THROW(w.set_count(w.size() - 3, 1), std::logic_error);
    EXPECT_THROW(w.set_count(at, std::size_t{1} << 31), std::length_error);
}

// Large buffers handed back are kept for the next large results (two at most, the last handed back).
struct StorageReuseCase {
    std::size_t kept;
    std::size_t asked;
    bool reused;
};

TEST(BufferStorage, TheNextLargeResultReusesAKeptBlockOfAFittingSize)
{
    constexpr std::size_t MiB = std::size_t{1} << 20;
    // A kept block is reused when it is at least as large as the request and at most twice its
    // size. With 3 MiB kept, a request for 2 MiB fits because 3 is below 4, but one for 1 MiB does
    // not because 3 is above 2.
    const StorageReuseCase cases[] = {
        {3 * MiB, 3 * MiB, true},
        {3 * MiB, 2 * MiB, true},      // within twice the size asked for
        {3 * MiB, 1 * MiB, false},     // a small result does not hold a big block
        {3 * MiB, 3 * MiB + 1, false}, // too small
        {64 << 10, 64 << 10, true},
    };
    for (const StorageReuseCase& c : cases) {
        // Blocks of exactly the kept size (not ones an earlier test left kept).
        auto* a = static_cast<std::uint8_t*>(std::malloc(c.kept));
        auto* b = static_cast<std::uint8_t*>(std::malloc(c.kept));
        storage_give_back(a, c.kept);
        storage_give_back(b, c.kept); // the two kept now
        std::size_t capacity = 0;
        std::uint8_t* taken = storage_take(c.asked, capacity);
        EXPECT_EQ(taken == a || taken == b, c.reused) << c.kept << " kept, " << c.asked << " asked";
        // The capacity reported is that of the block actually received, so a reused one may be
        // larger than asked for. It has to be passed back unchanged with the block.
        EXPECT_EQ(capacity, c.reused ? c.kept : c.asked);
        storage_give_back(taken, capacity);
    }
}

TEST(BufferStorage, ABufferFreedTwiceIsKeptOnce)
{
    // Three MiB is large enough for the block to be kept on release.
    const std::string bytes(std::size_t{3} << 20, 'v');
    const ForeignBuffer buf = buffer_copy(bytes);
    buffer_release(buf);
    // The second release must not enter the same block again. If it did, both copies below would
    // get one address, and writing to either would change the other.
    buffer_release(buf);
    const ForeignBuffer first = buffer_copy(bytes);
    const ForeignBuffer second = buffer_copy(bytes);
    EXPECT_NE(first.data, second.data);
    EXPECT_EQ(buffer_view(second), bytes);
    buffer_release(first);
    buffer_release(second);
}

// The raw argument in hex and either the value it holds or the exact failure message; value is
// ignored when failure is set.
struct ArgCase {
    const char* bytes;
    std::optional<std::string> value;
    const char* failure; // nullptr when reading succeeds
};

// Reading goes tag, count, bytes, and nothing may be left over. A count of FF FF FF FF is negative
// as a signed number and is refused as out of range, not as missing bytes. For bad UTF-8 the
// message separates a sequence cut off by the end, as in 41 E2, from a broken one: in E2 82 41 the
// first two bytes fit together and the third does not.
TEST(OptionalTextArgument, ReadsTagCountAndBytesOrFailsWithTheReason)
{
    const ArgCase cases[] = {
        {"00", std::nullopt, nullptr},
        {"01 00 00 00 00", std::string(), nullptr},
        {"01 00 00 00 02 C3 A9", std::string("\xC3\xA9"), nullptr},
        {"02", std::nullopt, "unexpected tag byte 2 for an optional value (0 or 1 expected)"},
        {"00 00", std::nullopt, "junk data left in buffer after lifting (count: 1)"},
        {"", std::nullopt, "not enough bytes remaining in buffer (0 < 1)"},
        {"01 00 00 00 05 41", std::nullopt, "not enough bytes remaining in buffer (1 < 5)"},
        {"01 00 00", std::nullopt, "not enough bytes remaining in buffer (2 < 4)"},
        {"01 FF FF FF FF", std::nullopt, "out of range integral type conversion attempted"},
        {"01 00 00 00 02 41 FF", std::nullopt, "invalid utf-8 sequence of 1 bytes from index 1"},
        {"01 00 00 00 02 41 E2", std::nullopt, "incomplete utf-8 byte sequence from index 1"},
        {"01 00 00 00 03 E2 82 41", std::nullopt, "invalid utf-8 sequence of 2 bytes from index 0"},
        {"01 00 00 00 03 ED A0 80", std::nullopt, "invalid utf-8 sequence of 1 bytes from index 0"},
    };
    for (const ArgCase& c : cases) {
        auto result = read_optional_text(unhex(c.bytes));
        if (c.failure) {
            // Asserting the alternative first ends the test with the input shown, where std::get
            // on the wrong one would throw.
            ASSERT_TRUE(std::holds_alternative<ArgFailure>(result)) << c.bytes;
            EXPECT_EQ(std::get<ArgFailure>(result).message, c.failure) << c.bytes;
        } else {
            ASSERT_TRUE(std::holds_alternative<std::optional<std::string>>(result)) << c.bytes;
            EXPECT_EQ(std::get<std::optional<std::string>>(result), c.value) << c.bytes;
        }
    }
}

} // namespace
} // namespace vorn_parse::render_native

namespace vorn_parse::diagram_scene {
namespace {

struct SceneCase {
    const char* name;
    NativeShape shape;
    const char* bytes; // the shape after its scene's width, height and count
};

// A shape starts with a four-byte number for its kind, 1 for a rect up to 5 for a label, followed
// by its fields in declared order. Roles, markers and anchors also take four bytes each. Absent
// fill and stroke take one zero byte apiece, and a polygon without points still writes its count
// of 0.
TEST(SceneEncoding, ShapesEncodeTagThenFieldsInOrder)
{
    const SceneCase cases[] = {
        {"rect", Rect{1, 2, 3, 4, 0, NativeRole::surface, NativeRole::onAccent, 1.0},
         "00 00 00 01 3F F0 00 00 00 00 00 00 40 00 00 00 00 00 00 00 40 08 00 00 00 00 00 00 "
         "40 10 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 09 3F F0 00 00 00 00 00 00"},
        {"line", Line{{{0, 1}}, NativeRole::muted, 2.0, true, NativeMarker::none, NativeMarker::triangleOpen},
         "00 00 00 02 00 00 00 01 00 00 00 00 00 00 00 00 3F F0 00 00 00 00 00 00 00 00 00 06 "
         "40 00 00 00 00 00 00 00 01 00 00 00 01 00 00 00 05"},
        {"polygon without points", Polygon{{}, NativeRole::accent, NativeRole::accentSoft},
         "00 00 00 03 00 00 00 00 00 00 00 03 00 00 00 04"},
        {"ellipse without fill and stroke", Ellipse{0, 0, 0, 0, std::nullopt, std::nullopt},
         "00 00 00 04 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
         "00 00 00 00 00 00 00 00 00 00"},
        {"ellipse with a stroke only", Ellipse{0, 0, 0, 0, std::nullopt, NativeRole::stroke},
         "00 00 00 04 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
         "00 00 00 00 00 00 00 00 00 01 00 00 00 05"},
        {"label with empty text", Label{0, 0, "", NativeRole::textSecondary, 1.0, true, false, NativeAnchor::end},
         "00 00 00 05 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 08 "
         "3F F0 00 00 00 00 00 00 01 00 00 00 00 03"},
    };
    // The tag for a present scene, then width 2 and height 3 as doubles and a shape count of 1,
    // matching the scene built in the loop.
    const std::string head = "01 40 00 00 00 00 00 00 00 40 08 00 00 00 00 00 00 00 00 00 01 ";
    for (const SceneCase& c : cases) {
        render_native::ByteWriter w;
        std::optional<NativeDiagramScene> scene = NativeDiagramScene{2, 3, {c.shape}};
        write(w, std::move(scene));
        EXPECT_EQ(render_native::testing::hex(w.bytes()), head + c.bytes) << c.name;
    }
}

TEST(SceneEncoding, AnAbsentSceneIsOneZeroByte)
{
    render_native::ByteWriter w;
    // Nothing follows the zero tag: no size and no shape count.
    write(w, std::optional<NativeDiagramScene>());
    EXPECT_EQ(render_native::testing::hex(w.bytes()), "00");
}

} // namespace
} // namespace vorn_parse::diagram_scene
