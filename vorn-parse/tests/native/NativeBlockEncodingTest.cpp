/*
 * Pins down the exact bytes that blocks, whole documents and error values are encoded to. Values
 * are built directly from the native types, without parsing, so a failure points at the encoder.
 * The results are compared as hex text. Encoding consumes its value, and a buffer returned by
 * encode() or encode_error() has to be released by the test once its bytes have been read.
 */
#include "vorn-parse/src/render_native/EncodeDoc.h"
#include "vorn-parse/src/render_native/ErrorValue.h"
#include "vorn-parse/src/render_native/ForeignBytes.h"
#include "vorn-parse/src/render_native/generated/NativeBlockCases.h"
#include "vorn-parse/src/render_native/generated/NativeWrite.h"
#include "vorn-parse/tests/native/HexBytes.h"

#include <gtest/gtest.h>

#include <functional>

namespace vorn_parse::render_native {
namespace {

using testing::hex;

std::string encoded_block(NativeBlock block)
{
    ByteWriter out;
    put(out, std::move(block));
    return hex(out.bytes());
}

struct BlockCase {
    const char* name;
    // Builds the block on demand, since encoding moves it away.
    std::function<NativeBlock()> make;
    const char* bytes;
};

// A braced list would copy its elements into the vector; push_back moves the child in.
std::vector<NativeBlock> one_child(NativeBlock child)
{
    std::vector<NativeBlock> v;
    v.push_back(std::move(child));
    return v;
}

TEST(NativeBlockEncoding, CasesEncodeTheirNumberThenTheirPayload)
{
    // Numbers are four bytes, big-endian. A string is its length and then its bytes, a bool is one
    // byte, and an optional is a 00 or a 01 with the value behind it. So cta is case 14, "a", "b"
    // and 01, and the exit code -1 is 01 FF FF FF FF.
    const BlockCase cases[] = {
        {"markdown", [] { return NativeBlock(block::Markdown{"hi"}); }, "00 00 00 01 00 00 00 02 68 69"},
        {"empty markdown", [] { return NativeBlock(block::Markdown{}); }, "00 00 00 01 00 00 00 00"},
        {"summary differs only in its case", [] { return NativeBlock(block::Summary{"hi"}); },
         "00 00 00 08 00 00 00 02 68 69"},
        {"divider without label", [] { return NativeBlock(block::Divider{}); }, "00 00 00 12 00"},
        {"cta", [] { return NativeBlock(block::Cta{"a", "b", true}); },
         "00 00 00 0E 00 00 00 01 61 00 00 00 01 62 01"},
        {"empty section container", [] { return NativeBlock(block::SectionContainer{}); },
         "00 00 00 1D 00 00 00 00 00 00 00 00"},
        {"chart without scene", [] { return NativeBlock(block::Chart{"bar", "s", std::nullopt, std::nullopt}); },
         "00 00 00 43 00 00 00 03 62 61 72 00 00 00 01 73 00 00"},
        {"diagram with an empty scene",
         [] { return NativeBlock(block::Diagram{"flow", std::nullopt, "", diagram_scene::NativeDiagramScene{}}); },
         "00 00 00 46 00 00 00 04 66 6C 6F 77 00 00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
         "00 00 00 00"},
        {"output exit -1", [] { return NativeBlock(block::Output{std::nullopt, std::nullopt, -1, std::nullopt, ""}); },
         "00 00 00 7A 00 00 01 FF FF FF FF 00 00 00 00 00"},
        {"toc depth before entries", [] { return NativeBlock(block::Toc{3, {}}); },
         "00 00 00 18 00 00 00 03 00 00 00 00"},
        {"page with one markdown child",
         [] { return NativeBlock(block::Page{"/", std::nullopt, std::nullopt, one_child(block::Markdown{"x"})}); },
         "00 00 00 3C 00 00 00 01 2F 00 00 00 00 00 01 00 00 00 01 00 00 00 01 78"},
        {"flow step without anything",
         [] {
             block::Flow flow;
             // Set explicitly, so that the expected bytes don't depend on the member's initial
             // value.
             flow.submitLabel = "";
             flow.steps.push_back(NativeFlowStep{});
             return NativeBlock(std::move(flow));
         },
         "00 00 00 62 00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 00 00"},
        {"data table keeps an empty total",
         [] { return NativeBlock(block::DataTable{{"A"}, {}, false, std::nullopt, {}}); },
         "00 00 00 04 00 00 00 01 00 00 00 01 41 00 00 00 00 00 00 00 00 00 00"},
        {"notes is the last case", [] { return NativeBlock(block::Notes{""}); }, "00 00 00 84 00 00 00 00"},
    };
    for (const BlockCase& c : cases) EXPECT_EQ(encoded_block(c.make()), c.bytes) << c.name;
}

TEST(NativeBlockEncoding, ADocumentBeginsWithItsSchemaVersionThenThePackId)
{
    NativeDoc doc;
    doc.schemaVersion = 16;
    doc.theme.packId = "vorn";
    ForeignBuffer buf = encode(std::move(doc));
    const std::string bytes = hex(buffer_view(buf));
    // Twelve bytes take 12 * 3 - 1 = 35 characters, as the last one has no space after it; the
    // eight bytes at the end take 23.
    EXPECT_EQ(bytes.substr(0, 35), "00 00 00 10 00 00 00 04 76 6F 72 6E");
    // Empty blocks and block metadata close the document: two zero counts.
    EXPECT_EQ(bytes.substr(bytes.size() - 23), "00 00 00 00 00 00 00 00");
    buffer_release(buf);
}

TEST(NativeBlockEncoding, EncodingReleasesTheValue)
{
    std::vector<NativeBlock> blocks;
    blocks.emplace_back(block::Markdown{std::string(1000, 'x')});
    ForeignBuffer buf = encode(std::move(blocks));
    // Looking at the vector after the move is intended: encode() must have taken the blocks out of
    // it.
    EXPECT_TRUE(blocks.empty());
    // The block count, the case number and the text length take four bytes each, followed by the
    // 1000 characters: 1012 in all.
    EXPECT_EQ(buf.len, 4u + 4u + 4u + 1000u);
    buffer_release(buf);
}

TEST(ErrorValue, IsItsCaseNumberThenItsMessage)
{
    ForeignBuffer buf = encode_error(VornDocError::Parse, "no");
    // Case number 1, then the length 2 and "no": the same layout that a C call with status 1
    // leaves in its error buffer.
    EXPECT_EQ(hex(buffer_view(buf)), "00 00 00 01 00 00 00 02 6E 6F");
    buffer_release(buf);
}

} // namespace
} // namespace vorn_parse::render_native
