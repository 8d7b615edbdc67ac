/*
 * Checks how MarkdownSegment splits Markdown text into blocks by writing the parsed segments in a
 * compact one-line notation and comparing those lines as strings. One test holds a table of texts
 * with the lines they must give, the next calls the single-line helpers directly, and the last
 * compares the result with md4c's reading of the same text. For that comparison Md4cBlocks gathers
 * md4c's callbacks into the same notation, so a change of format in segmentLines for a block the
 * corpus uses must be made there too.
 */
#include "VornDocKit/Blocks/Markdown/MarkdownSegment.h"

#include <md4c.h>

#include <gtest/gtest.h>

using namespace VornDocKit;
using Segment = MarkdownSegment;

namespace {

// One segment as a short line: "H2 text", "P text", "Q text", "L b0 a | o1.1 b", "T h1,h2 / r1,r2",
// "C js: code", "I alt -> src", "D".
QString segmentLines(const Segment& s)
{
    switch (s.kind) {
    case Segment::Kind::heading: return QStringLiteral("H%1 ").arg(s.level) + s.text;
    case Segment::Kind::paragraph: return QStringLiteral("P ") + s.text;
    case Segment::Kind::quote: return QStringLiteral("Q ") + s.text;
    case Segment::Kind::list: {
        QStringList items;
        for (const MarkdownListItem& item : s.items)
            items << (item.marker.kind == MarkdownListItem::Marker::Kind::bullet
                          ? QStringLiteral("b%1 ").arg(item.depth)
                          : QStringLiteral("o%1.%2 ").arg(item.marker.number).arg(item.depth)) +
                         item.text;
        return QStringLiteral("L ") + items.join(QStringLiteral(" | "));
    }
    case Segment::Kind::table: {
        QStringList rows;
        // A comma stands between cells, so a comma in an expected row can mark a split: the cell
        // text `a|b` in backticks prints as two cells, because neither backticks nor a backslash
        // protects a pipe.
        for (const QStringList& row : s.rows) rows << row.join(u',');
        // A table without body rows prints its header with no trailing slash, which is also what
        // joining md4c's rows gives when the header is the sole row.
        return QStringLiteral("T ") + s.header.join(u',') + (rows.isEmpty() ? QString() : QStringLiteral(" / ") + rows.join(QStringLiteral(" / ")));
    }
    // A fence without a language prints "-", the same placeholder Md4cBlocks::enter uses.
    case Segment::Kind::codeFence: return QStringLiteral("C ") + s.language.value_or(QStringLiteral("-")) + QStringLiteral(": ") + s.code;
    case Segment::Kind::image: return QStringLiteral("I ") + s.alt + QStringLiteral(" -> ") + s.src;
    case Segment::Kind::divider: return QStringLiteral("D");
    }
    // Reached only by a kind that has no case above; it would print as an empty line.
    return {};
}

QStringList segmentLines(const QString& text, bool fences)
{
    // With fences off, backtick lines are ordinary text: "```js\nx\n```" comes out as the one
    // paragraph "```js x ```" instead of a code segment.
    QStringList out;
    for (const Segment& s : Segment::parse(text, fences)) out << segmentLines(s);
    return out;
}

TEST(MarkdownSegment, SegmentsText)
{
    // Item depth follows nesting among the items, not the width of the indent: after an unindented
    // item, one at four spaces has depth 1, and a following one at two spaces still has depth 1. A
    // line break inside a paragraph becomes a space, unless two spaces before it make it a kept
    // newline; at the end of the text such spaces are dropped.
    const struct {
        const char* text;
        bool fences;
        QStringList segments;
    } cases[] = {
        {"", false, {}},
        {"\n  \n\t\n", false, {}},
        {"one\ntwo", false, {"P one two"}},
        {"one  \ntwo", false, {"P one\ntwo"}},
        {"one\ntwo  ", false, {"P one two"}},
        {"  lead\ttrail\t", false, {"P lead\ttrail"}},
        {"- a\nmore", false, {"L b0 a more"}},
        {"- a\n\nmore", false, {"L b0 a", "P more"}},
        {"text\n- a", false, {"P text", "L b0 a"}},
        {"- a\n> q", false, {"L b0 a", "Q q"}},
        {"- a\n  - b\n- c", false, {"L b0 a | b1 b | b0 c"}},
        {"- a\n\t- b", false, {"L b0 a | b1 b"}},
        {"- a\n    - b\n  - c\n- d", false, {"L b0 a | b1 b | b1 c | b0 d"}},
        {"- a\n   - b\n - c", false, {"L b0 a | b1 b | b1 c"}},
        {"1. one\n2) two", false, {"L o1.0 one | o2.0 two"}},
        {"007. bond", false, {"L o7.0 bond"}},
        {"1.\n1.x\n1234567890. ten\n1)", false, {"P 1. 1.x 1234567890. ten 1)"}},
        {"* star\n*emphasis*", false, {"L b0 star *emphasis*"}},
        {"| a | b |\n|---|:-:|\n| 1 | 2 |", false, {"T a,b / 1,2"}},
        {"| a |\n| b |", false, {"P | a |\n| b |"}},
        {"| a | b |\n| - | - |", false, {"T a,b"}},
        {"| a | b |\n|---|---|\n| 1 |\n| 1 | 2 | 3 |", false, {"T a,b / 1 / 1,2,3"}},
        {"| a |\n|---|\ntext", false, {"T a", "P text"}},
        {"text | with pipe", false, {"P text | with pipe"}},
        {"| `a|b` |\n|--|--|", false, {"T `a,b`"}},
        {"|a|\n|:--|\n|x\\|y|", false, {"T a / x\\,y"}},
        {"```js\nx\n```", true, {"C js: x"}},
        {"```js\nx\n```", false, {"P ```js x ```"}},
        {"``` js extra words\n# not a heading\n\n| not | table |\n```trailing", true,
         {"C js: # not a heading\n\n| not | table |"}},
        {"```\nopen\n  kept", true, {"C -: open\n  kept"}},
        {"para\n```\ncode\n```\nafter", true, {"P para", "C -: code", "P after"}},
        {"```\tjs tab\ncode\n```", true, {"C js: code"}},
        {"![logo](img/logo.png)", false, {"I logo -> img/logo.png"}},
        {"![logo](img/logo.png \"Title\")", false, {"I logo -> img/logo.png"}},
        {"![logo](img/logo.png word)", false, {"P ![logo](img/logo.png word)"}},
        {"![logo](<img/logo.png>)", false, {"I logo -> img/logo.png"}},
        {"see ![logo](img/logo.png)", false, {"P see ![logo](img/logo.png)"}},
        {"![](x.png)", false, {"I  -> x.png"}},
        {"![a](b)c)", false, {"P ![a](b)c)"}},
        {"###### six", false, {"H6 six"}},
        {"####### seven", false, {"P ####### seven"}},
        {"#tag\n#\n#\tTab", false, {"P #tag # #\tTab"}},
        {"## Title ##", false, {"H2 Title ##"}},
        {"---\n- - -\n***\n___\n--\n-*-", false, {"D", "D", "D", "D", "P -- -*-"}},
        {"text\n---", false, {"P text", "D"}},
        {"> one\n> two\nplain", false, {"Q one\ntwo", "P plain"}},
        {">\n>  spaced", false, {"P >", "Q  spaced"}},
        {"a\r\nb", false, {"P a\r\nb"}},
        {"a\u00a0\u00a0\nb", false, {"P a b"}},
    };
    // Segments are joined with a control character that no case contains, since their texts may
    // themselves hold newlines, commas, slashes and bars; two paragraphs can therefore not pass
    // for one.
    for (const auto& row : cases)
        EXPECT_EQ(segmentLines(QString::fromUtf8(row.text), row.fences).join(u'\x1e').toStdString(),
                  row.segments.join(u'\x1e').toStdString())
            << row.text;
}

TEST(MarkdownSegment, LineTests)
{
    EXPECT_EQ(Segment::parseHeading("# a"), (Segment::Heading{1, "a"}));
    // Marks with nothing but blanks after them are no heading; the ordered marker below needs text
    // in the same way.
    EXPECT_EQ(Segment::parseHeading("#  "), std::nullopt);
    EXPECT_EQ(Segment::parseOrderedMarker("12) go"), (Segment::Ordered{12, "go"}));
    // Nine digits are the longest number accepted here; the ten-digit line in the table above
    // stays paragraph text.
    EXPECT_EQ(Segment::parseOrderedMarker("123456789. nine"), (Segment::Ordered{123456789, "nine"}));
    EXPECT_EQ(Segment::parseOrderedMarker("1. "), std::nullopt);
    EXPECT_EQ(Segment::parseOrderedMarker("12"), std::nullopt);
    // A tab adds a flat four columns and does not advance to a tab stop: 1 + 4 + 1 = 6, where tab
    // stops would give 5.
    EXPECT_EQ(Segment::indentWidth(" \t x"), 6);
    // The outer pipes bound the row and make no cells of their own, while an empty cell between
    // two inner pipes is kept, so later columns do not shift left.
    EXPECT_EQ(Segment::tableCells("| a || b |"), (QStringList{"a", "", "b"}));
    // A lone pipe still yields one empty cell, not an empty list.
    EXPECT_EQ(Segment::tableCells("|"), QStringList{""});
    EXPECT_TRUE(Segment::isDelimiterRow("|-|:-:|--:|"));
    // Each cell of a delimiter row needs a dash; colons may stand only at its ends.
    EXPECT_FALSE(Segment::isDelimiterRow("|-|::|"));
    EXPECT_FALSE(Segment::isDelimiterRow("| - x |"));
    EXPECT_EQ(Segment::parseTable({"| a |"}), std::nullopt);

    // The three glyphs repeat with depth, so depth 3 is back at the first and depth 5 takes the
    // third, as 5 % 3 = 2.
    const struct {
        int depth;
        const char* glyph;
    } bullets[] = {{0, "\u2022"}, {1, "\u25E6"}, {2, "\u25AA"}, {3, "\u2022"}, {5, "\u25AA"}};
    for (const auto& row : bullets)
        EXPECT_EQ((MarkdownListItem{"x", MarkdownListItem::Marker::bullet(), row.depth}).markerGlyph(),
                  QString::fromUtf8(row.glyph));
    EXPECT_EQ((MarkdownListItem{"x", MarkdownListItem::Marker::ordered(2), 0}).markerGlyph(), "2.");
}

// md4c's reading of the same text as the lines above, for the block structure both readers share.
class Md4cBlocks {
public:
    static QStringList of(const QString& text)
    {
        // The reader lives on the stack for the length of md_parse, which runs all callbacks
        // before it returns. The lambdas capture nothing, as md4c takes plain function pointers,
        // and get the reader back through the user data argument.
        Md4cBlocks reader;
        MD_PARSER parser{};
        // Tables are an md4c extension and must be switched on; raw HTML is switched off so that
        // tags remain text.
        parser.flags = MD_FLAG_TABLES | MD_FLAG_NOHTML;
        parser.enter_block = [](MD_BLOCKTYPE type, void* detail, void* self) {
            return static_cast<Md4cBlocks*>(self)->enter(type, detail);
        };
        parser.leave_block = [](MD_BLOCKTYPE type, void*, void* self) { return static_cast<Md4cBlocks*>(self)->leave(type); };
        // Spans are ignored, so md4c's text arrives without emphasis or link marks, while the
        // segments keep them raw. The corpus must therefore stay free of inline markup.
        parser.enter_span = [](MD_SPANTYPE, void*, void*) { return 0; };
        parser.leave_span = [](MD_SPANTYPE, void*, void*) { return 0; };
        // A block's text can arrive in several pieces, so each is appended. Soft and hard breaks
        // come as their own types and are written as the segmenter writes them, a space and a
        // newline. Returning 0 lets the parse go on; another value would stop it.
        parser.text = [](MD_TEXTTYPE type, const MD_CHAR* chars, MD_SIZE size, void* self) {
            auto* r = static_cast<Md4cBlocks*>(self);
            if (type == MD_TEXT_SOFTBR)
                r->text_ += u' ';
            else if (type == MD_TEXT_BR)
                r->text_ += u'\n';
            else
                r->text_ += QString::fromUtf8(chars, static_cast<qsizetype>(size));
            return 0;
        };
        // md4c counts in bytes and its callbacks receive pointers with a length, not terminated
        // strings, so the UTF-8 buffer is held in a local until the parse ends.
        const QByteArray utf8 = text.toUtf8();
        md_parse(utf8.constData(), static_cast<MD_SIZE>(utf8.size()), &parser, &reader);
        return reader.out_;
    }

private:
    int enter(MD_BLOCKTYPE type, void* detail)
    {
        // Clearing on entry leaves just the innermost block's text for leave(). One text buffer
        // and one item list serve all levels, so the corpus keeps to flat lists without blank
        // lines between items.
        text_.clear();
        switch (type) {
        case MD_BLOCK_H: level_ = static_cast<MD_BLOCK_H_DETAIL*>(detail)->level; break;
        case MD_BLOCK_UL: items_.clear(); ordered_ = false; break;
        // md4c reports the list's first number alone; leave() counts up from it, so items in the
        // corpus must be numbered consecutively.
        case MD_BLOCK_OL: items_.clear(); ordered_ = true; number_ = static_cast<MD_BLOCK_OL_DETAIL*>(detail)->start; break;
        case MD_BLOCK_TABLE: rows_.clear(); break;
        case MD_BLOCK_TR: cells_.clear(); break;
        case MD_BLOCK_CODE: {
            const MD_ATTRIBUTE& lang = static_cast<MD_BLOCK_CODE_DETAIL*>(detail)->lang;
            language_ = lang.size ? QString::fromUtf8(lang.text, lang.size) : QStringLiteral("-");
            break;
        }
        default: break;
        }
        return 0;
    }

    int leave(MD_BLOCKTYPE type)
    {
        // A line is written when its block closes, because its text, items or rows are complete
        // only then.
        switch (type) {
        case MD_BLOCK_H: out_ << QStringLiteral("H%1 ").arg(level_) + text_; break;
        case MD_BLOCK_P:
            out_ << QStringLiteral("P ") + text_;
            break;
        case MD_BLOCK_LI:
            items_ << (ordered_ ? QStringLiteral("o%1.0 ").arg(number_++) : QStringLiteral("b0 ")) + text_;
            break;
        case MD_BLOCK_UL:
        case MD_BLOCK_OL: out_ << QStringLiteral("L ") + items_.join(QStringLiteral(" | ")); break;
        case MD_BLOCK_TH:
        case MD_BLOCK_TD: cells_ << text_; break;
        case MD_BLOCK_TR: rows_ << cells_.join(u','); break;
        // The header is simply the first row here: the corpus table with two body rows gives "T
        // a,b / 1,2 / 3,4".
        case MD_BLOCK_TABLE: out_ << QStringLiteral("T ") + rows_.join(QStringLiteral(" / ")); break;
        case MD_BLOCK_CODE: {
            QString code = text_;
            // md4c ends the last code line with a newline too, which the segment's code does not
            // have. Only one is removed, so blank lines at the end of the code would survive.
            if (code.endsWith(u'\n')) code.chop(1);
            out_ << QStringLiteral("C ") + language_ + QStringLiteral(": ") + code;
            break;
        }
        case MD_BLOCK_HR: out_ << QStringLiteral("D"); break;
        // The document and the table's head and body add no line of their own. A quote would show
        // merely as its paragraphs, without a "Q" line, so the corpus has none.
        default: break;
        }
        return 0;
    }

    QStringList out_;
    QString text_;
    int level_ = 0;
    QStringList items_;
    bool ordered_ = false;
    unsigned number_ = 1;
    QStringList rows_;
    QStringList cells_;
    QString language_;
};

TEST(MarkdownSegment, AgreesWithMd4cOnTheStructureBothRead)
{
    // The blank line before "---" matters: directly under a paragraph, md4c would read it as the
    // underline of a heading, while the segmenter gives a paragraph and a divider.
    const char* corpus[] = {
        "# Title\n\nA paragraph\nwrapped by hand.\n\n## Second\n\nMore text.",
        "- one\n- two\n- three",
        "1. first\n2. second\n3. third",
        "| a | b |\n|---|---|\n| 1 | 2 |\n| 3 | 4 |",
        "Before\n\n```js\nlet x = 1;\n\nlet y = 2;\n```\n\nAfter",
        "one\n\n---\n\ntwo\n\n***\n\n___",
        "###### Six\n\nplain\n\n- a\n- b\n\n| h |\n|:-:|\n| c |",
        "A line with two spaces  \nthen more.",
        "# Heading\nParagraph right after.\n- list right after\n- more",
    };
    for (const char* text : corpus) {
        const QString markdown = QString::fromUtf8(text);
        // An empty md4c result would compare equal to an empty segment list, so it ends the test
        // before the comparison.
        ASSERT_FALSE(Md4cBlocks::of(markdown).isEmpty()) << text;
        // Fences are on because md4c reads fenced code by default.
        EXPECT_EQ(segmentLines(markdown, true).join(u'\x1e').toStdString(), Md4cBlocks::of(markdown).join(u'\x1e').toStdString())
            << text;
    }
}

} // namespace
