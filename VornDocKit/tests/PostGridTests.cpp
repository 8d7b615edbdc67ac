/*
 * Tests the post grid from its plain rules up to its catalog entry. The first test feeds values
 * straight to the style and link rules. The second parses a document, serves its covers from a
 * loopback server, then reads layout, accessibility and cover states before pressing the cards, so
 * those rules are seen working in drawn widgets. The third replaces the posts from inside a press,
 * where the order of creating, showing and deleting cards matters. The last holds the catalog's
 * printed calls, knobs and state table to the same behaviour.
 */
#include "CatalogChecks.h"
#include "FakeOpener.h"
#include "CardPictures.h"
#include "EventWatch.h"
#include "KitDocumentWindow.h"
#include "LoopbackImageServer.h"
#include "PictureBytes.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Blocks/PostGrid/PostGridBlockView.h"
#include "VornDocKit/Blocks/PostGrid/VornPostGridCatalog.h"
#include "VornDocKit/Images/ThumbnailImage.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"
#include "VornDocKit/Primitives/VornDocNavigator.h"

#include <QAccessible>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

TEST(PostGridStyle, HeadCountAndCards)
{
    // Expected values read in the order showsHead, showsTitle, showsSubtitle, count, isEmpty. A
    // title of " \t" gives the same result as no title. Cards alone make the grid non-empty
    // without a head, and a count of -4 comes back as 0 while the title still keeps isEmpty false.
    const struct {
        std::optional<QString> title, subtitle;
        int count;
        VornPostGridStyle style;
    } heads[] = {
        {std::nullopt, std::nullopt, 0, {false, false, false, 0, true}},
        {" \t", std::nullopt, 0, {false, false, false, 0, true}},
        {"News", "   ", 1, {true, true, false, 1, false}},
        {std::nullopt, "\n", 0, {true, false, true, 0, false}},
        {std::nullopt, std::nullopt, 2, {false, false, false, 2, false}},
        {"News", std::nullopt, -4, {true, true, false, 0, false}},
    };
    for (const auto& h : heads) EXPECT_EQ(VornPostGridStyle::resolve(h.title, h.subtitle, h.count), h.style) << h.count;
    VornPostItem item{" ", " ", "\t", "", true};
    // Blank or empty strings turn the first three flags off. The last flag comes from the item's
    // fifth value: true here, left out of the next item and so false there.
    EXPECT_EQ(VornPostGridStyle::card(item), (VornPostGridStyle::Card{false, false, false, true}));
    EXPECT_EQ(VornPostGridStyle::card({"T", "Meta", "Ex", "/a.png"}), (VornPostGridStyle::Card{true, true, true, false}));
    // A site path and an https address count as links; a lone #, blank text, a dash and the
    // javascript and file schemes do not. The document test below sees the same split as buttons
    // and plain cards.
    for (const auto& [href, link] : {std::pair<QString, bool>{"/news", true}, {"https://vorn.test", true}, {"#", false}, {"  ", false},
                                     {"javascript:alert(1)", false}, {"file:///etc/passwd", false}, {"-", false}})
        EXPECT_EQ(PostGridBlockView::isLink(href), link) << href.toStdString();
}

class PostGridDocument : public KitDocumentWindow {
protected:
    PostGridDocument() : KitDocumentWindow(520, 1800) {}
};

TEST_F(PostGridDocument, CardsCoversAndWhereTheirPressesGo)
{
    LoopbackImageServer server;
    const QByteArray cover = png(96, 48, QColor(0x2e, 0x8a, 0xd8));
    // Gives the covers three different fates: the stall path is still loading when the others have
    // finished, the missing path gets a 404, and any other path, such as /covers/ios.png, gets the
    // picture.
    server.script = [&](const QByteArray& path) {
        if (path == "/covers/stall.png") return LoopbackAnswer{200, "image/png", cover, {}, true};
        if (path == "/covers/missing.png") return LoopbackAnswer{404, "text/plain", "no"};
        return LoopbackAnswer{200, "image/png", cover};
    };
    // This is a local copy, so the new site base takes effect only through the set call. That has
    // to come before drawDocument, because the covers are written as site paths and need the
    // loopback server as their base.
    VornDocEnvironment environment = VornDocEnvironment::of(window.get());
    environment.vornDocSiteBase = server.url(QStringLiteral("/"));
    VornDocEnvironment::set(window.get(), environment);
    FakeOpener opener;
    // A spy records only what is emitted after it is built, so it has to exist before the presses.
    QSignalSpy navigations(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    drawDocument(QStringLiteral(
        "::post-grid[title=\"News\" subtitle=\"What shipped\"]\n"
        "- [Native](/news/ios){external} | Product · July 2026 | The native client arrives. | /covers/ios.png\n"
        "- [Same](https://vorn.test/post) | Format | One. Two. Three. Four lines of words that go on and on and on and on and on and on and "
        "on and on and on and on and on and on and on and on and on and on and on and on and on and on and on and on and on and on. | "
        "/covers/stall.png\n"
        "- [Same](javascript:alert) | | <b>tags</b> | /covers/missing.png\n"
        "- [Plain](#)\n::\n\n::post-grid\n::\n"));
    const QList<PostGridBlockView*> grids = renderer->findChildren<PostGridBlockView*>();
    ASSERT_EQ(grids.size(), 2);
    PostGridBlockView* news = grids[0];
    EXPECT_EQ(news->headingText(), "News");
    EXPECT_EQ(news->subtitleText(), "What shipped");
    EXPECT_LT(news->headingRect().bottom(), news->subtitleRect().top());
    EXPECT_LT(news->subtitleRect().bottom(), news->cards()[0]->y()) << "the head sits over the cards";
    // The grid reads its head and then each card as itself.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(news);
    // Two head texts plus four cards make 6, so card i is child 2 + i.
    ASSERT_EQ(read->childCount(), 6);
    EXPECT_EQ(read->child(0)->role(), QAccessible::StaticText);
    EXPECT_EQ(read->child(0)->text(QAccessible::Name), "News");
    EXPECT_EQ(read->child(1)->text(QAccessible::Name), "What shipped");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(read->child(2 + i)->object(), news->cards()[i]);
    ASSERT_EQ(news->cards().size(), 4);
    VornPostGridCard* native = news->cards()[0];
    // The kicker is the authored "Product · July 2026" in capitals, and the accessible name below
    // repeats it in that form.
    EXPECT_EQ(native->kickerText(), "PRODUCT · JULY 2026");
    // Checked first because an empty rectangle could satisfy the upper bound on its right edge.
    // The mark follows the {external} attribute, not the address: the https card has none.
    ASSERT_FALSE(native->externalMarkRect().isEmpty());
    EXPECT_GE(native->externalMarkRect().left(), native->titleRect().right()) << "the arrow follows the title";
    EXPECT_LT(native->externalMarkRect().right(), native->width() / 2) << "a short title keeps the arrow beside its last word";
    EXPECT_TRUE(news->cards()[1]->externalMarkRect().isEmpty());
    EXPECT_EQ(news->cards()[1]->excerptLines().size(), 3) << "an excerpt stops at three lines";
    EXPECT_TRUE(news->cards()[1]->excerptLines().last().endsWith(QChar(0x2026))) << "its last line is cut";
    // Taller than needed is allowed; shorter would clip the card's content.
    for (VornPostGridCard* each : news->cards()) EXPECT_GE(each->height(), each->heightForWidth(each->width())) << "a card is never cut";
    QAccessibleInterface* card = QAccessible::queryAccessibleInterface(native);
    EXPECT_EQ(card->role(), QAccessible::Button);
    EXPECT_EQ(card->text(QAccessible::Name), "PRODUCT · JULY 2026, Native, The native client arrives.");
    // The wording follows the address: a site path navigates even when marked external, while a
    // full https address opens.
    EXPECT_EQ(card->text(QAccessible::Description), "Navigates to /news/ios");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(news->cards()[1])->text(QAccessible::Description), "Opens https://vorn.test/post");
    for (VornPostGridCard* refused : {news->cards()[2], news->cards()[3]}) {
        QAccessibleInterface* plain = QAccessible::queryAccessibleInterface(refused);
        EXPECT_EQ(plain->role(), QAccessible::StaticText) << "a refused href is a plain card";
        EXPECT_EQ(plain->text(QAccessible::Description), "");
    }
    EXPECT_EQ(news->cards()[2]->excerptText(), "<b>tags</b>");
    EXPECT_EQ(news->cards()[2]->excerptLines(), QStringList{"<b>tags</b>"}) << "tags are words";
    EXPECT_FALSE(grids[1]->isVisible()) << "nothing authored draws nothing";
    EXPECT_EQ(grids[1]->heightForWidth(520), 0);

    // Covers: one loads, one waits, one fails into the thumbnail's missing look.
    ThumbnailImage* loaded = news->cards()[0]->cover();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->height(), 150);
    EXPECT_EQ(loaded->width(), native->width());
    // Waits for both the loaded and the failed cover, so the next check finds the stalled one
    // still loading after its neighbours are done.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded->image().has_value() && news->cards()[2]->cover()->failed(); }, 20'000));
    EXPECT_TRUE(news->cards()[1]->cover()->loading());
    grabOnSchemeGround(*window, "vorndockit-post-grid", "document");

    // Presses all four cards near their bottom left corner, so the card itself has to take the
    // press and not just its title. The expected outcome is one navigation, one opened address and
    // nothing from the two plain cards.
    for (VornPostGridCard* each : news->cards()) QTest::mouseClick(each, Qt::LeftButton, {}, QPoint(8, each->height() - 8));
    Platform::ViewKit::Testing::settleEvents();
    ASSERT_EQ(navigations.size(), 1);
    EXPECT_EQ(navigations[0][0].toString(), "/news/ios") << "an external route still navigates inside";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opener.opened().isEmpty(); }, 20'000));
    EXPECT_EQ(opener.opened(), QStringList{"https://vorn.test/post"}) << "the script and # never reach the opener";
}

// A card's action may give the grid new posts (a re-parse from its press): the pressed card outlives its
// own press, and every new card exists before the first of them is shown.
TEST(PostGridRebuild, APressThatBringsNewPostsLeavesThePressedCardUntilItReturns)
{
    kitTestApp();
    QWidget window;
    window.resize(480, 900);
    auto* grid = new VornPostGrid({}, &window);
    grid->setGeometry(0, 0, 480, 900);
    window.show();
    const VornPostGrid::Props next{.title = "Later", .items = {VornPostItem{.title = "One"}, VornPostItem{.title = "Two"}, VornPostItem{.title = "Three"}}};
    // A QPointer turns null when its widget is destroyed, so the test can ask whether the card is
    // alive without touching freed memory.
    QPointer<VornPostGridCard> pressed;
    bool aliveAfterRebuild = false;
    int presses = 0;
    VornPostItem link{.title = "Winter", .isLink = true, .hint = "Navigates to /winter"};
    // Runs inside the card's own press. The alive flag is read right after setProps, while the
    // press is still on the stack; reading it after the click would not show whether the card
    // survived the rebuild.
    link.action = [&] {
        ++presses;
        grid->setProps(next);
        aliveAfterRebuild = !pressed.isNull();
    };
    // The braces copy link into the list, so its action must already be assigned here.
    grid->setProps({.title = "News", .items = {link}});
    ASSERT_EQ(grid->cards().size(), 1);
    pressed = grid->cards()[0];

    // What a show asks of the grid (a reader's look, a host's layout) sees every new card.
    QList<qsizetype> cardsAtShow;
    EventWatch watch([&](QObject* watched, QEvent* event) {
        if (event->type() == QEvent::Show && watched->parent() == grid && qobject_cast<QWidget*>(watched) && watched != pressed)
            cardsAtShow << grid->cards().size();
    });
    QTest::mouseClick(pressed, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(aliveAfterRebuild) << "the card whose press runs is not deleted under it";
    // Each entry is the card count at the moment one new card was shown. Showing each card as it
    // was created would give 1, 2, 3 instead.
    EXPECT_EQ(cardsAtShow, (QList<qsizetype>{3, 3, 3}));
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_TRUE(pressed.isNull()) << "it goes once its press has returned";
    ASSERT_EQ(grid->cards().size(), 3);
    // Counts real child widgets as well as the grid's own list: an old card left behind would make
    // this 4.
    EXPECT_EQ(grid->findChildren<VornPostGridCard*>(Qt::FindDirectChildrenOnly).size(), 3);
    for (VornPostGridCard* card : grid->cards()) EXPECT_TRUE(card->isVisible());
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(grid);
    // One title, no subtitle and three cards make 4, which puts the last card at child 3.
    ASSERT_EQ(read->childCount(), 4);
    EXPECT_EQ(read->child(3)->object(), grid->cards()[2]);
}

TEST(PostGridCatalog, EntryStatesKnobsAndPrintedCalls)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::postGrid();
    EXPECT_EQ(entry.block, "post-grid");
    EXPECT_EQ(entry.glyph, "layout");
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornPostGrid({.title = "News", .subtitle = "What shipped", .items = VornBlockCatalog::corpusPostItems()})));
    EXPECT_EQ(entry.examples[2].code, HOST_CODE(VornPostGrid({.title = "News", .items = {VornPostItem({.title = "Untitled draft"})}})));
    // The knobs at their defaults must print exactly the usage line, so changing a default means
    // changing codeUsage too.
    EXPECT_EQ(entry.knobs->code(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    // With only the subtitle knob on, the call prints neither title nor subtitle, and the excerpt
    // knob being off wraps the items in postItemsWithoutExcerpts. The next two lines check that
    // the props agree: the excerpt is gone and the meta stays.
    EXPECT_EQ(Catalog::postGridKnobCode(knobs({{"subtitle", true}})),
              HOST_CODE(VornPostGrid({.items = VornBlockCatalog::postItemsWithoutExcerpts(VornBlockCatalog::corpusPostItems())})))
        << "a subtitle needs the head";
    EXPECT_FALSE(Catalog::postGridKnobProps(knobs({})).items[0].excerpt);
    EXPECT_EQ(Catalog::postGridKnobProps(knobs({})).items[0].meta, "Product · July 2026");
    expectStateTable(entry, {"showsHead", "showsTitle", "showsSubtitle", "count", "isEmpty"},
                     {{"head and cards", {"true", "true", "true", "2", "false"}},
                      {"no head", {"false", "false", "false", "2", "false"}},
                      {"a title only", {"true", "true", "false", "1", "false"}},
                      {"a blank subtitle is no subtitle", {"true", "true", "false", "1", "false"}},
                      {"a card with no href — a plain card, not a button", {"true", "true", "false", "1", "false"}}});
    // Looked up by position, so a metric added or moved ahead of it breaks this check. The value
    // is the same three-line limit the document test sees on a long excerpt.
    EXPECT_EQ(metricWords(entry)[8], "excerptLineLimit=3 lines");
    grabGalleryPictures(entry, Catalog::postGridExampleWidth, false);
    grabMobileAndDesktopCardPictures(entry);
}

} // namespace
