/*
 * Checks how the document renderer resolves section and page styling and how it builds container
 * views. The style tests feed words and child counts straight into the resolvers and compare plain
 * values. The remaining tests run in a real window: content reaches the renderer either as parsed
 * markup through drawDocument or as hand-built block records through show, and the tests then
 * search the widget tree for the resulting views. Records are used where the parser would not
 * yield the wanted nesting. Assertions cover depth, geometry, painted pixels and whether widgets
 * are kept across a second draw.
 */
#include "GalleryPictures.h"
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/Details/VornDetails.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Blocks/Page/PageBlockView.h"
#include "VornDocKit/Blocks/Preset/PresetBlockView.h"
#include "VornDocKit/Blocks/Section/SectionContainerBlockView.h"
#include "VornDocKit/Blocks/SlideBlockView.h"
#include "VornDocKit/Renderer/VornDocLayoutPlan.h"
#include "VornDocKit/VornChrome.h"

#include <QLabel>
#include <QTest>

using namespace VornDocKit;
using VorndocRender::NativeBlock;
using NativeBlockList = std::vector<NativeBlock>;
namespace block = VorndocRender::block;
namespace Grab = Platform::ViewKit::Testing;

namespace {

// `count` containers of one directive nested inside each other around one line of prose; the outermost
// fence has the most colons.
QString chain(const QString& directive, int count, const QString& leaf = QStringLiteral("Deepest line."))
{
    // Opening fences are appended while closing ones are prepended, so the two halves mirror each
    // other. With count 2 and directive "section" the lines are ":::section", "::section", the
    // leaf, "::", ":::".
    QString open;
    QString close;
    for (int i = 0; i < count; ++i) {
        // The colon count runs from count + 1 down to 2, so each inner fence is shorter than the
        // one around it and its closing line cannot be taken for the outer one's.
        const QString fence(count - i + 1, u':');
        open += fence + directive + u'\n';
        close = fence + u'\n' + close;
    }
    return open + leaf + u'\n' + close;
}

// The search goes through all descendants, not just direct children, so nested views of the same
// type are all returned; root itself is not part of the result.
template <class View>
QList<View*> viewsIn(QWidget* root)
{
    return root->findChildren<View*>();
}

// Matching ignores case and strips spaces and tabs at the ends, so " GREY\t" is muted. A newline
// is not stripped: "muted\n" falls back to the default tint, as do a missing, blank or unknown
// word.
TEST(SectionStyle, BackgroundWords)
{
    using B = VornSectionBackground;
    const std::optional<QString> none;
    const struct {
        std::optional<QString> word;
        B background;
    } cases[] = {{none, B::defaultTint},         {"", B::defaultTint},        {"   ", B::defaultTint},
                 {"muted", B::muted},            {" GREY\t", B::muted},       {"Gray", B::muted},
                 {"dark", B::dark},              {"PRIMARY", B::accent},      {"accent", B::accent},
                 {"warn", B::warning},           {"warning", B::warning},     {"error", B::danger},
                 {"danger", B::danger},          {"success", B::success},     {"transparent", B::none},
                 {"none", B::none},              {"chartreuse", B::defaultTint}, {"muted\n", B::defaultTint}};
    for (const auto& c : cases)
        EXPECT_EQ(VornSectionBackgrounds::named(c.word), c.background) << c.word.value_or("(none)").toStdString();
    // Pins both the spelling and the order of the raw words, so reordering the list of backgrounds
    // fails here as well as renaming one.
    QStringList raw;
    for (const B background : allVornSectionBackgrounds) raw << VornSectionBackgrounds::rawValue(background);
    EXPECT_EQ(raw, (QStringList{"default", "muted", "dark", "accent", "warning", "danger", "success", "none"}));
}

TEST(SectionStyle, FillsFollowTheChromeRolesAndTheAccent)
{
    kitTestApp();
    const VornDocEnvironment environment;
    const QColor accent(37, 99, 235);
    using Source = VornChromeColorStyle::Source;
    QColor card = VornChromeColorStyle{Source::of(VornChromeRole::docCard)}.resolve(environment);
    const QColor inset = VornChromeColorStyle{Source::of(VornChromeRole::docInset)}.resolve(environment);
    EXPECT_EQ(VornSectionBackgrounds::color(VornSectionBackground::muted, accent, environment), card);
    EXPECT_EQ(VornSectionBackgrounds::color(VornSectionBackground::dark, accent, environment), inset);
    // The default tint is the card colour at half its own opacity, so a card with alpha 0.8 would
    // give 0.4. The comparison has a tolerance because alpha is stored as an integer and loses a
    // little in rounding.
    EXPECT_NEAR(VornSectionBackgrounds::color(VornSectionBackground::defaultTint, accent, environment).alphaF(),
                card.alphaF() * 0.5, 0.01);
    const QColor tint = VornSectionBackgrounds::color(VornSectionBackground::accent, accent, environment);
    // rgb() leaves the alpha out, so the hue is compared here and the 8% opacity separately on the
    // next line.
    EXPECT_EQ(tint.rgb(), accent.rgb());
    EXPECT_NEAR(tint.alphaF(), 0.08, 0.005);
    EXPECT_EQ(VornSectionBackgrounds::color(VornSectionBackground::none, accent, environment).alpha(), 0);
}

// After the background, headline and subtitle, the expected style holds three flags: a header text
// is present, the section is capped, and it has no children. Header texts are trimmed, and one
// that is blank after trimming counts as absent. So "   " as headline gives no header, while a
// subtitle alone is enough to give one.
TEST(SectionStyle, AuthorsStates)
{
    const std::optional<QString> none;
    const QString head = QStringLiteral("A section");
    using B = VornSectionBackground;
    const struct {
        std::optional<QString> bg;
        std::optional<QString> headline;
        std::optional<QString> subtitle;
        int children;
        bool capped;
        VornSectionStyle style;
    } cases[] = {
        {"muted", head, none, 3, false, {B::muted, head, none, true, false, false}},
        {"chartreuse", head, none, 3, false, {B::defaultTint, head, none, true, false, false}},
        {"muted", "Nothing under here", none, 0, false, {B::muted, "Nothing under here", none, true, false, true}},
        {"muted", head, none, 3, true, {B::muted, head, none, true, true, false}},
        {none, "   ", none, 1, false, {B::defaultTint, none, none, false, false, false}},
        {none, "  Hi\t", "\tsub ", 1, false, {B::defaultTint, "Hi", "sub", true, false, false}},
        {none, none, "Alone", 1, false, {B::defaultTint, none, "Alone", true, false, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VornSectionStyle::resolve(c.bg, c.headline, c.subtitle, c.children, c.capped), c.style)
            << c.bg.value_or("(none)").toStdString();
}

// A split puts the larger half on the left: 5 children become 3 and 2, and a single child leaves
// the right column at 0. Hero leads with a banner only when there is a child to put in it. An
// unknown word such as "carousel" resolves to the default column. Unlike section backgrounds,
// layout words also have newlines trimmed, as " \nSPLIT\t" shows.
TEST(PageStyle, ArrangementsOfTheLayoutWords)
{
    using L = VornPageStyle::Layout;
    using A = VornPageStyle::Arrangement;
    const std::optional<QString> none;
    const struct {
        std::optional<QString> layout;
        int children;
        L expected;
        bool banner;
        A arrangement;
    } cases[] = {
        {none, 3, L::defaultColumn, false, A::column()},  {"hero", 3, L::hero, true, A::column()},
        {"cards", 4, L::cards, false, A::grid(220)},       {"split", 4, L::split, false, A::columns(2, 2)},
        {"carousel", 3, L::defaultColumn, false, A::column()}, {none, 0, L::defaultColumn, false, A::column()},
        {"hero", 0, L::hero, false, A::column()},          {"split", 5, L::split, false, A::columns(3, 2)},
        {"split", 1, L::split, false, A::columns(1, 0)},   {" \nSPLIT\t", 2, L::split, false, A::columns(1, 1)},
        {"split", 0, L::split, false, A::columns(0, 0)},
    };
    for (const auto& c : cases) {
        const VornPageStyle style = VornPageStyle::resolve(c.layout, c.children);
        EXPECT_EQ(style.layout, c.expected) << c.layout.value_or("(none)").toStdString();
        EXPECT_EQ(style.childCount, c.children);
        EXPECT_EQ(style.leadsWithBanner, c.banner);
        EXPECT_EQ(style.arrangement(), c.arrangement) << style.arrangement().descriptor().toStdString();
        EXPECT_FALSE(style.drawsTitle());
    }
}

// Fixture for the tests that need a live renderer. The fixed 640 by 900 window gives each of them
// the same space to lay out in.
class ContainerDocument : public KitDocumentWindow {
protected:
    ContainerDocument() : KitDocumentWindow(640, 900) {}
};

// `levels` panels around `inner`: each raises the depth by one, and the parser nests them that deep (it
// flattens sections and slides nested past a few levels, so panels carry a section to the cap).
NativeBlockList panelsAround(int levels, NativeBlock inner)
{
    for (int i = 0; i < levels; ++i) {
        block::Panel panel;
        panel.position = QStringLiteral("bottom");
        // The block is moved into the new panel, and inner is then reassigned to that panel, so
        // the moved-from value is never read. Zero levels return the block unwrapped.
        panel.children.push_back(std::move(inner));
        inner = NativeBlock(std::move(panel));
    }
    return {inner};
}

NativeBlock containerProse(const QString& text)
{
    block::Markdown payload;
    payload.content = text;
    return NativeBlock(std::move(payload));
}

NativeBlock containerSlide(std::optional<QString> kicker, NativeBlockList children)
{
    block::Slide payload;
    payload.layout = QStringLiteral("bullets");
    payload.kicker = std::move(kicker);
    payload.notes = QStringLiteral("Speaker notes, never drawn.");
    payload.children = std::move(children);
    return NativeBlock(std::move(payload));
}

// The headline is always set, so a missing headline view in a test comes from the cap and not from
// a section without a header.
NativeBlock containerSection(NativeBlockList children)
{
    block::SectionContainer payload;
    payload.headline = QStringLiteral("A section");
    payload.children = std::move(children);
    return NativeBlock(std::move(payload));
}

// A section or slide at depth 20 or more shows a placard in place of its header and children; at
// depth 19 it still draws in full.
TEST_F(ContainerDocument, SectionsAndSlidesStopAtTheDepthCapAndBuildNoChild)
{
    // The parser flattens sections nested past a few containers into prose, so a section reaches the cap
    // from records: twenty panels put it at depth 20.
    renderer->show(panelsAround(20, containerSection({containerProse(QStringLiteral("Never built."))})));
    Grab::settleEvents();
    auto* capped = renderer->findChild<SectionContainerBlockView*>();
    ASSERT_NE(capped, nullptr);
    EXPECT_EQ(capped->depth(), 20);
    EXPECT_TRUE(capped->face().isCapped);
    EXPECT_EQ(capped->childCount(), 0);
    EXPECT_TRUE(capped->findChildren<QWidget*>(QStringLiteral("vorndoc.markdown")).isEmpty());
    EXPECT_EQ(capped->headlineView(), nullptr);
    EXPECT_EQ(capped->capPlacard()->text(), QStringLiteral("\u2026"));
    EXPECT_TRUE(capped->capPlacard()->isVisible());
    // No card behind the placard: its left edge shows the same ground as the document beside it.
    const QImage picture = renderer->grab().toImage();
    // The sample point lies 2 pixels inside the section's left edge at mid height, mapped to
    // renderer coordinates because the picture is of the whole renderer. The renderer's bottom
    // right pixel serves as the plain ground to compare with.
    const QPoint inside = capped->mapTo(renderer, QPoint(2, capped->height() / 2));
    EXPECT_EQ(picture.pixel(inside), picture.pixel(renderer->width() - 1, renderer->height() - 1));

    // Slides (the parser leaves them out of documents here, so as records) stop alike; at 19 they draw.
    const struct {
        int levels;
        bool capped;
    } cases[] = {{19, false}, {20, true}, {25, true}};
    for (const auto& c : cases) {
        renderer->show(panelsAround(c.levels, containerSlide(QStringLiteral("  "), {containerProse(QStringLiteral("Child."))})));
        Grab::settleEvents();
        auto* card = renderer->findChild<SlideBlockView*>();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->depth(), c.levels);
        EXPECT_EQ(card->face().isCapped, c.capped);
        EXPECT_EQ(card->childCount(), c.capped ? 0 : 1);
        if (!c.capped) {
            // A slide keeps a blank kicker exactly as given, whereas a section drops a blank
            // headline.
            EXPECT_EQ(card->headlineView()->plainText(), QStringLiteral("  "));
            // The slide passes its own depth plus one to its children, so prose inside the slide
            // at 19 sits at depth 20 and is still built: the cap stops the containers, not the
            // prose.
            EXPECT_EQ(VornDocEnvironment::of(card->findChild<QWidget*>(QStringLiteral("vorndoc.markdown"))).depth, c.levels + 1);
        }
    }
}

// Sixty nested containers must still parse as one top-level block, without a single too-deep
// placeholder. The outermost fence here has 61 colons.
TEST_F(ContainerDocument, ChainsToTheParsersNestingLimitDraw)
{
    for (const QString& directive : {QStringLiteral("section"), QStringLiteral("page[route=/]"), QStringLiteral("panel"),
                                    QStringLiteral("panel-slot"), QStringLiteral("tab-content[tab=t]")}) {
        SCOPED_TRACE(directive.toStdString());
        drawDocument(chain(directive, 60));
        EXPECT_EQ(renderer->blockCount(), 1);
        EXPECT_TRUE(renderer->findChildren<QWidget*>(QStringLiteral("vorndoc.nestedTooDeep")).isEmpty());
    }
    // Pages leave the depth alone.
    drawDocument(chain(QStringLiteral("page[route=/]"), 30));
    const QList<PageBlockView*> pages = viewsIn<PageBlockView>(renderer);
    // Without this minimum the loop below would pass on an empty list and prove nothing about the
    // depth.
    ASSERT_GE(pages.size(), 30);
    for (PageBlockView* page : pages) EXPECT_EQ(VornDocEnvironment::of(page).depth, 0);
}

// Slides and sections each add one level, so slide, section, slide and prose sit at 0, 1, 2 and 3.
// Each lookup starts from the view found before it, which also proves the nesting. A page adds
// nothing, so a section directly inside it starts at 0.
TEST_F(ContainerDocument, DepthsThroughSlidesSectionsAndPages)
{
    renderer->show({containerSlide(std::nullopt, {containerSection({containerSlide(std::nullopt, {containerProse(QStringLiteral("Inner."))})})})});
    Grab::settleEvents();
    const auto* outer = renderer->findChild<SlideBlockView*>();
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->depth(), 0);
    const auto* section = outer->findChild<SectionContainerBlockView*>();
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->depth(), 1);
    const auto* inner = section->findChild<SlideBlockView*>();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->depth(), 2);
    EXPECT_EQ(VornDocEnvironment::of(inner->findChild<QWidget*>(QStringLiteral("vorndoc.markdown"))).depth, 3);

    drawDocument(QStringLiteral(":::page[route=/]\n::section\nIn.\n::\n:::\n"));
    EXPECT_EQ(renderer->findChild<SectionContainerBlockView*>()->depth(), 0);
}

TEST_F(ContainerDocument, SectionCardGeometryAndTint)
{
    VornDocFonts::registerBundledFonts();
    // The heading line inside the section becomes its headline and the line after it the subtitle;
    // the emphasis marks do not show up in the headline's plain text.
    drawDocument(QStringLiteral("::section[bg=muted]\n## A *section*\nwith a subtitle\nThe section's blocks.\n::\n"));
    auto* section = renderer->findChild<SectionContainerBlockView*>();
    ASSERT_NE(section, nullptr);
    ASSERT_NE(section->headlineView(), nullptr);
    ASSERT_NE(section->subtitleView(), nullptr);
    EXPECT_EQ(section->headlineView()->plainText(), QStringLiteral("A section"));
    EXPECT_EQ(section->subtitleView()->plainText(), QStringLiteral("with a subtitle"));
    EXPECT_EQ(section->headlineView()->geometry().topLeft(), QPoint(14, 14));
    const QWidget* column = section->childrenColumn();
    EXPECT_EQ(column->x(), 14);
    // QRect's right() and bottom() name the last pixel inside the rectangle, hence the extra 1. A
    // column at x 14 that is 100 wide has right() 113, and in a section 128 wide that leaves 128 -
    // 113 - 1 = 14.
    EXPECT_EQ(section->width() - column->geometry().right() - 1, 14);
    EXPECT_EQ(section->height() - column->geometry().bottom() - 1, 14);
    // The column starts 12 pixels below the subtitle; the + 1 again steps past the last pixel
    // inside it.
    EXPECT_EQ(column->y(), section->subtitleView()->geometry().bottom() + 1 + 12);
    EXPECT_EQ(section->width(), renderer->width());

    // The card's corners are rounded by 10: the corner pixel shows the ground, a pixel 10 in shows the fill.
    setVornChrome(section, VornChrome::vornDark());
    const QImage picture = section->grab().toImage();
    // Read after the chrome is switched, since the fill depends on the chrome and has to match the
    // picture just taken.
    const QColor fill = section->fill();
    // At x 10 the sample falls in the 14 pixel padding, left of the column, so no text can cover
    // the fill.
    EXPECT_EQ(QColor(picture.pixel(10, section->height() / 2)).rgb(), fill.rgb());
    EXPECT_NE(QColor(picture.pixel(0, 0)).rgb(), fill.rgb());
    EXPECT_EQ(QColor(picture.pixel(10, 10)).rgb(), fill.rgb());
}

// A transparent section differs only in its fill: the 14 pixel padding stays, and without a
// headline the column moves up to the top padding.
TEST_F(ContainerDocument, ANoneBackgroundKeepsThePaddedColumn)
{
    drawDocument(QStringLiteral("::section[bg=none]\nText.\n::\n"));
    auto* section = renderer->findChild<SectionContainerBlockView*>();
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->fill().alpha(), 0);
    EXPECT_EQ(section->childrenColumn()->geometry().topLeft(), QPoint(14, 14));
    EXPECT_EQ(section->headlineView(), nullptr);
}

TEST_F(ContainerDocument, PagesArrangeTheirChildren)
{
    drawDocument(QStringLiteral(":::page[route=/ title=Home layout=split]\n::callout\nOne\n::\n::callout\nTwo\n::\n::callout\nThree\n::\n:::\n"));
    auto* page = renderer->findChild<PageBlockView*>();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->children().size(), 3);
    const QWidget* left = page->findChild<QWidget*>(QStringLiteral("vorndoc.page.left"));
    const QWidget* right = page->findChild<QWidget*>(QStringLiteral("vorndoc.page.right"));
    ASSERT_TRUE(left && right);
    // Only direct children are counted, so this checks which column holds each callout. Three
    // children split into 2 and 1.
    EXPECT_EQ(left->findChildren<QWidget*>(QStringLiteral("vorndoc.callout"), Qt::FindDirectChildrenOnly).size(), 2);
    EXPECT_EQ(right->findChildren<QWidget*>(QStringLiteral("vorndoc.callout"), Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_EQ(left->y(), right->y());
    EXPECT_EQ(right->x() - left->geometry().right() - 1, 16);
    // Neither the route nor the title is drawn.
    for (const QLabel* label : page->findChildren<QLabel*>()) EXPECT_NE(label->text(), QStringLiteral("Home"));

    // Hero: the first child spans the top; a re-parse to another layout keeps the children.
    QWidget* first = page->children().front();
    drawDocument(QStringLiteral(":::page[route=/ layout=hero]\n::callout\nOne\n::\n::callout\nTwo\n::\n::callout\nThree\n::\n:::\n"));
    ASSERT_EQ(renderer->findChild<PageBlockView*>(), page);
    EXPECT_EQ(page->banner(), first);
    EXPECT_EQ(first->width(), page->width());
    EXPECT_LT(first->y(), page->arrangementView()->y());
}

// The preset still gets a view in the tree, but a hidden one, and the prose before and after it
// remains two separate blocks.
TEST_F(ContainerDocument, APresetTakesNoRoom)
{
    drawDocument(QStringLiteral("Above.\n\n::preset[name=focus default=true]\n::\n\nBelow.\n"));
    const auto* preset = renderer->findChild<PresetBlockView*>();
    ASSERT_NE(preset, nullptr);
    EXPECT_FALSE(preset->isVisible());
    const QList<QWidget*> prose = renderer->findChildren<QWidget*>(QStringLiteral("vorndoc.markdown"));
    ASSERT_EQ(prose.size(), 2);
}

TEST_F(ContainerDocument, AnOpenDisclosureInASectionSurvivesReparses)
{
    QString markup = QStringLiteral("::::section[headline=Kept]\n:::details[title=More]\nBody\n:::\n::::\n");
    drawDocument(markup);
    auto* details = renderer->findChild<VornDetails*>();
    ASSERT_NE(details, nullptr);
    details->setExpanded(true);
    drawDocument(markup);
    EXPECT_EQ(renderer->findChild<VornDetails*>(), details);
    // The last run of four colons is the section's closing fence, so the new line lands after the
    // details block but still inside the section. This changes the section's content while the
    // disclosure itself stays the same.
    markup.insert(markup.lastIndexOf(QStringLiteral("::::")), QStringLiteral("Grown.\n"));
    drawDocument(markup);
    // Comparing pointers shows that the widget itself was reused; the open state is then checked
    // after both redraws, the unchanged one and the grown one.
    EXPECT_EQ(renderer->findChild<VornDetails*>(), details);
    EXPECT_TRUE(details->isExpanded());
}

} // namespace
