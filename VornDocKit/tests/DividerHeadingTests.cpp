/*
 * Checks dividers from label to painted rules, and the fonts headings are given. A divider's
 * optional label is resolved to a style, which decides whether text is shown and how much padding
 * surrounds it; the tests look at that style alone, in the catalogue entry, in a bare
 * `VornDivider` and in a view drawn from markup. The heading tests compare resolved fonts by
 * level, theme and reading style, then check that a live heading follows a change of style.
 */
#include "GalleryPictures.h"
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/Divider/DividerBlockView.h"
#include "VornDocKit/Blocks/Divider/VornDividerCatalog.h"
#include "VornDocKit/Blocks/HeadingBlockView.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocTypography.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

TEST(DividerStyle, Resolve)
{
    // Each style lists whether a label shows, its text and its vertical padding. A label is
    // trimmed, non-breaking spaces included, and upper-cased; if nothing remains, it counts as no
    // label and the padding drops from 8 to 4.
    const struct {
        std::optional<QString> label;
        VornDividerStyle style;
    } cases[] = {
        {QStringLiteral("SECTION"), {true, "SECTION", 8}},
        {std::nullopt, {false, "", 4}},
        {QStringLiteral("   "), {false, "", 4}},
        {QStringLiteral("\t \u00A0"), {false, "", 4}},
        {QStringLiteral("Section break"), {true, "SECTION BREAK", 8}},
        {QStringLiteral("  \tnext "), {true, "NEXT", 8}},
        // Line breaks are not trimmed.
        {QStringLiteral("\n"), {true, "\n", 8}},
    };
    for (const auto& c : cases) EXPECT_EQ(VornDividerStyle::resolve(c.label), c.style) << c.label.value_or("nil").toStdString();
}

TEST(DividerCatalog, EntryStatesAndKnob)
{
    const VornBlockEntry& entry = Catalog::divider();
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornDivider({.label = "SECTION"})));
    EXPECT_EQ(entry.vornUsage, QStringLiteral("::divider[label=SECTION]\n::"));
    EXPECT_EQ(entry.glyph, QStringLiteral("minus"));
    QStringList codes;
    for (const auto& example : entry.examples) codes << example.code;
    EXPECT_EQ(codes, (QStringList{HOST_CODE(VornDivider({.label = "SECTION"})), HOST_CODE(VornDivider()),
                                  HOST_CODE(VornDivider({.label = "Section break"}))}));
    QStringList states;
    // Each state is flattened to one string, name:key=value,key=value, so a single comparison
    // covers the order as well as the contents. Plain states show a dash where the text would be.
    for (const auto& state : entry.states) {
        QStringList values;
        for (const auto& value : state.values) values << value.name + u'=' + value.value;
        states << state.name + u':' + values.join(u',');
    }
    EXPECT_EQ(states, (QStringList{"labelled:showsLabel=true,text=SECTION,paddingVertical=8",
                                   "plain:showsLabel=false,text=—,paddingVertical=4",
                                   "blank label is plain:showsLabel=false,text=—,paddingVertical=4"}));
    QStringList metrics;
    for (const auto& metric : entry.metrics) metrics << metric.name + u'=' + Catalog::numberWord(metric.value) + u' ' + metric.unit;
    EXPECT_EQ(metrics, (QStringList{"hairlineHeight=0.5 pt", "labelSpacing=12 pt", "labelTracking=0.8 tracking",
                                    "labeledPaddingVertical=8 pt", "plainPaddingVertical=4 pt"}));
    // The knob's default shows the label, while an empty set of values means no label, so the code
    // built from it is the bare divider.
    EXPECT_EQ(Catalog::dividerKnobLabel(VornBlockKnobValues::defaults(entry.knobs->knobs)), QStringLiteral("SECTION"));
    EXPECT_EQ(Catalog::dividerKnobLabel({}), std::nullopt);
    EXPECT_EQ(Catalog::dividerKnobCode({}), HOST_CODE(VornDivider()));
    EXPECT_EQ(Catalog::dividerKnobCode({{{"label", true}}, {}}), HOST_CODE(VornDivider({.label = "SECTION"})));
}

class DividerView : public KitDocumentWindow {
protected:
    DividerView() : KitDocumentWindow(480, 400) {}
};

TEST_F(DividerView, ShapesAndGeometry)
{
    VornDivider labelled({QStringLiteral("  Section break ")});
    // No layout manages this widget, so it is sized by hand; the rules are measured against the
    // 420 width.
    labelled.resize(420, labelled.sizeHint().height());
    labelled.show();
    // The label's geometry is read below, so pending layout and show events must be handled first.
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(labelled.textLabel()->text(), QStringLiteral("SECTION BREAK"));
    // The label's own height plus 8 above and 8 below, rounded up to a whole pixel.
    EXPECT_EQ(labelled.height(), qCeil(labelled.textLabel()->sizeHint().height() + 16.0));
    const QList<QRectF> rules = labelled.ruleRects();
    ASSERT_EQ(rules.size(), 2);
    EXPECT_EQ(rules[0].height(), 0.5);
    EXPECT_EQ(rules[0].left(), 0);
    EXPECT_EQ(rules[1].right(), 420);
    // The label sits on whole pixels, so an odd remainder can make the two sides differ by up to
    // one.
    EXPECT_NEAR(rules[0].width(), rules[1].width(), 1.0);
    EXPECT_EQ(labelled.textLabel()->geometry().left() - rules[0].right(), 12);
    EXPECT_EQ(labelled.textLabel()->font().weight(), QFont::DemiBold);
    // QFont stores letter spacing in steps of 1/64, so 0.8 reads back as about 0.797 and an exact
    // comparison would fail.
    EXPECT_NEAR(labelled.textLabel()->font().letterSpacing(), 0.8, 0.01);

    VornDivider plain({QStringLiteral(" \t ")});
    plain.resize(420, plain.sizeHint().height());
    // 4 above, a rule one pixel high and 4 below make 9. Without a label the rule takes a full
    // pixel, not the 0.5 used beside a label.
    EXPECT_EQ(plain.height(), 9);
    EXPECT_TRUE(plain.textLabel()->isHidden());
    EXPECT_EQ(plain.ruleRects(), (QList<QRectF>{QRectF(0, 4, 420, 1)}));
}

TEST_F(DividerView, FromMarkupKeptAcrossAReparse)
{
    drawDocument(QStringLiteral("::divider[label=\"Part two\"]\n::\n"));
    auto* view = window->findChild<DividerBlockView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->objectName(), QStringLiteral("vorndoc.divider"));
    EXPECT_EQ(view->divider()->style().text, QStringLiteral("PART TWO"));
    // The label is gone but the kind and position are the same, so the existing view must be
    // updated to plain and not replaced.
    drawDocument(QStringLiteral("::divider\n::\n"));
    EXPECT_EQ(window->findChild<DividerBlockView*>(), view);
    EXPECT_FALSE(view->divider()->style().showsLabel);
}

TEST_F(DividerView, GalleryStatePictures) { grabGalleryStates(Catalog::divider(), Catalog::dividerExampleWidth, false); }

TEST(HeadingFont, StandardAndDorIduWithTheDisplayFaceGivenOrWithheld)
{
    kitTestApp();
    // Has to run before any font is resolved, since the display face is looked up by family name
    // further down.
    VornDocFonts::registerBundledFonts();
    VornTheme plain = VornTheme::vornSimple();
    // Cleared so that the themes copied from this one differ in their display face alone.
    plain.fontDisplay = std::nullopt;
    VornTheme lato = plain;
    lato.fontDisplay = QStringLiteral("'Lato', serif");
    VornTheme generic = plain;
    generic.fontDisplay = QStringLiteral("Helvetica, sans-serif");
    VornTheme display = plain;
    display.fontDisplay = QStringLiteral("system-ui, Vorn Display");
    using R = VornDocReadingStyle;

    // The standard style uses the ordinary heading typography, with the theme's face passed along
    // when there is one.
    EXPECT_EQ(HeadingBlockView::resolvedFont(3, plain, R::standard), VornDocTypography::heading(3));
    EXPECT_EQ(HeadingBlockView::resolvedFont(3, lato, R::standard), VornDocTypography::heading(3, lato.fontDisplay));

    const struct {
        int level;
        // A reference, so the themes above must stay alive while the table is in use.
        const VornTheme& theme;
        // States outright whether the face is available, so both outcomes are tested whatever
        // fonts the machine has.
        std::optional<bool> registered;
        QFont font;
    } cases[] = {
        {1, plain, true, VornDocFonts::display(27, true)},
        {2, plain, false, VornDocFonts::systemFont(19, QFont::Black)},
        {3, plain, false, VornDocFonts::systemFont(16, QFont::Black)},
        {0, plain, false, VornDocFonts::systemFont(16, QFont::Black)},
        {-1, plain, false, VornDocFonts::systemFont(16, QFont::Black)},
        {4, lato, true, VornDocFonts::font(lato.fontDisplay, 16, QFont::Bold, true)},
        {5, lato, true, VornDocFonts::font(lato.fontDisplay, 16, QFont::DemiBold, true)},
        {4, lato, false, VornDocFonts::systemFont(16, QFont::Bold)},
        {2, display, true, VornDocFonts::display(19, true)},
        {1, generic, false, VornDocFonts::systemFont(27, QFont::Black)},
    };
    // Sizes are 27, 19 and 16 for levels 1, 2 and 3, and the out-of-range levels 0 and -1 also get
    // 16. With no face of its own the theme gets Black; with Lato, level 4 is Bold and level 5
    // DemiBold, and level 4 stays Bold when Lato is withheld and the system font takes over.
    for (const auto& c : cases)
        EXPECT_EQ(HeadingBlockView::resolvedFont(c.level, c.theme, R::dorIdu, c.registered), c.font) << c.level;
    const QFont black = HeadingBlockView::resolvedFont(1, plain, R::dorIdu, true);
    EXPECT_EQ(black.pixelSize(), 27);
    // Comparing QFont objects only compares what was requested. QFontInfo reports the family
    // actually matched, so this fails if the bundled face did not load.
    EXPECT_EQ(QFontInfo(black).family(), QStringLiteral("Vorn Display"));
    EXPECT_EQ(HeadingBlockView::resolvedFont(4, lato, R::dorIdu, true).weight(), QFont::Bold);
    EXPECT_EQ(HeadingBlockView::resolvedFont(5, lato, R::dorIdu, true).weight(), QFont::DemiBold);
}

TEST(HeadingView, WrapsAndFollowsTheReadingStyle)
{
    kitTestApp();
    QWidget frame;
    auto* heading = new HeadingBlockView(3, QStringLiteral("A heading long enough to wrap onto a second line at this width"), &frame);
    heading->setFixedWidth(160);
    frame.show();
    Platform::ViewKit::Testing::settleEvents();
    // Wrapping must neither shorten the text nor put line breaks into it.
    EXPECT_EQ(heading->textView()->plainText(), heading->text());
    // Two line heights less 2 pixels of slack: with 20-pixel lines the bound is 38, which a single
    // line can't reach.
    EXPECT_GT(heading->textView()->heightForWidth(160), 2 * QFontMetrics(heading->textView()->style().font).height() - 2);
    // Set on the parent, not the heading, so the change has to reach a view that already exists
    // below it.
    setVornDocReadingStyle(&frame, VornDocReadingStyle::dorIdu);
    Platform::ViewKit::Testing::settleEvents();
    // 16 is the size the font table above expects for level 3 in this style.
    EXPECT_EQ(heading->textView()->style().font.pixelSize(), 16);
}

} // namespace
