#ifdef OXB_HAVE_VORN_PARSE

#include "TestSupport.h"

#include "VornAPIKit/Memory/MemoryBlockEdits.h"

#include "vorn-parse/src/ffi/vorn_parse.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace VornAPIKit;

namespace {

// The parser's block rows of a markup text, as its C boundary lists them.
nlohmann::json parsedBlocks(const QString &markup)
{
    const QByteArray bytes = markup.toUtf8();
    ForeignCallStatus status{0, {0, 0, nullptr}};
    const ForeignBuffer source = vorn_parse_buffer_from_bytes(
        {int32_t(bytes.size()), reinterpret_cast<const uint8_t *>(bytes.constData())}, &status);
    const ForeignBuffer listed = vorn_parse_fn_vorndoc_list_blocks(source, &status);
    EXPECT_EQ(status.code, 0);
    const std::string json(reinterpret_cast<const char *>(listed.data), size_t(listed.len));
    vorn_parse_buffer_free(listed, &status);
    return nlohmann::json::parse(json);
}

} // namespace

TEST(MemoryBlockEditsParser, ASetAttributeReadsBackAsWrittenByTheParser)
{
    // The parser reads a block's "label" attribute, and shows its "title" when the block has no text
    // of its own; each value is written twice over the same line, which is where cutting the
    // bracket at every space leaves a stray fragment behind.
    const QString values[] = {"New words", "Short", "three plain words", "comma, and more", "x=y z"};
    for (const QString &value : values) {
        SCOPED_TRACE(value.toStdString());
        QString doc = "::hero[id=h]\n::\n";
        for (int round = 0; round < 2; ++round)
            for (const char *key : {"title", "label"})
                doc = MemoryBlockEdits::applyBlockEdit(doc, "h", DocBlockEdit::setAttr(key, value, std::nullopt));
        EXPECT_EQ(MemoryBlockEdits::attributes(doc.section(u'\n', 0, 0)).at("title"), value);
        const nlohmann::json blocks = parsedBlocks(doc);
        ASSERT_EQ(blocks.size(), 1u) << doc.toStdString();
        EXPECT_EQ(blocks[0]["name"], "hero");
        EXPECT_EQ(blocks[0]["id"], "h");
        EXPECT_EQ(blocks[0]["label"], value.toStdString());
        EXPECT_EQ(blocks[0]["text"], value.toStdString());
        EXPECT_EQ(blocks[0]["end_line"], 2);
    }
}

TEST(MemoryBlockEditsParser, KeysAndValuesThatWouldBreakTheLineAreRefused)
{
    const QString doc = "::hero[id=h label=\"New words\"]\n::\n";
    const struct {
        const char *key;
        const char *value;
    } refused[] = {{"a b", "v"}, {"x]", "v"}, {"label", "two\nlines"}};
    for (const auto &c : refused) {
        SCOPED_TRACE(c.key);
        QString after = doc;
        try {
            after = MemoryBlockEdits::applyBlockEdit(doc, "h", DocBlockEdit::setAttr(c.key, c.value, std::nullopt));
            ADD_FAILURE() << "accepted";
        } catch (const VornError &error) {
            EXPECT_EQ(error, VornError::rejected(400, QStringLiteral("invalid_block_edit")));
        }
        EXPECT_EQ(after, doc);
        EXPECT_EQ(parsedBlocks(after)[0]["label"], "New words");
    }
}

#endif
