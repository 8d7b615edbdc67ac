/*
 * Checks the feature card grid from its column rule up to the rendered block and its gallery
 * entry. The style turns an authored column triple and a size class into either a fixed column
 * count or an adaptive flow, and the view then lays its cards out by that flow at whatever width
 * it has. The document tests draw markup, resize or click, settle events and read rectangles,
 * accessible text and link results back. Counts pass through parsing unchanged and are limited
 * only when the style resolves, so the tests look at those two stages separately.
 */
#include "CatalogChecks.h"
#include "GalleryPictures.h"
#include "KitDocumentWindow.h"
#include "Platform/ViewKit/RecordingLinkService.h"
#include "VornDocKit/Blocks/Features/FeaturesBlockView.h"
#include "VornDocKit/Blocks/Features/VornFeaturesCatalog.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocAdaptiveGrid.h"
#include "VornDocKit/Primitives/VornDocNavigator.h"
#include "VornDocKit/Renderer/MeasuredSizeClass.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <limits>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;
using Flow = VornFeaturesStyle::Flow;
using Size = VornDocSizeClass;

namespace {

TEST(FeaturesStyle, ColumnsByClassAndAuthoredCount)
{
    struct Case {
        std::optional<VornPerClassColumns> columns;
        Size sizeClass;
        Flow flow;
    };
    // Without authored columns a phone gets one column and the wider classes get an adaptive flow
    // of at least 160 pt per column. Authored counts are held between 1 and 3 for tablet and
    // desktop: 6 becomes 3, while 0 and -4 become 1.
    const Case cases[] = {
        {std::nullopt, Size::mobile, Flow::fixed(1)},
        {std::nullopt, Size::tablet, Flow::adaptive(160)},
        {std::nullopt, Size::desktop, Flow::adaptive(160)},
        {VornPerClassColumns(1, 2, 3), Size::mobile, Flow::fixed(1)},
        {VornPerClassColumns(1, 2, 3), Size::tablet, Flow::fixed(2)},
        {VornPerClassColumns(1, 2, 3), Size::desktop, Flow::fixed(3)},
        // The mobile count is never read: a phone column holds one card.
        {VornPerClassColumns(3, 1, 1), Size::mobile, Flow::fixed(1)},
        {VornPerClassColumns(0), Size::tablet, Flow::fixed(1)},
        {VornPerClassColumns(6), Size::tablet, Flow::fixed(3)},
        {VornPerClassColumns(6), Size::desktop, Flow::fixed(3)},
        {VornPerClassColumns(-4), Size::desktop, Flow::fixed(1)},
    };
    for (const Case& c : cases) {
        // The card count of 5 is the same for all rows and must come through untouched, since it
        // has no say in the flow.
        const VornFeaturesStyle style = VornFeaturesStyle::resolve(c.columns, c.sizeClass, 5);
        EXPECT_EQ(style, (VornFeaturesStyle{c.flow, 5})) << SizeClass::token(c.sizeClass).toStdString();
    }
    // An adaptive flow has no count of its own; the number of columns is known only once there is
    // a width.
    EXPECT_EQ(Flow::adaptive(160).count(), std::nullopt);
    EXPECT_EQ(Flow::fixed(2).count(), 2);
    // A fixed flow needs one grid item per column, an adaptive one a single item that repeats.
    // Neither depends on the card count, which is 0 here.
    EXPECT_EQ((VornFeaturesStyle{Flow::fixed(3), 0}).gridItems(), 3);
    EXPECT_EQ((VornFeaturesStyle{Flow::adaptive(160), 0}).gridItems(), 1);
}

TEST(FeaturesStyle, TheColumnTripleKeepsTheParsersCounts)
{
    const VornPerClassColumns triple(1, 2, 3);
    EXPECT_EQ(triple.value(Size::mobile), 1);
    EXPECT_EQ(triple.value(Size::tablet), 2);
    EXPECT_EQ(triple.value(Size::desktop), 3);
    // A single number stands for all three classes.
    EXPECT_EQ(VornPerClassColumns(4), VornPerClassColumns(4, 4, 4));
    // An absent triple stays absent instead of turning into a default one, because the style picks
    // the adaptive flow by that absence.
    EXPECT_EQ(VornPerClassColumns::from(std::nullopt), std::nullopt);
    VorndocRender::NativePerClassU32 native;
    native.mobile = 0;
    native.tablet = 7;
    // This is 4294967295, while an int ends at 2147483647. A plain conversion would wrap to -1,
    // and the style would then make one column out of a huge count instead of three.
    native.desktop = std::numeric_limits<std::uint32_t>::max();
    // Unchanged, never clamped here; a count past what a whole number holds stays the largest one.
    EXPECT_EQ(FeaturesBlockView::columns(native), VornPerClassColumns(0, 7, std::numeric_limits<int>::max()));
}

class FeaturesDocument : public KitDocumentWindow {
protected:
    FeaturesDocument() : KitDocumentWindow(1100, 1400) {}
    // Searches the renderer's tree anew on each call, so it has to be called after the document is
    // drawn.
    QList<FeaturesBlockView*> blocks() const { return renderer->findChildren<FeaturesBlockView*>(); }
};

TEST_F(FeaturesDocument, ColumnsFollowTheMeasuredClassAndEqualTitlesBothShow)
{
    // Ties the size class to the window's width; the resizes below count on it to move the block
    // from one column to two and three.
    VornDocMeasuredSizeClass::apply(window.get());
    drawDocument(QStringLiteral("::features[cols=\"1 2 3\"]\n### Fast {icon=bolt}\nParses **quickly**.\n\n### Fast\nAgain.\n\n"
                                "### Themed {icon=nosuchglyph}\nStyle packs\nresolve once.\n::\n\n"
                                "::features\n### One\nA\n\n### Two\nB\n\n### Three\nC\n::\n\n::features\n::\n"));
    QList<FeaturesBlockView*> shown = blocks();
    ASSERT_EQ(shown.size(), 3);
    FeaturesBlockView* authored = shown[0];
    ASSERT_EQ(authored->props().cards.size(), 3);
    ASSERT_EQ(authored->cardRects().size(), 3);
    // The icon attribute is taken off the heading, so the title holds only its words, and the body
    // is kept as raw Markdown until it is rendered.
    EXPECT_EQ(authored->props().cards[0], (VornFeatureCard{"bolt", "Fast", "Parses **quickly**."}));
    EXPECT_EQ(authored->props().cards[1].title, "Fast");
    // Bold marks read as bold; the hard-wrapped body is one line of prose.
    const VornDocAttributedText& body = authored->cardBody(0);
    EXPECT_EQ(body.text, "Parses quickly.");
    EXPECT_FALSE(body.formats.isEmpty());
    EXPECT_EQ(authored->cardBody(2).text, "Style packs resolve once.");
    // An unknown or absent icon still draws its cell, with the resolver's neutral glyph.
    EXPECT_EQ(authored->cardGlyph(2), ResolvedGlyph::systemSymbol(QStringLiteral("circle.fill")));
    // The 32 pt glyph cell sits 14 pt in from the card's top left corner, the catalog's glyphCell
    // and cardPadding. The third card is used, so the shift by the card's own position is covered
    // as well.
    EXPECT_EQ(authored->glyphRect(2), QRectF(14, 14, 32, 32).translated(authored->cardRects()[2].topLeft()));

    // The authored triple follows the class: 1, 2, 3. The adaptive block fits floor((width + 12) /
    // 172) columns: 812 / 172 gives 4 and 1112 / 172 gives 6. At 400 two would fit, but the phone
    // class holds it to one.
    const struct {
        int width;
        int authoredColumns;
        int adaptiveColumns;
    } widths[] = {{400, 1, 1}, {800, 2, 4}, {1100, 3, 6}};
    for (const auto& row : widths) {
        window->resize(row.width, 1400);
        renderer->resize(row.width, 1400);
        // Both resizes have to be worked through before the column counts are read.
        Platform::ViewKit::Testing::settleEvents();
        EXPECT_EQ(authored->columnCount(), row.authoredColumns) << row.width;
        EXPECT_EQ(shown[1]->columnCount(), row.adaptiveColumns) << row.width;
        grabOnSchemeGround(*window, "vorndockit-features", "document-" + std::to_string(row.width));
    }
    // Cards sit 12 pt apart in a row, each a third of the width left.
    const QList<QRectF> cards = authored->cardRects();
    // The loop ended at 1100, so all three cards share one row. These are floating-point
    // rectangles, whose right edge is left plus width, so the difference is the gap itself.
    EXPECT_EQ(cards[1].left() - cards[0].right(), 12);
    EXPECT_EQ(cards[0].top(), cards[2].top());
    EXPECT_EQ(cards[0].left(), 0);
    EXPECT_EQ(cards[2].right(), authored->width());
    EXPECT_EQ(shown[2]->height(), 0) << "no cards: an empty grid, no placard";
    EXPECT_TRUE(shown[2]->cardRects().isEmpty());

    // A card reads as one element, its title and body combined.
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(authored);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->childCount(), 3);
    QAccessibleInterface* card = grid->child(0);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->role(), QAccessible::StaticText);
    EXPECT_EQ(card->text(QAccessible::Name), "Fast, Parses quickly.");
    // Glyph, title and body are not offered as elements of their own, so a reader doesn't hear the
    // words twice.
    EXPECT_EQ(card->childCount(), 0);
    // Two cards share the title "Fast"; the body in the name is what tells them apart.
    EXPECT_EQ(grid->child(1)->text(QAccessible::Name), "Fast, Again.");
}

TEST_F(FeaturesDocument, ALinkInACardBodyPressesThroughTheLinkRule)
{
    // The recorder stands in for the desktop while the scoped object lives, so pressing the web
    // link notes the address instead of opening a browser.
    auto recording = std::make_shared<Platform::ViewKit::RecordingLinkService>();
    Platform::ViewKit::ScopedLinkService scoped(recording);
    QSignalSpy navigations(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    drawDocument(QStringLiteral("::features\n### Docs\n[Read](https://vorn.test/docs) on.\nMore.\n\n### Start\n[Begin](/start) here.\nMore.\n\n"
                                "### Inert\n[Run](javascript:alert(1)) not.\nMore.\n::\n"));
    FeaturesBlockView* features = blocks().at(0);
    ASSERT_EQ(features->cardRects().size(), 3);
    for (qsizetype i = 0; i < 3; ++i) {
        const QRectF text = features->bodyRect(i);
        // Each body begins with its link and reads as one line, so 4 pt in at mid-height is on the
        // link, and 2 pt short of the right edge is beyond the words.
        const QPointF onLink = text.topLeft() + QPointF(4, text.height() / 2);
        const QPointF pastText = text.topRight() + QPointF(-2, text.height() / 2);
        // The javascript: link is found here like the other two. What becomes of it is decided on
        // the press, not in the hit test.
        EXPECT_FALSE(features->linkAt(onLink).isEmpty()) << features->props().cards[i].title.toStdString();
        EXPECT_TRUE(features->linkAt(pastText).isEmpty());
        EXPECT_TRUE(features->linkAt(features->titleRect(i).center()).isEmpty()) << "the title holds no link";
        // Six clicks go out in all, and the counts below allow one navigation and one opened
        // address, so the three beside the words must have done nothing.
        QTest::mouseClick(features, Qt::LeftButton, {}, pastText.toPoint());
        QTest::mouseClick(features, Qt::LeftButton, {}, onLink.toPoint());
    }
    Platform::ViewKit::Testing::settleEvents();
    ASSERT_EQ(navigations.size(), 1) << "only the route navigates";
    EXPECT_EQ(navigations[0][0].toString(), "/start");
    ASSERT_EQ(recording->opened.size(), 1) << "the web address opens once; javascript: stays inert";
    EXPECT_EQ(recording->opened[0], QUrl("https://vorn.test/docs"));
}

TEST(FeaturesGrid, AdaptiveColumnsAtTheirLeastWidth)
{
    kitTestApp();
    QWidget host;
    setVornDocSizeClass(&host, Size::tablet);
    // No columns are given, so the tablet class makes the flow adaptive. The narrow widths test
    // the lower end: 160 holds exactly one column, and 100 holds none in full but still yields
    // one.
    auto* features = new VornFeatures({Catalog::siteFeatureCards(), std::nullopt}, &host);
    // Two 160-pt columns and a 12-pt gap fit in 480; three need 504.
    for (const auto& [width, columns] : {std::pair{480, 2}, {503, 2}, {504, 3}, {160, 1}, {100, 1}})
        EXPECT_EQ(features->columnsAt(width), columns) << width;
    // The host's class changes and the grid forms its columns anew.
    setVornDocSizeClass(&host, Size::mobile);
    // The same 504 pt gave three columns a moment ago, so only the class can account for the
    // change.
    EXPECT_EQ(features->columnsAt(504), 1);
}

TEST(FeaturesCatalog, EntryStatesKnobsAndPrintedCalls)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::features();
    EXPECT_EQ(entry.block, "features");
    EXPECT_EQ(entry.folder, "Blocks/Features");
    EXPECT_EQ(entry.tier, VornBlockTier::site);
    EXPECT_EQ(entry.glyph, "grid");
    EXPECT_EQ(entry.codeUsage,
              HOST_CODE(VornFeatures({.cards = {VornFeatureCard({.icon = "bolt", .title = "Fast", .text = "Parses a page in well under a millisecond."}),
                                                VornFeatureCard({.icon = "paintbrush", .title = "Themed", .text = "Style packs resolve once"})}})));
    EXPECT_EQ(entry.examples[1].code,
              HOST_CODE(VornFeatures({.cards = VornBlockCatalog::siteFeatureCards(), .columns = VornPerClassColumns(2)})));
    EXPECT_EQ(entry.examples[2].code,
              HOST_CODE(VornFeatures({.cards = VornBlockCatalog::siteFeatureCards(), .columns = VornPerClassColumns(1, 2, 3)})));
    EXPECT_EQ(entry.examples[3].code,
              HOST_CODE(VornFeatures({.cards = {VornFeatureCard({.title = "No mark", .text = "The resolver's neutral glyph stands in."})},
                                      .columns = VornPerClassColumns(1)})));
    // The markup sample draws the two corpus cards.
    const auto parsed = DefaultVornDocParser().parseVornDoc(entry.vornUsage);
    ASSERT_EQ(parsed.size(), 1u);
    const auto* block = parsed[0].get_if<VorndocRender::block::Features>();
    // The lookup gives null when the parsed block is of another kind, and the next line reads
    // through the pointer.
    ASSERT_NE(block, nullptr);
    // Ties the markup sample to the code sample: both have to describe the same cards, or the
    // gallery would show two different blocks.
    EXPECT_EQ(FeaturesBlockView::cards(block->cards), Catalog::corpusFeatureCards());

    const QStringList names{"flow", "columns", "gridItems", "cardCount"};
    // Every row expects fixed(1), the flow a phone class gives for any authored count. The labels
    // name what was authored, not the columns drawn, and only the card count differs between rows.
    expectStateTable(entry, names,
                     {{"adaptive (no cols=)", {"fixed(1)", "1", "1", "2"}},
                      {"1 column", {"fixed(1)", "1", "1", "2"}},
                      {"2 columns", {"fixed(1)", "1", "1", "4"}},
                      {"3 columns", {"fixed(1)", "1", "1", "4"}},
                      {"clamped from 6", {"fixed(1)", "1", "1", "4"}},
                      {"mobile class of \"1 2 3\"", {"fixed(1)", "1", "1", "2"}}});
    // Covers the adaptive wording that no row above reaches: a flow without a count prints its
    // columns as "auto".
    EXPECT_EQ(galleryValueLines(Catalog::featuresStateValues({Flow::adaptive(160), 2})),
              (QStringList{"flow=adaptive(160)", "columns=auto", "gridItems=1", "cardCount=2"}));
    // The grid and glyph checks above rest on these values: 12 between cards, 14 of padding, a 32
    // cell, 160 at least per column and 3 columns at most.
    EXPECT_EQ(metricWords(entry), (QStringList{"gridSpacing=12 pt", "cardPadding=14 pt", "cardSpacing=8 pt", "glyphCell=32 pt", "glyphSize=20 pt",
                                               "glyphAlpha=0.12 alpha", "adaptiveMinimum=160 pt", "maxColumns=3 columns"}));

    const VornBlockKnobs& panel = *entry.knobs;
    EXPECT_EQ(panel.code(VornBlockKnobValues::defaults(panel.knobs)), entry.codeUsage);
    // Four cards switch the sample to the site set, and the single column pick prints as a
    // one-number triple.
    EXPECT_EQ(panel.code(knobs({}, {{"cols", "2"}, {"cards", "4"}})),
              HOST_CODE(VornFeatures({.cards = VornBlockCatalog::siteFeatureCards(), .columns = VornPerClassColumns(2)})));
    // The pick is read as a signed whole number: "+2" gives 2, and "-1" is kept as it is because
    // limiting is the style's job. Text that is no number leaves the columns unset, the same as
    // "auto".
    const struct {
        QString cols;
        std::optional<VornPerClassColumns> columns;
    } picks[] = {{"auto", std::nullopt}, {"3", VornPerClassColumns(3)}, {"+2", VornPerClassColumns(2)}, {"-1", VornPerClassColumns(-1)},
                 {"two", std::nullopt}, {QString(), std::nullopt}};
    for (const auto& pick : picks)
        EXPECT_EQ(Catalog::featuresKnobProps(knobs({}, {{"cols", pick.cols}})).columns, pick.columns) << pick.cols.toStdString();
    EXPECT_EQ(Catalog::featuresKnobProps({}).cards, Catalog::corpusFeatureCards());

    grabGalleryPictures(entry, Catalog::featuresExampleWidth, false);
}

} // namespace
