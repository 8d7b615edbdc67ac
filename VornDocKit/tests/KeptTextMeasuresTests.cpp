// The kit's text widgets keep what they measured at the last few widths: what they keep must be what they
// would measure afresh, and never what they draw with.
#include "KitTestApp.h"
#include "Platform/ViewKit/tests/AppearanceGrab.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"
#include "VornDocKit/Primitives/VornDocSelectableText.h"
#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocTypography.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;

namespace {

class KeptTextMeasures : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        kitTestApp();
        VornDocFonts::registerBundledFonts();
    }
};

// Ink in the picture right of `x`: anything darker than the light ground.
bool inkRightOf(const QImage& picture, int x)
{
    for (int row = 0; row < picture.height(); ++row)
        for (int column = x; column < picture.width(); ++column)
            if (qGray(picture.pixel(column, row)) < 128) return true;
    return false;
}

TEST_F(KeptTextMeasures, ASelectableTextAskedAtANarrowWidthStillDrawsAtItsOwn)
{
    VornDocSelectableText text(QStringLiteral(".custom-thing { border: 2px dashed red; }"), VornDocTypography::bodyCode());
    QPalette light = text.palette();
    light.setColor(QPalette::Text, Qt::black);
    text.setPalette(light);
    text.resize(400, text.heightForWidth(400));
    text.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&text));
    const int wide = text.heightForWidth(400);
    // A layout pass measures a narrow column, then asks the kept width again.
    EXPECT_GT(text.heightForWidth(60), wide);
    EXPECT_EQ(text.heightForWidth(400), wide);
    QImage picture(text.size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    text.render(&picture);
    EXPECT_TRUE(inkRightOf(picture, 120)) << "the line is drawn whole at the widget's width";
}

TEST_F(KeptTextMeasures, ALineLimitedTextMeasuresNewTextAndFontsAfresh)
{
    const QFont small = VornDocTypography::body();
    QFont large = small;
    large.setPixelSize(small.pixelSize() * 2);
    const QString shortText = QStringLiteral("Three words here");
    const QString longText = QStringLiteral("A caption long enough to need every one of its three allowed lines at this width");
    VornDocLineLimitedText text(shortText, small, 3, Ink::primary);
    const int width = 160;
    EXPECT_EQ(text.lines(width).size(), 1);
    const int shortWidth = text.sizeHint().width();

    struct Step {
        QString text;
        QFont font;
    };
    for (const Step& step : {Step{longText, small}, Step{longText, large}, Step{shortText, large}}) {
        text.setText(step.text);
        text.setFont(step.font);
        const VornDocLineLimitedText fresh(step.text, step.font, 3, Ink::primary);
        EXPECT_EQ(text.lines(width), fresh.lines(width)) << step.text.toStdString();
        EXPECT_EQ(text.heightForWidth(width), fresh.heightForWidth(width));
        EXPECT_EQ(text.sizeHint(), fresh.sizeHint());
    }
    EXPECT_GT(text.sizeHint().width(), shortWidth) << "the larger font's one-line width";
}

// The natural width a prose text reports is the same whether it was laid out at a column first (where every
// paragraph may already sit on a line of its own) or asked for its size first.
TEST_F(KeptTextMeasures, AProseTextsNaturalWidthDoesNotDependOnWhatWasAskedFirst)
{
    const QString texts[] = {
        QStringLiteral("One short line"),
        QStringLiteral("Two paragraphs\nthe second a little longer than the first"),
        QStringLiteral("A paragraph long enough to wrap at the column it is laid out at, so its natural width is wider"),
        QStringLiteral("Trailing spaces   \nand an empty paragraph\n\nafter"),
        QString(),
    };
    for (const QString& text : texts) {
        VornDocProseText::Style style;
        style.font = VornDocTypography::body();
        const VornDocProseText askedFirst(VornDocAttributedText{text, {}}, style);
        const QSize expected = askedFirst.sizeHint();
        for (int column : {120, 300, 2000}) {
            const VornDocProseText laidOutFirst(VornDocAttributedText{text, {}}, style);
            laidOutFirst.heightForWidth(column);
            EXPECT_EQ(laidOutFirst.sizeHint(), expected) << text.toStdString() << " at " << column;
        }
    }
}

// A prose text whose lines were broken at one width and is then drawn at a wider one draws what a text laid
// out only at the wider width draws: lines drawn from the left (right-to-left text too) stay put, centred
// and right-aligned ones follow the new width.
TEST_F(KeptTextMeasures, AProseTextDrawnWiderThanItWasMeasuredDrawsAsIfLaidOutThere)
{
    const struct {
        const char* text;
        Qt::Alignment alignment;
    } cases[] = {
        {"One short line", Qt::AlignLeft},
        {"Two paragraphs\nthe second a little longer", Qt::AlignLeft},
        {"A paragraph long enough to wrap at the narrow width it is first measured at", Qt::AlignLeft},
        {"Centred words", Qt::AlignHCenter},
        {"Words on the right", Qt::AlignRight},
        {"\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd", Qt::AlignLeft},
    };
    const auto picture = [](const VornDocProseText& text, int width) {
        QImage image(width, text.heightForWidth(width), QImage::Format_RGB32);
        image.fill(Qt::white);
        const_cast<VornDocProseText&>(text).resize(image.size());
        const_cast<VornDocProseText&>(text).render(&image);
        return image;
    };
    for (const auto& row : cases) {
        VornDocProseText::Style style;
        style.font = VornDocTypography::body();
        style.alignment = row.alignment;
        const VornDocAttributedText text{QString::fromUtf8(row.text), {}};
        for (int first : {80, 200, 0}) {
            VornDocProseText measured(text, style);
            if (first > 0)
                measured.heightForWidth(first);
            else
                (void)measured.sizeHint();
            VornDocProseText fresh(text, style);
            EXPECT_EQ(picture(measured, 420), picture(fresh, 420)) << row.text << " first measured at " << first;
        }
    }
}

} // namespace
