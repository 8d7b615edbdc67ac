/*
 * Checks the VornDocReadingResolver functions under the two reading styles, standard and dorIdu.
 * Under standard the metric queries come back empty and the two text passes change nothing; under
 * dorIdu the queries return fixed numbers. The text passes edit the VornDocAttributedText in place
 * and return how many changes they made, so the checks read both the count and what is left in the
 * text.
 */
#include "KitTestApp.h"
#include "VornDocKit/MacChrome.h"
#include "VornDocKit/Renderer/VornDocReadingStyle.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QFontInfo>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace R = VornDocKit::VornDocReadingResolver;
using Style = VornDocReadingStyle;

namespace {

TEST(ReadingStyle, StandardOverridesNothing)
{
    kitTestApp();
    const Style s = Style::standard;
    EXPECT_FALSE(R::bodySize(s));
    EXPECT_FALSE(R::bodyLineSpacing(s));
    EXPECT_FALSE(R::paragraphSpacing(s));
    EXPECT_FALSE(R::headingSize(1, s));
    EXPECT_FALSE(R::headingMargins(1, true, s));
    EXPECT_FALSE(R::listMetrics(s));
    EXPECT_FALSE(R::tableSizes(s));
    EXPECT_FALSE(R::calloutSizes(s));
    EXPECT_FALSE(R::calloutBodyLineSpacing(s));
    EXPECT_FALSE(R::codeSize(s));

    VornDocAttributedText text{QStringLiteral("a\nb `c`"), {}};
    QTextCharFormat code;
    code.setProperty(R::codeIntentProperty, true);
    // Start 4, length 3: a, newline, b and space come first, so the range covers c together with
    // both backticks.
    text.formats.append({4, 3, code});
    EXPECT_EQ(R::stylingInlineCode(text, s, VornDocEnvironment{}), 0);
    EXPECT_EQ(R::softeningLineBreaks(text, s), 0);
    EXPECT_EQ(text.text, "a\nb `c`");
    EXPECT_EQ(text.formats.front().format, code);
}

TEST(ReadingStyle, TheMacLooksMetrics)
{
    const Style s = Style::dorIdu;
    EXPECT_EQ(R::bodySize(s), 14);
    // EXPECT_EQ compares doubles exactly and 6.3 is a different double, so the last digit matters.
    EXPECT_EQ(R::bodyLineSpacing(s), 6.300000000000001);
    EXPECT_EQ(R::paragraphSpacing(s), 10);
    EXPECT_EQ(R::calloutBodyLineSpacing(s), 13.5 * 1.45 - 13.5);
    EXPECT_EQ(R::codeSize(s), 12.5);
    EXPECT_EQ(R::listMetrics(s), (R::ListMetrics{4, 20}));
    EXPECT_EQ(R::tableSizes(s), (R::TableSizes{12.5, 14}));
    EXPECT_EQ(R::calloutSizes(s), (R::CalloutSizes{13, 13.5}));
    // Levels 0 and 7 lie outside the usual one to six and still get 16, the size of levels 3 and
    // 6.
    const struct {
        int level;
        double size;
    } headings[] = {{0, 16}, {1, 27}, {2, 19}, {3, 16}, {6, 16}, {7, 16}};
    for (const auto& row : headings) EXPECT_EQ(R::headingSize(row.level, s), row.size) << row.level;
    EXPECT_EQ(R::headingMargins(2, true, s), (R::HeadingMargins{0, 10}));
    EXPECT_EQ(R::headingMargins(5, false, s), (R::HeadingMargins{22, 10}));
}

TEST(ReadingStyle, SofteningLineBreaks)
{
    // Only a line feed standing alone turns into a space; runs of two or more stay. A CRLF pair is
    // one unit, neither softened nor counted as a neighbour: in "a\r\n\nb" the last line feed
    // therefore stands alone and becomes a space.
    const struct {
        const char* in;
        const char* out;
        int count;
    } cases[] = {
        {"one\ntwo", "one two", 1},
        {"one\n\ntwo", "one\n\ntwo", 0},
        {"one\ntwo\nthree", "one two three", 2},
        {"\nword", " word", 1},
        {"word\n", "word ", 1},
        {"a\n\n\nb\nc", "a\n\n\nb c", 1},
        {"a\r\nb", "a\r\nb", 0},
        {"a\rb", "a\rb", 0},
        {"a\n\r\nb", "a \r\nb", 1},
        {"a\r\n\nb", "a\r\n b", 1},
        {"\n", " ", 1},
        {"", "", 0},
    };
    for (const auto& row : cases) {
        VornDocAttributedText text{QString::fromUtf8(row.in), {}};
        EXPECT_EQ(R::softeningLineBreaks(text, Style::dorIdu), row.count) << row.in;
        EXPECT_EQ(text.text, QString::fromUtf8(row.out)) << row.in;
    }
}

TEST(ReadingStyle, StylingInlineCodeRestylesEveryCodeRange)
{
    kitTestApp();
    VornDocAttributedText text{QStringLiteral("run `a` and *`b`* then *c*"), {}};
    QTextCharFormat code;
    code.setProperty(R::codeIntentProperty, true);
    QTextCharFormat emphasisedCode = code;
    emphasisedCode.setFontItalic(true);
    QTextCharFormat emphasis;
    emphasis.setFontItalic(true);
    // The second range starts at the asterisk, so it spans the emphasis marks as well as the
    // backticks.
    text.formats = {{4, 3, code}, {12, 5, emphasisedCode}, {23, 3, emphasis}};
    VornDocEnvironment environment;
    environment.colorScheme = Platform::ViewKit::Scheme::dark;
    EXPECT_EQ(R::stylingInlineCode(text, Style::dorIdu, environment), 2);
    const QColor surfaceAlt = VornTheme::MacChrome::surfaceAlt.resolve(environment);
    for (int i : {0, 1}) {
        const QTextCharFormat& format = text.formats[i].format;
        EXPECT_EQ(format.background().color(), surfaceAlt) << i;
        EXPECT_EQ(format.font().pixelSize(), 13) << i;
        // QFontInfo reports the font actually matched, not the one requested.
        EXPECT_TRUE(QFontInfo(format.font()).fixedPitch()) << i;
    }
    // Italic text without codeIntentProperty is left untouched.
    EXPECT_EQ(text.formats[2].format, emphasis);
    EXPECT_EQ(text.text, "run `a` and *`b`* then *c*");
}

} // namespace
