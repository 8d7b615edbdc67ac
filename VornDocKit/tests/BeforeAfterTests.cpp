/*
 * Checks the before-and-after block in three layers: the style resolved from its items, the cards
 * and caption as laid out and painted, and its gallery entry. The document tests draw markup in a
 * 720 by 900 window, fetch the block views from the renderer and read geometry, texts and pixels
 * from their cards. Size class decides the axis, so the layout test changes it on the same view
 * and measures again. The gallery test goes from entry to knobs to live widgets, whose style must
 * agree with the code and states the entry lists.
 */
#include "CatalogChecks.h"
#include "GalleryPictures.h"
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/BeforeAfter/BeforeAfterBlockView.h"
#include "VornDocKit/Blocks/BeforeAfter/VornBeforeAfterCatalog.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocNavigator.h"
#include "VornDocKit/Renderer/MeasuredSizeClass.h"

#include <QAccessible>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;
using Axis = VornBeforeAfterAxis;

namespace {

TEST(BeforeAfterStyle, CardsCaptionAndAxis)
{
    const QList<VornBeforeAfterItem> two{{"WebView", ""}, {"Slow boot", ""}};
    struct Case {
        QList<VornBeforeAfterItem> before, after;
        std::optional<QString> transition;
        bool regular;
        // Fields in order: before shown, after shown, caption shown, axis, and whether the block
        // is empty.
        VornBeforeAfterStyle style;
    };
    // The caption needs both sides and a transition that is more than spaces. Three spaces hide
    // it, while a lone line break still counts as text and shows it. The last flag is set only in
    // the row where both lists are empty; the axis is resolved even there.
    const Case cases[] = {
        {two, two, "after rewrite", true, {true, true, true, Axis::sideBySide, false}},
        {two, two, "after rewrite", false, {true, true, true, Axis::stacked, false}},
        {{}, two, "after rewrite", true, {false, true, false, Axis::sideBySide, false}},
        {two, two, "   ", true, {true, true, false, Axis::sideBySide, false}},
        {two, two, std::nullopt, true, {true, true, false, Axis::sideBySide, false}},
        {two, two, "\n", true, {true, true, true, Axis::sideBySide, false}},
        {two, two, "  then  ", false, {true, true, true, Axis::stacked, false}},
        {{}, {}, "after rewrite", true, {false, false, false, Axis::sideBySide, true}},
        {{{"", ""}}, {}, std::nullopt, false, {true, false, false, Axis::stacked, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VornBeforeAfterStyle::resolve(c.before, c.after, c.transition, c.regular), c.style) << c.transition.value_or("(none)").toStdString();
    // Each axis must survive the trip to its raw value and back, so a stored word reads as the
    // same axis.
    for (const Axis axis : {Axis::sideBySide, Axis::stacked}) EXPECT_EQ(beforeAfterAxisFromRaw(rawValue(axis)), axis);
}

class BeforeAfterDocument : public KitDocumentWindow {
protected:
    BeforeAfterDocument() : KitDocumentWindow(720, 900) {}
    // Sets the class on the window and lets the layout settle, so geometry read afterwards belongs
    // to the new class. No value is taken as mobile.
    void setSizeClass(std::optional<VornDocSizeClass> sizeClass)
    {
        setVornDocSizeClass(window.get(), sizeClass.value_or(VornDocSizeClass::mobile));
        Platform::ViewKit::Testing::settleEvents();
    }
};

// Three blocks for one drawing: both sides with a padded transition and a repeated label, one side
// with a transition it cannot use, and a block with a transition but no items.
const QString pair = QStringLiteral("::before-after[transition=\"  after rewrite \"]\n### Before\n- WebView | JS **round-trip** per block.\n- WebView\n"
                                    "### After\n- Native | Drawn directly.\n- Snappy\n::\n\n::before-after[transition=lonely]\n### After\n- Only after\n::\n\n"
                                    "::before-after[transition=x]\n::\n");

TEST_F(BeforeAfterDocument, StackedOnAPhoneSideBySideElsewhere)
{
    drawDocument(pair);
    const QList<BeforeAfterBlockView*> shown = renderer->findChildren<BeforeAfterBlockView*>();
    ASSERT_EQ(shown.size(), 3);
    BeforeAfterBlockView* both = shown[0];
    struct Expect {
        std::optional<VornDocSizeClass> sizeClass;
        bool sideBySide;
    };
    // The pass without a size class has to come first, because it checks the layout before any
    // class has been set on the window. It must stack, as mobile does.
    for (const Expect e : {Expect{std::nullopt, false}, Expect{VornDocSizeClass::mobile, false}, Expect{VornDocSizeClass::tablet, true},
                           Expect{VornDocSizeClass::desktop, true}}) {
        if (e.sizeClass) setSizeClass(e.sizeClass);
        ASSERT_NE(both->beforeCard(), nullptr);
        ASSERT_NE(both->caption(), nullptr);
        EXPECT_EQ(both->style().axis, e.sideBySide ? Axis::sideBySide : Axis::stacked);
        // The geometry is read anew in each pass, since the change of class moves all three
        // widgets.
        const QRect before = both->beforeCard()->geometry(), after = both->afterCard()->geometry(), caption = both->caption()->geometry();
        if (e.sideBySide) {
            EXPECT_EQ(before.top(), after.top());
            EXPECT_LT(before.right(), caption.left());
            EXPECT_LT(caption.right(), after.left());
            EXPECT_LE(caption.width(), 120);
            EXPECT_EQ(caption.top(), 0);
            // The caption widget starts at the top of the row, and its 24 pt drop lies inside it
            // as a content margin. Its frame therefore says nothing about where the words sit.
            EXPECT_EQ(both->caption()->contentsRect().top(), 24) << "the caption sits 24 pt down";
            // One pixel of difference is allowed, as an odd width cannot be split evenly between
            // two cards.
            EXPECT_NEAR(before.width(), after.width(), 1) << "the cards share the row";
        } else {
            EXPECT_LT(before.bottom(), caption.top());
            EXPECT_LT(caption.bottom(), after.top());
            EXPECT_EQ(before.width(), both->width());
            // The bottom of an integer rectangle is its last row of pixels, not the row after it,
            // hence the extra 1. With a caption ending on row 39 and the card starting on row 50,
            // the gap is 10.
            EXPECT_EQ(after.top() - caption.bottom() - 1, 10);
        }
        grabOnSchemeGround(*window, "vorndockit-before-after", e.sideBySide ? "side-by-side" : "stacked");
    }
    EXPECT_EQ(both->caption()->text(), "  after rewrite ") << "drawn as authored";
    ASSERT_EQ(both->beforeCard()->labelTexts().size(), 2);
    EXPECT_EQ(both->beforeCard()->labelTexts()[1], "WebView") << "equal labels both draw";
    // Two labels but one detail: an item without a detail adds no entry, so positions in the two
    // text lists do not match item for item.
    ASSERT_EQ(both->beforeCard()->detailTexts().size(), 1);
    EXPECT_EQ(both->beforeCard()->detailTexts()[0].text, "JS round-trip per block.");
    ASSERT_EQ(both->afterCard()->detailTexts().size(), 1);
    VornBeforeAfter blank({{{"Label", "   "}}, {{"Other", ""}}, std::nullopt});
    EXPECT_EQ(blank.beforeCard()->detailTexts().size(), 1) << "a detail of spaces still draws a line";
    EXPECT_TRUE(blank.beforeCard()->detailRect(0).height() > 0) << "and takes its line's height";
    EXPECT_TRUE(blank.afterCard()->detailTexts().isEmpty());
    EXPECT_EQ(VornBeforeAfter::attributed("JS **round-trip**\nper block.").text, "JS round-trip per block.") << "hard-wrapped lines read as one";
    // The name runs through the side's title, then each label followed by its detail, in item
    // order. An item without a detail gives its label alone, and the emphasis marks are gone.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(both->beforeCard())->text(QAccessible::Name), "Before, WebView, JS round-trip per block., WebView");
    // Measured while still narrow (a host not laid out yet), the least height is the card's at the width it
    // asks for: a scroll area hosting it kept a page of empty room below when it was the narrowest height.
    VornBeforeAfter narrow({{{"WebView", "JS round-trip per block, and the page reloads each time."}}, {}, std::nullopt});
    VornBeforeAfterCard* card = narrow.beforeCard();
    card->resize(card->minimumSizeHint().width(), card->height());
    EXPECT_LE(card->minimumSizeHint().height(), card->heightForWidth(card->sizeHint().width()));

    EXPECT_EQ(shown[1]->beforeCard(), nullptr);
    EXPECT_NE(shown[1]->afterCard(), nullptr);
    EXPECT_EQ(shown[1]->caption(), nullptr) << "one side carries no caption";
    EXPECT_FALSE(shown[2]->isVisible()) << "nothing authored draws nothing";
}

TEST_F(BeforeAfterDocument, RedAndGreenCardsAtTheirAlphas)
{
    drawDocument(QStringLiteral("::before-after\n### Before\n- Old\n### After\n- New\n::\n"));
    auto* view = renderer->findChild<BeforeAfterBlockView*>();
    ASSERT_NE(view, nullptr);
    for (VornBeforeAfterCard* card : {view->beforeCard(), view->afterCard()}) {
        QImage picture(card->size(), QImage::Format_ARGB32);
        picture.fill(Qt::white);
        // Only the children flag is passed, without the window background flag, so the widget's
        // ground is not painted and the white fill shows through the translucent card.
        card->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        const QColor tint = VornDocColorWords::color(card->side() == VornBeforeAfterCard::Side::before ? VornDocColorWord::red : VornDocColorWord::green,
                                                     Platform::ViewKit::Scheme::light);
        EXPECT_EQ(card->tint(), tint);
        // Blends an ink over white, channel by channel. An ink channel of 0.8 at alpha 0.05 gives
        // 0.95 + 0.04 = 0.99.
        const auto over = [](QColor ink, double alpha) {
            return QColor::fromRgbF(float(1 - alpha + ink.redF() * alpha), float(1 - alpha + ink.greenF() * alpha), float(1 - alpha + ink.blueF() * alpha));
        };
        // Two steps of 255 per channel are allowed for rounding in the painted picture and in the
        // expected colour.
        const auto near = [](QColor a, QColor b) { return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 && std::abs(a.blue() - b.blue()) <= 2; };
        const QPoint inside(card->width() - 6, card->height() / 2);
        EXPECT_TRUE(near(picture.pixelColor(inside), over(tint, 0.05))) << picture.pixelColor(inside).name().toStdString();
        // The half-point border covers part of the edge pixel row: darker than the fill, at most the 0.25 stroke over it.
        const auto depth = [](QColor c) { return 3 * 255 - c.red() - c.green() - c.blue(); };
        // The middle of the top row is taken, well away from the card's corners.
        const QColor edge = picture.pixelColor(card->width() / 2, 0);
        EXPECT_GT(depth(edge), depth(over(tint, 0.05)) + 4) << "the border shows " << edge.name().toStdString();
        // The stroke at 0.25 lies over the fill at 0.05, and both use the same ink, so they act as
        // one layer of 0.05 + 0.95 * 0.25 = 0.2875. The 3 leaves room for rounding.
        EXPECT_LE(depth(edge), depth(over(tint, 0.05 + 0.95 * 0.25)) + 3) << edge.name().toStdString();
    }
}

TEST_F(BeforeAfterDocument, ALinkInADetailGoesThroughTheLinkRule)
{
    QSignalSpy navigations(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    drawDocument(QStringLiteral("::before-after\n### Before\n- Old | [Docs](/docs) were scattered, a long line that wraps once or twice at this width of card.\n"
                                "- Plain | No link here.\n### After\n- New\n::\n"));
    auto* view = renderer->findChild<BeforeAfterBlockView*>();
    ASSERT_NE(view, nullptr);
    VornBeforeAfterCard* card = view->beforeCard();
    const QRectF linked = card->detailRect(0), plain = card->detailRect(1);
    ASSERT_FALSE(linked.isEmpty());
    EXPECT_GT(linked.top(), card->labelRect(0).bottom()) << "the detail under its label";
    EXPECT_GT(plain.top(), linked.bottom()) << "the next item under the wrapped detail";
    EXPECT_GT(card->height(), plain.bottom()) << "the card holds every line";
    // The link is the first word of the detail, so a point 6 pixels in from the corner falls on it
    // even though the text wraps later.
    const QPoint onLink = linked.topLeft().toPoint() + QPoint(6, 6);
    EXPECT_EQ(card->linkAt(onLink), "/docs");
    EXPECT_EQ(card->linkAt(plain.topLeft().toPoint() + QPoint(6, 6)), "");
    QTest::mouseMove(card, onLink);
    EXPECT_EQ(card->cursor().shape(), Qt::PointingHandCursor);
    // The detail without a link is clicked first. The spy must still be empty then, so the single
    // navigation counted afterwards belongs to the link.
    QTest::mouseClick(card, Qt::LeftButton, {}, plain.topLeft().toPoint() + QPoint(6, 6));
    EXPECT_EQ(navigations.size(), 0);
    QTest::mouseClick(card, Qt::LeftButton, {}, onLink);
    ASSERT_EQ(navigations.size(), 1);
    EXPECT_EQ(navigations[0][0].toString(), "/docs");
}

TEST(BeforeAfterGallery, TheEntry)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::beforeAfter();
    EXPECT_EQ(entry.block, "before-after");
    EXPECT_EQ(entry.glyph, "repeat");
    EXPECT_EQ(entry.vornUsage, "::before-after[transition=\"after rewrite\"]\n### Before\n- Hand-synced enums\n### After\n- One enum, compiler-enforced\n::");
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornBeforeAfter({.before = VornBlockCatalog::corpusBeforeItems(), .after = VornBlockCatalog::corpusAfterItems(),
                                                          .transition = "after rewrite"})));
    // The example passes a transition although the before side is empty. The code keeps what the
    // caller gave, and it is the style that drops the caption.
    EXPECT_EQ(entry.examples[3].code, HOST_CODE(VornBeforeAfter({.before = {}, .after = VornBlockCatalog::detailedAfterItems(), .transition = "after rewrite"})));
    for (const VornBlockExample& example : entry.examples) EXPECT_EQ(example.width, 520);
    expectStateTable(entry, {"showsBefore", "showsAfter", "showsTransition", "axis"},
                     {{"both sides, side by side", {"true", "true", "true", "sideBySide"}},
                      {"stacked (a compact width)", {"true", "true", "true", "stacked"}},
                      {"one side, so no caption", {"false", "true", "false", "sideBySide"}},
                      {"a blank transition", {"true", "true", "false", "sideBySide"}}});
    EXPECT_EQ(metricWords(entry).size(), 14);
    EXPECT_EQ(metricWords(entry)[11], "fillAlpha=0.05 alpha");

    const VornBlockKnobs& panel = *entry.knobs;
    // The panel's code is tied to the examples at both ends: the default knobs write the second
    // example, and the after side with a transition writes the fourth. With no knobs set, both
    // sides are written as empty and the transition is left out.
    EXPECT_EQ(panel.code(VornBlockKnobValues::defaults(panel.knobs)), entry.examples[1].code);
    EXPECT_EQ(panel.code({}), HOST_CODE(VornBeforeAfter({.before = {}, .after = {}})));
    EXPECT_EQ(panel.code(knobs({{"after side", true}, {"transition", true}})), entry.examples[3].code);
    // The host is declared before the widgets made in it, so they are destroyed first and detach
    // from it. In the other order the host would delete its children and the owning pointers would
    // delete them again.
    QWidget host;
    std::unique_ptr<QWidget> lone(panel.view(knobs({{"after side", true}, {"transition", true}}), &host));
    auto* view = static_cast<VornBeforeAfter*>(lone.get());
    EXPECT_EQ(view->beforeCard(), nullptr);
    EXPECT_EQ(view->caption(), nullptr);
    std::unique_ptr<QWidget> none(panel.view({}, &host));
    EXPECT_TRUE(static_cast<VornBeforeAfter*>(none.get())->style().isEmpty);
    // The second state is the stacked one in the table above, so the order of the states matters
    // here.
    std::unique_ptr<QWidget> compact(entry.states[1].view(&host));
    EXPECT_EQ(static_cast<VornBeforeAfter*>(compact.get())->style().axis, Axis::stacked);
    grabGalleryPictures(entry, Catalog::beforeAfterExampleWidth, false);
}

} // namespace
