/*
 * Checks the markup block editor on plain strings: finding a block's lines, reading the attributes
 * of its opening line, and applying one edit. An edit returns new text and leaves its input as it
 * was, so after a refusal, thrown as a VornError, the caller still holds the old text. Tables
 * cover the separate steps, later tests feed the result of one edit into the next, and a seeded
 * random run looks for combinations the tables lack.
 */
#include "TestSupport.h"

#include "VornAPIKit/Memory/MemoryBlockEdits.h"

#include <gtest/gtest.h>

#include <random>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;
namespace BE = VornAPIKit::MemoryBlockEdits;

namespace {

// Splits at the line feed alone, so a carriage return stays at the end of its line; the CRLF case
// below depends on that.
QStringList blockLines(const char *text) { return QString::fromUtf8(text).split(u'\n'); }

VornError blockError(int status, const char *code) { return VornError::rejected(status, QString::fromLatin1(code)); }

// The refusal an edit ends with, or none.
std::optional<VornError> refusalOf(const QString &text, const QString &id, const DocBlockEdit &edit)
{
    try {
        BE::applyBlockEdit(text, id, edit);
    } catch (const VornError &error) {
        return error;
    }
    return std::nullopt;
}

} // namespace

// A span is the zero-based first and last line, both included. In the first text x covers 0 to 4,
// while the nested y takes the nearer "::" and covers 1 to 3.
TEST(MemoryBlockEdits, FindsBlockSpans)
{
    const struct {
        const char *text;
        const char *id;
        std::optional<QString> route;
        std::optional<BE::Span> span;
    } cases[] = {
        {"::section[id=x]\n::callout[id=y]\ntext\n::\n::", "x", std::nullopt, BE::Span{0, 4}},
        {"::section[id=x]\n::callout[id=y]\ntext\n::\n::", "y", std::nullopt, BE::Span{1, 3}},
        {"::button[id=b label=Go]\nafter\n::", "b", std::nullopt, BE::Span{0, 0}},
        {"::page[route=/b]\n::hero[id=x]\n::\n::\n::page[route=/a]\n::hero[id=x]\n::\n::", "x", "/a", BE::Span{5, 6}},
        {"::page[route=/b]\n::hero[id=x]\n::\n::\n::page[route=/a]\n::hero[id=x]\n::\n::", "x", std::nullopt, BE::Span{1, 2}},
        {"::page[route=/a]\n::\n::hero[id=x]\n::", "x", "/a", std::nullopt},
        {"::page[route=/a]\n::\n::hero[id=x]\n::", "x", std::nullopt, BE::Span{2, 3}},
        {"::section[id=x]\n::card\nbody", "x", std::nullopt, BE::Span{0, 2}},
        {"::section[id=x]\r\n::\r\ntext", "x", std::nullopt, BE::Span{0, 2}},
        {"```\n::section[id=x]\n```\n::", "x", std::nullopt, BE::Span{1, 3}},
        {"::hero[title=\"Big day\" id=x]\n::", "x", std::nullopt, BE::Span{0, 1}},
        {"::hero\n::", "x", std::nullopt, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BE::blockSpan(blockLines(c.text), c.id, c.route), c.span) << c.text;
}

// A part counts only with both a key and a value around its "=". In the third line "=x", "b=" and
// "c" drop out, and the later of the two ids, d, wins.
TEST(MemoryBlockEdits, ReadsAttributes)
{
    const struct {
        const char *line;
        std::map<QString, QString> attributes;
    } cases[] = {
        {"::hero[id=top title=\"Hi\"]", {{"id", "top"}, {"title", "Hi"}}},
        {"::hero[id=h title=\"New words\"]", {{"id", "h"}, {"title", "New words"}}},
        {"::hero[=x id=a b= c id=d]", {{"id", "d"}}},
        {"::hero]id=x[", {}},
        {"::hero", {}},
        // From the first "[" to the last "]", whatever lies between.
        {"::hero[a=1] tail [b=2]", {{"a", "1]"}, {"[b", "2"}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BE::attributes(c.line), c.attributes) << c.line;
}

TEST(MemoryBlockEdits, AppliesEachOperation)
{
    const char *doc = "# Doc\n::section[id=s]\n## Old\ntext\n::\n::button[id=b label=Go]\n::callout[id=c]\nnote\n::";
    // New text keeps the heading marker in place, so "New" becomes "## New", unless it brings its
    // own. A button's text becomes a new line below it. Only a value that needs quotes gets them:
    // "Two words" does, "Stop" does not. A replacement's line break and indent shrink to one
    // space.
    const struct {
        const char *id;
        DocBlockEdit edit;
        const char *result;
    } cases[] = {
        {"s", DocBlockEdit::setText("New", std::nullopt), "# Doc\n::section[id=s]\n## New\ntext\n::\n::button[id=b label=Go]\n::callout[id=c]\nnote\n::"},
        {"s", DocBlockEdit::setText("# New", std::nullopt), "# Doc\n::section[id=s]\n# New\ntext\n::\n::button[id=b label=Go]\n::callout[id=c]\nnote\n::"},
        {"b", DocBlockEdit::setText("Tap", std::nullopt), "# Doc\n::section[id=s]\n## Old\ntext\n::\n::button[id=b label=Go]\nTap\n::callout[id=c]\nnote\n::"},
        {"s", DocBlockEdit::setAttr("title", "Two words", std::nullopt), "# Doc\n::section[id=s title=\"Two words\"]\n## Old\ntext\n::\n::button[id=b label=Go]\n::callout[id=c]\nnote\n::"},
        {"b", DocBlockEdit::setAttr("label", "Stop", std::nullopt), "# Doc\n::section[id=s]\n## Old\ntext\n::\n::button[id=b label=Stop]\n::callout[id=c]\nnote\n::"},
        {"c", DocBlockEdit::replaceWith("::callout[id=c]\nnew\n::", std::nullopt), "# Doc\n::section[id=s]\n## Old\ntext\n::\n::button[id=b label=Go]\n::callout[id=c]\nnew\n::"},
        {"b", DocBlockEdit::insertAfter("::divider[id=d]", std::nullopt), "# Doc\n::section[id=s]\n## Old\ntext\n::\n::button[id=b label=Go]\n::divider[id=d]\n::callout[id=c]\nnote\n::"},
        {"s", DocBlockEdit::remove(std::nullopt), "# Doc\n::button[id=b label=Go]\n::callout[id=c]\nnote\n::"},
        {"c", DocBlockEdit::moveBefore("s", std::nullopt), "# Doc\n::callout[id=c]\nnote\n::\n::section[id=s]\n## Old\ntext\n::\n::button[id=b label=Go]"},
        {"s", DocBlockEdit::replaceText("text", "plain\n  words", std::nullopt), "# Doc\n::section[id=s]\n## Old\nplain words\n::\n::button[id=b label=Go]\n::callout[id=c]\nnote\n::"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BE::applyBlockEdit(doc, c.id, c.edit), QString::fromUtf8(c.result)) << c.id << " " << rawValue(c.edit.op).toStdString();

}

TEST(MemoryBlockEdits, RefusalsLeaveTheTextAlone)
{
    const QString doc = "::section[id=s]\n::card[id=inner]\n::\n::\n::hero[id=h]\n::";
    EXPECT_EQ(refusalOf(doc, "none", DocBlockEdit::remove(std::nullopt)), blockError(404, "block_not_found"));
    EXPECT_EQ(refusalOf(doc, "s", DocBlockEdit::moveBefore("s", std::nullopt)), blockError(400, "invalid_block_edit"));
    // The target lies inside the block being moved, so it gets the same answer as an id that does
    // not exist.
    EXPECT_EQ(refusalOf(doc, "s", DocBlockEdit::moveBefore("inner", std::nullopt)), blockError(404, "block_not_found"));
    EXPECT_EQ(refusalOf(doc, "h", DocBlockEdit::replaceText("zzz", "y", std::nullopt)), blockError(400, "text_not_found"));
    // Writing the value an attribute already has gives back identical text, with no change in
    // order, spacing or quoting.
    EXPECT_EQ(BE::applyBlockEdit(doc, "h", DocBlockEdit::setAttr("id", "h", std::nullopt)), doc);
}

TEST(MemoryBlockEdits, AValueWithSpacesStaysOnePiece)
{
    // Cut at every space, the second write would leave `title=New words"]` behind and the read
    // would give "New".
    QString doc = "::hero[id=h]\n# Hi\n::";
    for (int round = 0; round < 2; ++round)
        doc = BE::applyBlockEdit(doc, "h", DocBlockEdit::setAttr("title", "New words", std::nullopt));
    EXPECT_EQ(doc, "::hero[id=h title=\"New words\"]\n# Hi\n::");
    EXPECT_EQ(BE::attributes(doc.split(u'\n').front()).at("title"), "New words");
    doc = BE::applyBlockEdit(doc, "h", DocBlockEdit::setAttr("title", "Short", std::nullopt));
    EXPECT_EQ(doc, "::hero[id=h title=Short]\n# Hi\n::");
    // With the quoted value ahead of the id, the id is found only if the space inside the quotes
    // does not split the line.
    const QString quoted = "::hero[title=\"A b\" id=h]\n::";
    EXPECT_EQ(BE::blockSpan(quoted.split(u'\n'), "h", std::nullopt), (BE::Span{0, 1}));
    EXPECT_EQ(BE::applyReplaceText("::hero[title=\"A b\" id=h]\nbody text", std::nullopt, std::nullopt, "body", "new").block, "h");

    // A stray quote is text; a line whose quoting is already open takes no value it could not read back.
    EXPECT_EQ(BE::applyBlockEdit("::hero[id=h \"]", "h", DocBlockEdit::setAttr("title", "Two words", std::nullopt)),
              "::hero[id=h \" title=\"Two words\"]");
    // The quote after "t=" opens a value that is never closed, so a quoted title added behind it
    // would be read as part of that value. The lone quote above follows no "=" and opens nothing.
    EXPECT_EQ(refusalOf("::hero[id=h t=\" k=v]", "h", DocBlockEdit::setAttr("title", "Two words", std::nullopt)),
              blockError(400, "invalid_block_edit"));

    // A key that is empty or holds a space, "]" or "=" would be cut differently on reading. In a
    // value, a quote would end it early and a break would split the opening line; the carriage
    // return and the Unicode line separator count as breaks.
    const struct {
        const char *key;
        const char *value;
    } refused[] = {{"a b", "v"}, {"x]", "v"}, {"", "v"}, {"k=", "v"}, {"k", "line\nbreak"}, {"k", "cr\r"},
                   {"k", "say \"hi\""}, {"k", "\u2028"}};
    for (const auto &c : refused) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(refusalOf(doc, "h", DocBlockEdit::setAttr(c.key, c.value, std::nullopt)), blockError(400, "invalid_block_edit"));
    }
}

TEST(MemoryBlockEdits, ReplacesOneOccurrence)
{
    const struct {
        const char *text;
        std::optional<QString> id;
        const char *find;
        const char *replace;
        // Holds the new text, the block, the place, and the words found and written. A search for
        // "old" reports "Old" as it stood. Places count within the block, so "intro" does not
        // shift body(1) of q. A hit with no block id to name goes under "markdown".
        BE::Replacement result;
    } cases[] = {
        {"::s[id=s]\nHello there\nhello again\n::", "s", "Hello", "Hi",
         {"::s[id=s]\nHi there\nhello again\n::", "s", "body(1)", "Hello", "Hi"}},
        {"::s[id=s]\n- first\n- the old one\n::", "s", "old", "new", {"::s[id=s]\n- first\n- the new one\n::", "s", "item(2)", "old", "new"}},
        {"::s[id=s]\n## Old title\n::", "s", "old", "New", {"::s[id=s]\n## New title\n::", "s", "headline", "Old", "New"}},
        {"::s[id=s title=old]\ntext\n::", "s", "old", "new", {"::s[id=s title=new]\ntext\n::", "s", "attr", "old", "new"}},
        {"intro\n::s[id=q]\nthe text\n::", std::nullopt, "text", "words", {"intro\n::s[id=q]\nthe words\n::", "q", "body(1)", "text", "words"}},
        {"just words here", std::nullopt, "words", "a\n  b", {"just a b here", "markdown", "body(1)", "words", "a b"}},
        {"::s\nthe text", std::nullopt, "text", "x", {"::s\nthe x", "markdown", "body(1)", "text", "x"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BE::applyReplaceText(c.text, c.id, std::nullopt, c.find, c.replace), c.result) << c.text;

    const auto refusal = [](const char *text, const char *find) -> std::optional<VornError> {
        try {
            BE::applyReplaceText(text, std::nullopt, std::nullopt, find, "x");
        } catch (const VornError &error) {
            return error;
        }
        return std::nullopt;
    };
    // No exact match exists here, and two lines match once case is ignored, so neither can be
    // chosen. Two exact matches are just as ambiguous, but a single exact one wins over a "hello"
    // beside it.
    EXPECT_EQ(refusal("hello\nHELLO", "Hello"), blockError(400, "ambiguous_text"));
    EXPECT_EQ(refusal("Hello\nHello", "Hello"), blockError(400, "ambiguous_text"));
    EXPECT_EQ(refusal("Hello\nhello", "Hello"), std::nullopt);
    // Only the range's first line counts among the directive lines.
    EXPECT_EQ(refusal("text\n::s[id=Hello]\n::", "Hello"), blockError(400, "text_not_found"));
    EXPECT_EQ(refusal("::s[id=Hello]\n::", "Hello"), std::nullopt);
}

// Random markup and edits: no crash, a refused edit throws (the caller's text stays), and a set
// attribute reads back as written.
TEST(MemoryBlockEdits, RandomEditsHoldTheirPromises)
{
    const QStringList pieces{"::section[id=a]", "::card[id=b title=\"x y\"]", "::button[id=c]", "::", "text", "## Head",
                             "- item", "::page[route=/r]", "::hero[id=a]", "", "\r", "::divider", "::x[id=\"b\"]"};
    const QStringList ids{"a", "b", "c", "z"};
    const QStringList values{"v", "two words", "a  b", "", "=", "[x]", "x]"};
    // The fixed seed replays the same rounds on each run, so a failure can be reproduced.
    std::mt19937 random(89);
    for (int round = 0; round < 3000; ++round) {
        QStringList lines;
        for (int i = 0, n = 1 + int(random() % 10); i < n; ++i)
            lines << pieces[random() % pieces.size()];
        const QString text = lines.join(u'\n');
        const QString id = ids[random() % ids.size()];
        const std::optional<QString> route = random() % 3 == 0 ? std::optional<QString>("/r") : std::nullopt;
        DocBlockEdit edit;
        switch (random() % 7) {
        case 0: edit = DocBlockEdit::setText(values[random() % values.size()], route); break;
        case 1: edit = DocBlockEdit::setAttr("title", values[random() % values.size()], route); break;
        case 2: edit = DocBlockEdit::replaceWith("::", route); break;
        case 3: edit = DocBlockEdit::insertAfter("new\nlines", route); break;
        case 4: edit = DocBlockEdit::remove(route); break;
        case 5: edit = DocBlockEdit::moveBefore(ids[random() % ids.size()], route); break;
        default: edit = DocBlockEdit::replaceText("te", "TE", route); break;
        }
        SCOPED_TRACE(text.toStdString());
        QString result;
        try {
            result = BE::applyBlockEdit(text, id, edit);
        } catch (const VornError &) {
            continue;
        }
        // An empty value is left out because an attribute like "b=" reads back as no entry, and
        // at("title") would then throw.
        if (edit.op == DocBlockOp::setAttr && !edit.value->isEmpty()) {
            // The block is looked up afresh with the same id and route, because line numbers from
            // before the edit may not hold in the result.
            const auto span = BE::blockSpan(result.split(u'\n'), id, route);
            ASSERT_TRUE(span);
            EXPECT_EQ(BE::attributes(result.split(u'\n')[span->start]).at("title"), *edit.value);
        }
    }
}
