#include "VorndocRender/Operations.h"
#include "VorndocRender/Runtime/ForeignCall.h"
#include "VorndocRender/Runtime/VornDocError.h"
#include "VorndocRender/generated/NativeConverters.h"

#include <gtest/gtest.h>

#include <QHash>

#include <cmath>
#include <cstdio>
#include <functional>
#include <latch>
#include <limits>
#include <random>
#include <thread>

namespace VorndocRender {
namespace {

std::vector<std::uint8_t> unhex(const char* text)
{
    std::vector<std::uint8_t> out;
    auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    for (const char* p = text; *p;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        out.push_back(std::uint8_t(nibble(p[0]) << 4 | nibble(p[1])));
        p += 2;
    }
    return out;
}

std::string hex(const std::vector<std::uint8_t>& bytes)
{
    std::string out;
    char cell[4];
    for (std::uint8_t b : bytes) {
        std::snprintf(cell, sizeof cell, out.empty() ? "%02X" : " %02X", b);
        out += cell;
    }
    return out;
}

template <class T>
T readAll(const char* bytes)
{
    const auto data = unhex(bytes);
    Reader in(data.data(), data.size());
    T v{};
    read(in, v);
    if (in.remaining() != 0) throw BindingInternalError(BindingInternalError::Case::incompleteData);
    return v;
}

template <class T>
std::string written(const T& v)
{
    Writer out;
    write(out, v);
    return hex(out.bytes());
}

BindingInternalError::Case failure(const std::function<void()>& f)
{
    try {
        f();
    } catch (const BindingInternalError& e) {
        return e.kind();
    }
    ADD_FAILURE() << "no failure";
    return BindingInternalError::Case::unexpectedStaleHandle;
}

struct Hostile {
    const char* name;
    const char* bytes;
    BindingInternalError::Case fault;
};

struct BlockBytes {
    const char* name;
    const char* bytes;
};

// Every example reads into a block and writes back to the same bytes.
TEST(NativeBlockRecords, ExamplesReadAndWriteBackByteForByte)
{
    const BlockBytes cases[] = {
        {"markdown", "00 00 00 01 00 00 00 02 68 69"},
        {"empty markdown", "00 00 00 01 00 00 00 00"},
        {"divider", "00 00 00 12 00"},
        {"cta", "00 00 00 0E 00 00 00 01 61 00 00 00 01 62 01"},
        {"section container", "00 00 00 1D 00 00 00 00 00 00 00 00"},
        {"toc", "00 00 00 18 00 00 00 03 00 00 00 00"},
        {"output exit -1", "00 00 00 7A 00 00 01 FF FF FF FF 00 00 00 00 00"},
        {"page", "00 00 00 3C 00 00 00 01 2F 00 00 00 00 00 01 00 00 00 01 00 00 00 01 78"},
        {"flow with an empty step", "00 00 00 62 00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 00 00"},
        {"flow step with a markdown child",
         "00 00 00 62 00 00 00 00 00 00 00 00 01 00 00 00 00 00 01 00 00 00 01 00 00 00 01 78 00 00 00 00"},
        {"diagram with a labelled scene",
         "00 00 00 46 00 00 00 01 66 00 00 00 00 00 01 40 00 00 00 00 00 00 00 40 08 00 00 00 00 00 00 "
         "00 00 00 01 00 00 00 05 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 08 "
         "3F F0 00 00 00 00 00 00 01 00 00 00 00 03"},
    };
    for (const BlockBytes& c : cases) {
        try {
            const NativeBlock b = readAll<NativeBlock>(c.bytes);
            EXPECT_EQ(written(b), c.bytes) << c.name;
            EXPECT_EQ(NativeBlock(b), b) << c.name;
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.name << ": " << e.what();
        }
    }
    const NativeBlock page = readAll<NativeBlock>(cases[7].bytes);
    ASSERT_TRUE(page.get_if<block::Page>());
    EXPECT_EQ(page.get_if<block::Page>()->route, "/");
    EXPECT_EQ(page.get_if<block::Page>()->children.at(0).get_if<block::Markdown>()->content, "x");
}

struct RecordBytes {
    const char* name;
    std::function<std::string(const char*)> roundTrip; // reads one whole value, returns it written back
    const char* bytes;
};

template <class T>
std::function<std::string(const char*)> as()
{
    return [](const char* bytes) { return written(readAll<T>(bytes)); };
}

// Examples of the records around the blocks: each reads whole and writes back the same bytes.
TEST(NativeBlockRecords, RecordExamplesReadAndWriteBack)
{
    const RecordBytes cases[] = {
        {"block meta without id and label", as<NativeBlockMeta>(),
         "00 00 00 01 00 00 00 03 00 00 00 00 00 00 00 0A 00 00"},
        {"block meta with an id", as<NativeBlockMeta>(), "00 00 00 02 00 00 00 02 00 00 00 05 00 00 00 09 01 00 00 00 01 61 00"},
        {"class gate without attributes", as<NativeClassGate>(), "00 00 00 00 00"},
        {"scene without shapes", as<NativeDiagramScene>(), "40 85 40 00 00 00 00 00 40 77 C0 00 00 00 00 00 00 00 00 00"},
        {"ellipse without roles", as<NativeShape>(),
         "00 00 00 04 3F F0 00 00 00 00 00 00 40 00 00 00 00 00 00 00 40 08 00 00 00 00 00 00 40 10 00 00 00 00 00 00 00 00"},
        {"line without points", as<NativeShape>(),
         "00 00 00 02 00 00 00 00 00 00 00 05 3F F0 00 00 00 00 00 00 01 00 00 00 01 00 00 00 02"},
        {"label with empty text", as<NativeShape>(),
         "00 00 00 05 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 07 40 28 00 00 00 00 00 00 00 01 "
         "00 00 00 02"},
        {"blocks of a document", as<std::vector<NativeBlock>>(), "00 00 00 02 00 00 00 01 00 00 00 00 00 00 00 12 00"},
    };
    for (const RecordBytes& c : cases) {
        try {
            EXPECT_EQ(c.roundTrip(c.bytes), c.bytes) << c.name;
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.name << ": " << e.what();
        }
    }
    EXPECT_EQ(written(NativeShape(shape::Rect{})).size(), std::string("00 ").size() * 60 - 1);

    using C = BindingInternalError::Case;
    const Hostile broken[] = {
        {"role tag 0", "00 00 00 03 00 00 00 00 00 00 00 00 00 00 00 01", C::unexpectedEnumCase},
        {"role tag 10", "00 00 00 03 00 00 00 00 00 00 00 0A 00 00 00 01", C::unexpectedEnumCase},
        {"shape tag 6", "00 00 00 06", C::unexpectedEnumCase},
    };
    for (const Hostile& c : broken) EXPECT_EQ(failure([&] { readAll<NativeShape>(c.bytes); }), c.fault) << c.name;
}

// A document without blocks: the theme whole, then two zero counts; without font lists the
// theme has a zero tag in the places of both.
TEST(NativeBlockRecords, EmptyDocumentFromTheLibrary)
{
    const NativeDoc doc = parseToNative(QString());
    EXPECT_TRUE(doc.blocks.empty());
    EXPECT_TRUE(doc.blockMeta.empty());
    EXPECT_FALSE(doc.theme.fontDisplay);
    EXPECT_FALSE(doc.theme.fontBody);
    Writer out;
    write(out, doc);
    const auto& b = out.bytes();
    ASSERT_GE(b.size(), 12u);
    EXPECT_EQ(hex({b.begin(), b.begin() + 4}), "00 00 00 10");
    EXPECT_EQ(hex({b.end() - 8, b.end()}), "00 00 00 00 00 00 00 00");

    NativeDoc other = doc;
    other.theme.pgTileRadius += 1;
    EXPECT_NE(other, doc);
}

TEST(NativeBlockRecords, CasesAndOptionalsCompareAndHashAsValues)
{
    const NativeBlock md(block::Markdown{"x"}), summary(block::Summary{"x"});
    EXPECT_NE(md, summary);
    EXPECT_EQ(written(md).substr(11), written(summary).substr(11));
    const NativeBlock untitled(block::Callout{"info", std::nullopt, "c"}), empty(block::Callout{"info", QString(), "c"});
    EXPECT_NE(untitled, empty);
    EXPECT_EQ(qHash(NativeBlock(block::Markdown{"x"})), qHash(md));

    block::SectionContainer inner;
    inner.children.push_back(md);
    block::SectionContainer outer;
    outer.children.push_back(NativeBlock(inner));
    const NativeBlock nested(outer);
    Writer out;
    write(out, nested);
    Reader in(out.bytes().data(), out.bytes().size());
    NativeBlock back;
    read(in, back);
    EXPECT_EQ(back, nested);
    block::SectionContainer changed = outer;
    changed.children[0].get_if<block::SectionContainer>()->children[0] = summary;
    EXPECT_NE(NativeBlock(changed), nested);

    // Doubles: -0.0 equals 0.0 and hashes alike; NaN equals nothing.
    const NativePoint zero{0.0, 1}, negative{-0.0, 1}, nan{std::nan(""), 1};
    EXPECT_EQ(zero, negative);
    EXPECT_EQ(qHash(zero), qHash(negative));
    EXPECT_NE(nan, nan);
}

// A block read from a buffer keeps a payload of one text inside itself; moved, assigned, copied,
// read into again or destroyed, in any mix with blocks whose payload is on the heap, each block
// stays the value it was.
TEST(NativeBlockRecords, BlocksHoldingTheirTextInsideMoveAndCopyAsValues)
{
    const std::vector<NativeBlock> made = {NativeBlock(block::Markdown{"one"}), NativeBlock(block::Callout{"info", "t", "c"}),
                                           NativeBlock(block::Summary{"two"}), NativeBlock(block::Css{"a { }"}),
                                           NativeBlock(block::Notes{"n"}), NativeBlock(block::Markdown{"three"})};
    Writer out;
    write(out, made);
    Reader in(out.bytes().data(), out.bytes().size());
    std::vector<NativeBlock> read_;
    read(in, read_);
    ASSERT_EQ(read_, made);

    std::vector<NativeBlock> moved; // grown one at a time: every growth moves the blocks again
    for (NativeBlock& b : read_) moved.push_back(std::move(b));
    EXPECT_EQ(moved, made);
    for (const NativeBlock& b : read_) EXPECT_TRUE(b.empty());

    // Assignments between held and heap payloads, and onto themselves.
    moved[0] = std::move(moved[1]); // callout over markdown
    moved[1] = std::move(moved[2]); // summary into an emptied block
    moved[2] = moved[5];            // a copy of a held payload
    NativeBlock& self = moved[3];
    self = std::move(self);
    EXPECT_EQ(moved[0], made[1]);
    EXPECT_EQ(moved[1], made[2]);
    EXPECT_EQ(moved[2], made[5]);
    EXPECT_EQ(moved[3], made[3]);
    EXPECT_EQ(moved[5], made[5]);

    // Reading into a block that already holds a payload replaces it.
    Writer one;
    write(one, made[4]);
    Reader again(one.bytes().data(), one.bytes().size());
    read(again, moved[2]);
    EXPECT_EQ(moved[2], made[4]);
    EXPECT_EQ(*moved[2].get_if<block::Notes>(), block::Notes{"n"});
}

TEST(NativeBlockRecords, ScalarsAndEdgesOfTheRuntime)
{
    EXPECT_TRUE(readAll<bool>("02"));
    EXPECT_EQ(written(true), "01");
    EXPECT_EQ(written(std::vector<QString>{}), "00 00 00 00");
    EXPECT_EQ(written(std::optional<QString>{}), "00");
    EXPECT_EQ(written(std::optional<QString>{QString()}), "01 00 00 00 00");
    for (double d : {-0.0, std::numeric_limits<double>::infinity(), std::bit_cast<double>(0x7FF8000000000123ull)}) {
        const auto w = written(d);
        EXPECT_EQ(written(readAll<double>(w.c_str())), w);
    }
}

// Texts are widened 16 bytes at a time until the first byte above 0x7F; what follows goes to the
// UTF-8 decoder. The cases put that byte on either side of each 16-byte step.
TEST(NativeBlockRecords, TextsDecodeAcrossTheAsciiFastPath)
{
    const std::string a16(16, 'a'), a31(31, 'b');
    struct Case {
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {a16, true},
        {a16 + a31, true},
        {"\xC3\xA9" + a16, true},
        {std::string(15, 'x') + "\xC3\xA9" + a16, true},
        {a16 + "\xE2\x82\xAC", true},
        {a31 + "\xF0\x9F\x8E\xB8" + "z", true},
        {a16 + "\xC3\xA9" + a31 + "\xC3\xA9" + a16, true},
        {a16 + "\xC3\x28", false},
        {a31 + "\xC3", false},                 // cut short at the end
        {a16 + "\xE0\x80\x80", false},       // overlong
        {a16 + "\xED\xA0\x80", false},       // a surrogate
        {a16 + "\xC3\xA9" + a16 + "\xFF", false},
        // Long texts widen 32 bytes at a time where the processor can.
        {std::string(64, 'c'), true},
        {std::string(200, 'c') + "!", true},
        {std::string(40, 'd') + "\xC3\xA9" + std::string(70, 'e'), true},
        {std::string(70, 'e') + "\xE2\x82\xAC" + std::string(5, 'f'), true},
        {std::string(96, 'g') + "\xE2\x82", false},
        {std::string(33, 'h') + "\xC3\x28" + std::string(64, 'i'), false},
    };
    for (const Case& c : cases) {
        if (c.valid)
            EXPECT_EQ(decodeUtf8(c.bytes), QString::fromUtf8(c.bytes.data(), qsizetype(c.bytes.size()))) << c.bytes;
        else
            EXPECT_EQ(failure([&] { decodeUtf8(c.bytes); }), BindingInternalError::Case::invalidUtf8) << c.bytes;
    }
}

// A large buffer reuses the decoding of a short text met before in it. Texts that a careless
// reuse would confuse (same length, same first and last eight bytes, different middle; short
// texts that differ in one byte anywhere; a text and its longer twin) each read back as themselves, repeated or not, and a bad text fails also
// where its valid twin came first.
TEST(NativeBlockRecords, RepeatedTextsOfALargeBufferReadBackAsThemselves)
{
    const std::string head(8, 'h'), tail(8, 't');
    const std::vector<std::string> texts = {
        head + "A" + tail, head + "B" + tail, "abcdefghijXl", "abcdefghijYl", "left", "left ", "Gr\xC3\xBC\xC3\x9F", "", "x",
        std::string(128, 'm'), std::string(128, 'm').replace(60, 1, "n"), std::string(129, 'm'), std::string(700, 'z'),
        "aXb", "aYb", "abcXefg", "abcYefg", std::string(16, 'q').replace(7, 1, "r"), std::string(16, 'q').replace(8, 1, "r")};
    std::vector<QString> expected;
    Writer out;
    const int rounds = 60; // over 4 KiB in all: big enough for the reuse to be on
    out.writeInt32(std::int32_t(rounds * texts.size()));
    for (int r = 0; r < rounds; ++r) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const std::string& t = texts[(i + std::size_t(r)) % texts.size()];
            out.writeInt32(std::int32_t(t.size()));
            out.writeBytes(t.data(), t.size());
            expected.push_back(QString::fromUtf8(t.data(), qsizetype(t.size())));
        }
    }
    ASSERT_GT(out.bytes().size(), 4096u);
    Reader in(out.bytes().data(), out.bytes().size());
    std::vector<QString> got;
    read(in, got);
    EXPECT_EQ(in.remaining(), 0u);
    ASSERT_EQ(got, expected);
    // Each is a value of its own: changing one leaves its twins alone.
    got[2][0] = u'L';
    EXPECT_EQ(got[2 + texts.size()], expected[2 + texts.size()]);

    Writer bad;
    bad.writeInt32(500);
    const std::string good = "caf\xC3\xA9 ", broken = "caf\xC3\x28 ";
    for (int i = 0; i < 499; ++i) {
        bad.writeInt32(std::int32_t(good.size()));
        bad.writeBytes(good.data(), good.size());
    }
    bad.writeInt32(std::int32_t(broken.size()));
    bad.writeBytes(broken.data(), broken.size());
    ASSERT_GT(bad.bytes().size(), 4096u);
    Reader badIn(bad.bytes().data(), bad.bytes().size());
    std::vector<QString> none;
    EXPECT_EQ(failure([&] { read(badIn, none); }), BindingInternalError::Case::invalidUtf8);
}

// A buffer of the short texts `name(i)` for i in [first, first + count), each twice in a row.
Writer shortTexts(int first, int count, const std::function<std::string(int)>& name)
{
    Writer out;
    out.writeInt32(2 * count);
    for (int i = first; i < first + count; ++i) {
        const std::string t = name(i);
        for (int twice = 0; twice < 2; ++twice) {
            out.writeInt32(std::int32_t(t.size()));
            out.writeBytes(t.data(), t.size());
        }
    }
    return out;
}

// Short texts are kept across buffers for the life of the process, as many as there is room for:
// texts racing to be kept from eight threads at once, and texts met after the room is gone, read
// back as themselves.
TEST(NativeBlockRecords, ShortTextsKeptAcrossBuffersReadBackAsThemselves)
{
    const auto name = [](int i) { return std::to_string(i) + (i % 3 ? "" : " \xC3\xA9"); };
    auto expectedOf = [&](int first, int count) {
        std::vector<QString> texts;
        for (int i = first; i < first + count; ++i) texts.insert(texts.end(), 2, QString::fromUtf8(name(i)));
        return texts;
    };
    auto lift = [](const Writer& w) {
        Reader in(w.bytes().data(), w.bytes().size());
        std::vector<QString> got;
        read(in, got);
        return got;
    };
    const Writer raced = shortTexts(50000, 3000, name);
    const std::vector<QString> expected = expectedOf(50000, 3000);
    std::latch start(8);
    std::vector<std::thread> threads;
    std::vector<std::vector<QString>> got(8);
    for (std::size_t i = 0; i < got.size(); ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            got[i] = lift(raced);
        });
    for (auto& t : threads) t.join();
    for (const auto& g : got) EXPECT_EQ(g, expected);

    // Then far more texts than are kept.
    const Writer many = shortTexts(0, 20000, name);
    EXPECT_EQ(lift(many), expectedOf(0, 20000));
    EXPECT_EQ(lift(many), expectedOf(0, 20000));
}

// A buffer of these texts behind a run of filler, so that it is large enough for texts to be
// reused.
Writer textsAfterFiller(const std::vector<std::string>& texts)
{
    const std::string filler(100, 'f');
    Writer out;
    out.writeInt32(std::int32_t(45 + texts.size()));
    for (int i = 0; i < 45; ++i) {
        out.writeInt32(std::int32_t(filler.size()));
        out.writeBytes(filler.data(), filler.size());
    }
    for (const std::string& t : texts) {
        out.writeInt32(std::int32_t(t.size()));
        out.writeBytes(t.data(), t.size());
    }
    return out;
}

std::vector<QString> liftTexts(const Writer& w)
{
    Reader in(w.bytes().data(), w.bytes().size());
    std::vector<QString> got;
    read(in, got);
    expectEnd(in);
    return {got.begin() + 45, got.end()};
}

std::vector<QString> qtTexts(const std::vector<std::string>& texts)
{
    std::vector<QString> out;
    for (const std::string& t : texts) out.push_back(QString::fromUtf8(t.data(), qsizetype(t.size())));
    return out;
}

// A lift takes over the texts of the lift before it only where they are the very same texts:
// after an edit that changes, adds, drops or moves texts, each text reads back as itself.
TEST(TextReuse, ALiftAfterAnEditReadsEachTextAsItself)
{
    const std::string head(8, 'h'), tail(8, 't');
    const std::vector<std::string> first = {"alpha", "beta", "Gr\xC3\xBC\xC3\x9F", "gamma", head + "A" + tail, "delta",
                                            "alpha", "\xF0\x9F\x98\x80 smile", "epsilon", std::string(128, 'm')};
    struct Edit {
        const char* what;
        std::vector<std::string> texts;
    };
    const Edit edits[] = {
        {"unchanged", first},
        {"one text changed", {"alpha", "beta", "Gr\xC3\xBC\xC3\x9F", "gamma", head + "B" + tail, "delta", "alpha",
                              "\xF0\x9F\x98\x80 smile", "epsilon", std::string(128, 'm')}},
        {"one added at the front", {"new", "alpha", "beta", "Gr\xC3\xBC\xC3\x9F", "gamma", head + "A" + tail, "delta",
                                    "alpha", "\xF0\x9F\x98\x80 smile", "epsilon", std::string(128, 'm')}},
        {"the last two dropped", {"alpha", "beta", "Gr\xC3\xBC\xC3\x9F", "gamma", head + "A" + tail, "delta",
                                  "alpha", "\xF0\x9F\x98\x80 smile"}},
        {"two dropped", {"alpha", "gamma", head + "A" + tail, "delta", "alpha", "\xF0\x9F\x98\x80 smile", "epsilon",
                         std::string(128, 'm')}},
        {"moved about", {"epsilon", "delta", "alpha", "\xF0\x9F\x98\x80 smile", "beta", std::string(128, 'm'), "gamma",
                         head + "A" + tail, "Gr\xC3\xBC\xC3\x9F", "alpha"}},
        {"twins and near misses", {"alph", "alphaa", "Gr\xC3\xBC\xC3\x9E", std::string(127, 'm'),
                                   std::string(128, 'm').replace(64, 1, "n"), "\xF0\x9F\x98\x81 smile", "BETA"}},
        {"all new", {"one", "two", "three"}},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        ASSERT_EQ(liftTexts(textsAfterFiller(first)), qtTexts(first));
        EXPECT_EQ(liftTexts(textsAfterFiller(edit.texts)), qtTexts(edit.texts));
        EXPECT_EQ(liftTexts(textsAfterFiller(edit.texts)), qtTexts(edit.texts));
    }
    // A text taken over is a value of its own.
    std::vector<QString> a = liftTexts(textsAfterFiller(first));
    const std::vector<QString> b = liftTexts(textsAfterFiller(first));
    a[0][0] = u'A';
    EXPECT_EQ(b[0], QStringLiteral("alpha"));
}

// Last time's text at the same place is compared in pieces of 16, 8 and 4 characters that may
// overlap: a text of any length that differs in any one place reads as itself, and so do the
// bytes of a character that a text of Latin-1 characters spells out unit for unit.
TEST(TextReuse, ATextDifferingAnywhereFromLastTimesReadsAsItself)
{
    for (std::size_t n = 1; n <= 40; ++n) {
        SCOPED_TRACE(n);
        std::string base;
        for (std::size_t i = 0; i < n; ++i) base += char('a' + i % 26);
        std::vector<std::string> before, after;
        for (std::size_t k = 0; k < n; ++k) {
            before.push_back(base);
            after.push_back(base);
            after.back()[k] = '#';
        }
        for (std::size_t k = 0; k + 1 < n; ++k) {
            // "\xC3\xA9" is "é"; "Ã©" is U+00C3 U+00A9, the same two numbers as units.
            before.push_back(base.substr(0, k) + "\xC3\x83\xC2\xA9" + base.substr(k + 2));
            after.push_back(base.substr(0, k) + "\xC3\xA9" + base.substr(k + 2));
        }
        ASSERT_EQ(liftTexts(textsAfterFiller(before)), qtTexts(before));
        EXPECT_EQ(liftTexts(textsAfterFiller(after)), qtTexts(after));
    }
}

// Bytes that are not UTF-8 fail even where the lift before held a text they could be mistaken
// for: a lone Latin-1 byte for its character, an overlong form, a surrogate pair spelled out.
TEST(TextReuse, BytesThatAreNotUtf8FailWhereAValidTextStoodBefore)
{
    const std::vector<std::string> valid = {"\xC3\xA9", "A", "\xF0\x9F\x98\x80", "x\xC3\xA9y"};
    const std::vector<std::string> invalid = {"\xE9", "\xC1\x81", "\xED\xA0\xBD\xED\xB8\x80", "x\xE9\xA9y"};
    for (std::size_t i = 0; i < valid.size(); ++i) {
        SCOPED_TRACE(i);
        std::vector<std::string> before = valid, after = valid;
        after[i] = invalid[i];
        ASSERT_EQ(liftTexts(textsAfterFiller(before)), qtTexts(before));
        EXPECT_EQ(failure([&] { liftTexts(textsAfterFiller(after)); }), BindingInternalError::Case::invalidUtf8);
        // Out of its place too.
        ASSERT_EQ(liftTexts(textsAfterFiller(before)), qtTexts(before));
        EXPECT_EQ(failure([&] { liftTexts(textsAfterFiller({"shifted", invalid[i]})); }),
                  BindingInternalError::Case::invalidUtf8);
    }
}

// A lift within a lift on the same thread, and lifts on other threads, read without mixing their
// texts with the outer lift's.
TEST(TextReuse, LiftsWithinALiftAndOnOtherThreadsKeepTheirOwnTexts)
{
    const std::vector<std::string> outer = {"outer one", "outer two"}, inner = {"inner one", "outer two", "inner three"};
    const Writer outerBuf = textsAfterFiller(outer), innerBuf = textsAfterFiller(inner);
    Reader in(outerBuf.bytes().data(), outerBuf.bytes().size());
    std::vector<QString> got;
    read(in, got);
    EXPECT_EQ(liftTexts(innerBuf), qtTexts(inner));
    std::vector<QString> fromThread;
    std::thread([&] { fromThread = liftTexts(innerBuf); }).join();
    EXPECT_EQ(fromThread, qtTexts(inner));
    EXPECT_EQ(std::vector<QString>(got.begin() + 45, got.end()), qtTexts(outer));
    EXPECT_EQ(liftTexts(innerBuf), qtTexts(inner));
}

TEST(NativeBlockRecords, HostileBuffersFailWithTheirFault)
{
    using C = BindingInternalError::Case;
    const Hostile cases[] = {
        {"case 0", "00 00 00 00", C::unexpectedEnumCase},
        {"case 133", "00 00 00 85", C::unexpectedEnumCase},
        {"optional tag 2", "00 00 00 12 02", C::unexpectedOptionalTag},
        {"one byte short", "00 00 00 0E 00 00 00 01 61 00 00 00 01 62", C::bufferOverflow},
        {"one byte too long", "00 00 00 12 00 00", C::incompleteData},
        {"negative text length", "00 00 00 01 FF FF FF FF", C::negativeCount},
        {"text not UTF-8", "00 00 00 01 00 00 00 02 C3 28", C::invalidUtf8},
        // A count of two billion children in a buffer of a few bytes reserves nothing.
        {"hostile child count", "00 00 00 1D 00 00 00 00 7F FF FF FF 00 00 00 12 00", C::bufferOverflow},
        {"negative child count", "00 00 00 1D 00 00 00 00 80 00 00 00", C::negativeCount},
    };
    for (const Hostile& c : cases) EXPECT_EQ(failure([&] { readAll<NativeBlock>(c.bytes); }), c.fault) << c.name;
}

TEST(NativeBlockRecords, NestingDeeperThanAnyDocumentFails)
{
    auto nested = [](int levels) {
        std::string bytes;
        for (int i = 0; i < levels; ++i) bytes += "00 00 00 1D 00 00 00 00 00 00 00 01 ";
        bytes += "00 00 00 12 00";
        return bytes;
    };
    EXPECT_NO_THROW(readAll<NativeBlock>(nested(kMaxBlockNesting - 1).c_str()));
    EXPECT_EQ(failure([&] { readAll<NativeBlock>(nested(100000).c_str()); }), BindingInternalError::Case::nestingTooDeep);
}

ForeignBuffer libraryBuffer(const char* bytes)
{
    const auto data = unhex(bytes);
    return libraryBufferOf(data.data(), data.size());
}

struct StatusCase {
    const char* name;
    std::int8_t code;
    const char* errorBytes; // hex; null for an empty error buffer
    BindingInternalError::Case fault;
    const char* description;
};

// Each status but 0 becomes its error, and the error buffer is freed on every path (the leak
// checkers of the sanitizer build see one that is not).
TEST(CallStatus, EveryCodeButZeroBecomesItsError)
{
    using C = BindingInternalError::Case;
    const StatusCase cases[] = {
        {"error without an error type", 1, "00 00 00 01 00 00 00 00", C::unexpectedForeignCallError,
         "CALL_ERROR but no errorClass specified"},
        {"panic with a message", 2, "62 6F 6F 6D", C::foreignPanic, "boom"},
        {"panic without a message", 2, nullptr, C::foreignPanic, "The library panicked without a message"},
        {"panic with an empty buffer", 2, "", C::foreignPanic, "The library panicked without a message"},
        {"unknown code", 7, nullptr, C::unexpectedForeignCallStatusCode, nullptr},
    };
    for (const StatusCase& c : cases) {
        ForeignCallStatus status{c.code, {0, 0, nullptr}};
        if (c.errorBytes) status.errorBuf = libraryBuffer(c.errorBytes);
        try {
            checkCallStatus(status, {});
            ADD_FAILURE() << c.name;
        } catch (const BindingInternalError& e) {
            EXPECT_EQ(e.kind(), c.fault) << c.name;
            if (c.description) {
                EXPECT_EQ(e.errorDescription(), c.description) << c.name;
            }
        }
    }
    ForeignCallStatus ok{0, {0, 0, nullptr}};
    EXPECT_NO_THROW(checkCallStatus(ok, {}));
}

TEST(CallStatus, OperationErrorsLiftToVornDocError)
{
    ForeignCallStatus status{1, {0, 0, nullptr}};
    status.errorBuf = libraryBuffer("00 00 00 02 00 00 00 03 62 61 64");
    try {
        checkCallStatus(status, [](ForeignBuffer b) { throw FfiConverterTypeVornDocError_lift(b); });
        ADD_FAILURE();
    } catch (const VornDocError& e) {
        EXPECT_EQ(e, VornDocError(VornDocError::Case::FrontmatterInvalid, "bad"));
        EXPECT_EQ(e.errorDescription(), "VorndocRender.VornDocError.FrontmatterInvalid(msg: \"bad\")");
        EXPECT_NE(qHash(e), qHash(VornDocError(VornDocError::Case::Parse, "bad")));
    }

    using C = BindingInternalError::Case;
    const Hostile broken[] = {
        {"case 0", "00 00 00 00 00 00 00 00", C::unexpectedEnumCase},
        {"case 4", "00 00 00 04 00 00 00 00", C::unexpectedEnumCase},
        {"short message", "00 00 00 01 00 00 00 05 61", C::bufferOverflow},
        {"trailing byte", "00 00 00 03 00 00 00 00 00", C::incompleteData},
    };
    for (const Hostile& c : broken)
        EXPECT_EQ(failure([&] { FfiConverterTypeVornDocError_lift(libraryBuffer(c.bytes)); }), c.fault) << c.name;
    const VornDocError round(VornDocError::Case::Internal, QStringLiteral("\u00e9"));
    EXPECT_EQ(FfiConverterTypeVornDocError_lift(FfiConverterTypeVornDocError_lower(round)), round);
}

TEST(CallStatus, TopLevelTextsLiftFromTheirBareBytes)
{
    EXPECT_EQ(FfiConverterString::lift(libraryBuffer("")), "");
    EXPECT_EQ(FfiConverterString::lift(ForeignBuffer{0, 0, nullptr}), "");
    EXPECT_EQ(FfiConverterString::lift(libraryBuffer("C3 A9")), QStringLiteral("\u00e9"));
    EXPECT_EQ(FfiConverterString::lift(FfiConverterString::lower(QStringLiteral("a\u00e9"))), QStringLiteral("a\u00e9"));
    EXPECT_EQ(failure([] { FfiConverterString::lift(libraryBuffer("C3 28")); }), BindingInternalError::Case::invalidUtf8);
    // A lift that fails still frees its buffer, and a record lift demands the bytes end with it.
    EXPECT_EQ(failure([] { FfiConverterTypeNativeBlock_lift(libraryBuffer("00 00 00 12 00 00")); }),
              BindingInternalError::Case::incompleteData);
    EXPECT_EQ(FfiConverterTypeNativeBlock_lift(FfiConverterTypeNativeBlock_lower(NativeBlock(block::Divider{}))),
              NativeBlock(block::Divider{}));
}

TEST(Operations, ADocumentCrossesWhole)
{
    const NativeDoc doc =
        parseToNative("# T\n\n| A | B |\n|---|---|\n| 1 | 2 |\n\n::callout[id=c]\ntext\n::\n");
    EXPECT_EQ(doc.schemaVersion, 16u);
    EXPECT_EQ(doc.theme.packId, "vorn");
    ASSERT_EQ(doc.blocks.size(), 3u);
    ASSERT_TRUE(doc.blocks[1].get_if<block::DataTable>());
    EXPECT_EQ(doc.blocks[1].get_if<block::DataTable>()->rows, (std::vector<std::vector<QString>>{{"1", "2"}}));
    ASSERT_EQ(doc.blockMeta.size(), 1u);
    EXPECT_EQ(doc.blockMeta[0].blockId, "c");
    EXPECT_EQ(parseVorndoc("# T\n\n| A | B |\n|---|---|\n| 1 | 2 |\n\n::callout[id=c]\ntext\n::\n"), doc.blocks);

    const NativeDoc styled = parseToNativeStyled("", QStringLiteral("comic"), QStringLiteral("#333"), std::nullopt);
    EXPECT_EQ(styled.theme.packId, "comic");
    EXPECT_EQ(styled.theme.accentInkDark, "#7f7f7f");
    EXPECT_EQ(resolveSizeClass(800), "tablet");
    EXPECT_EQ(sizeClassDesktopMin(), 1024u);
    EXPECT_EQ(vorndocDiagnostics(QStringLiteral("---\ntitle: T\ntype: report\n---\n::calout\n::\n")),
              QStringLiteral("[{\"code\":\"L020\",\"column\":1,\"line\":5,\"message\":\"Unknown block '::calout' \u2014 "
                             "did you mean '::callout'?\",\"severity\":\"warning\"}]"));
}

TEST(Operations, EditListAndFindReturnTheLibraryTexts)
{
    const QString source = QStringLiteral("::page[route=/a]\n::callout[id=c]\nHello there\n::\n::\n");
    EXPECT_EQ(vorndocListBlocks(QString()), QStringLiteral("[]"));
    EXPECT_TRUE(vorndocListBlocks(source).startsWith(QStringLiteral("[{\"name\":\"page\",")));
    const QString found = vorndocFindText(source, QStringLiteral("hello there"), QStringLiteral("/a"));
    EXPECT_TRUE(found.contains(QStringLiteral("\"route\":\"/a\",\"slot\":\"body(1)\""))) << found.toStdString();
    EXPECT_TRUE(found.endsWith(QStringLiteral("\"policy\":\"normalized\"}")));
    EXPECT_EQ(vorndocApplyEdit(source, QStringLiteral(R"({"op":"set_attr","id":"c","key":"type","value":"tip"})")),
              QStringLiteral("::page[route=/a]\n::callout[id=c type=tip]\nHello there\n::\n::\n"));
    try {
        vorndocApplyEdit(source, QStringLiteral(R"({"op":"fold"})"));
        FAIL();
    } catch (const VornDocError& e) {
        EXPECT_EQ(e, VornDocError(VornDocError::Case::Parse,
                                  QStringLiteral("unknown edit op `fold` \u2014 one of replace, insert_after, remove, move, "
                                                 "set_attr, set_site_key, set_text, replace_text, stamp_ids")));
    }
}

// More examples of the byte form, each read into a value and written back to the same bytes (or,
// where a reader is lenient, to the one form writers use).
TEST(NativeBlockRecords, MoreExamplesBothWays)
{
    struct Case {
        const char* name;
        std::function<std::string(const char*)> roundTrip;
        const char* bytes;
        const char* writtenBack; // null: the same bytes
    };
    const Case cases[] = {
        {"notes, the last case", as<NativeBlock>(), "00 00 00 84 00 00 00 01 6E", nullptr},
        {"video with alternate Booleans", as<NativeBlock>(),
         "00 00 00 0A 00 00 00 01 76 00 01 00 01 00 01 00 00 00", nullptr},
        {"video with a Boolean byte of 2", as<NativeBlock>(), "00 00 00 0A 00 00 00 01 76 00 02 00 00 00 00 00 00 00",
         "00 00 00 0A 00 00 00 01 76 00 01 00 00 00 00 00 00 00"},
        {"split pane, empty left", as<NativeBlock>(),
         "00 00 00 4E 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 12 00", nullptr},
        {"data table with an empty total", as<NativeBlock>(),
         "00 00 00 04 00 00 00 01 00 00 00 01 41 00 00 00 00 00 00 00 00 00 00", nullptr},
        {"present optional text ab", as<std::optional<QString>>(), "01 00 00 00 02 61 62", nullptr},
        {"double 1.0", as<double>(), "3F F0 00 00 00 00 00 00", nullptr},
        {"ellipse with fill and stroke", as<NativeShape>(),
         "00 00 00 04 3F F0 00 00 00 00 00 00 40 00 00 00 00 00 00 00 40 08 00 00 00 00 00 00 40 10 00 00 00 00 00 00 "
         "01 00 00 00 01 01 00 00 00 02",
         nullptr},
        {"dashed byte of 2", as<NativeShape>(),
         "00 00 00 02 00 00 00 00 00 00 00 05 3F F0 00 00 00 00 00 00 02 00 00 00 01 00 00 00 02",
         "00 00 00 02 00 00 00 00 00 00 00 05 3F F0 00 00 00 00 00 00 01 00 00 00 01 00 00 00 02"},
        {"bold and mono bytes of 2", as<NativeShape>(),
         "00 00 00 05 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 07 40 28 00 00 00 00 00 00 02 02 "
         "00 00 00 02",
         "00 00 00 05 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 07 40 28 00 00 00 00 00 00 01 01 "
         "00 00 00 02"},
    };
    for (const Case& c : cases) {
        try {
            EXPECT_EQ(c.roundTrip(c.bytes), c.writtenBack ? c.writtenBack : c.bytes) << c.name;
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.name << ": " << e.what();
        }
    }
    const auto video = readAll<NativeBlock>(cases[1].bytes);
    const block::Video* v = video.get_if<block::Video>();
    ASSERT_TRUE(v);
    EXPECT_EQ((std::vector<bool>{v->autoplay, v->loops, v->muted, v->controls, v->playsinline}),
              (std::vector<bool>{true, false, true, false, true}));
    const auto pane = readAll<NativeBlock>(cases[3].bytes);
    EXPECT_TRUE(pane.get_if<block::SplitPane>()->left.empty());
    EXPECT_EQ(pane.get_if<block::SplitPane>()->right.size(), 1u);
    const auto table = readAll<NativeBlock>(cases[4].bytes);
    EXPECT_TRUE(table.get_if<block::DataTable>()->total.empty());
    EXPECT_EQ(table.get_if<block::DataTable>()->headers, std::vector<QString>{"A"});

    // A data table in a section in a page, and a flow step holding blocks, cross and come back equal.
    block::DataTable data;
    data.headers = {"A", "B"};
    data.rows = {{"1", "2"}, {"3", "4"}};
    block::SectionContainer section;
    section.headline = "h";
    section.children.push_back(NativeBlock(data));
    block::Page page;
    page.route = "/p";
    page.children.push_back(NativeBlock(section));
    block::Flow flow;
    flow.submitLabel = "Go";
    flow.steps.push_back(NativeFlowStep{"one", true, {NativeBlock(page), NativeBlock(block::Markdown{"m"})}, {}});
    for (const NativeBlock& value : {NativeBlock(page), NativeBlock(flow)}) {
        const std::string bytes = written(value);
        EXPECT_EQ(readAll<NativeBlock>(bytes.c_str()), value);
    }

    const std::vector<std::uint8_t> doc = [] {
        Writer out;
        write(out, NativeDoc{16, {}, {}, {}});
        return out.bytes();
    }();
    using C = BindingInternalError::Case;
    const std::string docAndOneMore = hex(doc) + " 00";
    const Hostile broken[] = {
        {"tag FF FF FF FF", "FF FF FF FF", C::unexpectedEnumCase},
        {"code language tag 2", "00 00 00 03 02", C::unexpectedOptionalTag},
        {"a page ending inside its child",
         "00 00 00 3C 00 00 00 01 2F 00 00 00 00 00 01 00 00 00 01 00 00 00 05 61", C::bufferOverflow},
        {"marker tag 6", "00 00 00 02 00 00 00 00 00 00 00 05 3F F0 00 00 00 00 00 00 00 00 00 00 06 00 00 00 01",
         C::unexpectedEnumCase},
        {"anchor tag 4",
         "00 00 00 05 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 07 40 28 00 00 00 00 00 00 00 00 "
         "00 00 00 04",
         C::unexpectedEnumCase},
    };
    EXPECT_EQ(failure([&] { readAll<NativeBlock>(broken[0].bytes); }), broken[0].fault);
    EXPECT_EQ(failure([&] { readAll<NativeBlock>(broken[1].bytes); }), broken[1].fault);
    EXPECT_EQ(failure([&] { readAll<NativeBlock>(broken[2].bytes); }), broken[2].fault);
    EXPECT_EQ(failure([&] { readAll<NativeShape>(broken[3].bytes); }), broken[3].fault);
    EXPECT_EQ(failure([&] { readAll<NativeShape>(broken[4].bytes); }), broken[4].fault);
    EXPECT_EQ(failure([&] { readAll<QString>("00 00 00 03 61 62"); }), C::bufferOverflow);
    EXPECT_EQ(failure([&] { readAll<std::vector<QString>>("00 00 00 03 00 00 00 00 00 00 00 00"); }), C::bufferOverflow);
    EXPECT_EQ(failure([&] { FfiConverterTypeNativeDoc_lift(libraryBufferOf(unhex(docAndOneMore.c_str()).data(), doc.size() + 1)); }),
              C::incompleteData);
    // A case index out of range fails once its four bytes are read, and not before.
    const auto badTag = unhex("00 00 00 85 00 00 00 00");
    Reader in(badTag.data(), badTag.size());
    NativeBlock block;
    EXPECT_EQ(failure([&] { read(in, block); }), C::unexpectedEnumCase);
    EXPECT_EQ(in.offset(), 4u);

    // Shapes: a rect at x -0 is the rect at x 0, hash included; a NaN coordinate is unequal to itself.
    shape::Rect minus{}, plus{};
    minus.x = -0.0;
    EXPECT_EQ(NativeShape(minus), NativeShape(plus));
    EXPECT_EQ(qHash(NativeShape(minus)), qHash(NativeShape(plus)));
    shape::Rect nan{};
    nan.y = std::nan("");
    const NativeShape nanShape(nan);
    EXPECT_NE(nanShape, nanShape);
}

// Random documents: blocks nested eight deep, with optionals, Booleans, numbers and texts that are
// not ASCII, written and read back equal; their bytes (tags and Booleans all 0 or 1, as writers
// write them) read and written back identical.
class RandomBlocks {
public:
    explicit RandomBlocks(unsigned seed) : random_(seed) {}

    NativeBlock at(int depth)
    {
        if (depth == 8) return leaf();
        switch (pick(4)) {
        case 0: {
            block::Page page;
            page.route = text();
            page.title = maybeText();
            page.layout = maybeText();
            page.children = children(depth);
            return NativeBlock(page);
        }
        case 1: {
            block::SectionContainer section;
            section.bg = maybeText();
            section.headline = maybeText();
            section.anchor = maybeText();
            section.subtitle = maybeText();
            section.children = children(depth);
            return NativeBlock(section);
        }
        case 2: {
            block::SplitPane pane;
            pane.ratio = text();
            pane.backLabel = maybeText();
            pane.left = children(depth);
            pane.right = pick(2) ? children(depth) : std::vector<NativeBlock>{};
            return NativeBlock(pane);
        }
        default: {
            block::Flow flow;
            flow.model = maybeText();
            flow.submitLabel = text();
            flow.steps.push_back(NativeFlowStep{maybeText(), pick(2) == 1, children(depth), {}});
            return NativeBlock(flow);
        }
        }
    }

private:
    // The first child continues down to the eighth level; the others are leaves.
    std::vector<NativeBlock> children(int depth)
    {
        std::vector<NativeBlock> out{at(depth + 1)};
        for (int i = pick(3); i > 0; --i) out.push_back(leaf());
        return out;
    }

    NativeBlock leaf()
    {
        switch (pick(5)) {
        case 0: return NativeBlock(block::Markdown{text()});
        case 1: return NativeBlock(block::Callout{text(), maybeText(), text()});
        case 2: {
            block::Video video;
            video.src = text();
            video.autoplay = pick(2);
            video.loops = pick(2);
            video.muted = pick(2);
            video.controls = pick(2);
            video.playsinline = pick(2);
            video.caption = maybeText();
            return NativeBlock(video);
        }
        case 3: {
            block::Output output;
            output.exit = pick(2) ? std::optional<std::int32_t>(std::int32_t(random_())) : std::nullopt;
            output.content = text();
            return NativeBlock(output);
        }
        default: {
            block::Preset preset;
            preset.name = text();
            preset.columns = {double(random_()) / 7, -0.5};
            preset.isDefault = pick(2);
            return NativeBlock(preset);
        }
        }
    }

    int pick(int n) { return int(random_() % unsigned(n)); }
    QString text()
    {
        static const QString pieces[] = {"", "a", QStringLiteral("caf\u00e9"), QStringLiteral("\U0001F3B8 riff"),
                                         QStringLiteral("\u65e5\u672c"), "long text of the document"};
        return pieces[pick(6)];
    }
    std::optional<QString> maybeText() { return pick(3) ? std::optional(text()) : std::nullopt; }

    std::mt19937 random_;
};

TEST(NativeBlockRecords, RandomBlocksNestedEightDeepCrossBothWays)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        RandomBlocks random(seed);
        const std::vector<NativeBlock> blocks{random.at(0), random.at(3)};
        const std::string bytes = written(blocks);
        const auto back = readAll<std::vector<NativeBlock>>(bytes.c_str());
        EXPECT_EQ(back, blocks) << seed;
        EXPECT_EQ(qHash(back[0]), qHash(blocks[0])) << seed;
        EXPECT_EQ(written(back), bytes) << seed;
    }
}

// Run on its own (each test is its own process), the racing calls are the first of the process.
TEST(Operations, EightThreadsRacingFromTheFirstCallGetWhatOneThreadGets)
{
    const QString source = QStringLiteral("---\ntitle: T\n---\n# T\n\n::callout[type=info id=a]\nx\n::\n\n| A |\n|---|\n| 1 |\n");
    const int checksBefore = contractChecksRun();
    std::latch start(8);
    std::vector<std::thread> threads;
    std::vector<NativeDoc> got(8);
    for (std::size_t i = 0; i < got.size(); ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            got[i] = parseToNative(source);
        });
    for (auto& t : threads) t.join();
    EXPECT_LE(checksBefore, 1);
    EXPECT_EQ(contractChecksRun(), 1);
    const NativeDoc alone = parseToNative(source);
    for (const NativeDoc& doc : got) EXPECT_EQ(doc, alone);
}

} // namespace
} // namespace VorndocRender
