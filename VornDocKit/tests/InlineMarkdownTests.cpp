/*
 * Checks the inline Markdown reader in two ways: against a reference parser, and against fixed
 * expectations where the two are meant to differ. For spans on one line, the same source goes
 * through md4c, whose HTML is turned back into runs, and both lists are compared as text. Block
 * syntax, line breaks and spacing have hand-written results instead, because a full Markdown
 * parser would turn them into headings, lists or paragraphs. The last test follows runs into the
 * format ranges used to draw them.
 */
#include "VornDocKit/Primitives/VornDocInlineMarkdown.h"

#include <md4c-html.h>

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace VornDocKit;

namespace {

// md4c's own HTML of a one-line string, read back into runs: the reference our runs must equal.
QList<VornDocInlineRun> md4cRuns(const QString& text) {
    QByteArray html;
    const QByteArray utf8 = text.toUtf8();
    // With raw HTML off, angle brackets in the source come out escaped, so a literal < in the
    // output belongs to a tag md4c wrote. Output arrives in pieces, hence the append; the lambda
    // captures nothing, so the buffer travels through the user pointer.
    md_html(
        utf8.constData(), MD_SIZE(utf8.size()),
        [](const MD_CHAR* out, MD_SIZE size, void* sink) { static_cast<QByteArray*>(sink)->append(out, size); },
        &html, MD_FLAG_NOHTML | MD_FLAG_STRIKETHROUGH, 0);
    // Trimming drops the newline md4c writes after the closing paragraph tag, which would
    // otherwise end up in the last run.
    QString body = QString::fromUtf8(html).trimmed();
    body.remove(QRegularExpression(QStringLiteral("^<p>|</p>$")));
    QList<VornDocInlineRun> runs;
    // State carried from token to token: tags change it, text copies it. For [**bold
    // link**](/route) the link is pushed, strong is set, and the text becomes one strong run
    // linked to /route.
    VornDocInlineRun marks;
    QStringList links;
    const QRegularExpression token(QStringLiteral("<(/?)(em|strong|del|code|a)(?: href=\"([^\"]*)\")?>|([^<]+)"));
    for (auto it = token.globalMatch(body); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(4).isEmpty()) {
            QString piece = m.captured(4);
            // The ampersand is unescaped last: done first, &amp;lt; would become &lt; and then <,
            // though the source meant the literal text &lt;.
            piece.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"))
                .replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&amp;"), QLatin1String("&"));
            VornDocInlineRun run = marks;
            run.text = piece;
            run.link = links.isEmpty() ? QString() : links.back();
            if (!runs.isEmpty() && runs.back().sameMarks(run)) runs.back().text += piece;
            else runs.append(run);
            continue;
        }
        const bool open = m.captured(1).isEmpty();
        const QString tag = m.captured(2);
        if (tag == u"em") marks.emphasis = open;
        else if (tag == u"strong") marks.strong = open;
        else if (tag == u"del") marks.strikethrough = open;
        else if (tag == u"code") marks.code = open;
        else if (open) links.append(m.captured(3));
        else links.removeLast();
    }
    return runs;
}

// Writes runs out as one string, so a failed comparison shows text and marks together, such as
// [loud strong].
std::string describe(const QList<VornDocInlineRun>& runs) {
    std::string out;
    for (const auto& r : runs)
        out += "[" + r.text.toStdString() + (r.emphasis ? " em" : "") + (r.strong ? " strong" : "") +
               (r.strikethrough ? " del" : "") + (r.code ? " code" : "") +
               (r.link.isEmpty() ? "" : " ->" + r.link.toStdString()) + "]";
    return out;
}

TEST(VornDocInlineMarkdown, SpansAreReadAsMd4cReadsThem) {
    // Each row is a plain paragraph to md4c, since the token pattern knows inline tags only.
    // Underscores inside a word stay text, while 2*3*4 emphasises the 3.
    const char* texts[] = {
        "plain words",
        "a *soft* and **loud** word",
        "_under_ and __double__ and ***both***",
        "mixed *emphasis with **strong** inside* here",
        "use `git commit --amend` now",
        "`code with *stars*` stays code",
        "see [the guide](https://example.com/guide) please",
        "[**bold link**](/route) and <https://example.com>",
        "~~gone~~ and ~~**gone loud**~~",
        "escaped \\*not emphasis\\* and a \\`tick",
        "a & b < c > d \"quoted\"",
        "unclosed *emphasis and `tick",
        "snake_case_word and 2*3*4",
        "&copy; 2026 &amp; &#x41;&#66;",
    };
    for (const char* text : texts) {
        const QString source = QString::fromUtf8(text);
        EXPECT_EQ(describe(VornDocInlineMarkdown::runs(source)), describe(md4cRuns(source))) << text;
    }
}

TEST(VornDocInlineMarkdown, BlockSyntaxLineBreaksAndSpacesStayText) {
    struct Case {
        const char* text;
        const char* plain;
    };
    const Case cases[] = {
        {"\n# x", "\n# x"},
        {"# not a heading", "# not a heading"},
        {"- not\n- a list", "- not\n- a list"},
        {"1. one\n2. two", "1. one\n2. two"},
        {"> not a quote", "> not a quote"},
        {"    four spaces", "    four spaces"},
        {"---", "---"},
        {"two  spaces,   three", "two  spaces,   three"},
        {"line one\nline two\n\nafter a blank", "line one\nline two\n\nafter a blank"},
        {"trailing  ", "trailing  "},
        {"  leading", "  leading"},
        {"[ref]: https://example.com", "[ref]: https://example.com"},
        {"<div>html</div>", "<div>html</div>"},
        {"windows\r\nbreak", "windows\nbreak"},
        {"", ""},
    };
    // Text must survive exactly, apart from \r\n becoming \n, and no run may carry a mark.
    for (const auto& c : cases) {
        const auto runs = VornDocInlineMarkdown::runs(QString::fromUtf8(c.text));
        EXPECT_EQ(VornDocInlineMarkdown::plainText(runs), QString::fromUtf8(c.plain)) << c.text;
        for (const auto& run : runs) EXPECT_TRUE(run.sameMarks(VornDocInlineRun{})) << c.text;
    }
    // Emphasis still closes before a line break, as it would in a paragraph.
    const auto runs = VornDocInlineMarkdown::runs(QStringLiteral("_a_\n*b*"));
    ASSERT_EQ(runs.size(), 3) << describe(runs);
    EXPECT_TRUE(runs[0].emphasis);
    EXPECT_EQ(runs[1].text, QStringLiteral("\n"));
    EXPECT_TRUE(runs[2].emphasis);
    // Backquotes on lines of their own make no fence: they are a code span, line breaks kept.
    const auto fence = VornDocInlineMarkdown::runs(QStringLiteral("```\nfence\n```"));
    ASSERT_EQ(fence.size(), 1);
    EXPECT_TRUE(fence[0].code);
    // CommonMark itself would turn these line breaks into spaces.
    EXPECT_EQ(fence[0].text, QStringLiteral("\nfence\n"));
    // Text holding every guard character comes back as it was, unmarked.
    const QString guarded = QStringLiteral("*x* \u2007\u2008\u2009\u200A\u205F\u3000");
    // Even *x* keeps its asterisks here, in a single run.
    EXPECT_EQ(VornDocInlineMarkdown::runs(guarded), (QList<VornDocInlineRun>{{.text = guarded}}));
}

TEST(VornDocInlineMarkdown, FormatsPutTheCodeFaceOnCodeRunsOnly) {
    const auto runs = VornDocInlineMarkdown::runs(QStringLiteral("run `make` then *wait*"));
    EXPECT_EQ(VornDocInlineMarkdown::plainText(runs), QStringLiteral("run make then wait"));
    QFont code(QStringLiteral("JetBrains Mono"));
    const auto ranges = VornDocInlineMarkdown::formats(runs, code);
    // Unmarked runs get no range. Positions count in the plain text, without markers: wait starts
    // at 14, though at 17 in the source.
    ASSERT_EQ(ranges.size(), 2);
    EXPECT_EQ(ranges[0].start, 4);
    EXPECT_EQ(ranges[0].length, 4);
    EXPECT_EQ(ranges[0].format.fontFamilies().toStringList(), QStringList{QStringLiteral("JetBrains Mono")});
    EXPECT_EQ(ranges[1].start, 14);
    EXPECT_TRUE(ranges[1].format.fontItalic());
    // The italic range names no family, so the surrounding font stays in force.
    EXPECT_FALSE(ranges[1].format.hasProperty(QTextFormat::FontFamilies));
}

}  // namespace
