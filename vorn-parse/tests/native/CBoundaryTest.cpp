// The library's C functions as a caller sees them, through libvorn-parse.so.
#include "vorn-parse/src/ffi/vorn_parse.h"
#include "vorn-parse/tests/native/HexBytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

namespace vorn_parse::render_native {
namespace {

using testing::hex;
using testing::unhex;

// The code starts at 0 and the error buffer holds no memory, so a status that a call leaves alone
// reads as success and owns nothing to free.
ForeignCallStatus fresh() { return ForeignCallStatus{0, {0, 0, nullptr}}; }

// Copies the text into a buffer made by the library. The tests pass such a buffer straight into a
// call and do not free it afterwards, so the call takes ownership; a buffer kept in a variable
// goes through take() instead. The size is narrowed to int32_t, which limits the text to
// 2147483647 bytes.
ForeignBuffer bytes(std::string_view s)
{
    ForeignCallStatus st = fresh();
    ForeignBuffer b = vorn_parse_buffer_from_bytes({int32_t(s.size()), reinterpret_cast<const uint8_t*>(s.data())}, &st);
    EXPECT_EQ(st.code, 0);
    return b;
}

// Copies the content out before freeing the buffer, so the returned string outlives it. The
// caller's own copy of the struct still holds the old pointer and must not be used or taken again.
std::string take(ForeignBuffer b)
{
    // A null data pointer is read as zero bytes whatever len says, so the result of a failed call
    // can be taken too.
    std::string s(reinterpret_cast<const char*>(b.data), b.data ? b.len : 0);
    ForeignCallStatus st = fresh();
    vorn_parse_buffer_free(b, &st);
    EXPECT_EQ(st.code, 0);
    return s;
}

TEST(CBoundary, ContractSizeClassesAndTheirMinimums)
{
    EXPECT_EQ(vorn_parse_contract_version(), 26u);
    // The values sit on both sides of each boundary: 767 is still mobile and 768 already tablet,
    // 1023 is tablet and 1024 desktop. The last one is the largest uint32_t, which would come out
    // wrong if the width were handled as a signed number.
    const std::pair<uint32_t, const char*> widths[] = {{0, "mobile"},     {767, "mobile"},   {768, "tablet"},
                                                       {1023, "tablet"},  {1024, "desktop"}, {4294967295u, "desktop"}};
    for (const auto& [w, cls] : widths) {
        ForeignCallStatus st = fresh();
        EXPECT_EQ(take(vorn_parse_fn_resolve_size_class(w, &st)), cls) << w;
        EXPECT_EQ(st.code, 0);
    }
    ForeignCallStatus st = fresh();
    EXPECT_EQ(vorn_parse_fn_size_class_tablet_min(&st), 768u);
    EXPECT_EQ(vorn_parse_fn_size_class_desktop_min(&st), 1024u);
}

// Every checksum is the FNV-1a hash of its prototype in the header, so a prototype changed without
// its checksum fails here.
TEST(CBoundary, ChecksumsFollowThePrototypes)
{
    std::ifstream in(OXB_SOURCE_DIR "/vorn-parse/src/ffi/vorn_parse.h");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string header = ss.str();
    // Group 1 is the prototype up to its closing parenthesis, without the semicolon; group 2 is
    // the name after the vorn_parse_fn_ prefix. [^;]* also matches line breaks, so a prototype may
    // span several lines.
    const std::regex proto(R"(((?:ForeignBuffer|uint32_t) vorn_parse_fn_(\w+)\([^;]*\));)");
    const std::map<std::string, uint16_t> exported = {
        {"parse_vorndoc", vorn_parse_checksum_parse_vorndoc()},
        {"parse_to_native", vorn_parse_checksum_parse_to_native()},
        {"parse_to_native_styled", vorn_parse_checksum_parse_to_native_styled()},
        {"resolve_size_class", vorn_parse_checksum_resolve_size_class()},
        {"size_class_tablet_min", vorn_parse_checksum_size_class_tablet_min()},
        {"size_class_desktop_min", vorn_parse_checksum_size_class_desktop_min()},
        {"vorndoc_apply_edit", vorn_parse_checksum_vorndoc_apply_edit()},
        {"vorndoc_diagnostics", vorn_parse_checksum_vorndoc_diagnostics()},
        {"vorndoc_find_text", vorn_parse_checksum_vorndoc_find_text()},
        {"vorndoc_list_blocks", vorn_parse_checksum_vorndoc_list_blocks()},
    };
    std::size_t seen = 0;
    for (std::sregex_iterator it(header.begin(), header.end(), proto), end; it != end; ++it, ++seen) {
        std::string norm;
        std::istringstream words((*it)[1].str());
        // Joins the words with single spaces, so wrapping or indenting a prototype differently in
        // the header keeps its checksum.
        for (std::string w; words >> w;) norm += (norm.empty() ? "" : " ") + w;
        // The 32-bit FNV-1a start value; the loop below xors the byte in first and then
        // multiplies, and the product wraps modulo 2^32. The bytes are taken as unsigned char
        // because a negative char would be sign-extended and change the upper bits.
        uint32_t h = 0x811c9dc5u;
        for (unsigned char c : norm) h = (h ^ c) * 0x01000193u;
        const std::string name = (*it)[2].str();
        // Stops the test at a prototype with no entry in the map, before at() would throw for it.
        ASSERT_TRUE(exported.count(name)) << name;
        // The 32-bit hash is folded to 16 bits by xoring its halves: 0x12345678 would give 0x1234
        // ^ 0x5678 = 0x444C.
        EXPECT_EQ(exported.at(name), uint16_t((h >> 16) ^ (h & 0xffff))) << name;
    }
    // Covers the other direction: an entry without a prototype in the header leaves the count
    // short. A header that could not be opened gives 0 matches and fails here too.
    EXPECT_EQ(seen, exported.size());
}

TEST(CBoundary, BufferFromBytes)
{
    ForeignBuffer empty = bytes("");
    EXPECT_EQ(empty.capacity, 0u);
    EXPECT_EQ(empty.len, 0u);
    // An empty buffer still has a non-null pointer, which tells it apart from the null data of a
    // failed call.
    EXPECT_NE(empty.data, nullptr);
    take(empty);

    ForeignCallStatus st = fresh();
    // The pointer is valid, so the negative length alone must cause the failure.
    ForeignBuffer b = vorn_parse_buffer_from_bytes({-1, reinterpret_cast<const uint8_t*>("x")}, &st);
    EXPECT_EQ(st.code, 2);
    EXPECT_EQ(b.data, nullptr);
    EXPECT_NE(take(st.errorBuf).find("negative"), std::string::npos);
    // The old error buffer has been freed by take(), and a leftover code 2 would let the next
    // check pass without a new failure.
    st = fresh();
    vorn_parse_buffer_from_bytes({3, nullptr}, &st);
    EXPECT_EQ(st.code, 2);
    take(st.errorBuf);
}

TEST(CBoundary, FreeingABrokenBufferFailsAndTouchesNothing)
{
    uint8_t byte = 0;
    // The members are capacity, length and data. The three entries have a length without data, a
    // capacity without data, and a length above the capacity. The last points at a local variable,
    // so an attempt to free it would be an invalid free.
    const ForeignBuffer broken[] = {{0, 1, nullptr}, {4, 0, nullptr}, {1, 2, &byte}};
    for (const ForeignBuffer& b : broken) {
        ForeignCallStatus st = fresh();
        vorn_parse_buffer_free(b, &st);
        EXPECT_EQ(st.code, 2);
        EXPECT_FALSE(take(st.errorBuf).empty());
    }
}

TEST(CBoundary, AnEmptySourceGivesTheDefaultDocument)
{
    ForeignCallStatus st = fresh();
    const std::string doc = take(vorn_parse_fn_parse_to_native(bytes(""), &st));
    EXPECT_EQ(st.code, 0);
    // The schema version 16 as four big-endian bytes, then the pack id as a length of 4 and the
    // letters "vorn".
    EXPECT_EQ(hex(doc.substr(0, 12)), "00 00 00 10 00 00 00 04 76 6F 72 6E");
    EXPECT_EQ(hex(doc.substr(doc.size() - 8)), "00 00 00 00 00 00 00 00");
}

TEST(CBoundary, StyledParseReadsItsOptionalArguments)
{
    ForeignCallStatus st = fresh();
    // An optional argument is encoded as a tag byte: 00 for absent, or 01 followed by the value,
    // here a four-byte length of 5 and "comic".
    const std::string doc = take(vorn_parse_fn_parse_to_native_styled(
        bytes("x"), bytes(unhex("01 00 00 00 05 63 6F 6D 69 63")), bytes(unhex("00")), bytes(unhex("00")), &st));
    ASSERT_EQ(st.code, 0);
    EXPECT_EQ(hex(doc.substr(0, 13)), "00 00 00 10 00 00 00 05 63 6F 6D 69 63"); // pack "comic"
}

struct FailCase {
    const char* name;
    // The call is deferred so that the loop can hand each case its own fresh status.
    std::function<ForeignBuffer(ForeignCallStatus*)> call;
    const char* message_start;
};

TEST(CBoundary, BadArgumentsEndTheCallWithStatusTwo)
{
    uint8_t byte = 0;
    const FailCase cases[] = {
        {"bad accent tag",
         [&](ForeignCallStatus* st) {
             return vorn_parse_fn_parse_to_native_styled(bytes("x"), bytes(unhex("00")), bytes(unhex("02")),
                                                         bytes(unhex("00")), st);
         },
         "Failed to convert arg 'accent': unexpected tag byte 2"},
        {"empty current route",
         [&](ForeignCallStatus* st) {
             // An empty buffer does not mean "no route": absence needs its own 00 tag, so zero
             // bytes are one too few.
             return vorn_parse_fn_vorndoc_find_text(bytes("x"), bytes("q"), bytes(""), st);
         },
         "Failed to convert arg 'current_route': not enough bytes remaining in buffer (0 < 1)"},
        {"source not UTF-8",
         [&](ForeignCallStatus* st) { return vorn_parse_fn_parse_vorndoc(bytes("ok\xC3("), st); },
         "Failed to convert arg 'source': invalid utf-8 sequence of 1 bytes from index 2"},
        {"op_json not UTF-8",
         [&](ForeignCallStatus* st) { return vorn_parse_fn_vorndoc_apply_edit(bytes("x"), bytes("\xFF"), st); },
         "Failed to convert arg 'op_json': invalid utf-8 sequence of 1 bytes from index 0"},
        {"query cut inside a character",
         [&](ForeignCallStatus* st) {
             // E2 82 is a correct start of a three-byte character that ends too early, reported as
             // incomplete. In the source case above, C3 is followed by "(", which can't continue
             // it, so that one is reported as invalid.
             return vorn_parse_fn_vorndoc_find_text(bytes("x"), bytes("ab\xE2\x82"), bytes(unhex("00")), st);
         },
         "Failed to convert arg 'query': incomplete utf-8 byte sequence from index 2"},
        {"source breaking the invariants",
         [&](ForeignCallStatus* st) { return vorn_parse_fn_parse_to_native(ForeignBuffer{1, 2, &byte}, st); },
         "argument 'source': buffer length 2 is above its capacity 1"},
    };
    for (const FailCase& c : cases) {
        ForeignCallStatus st = fresh();
        const ForeignBuffer result = c.call(&st);
        EXPECT_EQ(st.code, 2) << c.name;
        EXPECT_EQ(result.data, nullptr) << c.name;
        EXPECT_EQ(result.len, 0u) << c.name;
        // rfind with position 0 can match only at the start, so this is a prefix test; text after
        // the expected start is allowed.
        EXPECT_EQ(take(st.errorBuf).rfind(c.message_start, 0), 0u) << c.name;
    }
}

TEST(CBoundary, DiagnosticsAsJson)
{
    ForeignCallStatus st = fresh();
    // The comparison is on the whole string, so the alphabetical key order is part of what is
    // checked. Line and column count from 1 and name the opening fence.
    const std::string json = take(vorn_parse_fn_vorndoc_diagnostics(bytes("---\r\ntitle: \"é\"\r\n"), &st));
    EXPECT_EQ(st.code, 0);
    EXPECT_EQ(json, "[{\"code\":\"P002\",\"column\":1,\"line\":1,\"message\":\"Front matter opened with `---` but "
                    "never closed\",\"severity\":\"error\"}]");
}

TEST(CBoundary, EditListAndFindAnswerAsTexts)
{
    // The source has CRLF line ends, but the offsets below count one byte per line end: 16 for the
    // first line, 6 for "Hello" and 2 for the closing colons make 24. The edited text comes back
    // with plain LF as well.
    const std::string source = "::callout[id=a]\r\nHello\r\n::\r\n";
    ForeignCallStatus st = fresh();
    EXPECT_EQ(take(vorn_parse_fn_vorndoc_list_blocks(bytes(""), &st)), "[]");
    EXPECT_EQ(take(vorn_parse_fn_vorndoc_list_blocks(bytes(source), &st)),
              "[{\"name\":\"callout\",\"id\":\"a\",\"label\":null,\"route\":null,\"depth\":0,\"start_line\":1,"
              "\"end_line\":3,\"start_offset\":0,\"end_offset\":24,\"text\":\"Hello\",\"count\":null}]");
    // The query differs from the text in case, so the hit is marked as not exact and the policy
    // reads "normalized".
    const std::string found =
        take(vorn_parse_fn_vorndoc_find_text(bytes(source), bytes("hello"), bytes(unhex("00")), &st));
    EXPECT_EQ(found.rfind("{\"hits\":[{\"col\":1,\"end_offset\":21,\"exact\":false,\"id\":\"a\"", 0), 0u) << found;
    EXPECT_NE(found.find("\"policy\":\"normalized\""), std::string::npos);
    EXPECT_EQ(take(vorn_parse_fn_vorndoc_apply_edit(bytes(source), bytes(R"({"op":"set_text","id":"a","text":"Bye"})"), &st)),
              "::callout[id=a]\nBye\n::\n");
    EXPECT_EQ(st.code, 0);

    // A refused edit is the operation's error: status 1 and VornDocError.Parse with the edit's text.
    const ForeignBuffer failed = vorn_parse_fn_vorndoc_apply_edit(bytes(source), bytes(R"({"op":"remove","id":"b"})"), &st);
    EXPECT_EQ(st.code, 1);
    EXPECT_EQ(failed.data, nullptr);
    const std::string message = "no block with id `b` — list_blocks names the ids this document has";
    std::string expected = unhex("00 00 00 01");
    // The length counts bytes, not characters; the dash in the message takes three bytes in UTF-8.
    // It is written big-endian behind the case number.
    const auto n = static_cast<std::uint32_t>(message.size());
    expected += std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)} + message;
    EXPECT_EQ(take(st.errorBuf), expected);
}

TEST(CBoundary, EightThreadsParsingAtOnceGiveTheBytesOfOne)
{
    const std::string source = "# Title\n\n::callout[id=a type=tip]\nText [@k]\n::\n\n| A | B |\n|---|---|\n| 1 | 2 |\n\n"
                               "::cite[key=k]\ntitle: T\nauthor: Doe, J\nyear: 2020\n::\n\n::section[id=s]\nin\n::\n";
    ForeignCallStatus st = fresh();
    // The reference result is made before any thread starts, so it can't be affected by parallel
    // calls.
    const std::string want = take(vorn_parse_fn_parse_to_native(bytes(source), &st));
    std::vector<std::string> got(8);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop changes it. Each thread writes its own
    // element of a vector that is no longer resized, so no lock is needed.
    for (std::size_t t = 0; t < got.size(); ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                ForeignCallStatus s = fresh();
                std::string r = take(vorn_parse_fn_parse_to_native(bytes(source), &s));
                if (r != want) {
                    // Keeps the first differing result for the failure message and ends this
                    // thread; a thread whose 20 rounds all match stores the expected bytes.
                    got[t] = r;
                    return;
                }
            }
            got[t] = want;
        });
    // The results may be read only after the joins, which order the threads' writes before the
    // checks.
    for (auto& t : threads) t.join();
    for (const std::string& g : got) EXPECT_EQ(g, want);
}

} // namespace
} // namespace vorn_parse::render_native
