// The marks step and summary bodies are drawn with, against what cmark-gfm (with its strikethrough
// extension) reads in the same texts: a second, independent reader of inline Markdown.
#include "KitTestApp.h"
#include "Platform/ViewKit/tests/AppearanceGrab.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Blocks/Steps/VornSteps.h"
#include "VornDocKit/Blocks/Summary/VornSummary.h"
#include "VornDocKit/Renderer/VornDocReadingStyle.h"
#include "VornDocKit/Renderer/VornDocSoftWrap.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <QTextCharFormat>
#include <gtest/gtest.h>

#include <ostream>

using namespace VornDocKit;

namespace {

// The common form that both readings are reduced to: a stretch of text and the marks that hold
// over all of it. Comparing two lists of these compares the text and the marks together.
struct MarkedRun {
    QString text;
    bool emphasis = false, strong = false, strikethrough = false, code = false;
    QString link;

    // Leaves the text out on purpose, since it decides whether neighbours can be joined. The
    // defaulted equality below includes the text and is what the expectations use.
    bool sameMarks(const MarkedRun& o) const
    {
        return emphasis == o.emphasis && strong == o.strong && strikethrough == o.strikethrough && code == o.code && link == o.link;
    }
    friend bool operator==(const MarkedRun&, const MarkedRun&) = default;
};

// GoogleTest prints mismatched runs with this operator, which it finds because it stands in the
// same namespace as the type. A struck word shows as [skipping del].
std::ostream& operator<<(std::ostream& os, const MarkedRun& r)
{
    os << '[' << r.text.toStdString() << (r.emphasis ? " em" : "") << (r.strong ? " strong" : "") << (r.strikethrough ? " del" : "")
       << (r.code ? " code" : "");
    if (!r.link.isEmpty()) os << " ->" << r.link.toStdString();
    return os << ']';
}

// Joins a run to the one before it when their marks are equal, so it makes no difference where a
// reader happened to cut its text: "a" and "b", both plain, become "ab". Empty runs are dropped
// first, as they would otherwise separate neighbours that belong together.
void appendRun(QList<MarkedRun>& runs, MarkedRun run)
{
    if (run.text.isEmpty()) return;
    if (!runs.isEmpty() && runs.back().sameMarks(run))
        runs.back().text += run.text;
    else
        runs << std::move(run);
}

// What a drawn body shows: its text cut where its formats change.
QList<MarkedRun> drawnRuns(const VornDocAttributedText& text)
{
    QList<MarkedRun> runs;
    int at = 0;
    // Adds the unformatted text between the last range and the given position. In a text of 12
    // with one range at 4 of length 5, it yields 0 to 3 before the range and 9 to 11 after the
    // loop.
    auto plain = [&](int until) {
        if (until > at) appendRun(runs, {text.text.mid(at, until - at)});
    };
    // The ranges are taken in stored order and have to ascend without overlapping, or text would
    // be repeated or put in the wrong place.
    for (const QTextLayout::FormatRange& range : text.formats) {
        plain(range.start);
        const QTextCharFormat& f = range.format;
        // Code is read from the kit's own format property and not guessed from the font, while
        // weights heavier than bold still count as strong.
        appendRun(runs, {text.text.mid(range.start, range.length), f.fontItalic(), f.fontWeight() >= QFont::Bold, f.fontStrikeOut(),
                         f.property(VornDocReadingResolver::codeIntentProperty).toBool(), f.isAnchor() ? f.anchorHref() : QString()});
        at = range.start + range.length;
    }
    plain(int(text.text.size()));
    return runs;
}

// cmark-gfm's reading of one body. The body is one paragraph whatever its lines start with (the kit
// reads no block syntax in them): every line feed becomes, and a line start is preceded by, a figure
// space, which cmark takes as white space for emphasis and never as a block marker or an indent.
struct CmarkReading {
    QList<MarkedRun> runs;
    // The marks of the nodes around the current one. They are changed on the way down and put back
    // on the way up.
    MarkedRun marks;

    // Goes depth first through the tree. Leaves add runs with the marks collected so far, and
    // containers add their own mark before their children are read. Nodes without a mark, such as
    // the document and the paragraph, just pass the current marks on.
    void walk(cmark_node* node)
    {
        for (cmark_node* child = cmark_node_first_child(node); child; child = cmark_node_next(child)) {
            // Restoring this copy after each child keeps a mark from spreading to the siblings
            // that follow it.
            const MarkedRun outer = marks;
            // cmark returns a C string, and the std::string makes the comparisons below compare
            // characters instead of pointers.
            const std::string kind = cmark_node_get_type_string(child);
            if (kind == "text" || kind == "html_inline") {
                MarkedRun run = marks;
                run.text = QString::fromUtf8(cmark_node_get_literal(child));
                appendRun(runs, std::move(run));
            } else if (kind == "code") {
                // Code is added on top of the inherited marks, so `code` inside strong text comes
                // out as both strong and code.
                MarkedRun run = marks;
                run.code = true;
                run.text = QString::fromUtf8(cmark_node_get_literal(child));
                appendRun(runs, std::move(run));
            } else if (kind == "softbreak" || kind == "linebreak") {
                MarkedRun run = marks;
                run.text = QStringLiteral(" ");
                appendRun(runs, std::move(run));
            } else {
                if (kind == "emph") marks.emphasis = true;
                if (kind == "strong") marks.strong = true;
                if (kind == "strikethrough") marks.strikethrough = true;
                if (kind == "link") marks.link = QString::fromUtf8(cmark_node_get_url(child));
                walk(child);
            }
            marks = outer;
        }
    }
};

QList<MarkedRun> cmarkRuns(const QString& body)
{
    const QChar figureSpace(0x2007);
    QString paragraph = figureSpace + body;
    paragraph.replace(u'\n', figureSpace);
    // The parser takes a length in bytes, not characters. The figure space alone takes three bytes
    // in UTF-8.
    const QByteArray bytes = paragraph.toUtf8();
    // The extension lookup below finds nothing until the core extensions are registered, and the
    // extension must be attached before any text is fed.
    cmark_gfm_core_extensions_ensure_registered();
    cmark_parser* parser = cmark_parser_new(CMARK_OPT_DEFAULT);
    cmark_parser_attach_syntax_extension(parser, cmark_find_syntax_extension("strikethrough"));
    cmark_parser_feed(parser, bytes.constData(), size_t(bytes.size()));
    cmark_node* document = cmark_parser_finish(parser);
    CmarkReading reading;
    reading.walk(document);
    // The tree can go now because the walk has copied each literal into a QString. Until then the
    // literals belong to the nodes.
    cmark_node_free(document);
    cmark_parser_free(parser);
    // Has to come before the next two lines, which look for a plain space. They remove the single
    // space put in front of the body, and then the first run if nothing else was in it, as happens
    // when a body opens with a mark like ***Both***.
    for (MarkedRun& run : reading.runs) run.text.replace(figureSpace, QLatin1Char(' '));
    if (!reading.runs.isEmpty() && reading.runs.front().text.startsWith(u' ')) reading.runs.front().text.remove(0, 1);
    if (!reading.runs.isEmpty() && reading.runs.front().text.isEmpty()) reading.runs.removeFirst();
    return reading.runs;
}

// The drawn text with line breaks read as the spaces cmark reads them as.
QList<MarkedRun> withSpacesForBreaks(QList<MarkedRun> runs)
{
    for (MarkedRun& run : runs) run.text.replace(u'\n', u' ');
    return runs;
}

const QStringList& bodies()
{
    // The bodies cover block markers at the start of a line, underscores and stars inside words,
    // escapes, unclosed marks, an entity, nested marks and a hard line break.
    static const QStringList corpus{
        QStringLiteral("Run `vorn build`, then **check** the *output*."),
        QStringLiteral("Read the [guide](https://example.com/guide) before ~~skipping~~ it."),
        QStringLiteral("***Both*** marks, and **strong with `code` inside**."),
        QStringLiteral("# Not a heading: **strong** stays inline"),
        QStringLiteral("- not a list, *just* text"),
        QStringLiteral("1. Numbered? No: `literal` text"),
        QStringLiteral("> not a quote, _underscored_ words"),
        QStringLiteral("snake_case_name and 2*3*4 stay plain"),
        QStringLiteral("Escaped \\*stars\\* and a lone * star"),
        QStringLiteral("A [link with **strong** text](/docs/start) and `a | pipe`"),
        QStringLiteral("Hard wrapped body\nthat goes on to a *second* line"),
        QStringLiteral("~~struck **and strong**~~ then plain"),
        QStringLiteral("Unclosed **strong and `code"),
        QStringLiteral("**Tests** pass on *every* platform &amp; ~single~ tildes"),
        QStringLiteral("``double `tick` code`` and *nested **strong** emphasis*"),
    };
    return corpus;
}

class OutsideInlineReader : public ::testing::Test {
protected:
    void SetUp() override { kitTestApp(); }
};

TEST_F(OutsideInlineReader, StepAndSummaryBodiesCarryTheMarksCmarkGfmReads)
{
    QList<VornStep> steps;
    // One step for each body, in the same order, so the index of a step is also the index of its
    // body.
    for (const QString& body : bodies()) steps.push_back({QStringLiteral("Step"), std::nullopt, body});
    VornSteps view({steps});
    view.resize(460, 2000);
    view.show();
    Platform::ViewKit::Testing::settleEvents();
    ASSERT_EQ(view.steps().size(), bodies().size());
    for (qsizetype i = 0; i < bodies().size(); ++i) {
        const QString& body = bodies()[i];
        SCOPED_TRACE(body.toStdString());
        // The outside reader gets the reflowed body while the views get the raw one, so the views
        // must reach the same line joining by themselves.
        const QList<MarkedRun> expected = cmarkRuns(VornDocSoftWrap::reflow(body));
        EXPECT_EQ(withSpacesForBreaks(drawnRuns(view.body(static_cast<int>(i))->attributedText())), expected) << "step";

        // A new summary for each body, checked against the same expected runs as the step.
        VornSummary summary({body});
        summary.resize(420, 400);
        summary.show();
        Platform::ViewKit::Testing::settleEvents();
        ASSERT_NE(summary.body(), nullptr);
        EXPECT_EQ(withSpacesForBreaks(drawnRuns(summary.body()->attributedText())), expected) << "summary";
    }
}

} // namespace
