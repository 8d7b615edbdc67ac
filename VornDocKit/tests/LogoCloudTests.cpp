/*
 * Checks the logo cloud from the naming of tiles to the wrapped, drawn card. Plain values go
 * through the style resolver first; then a document is drawn with its site base pointing at a
 * local server, so that a request for a logo would be recorded. That test reads tile rectangles,
 * tool tips and the accessibility tree from the same cloud and ends by requiring that no request
 * arrived. The catalog test compares the printed calls and the state table with the entry.
 */
#include "CatalogChecks.h"
#include "CardPictures.h"
#include "KitDocumentWindow.h"
#include "LoopbackCanary.h"
#include "VornDocKit/Blocks/LogoCloud/LogoCloudBlockView.h"
#include "VornDocKit/Blocks/LogoCloud/VornLogoCloudCatalog.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QToolTip>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

TEST(LogoCloudStyle, DerivedNamesTilesAndLabels)
{
    // The name is the last path part without its last extension, with dashes and underscores
    // turned into spaces and the case kept. So "a/b.min.svg" gives "b.min", while "brand/" and
    // "brand/.svg" leave nothing.
    const struct {
        QString src, name;
    } names[] = {{"logos/north-wind.png", "north wind"}, {"blue_harbour.svg", "blue harbour"}, {"brand/logo", "logo"},
                 {"a/b.min.svg", "b.min"},          {"brand/", ""},                      {"brand/.svg", ""},
                 {"Mixed-Case.PNG", "Mixed Case"},  {"", ""}};
    for (const auto& n : names) EXPECT_EQ(VornLogoCloudStyle::derivedName(n.src), n.name) << n.src.toStdString();

    // Four items give three tiles: "brand/" has no authored name and derives an empty one, so it
    // is skipped. The blank source stays because it has a name. The last field of a tile says
    // whether its name was derived.
    const QList<VornLogoItem> items{{" logos/a-b.svg ", std::nullopt}, {"brand/", std::nullopt}, {"  ", "Named"}, {"x.svg", "  Pellor "}};
    const VornLogoCloudStyle style = VornLogoCloudStyle::resolve("  ", items);
    EXPECT_EQ(style.title, std::nullopt);
    EXPECT_EQ(style.tiles, (QList<VornLogoTile>{{0, "a b", "logos/a-b.svg", true}, {1, "Named", "", false}, {2, "Pellor", "x.svg", false}}))
        << "indices count tiles only";
    EXPECT_EQ(style.countSentence, "3 logos");
    // The blank title counts as none, so the spoken label falls back to "Logos" and then lists the
    // tile names.
    EXPECT_EQ(style.accessibilityLabel, "Logos — a b, Named, Pellor");
    EXPECT_EQ(VornLogoCloudStyle::resolve(std::nullopt, {}).accessibilityLabel, "Logos — no logos");
    EXPECT_EQ(VornLogoCloudStyle::countSentenceOf(1), "1 logo");
    EXPECT_EQ(VornLogoCloudStyle::countSentenceOf(0), "No logos");
}

class LogoCloudDocument : public KitDocumentWindow {
protected:
    LogoCloudDocument() : KitDocumentWindow(440, 900) {}
};

TEST_F(LogoCloudDocument, TilesWrapCarryTheirSourcesAndNothingIsFetched)
{
    LoopbackImageServer server;
    server.script = [](const QByteArray&) { return LoopbackAnswer{200, "image/png", "x"}; };
    VornDocEnvironment environment = VornDocEnvironment::of(window.get());
    // Relative sources now resolve to the local server. This is set before drawing; otherwise the
    // check for no requests at the end would prove nothing.
    environment.vornDocSiteBase = server.url(QStringLiteral("/"));
    VornDocEnvironment::set(window.get(), environment);
    drawDocument(QStringLiteral("::logo-cloud[title=\"Trusted by\"]\n- logos/north-wind.png\n- logos/blue_harbour.svg | <b>Blue</b>\n"
                                "- [Mirae](logos/m.svg)\n- logos/red-cedar.svg\n- logos/iron_gate.webp\n- logos/salt-flat.svg\n"
                                "- logos/quiet-river.svg\n::\n\n::logo-cloud[title=\"Empty\"]\n::\n"));
    const QList<LogoCloudBlockView*> clouds = renderer->findChildren<LogoCloudBlockView*>();
    // The second cloud has a title and no items, and is there for the placard checks below.
    ASSERT_EQ(clouds.size(), 2);
    VornLogoCloud* cloud = clouds[0];
    EXPECT_EQ(cloud->titleText(), "TRUSTED BY");
    ASSERT_EQ(cloud->tiles().size(), 7);
    EXPECT_EQ(cloud->tiles()[0].name, "north wind");
    EXPECT_EQ(cloud->tiles()[1].name, "<b>Blue</b>") << "tags are words";
    EXPECT_EQ(cloud->tiles()[2].name, "Mirae");
    const QList<QRect> tiles = cloud->tileRects();
    ASSERT_EQ(tiles.size(), 7);
    EXPECT_EQ(cloud->toolTipAt(tiles[0].center()), "logos/north-wind.png");
    EXPECT_EQ(cloud->toolTipAt(cloud->titleRect().center()), QString()) << "only tiles carry a source";
    // The event is sent directly, so the test does not wait for Qt's hover delay. It needs both
    // the widget position and the global one.
    QHelpEvent hover(QEvent::ToolTip, tiles[2].center(), cloud->mapToGlobal(tiles[2].center()));
    QCoreApplication::sendEvent(cloud, &hover);
    EXPECT_EQ(QToolTip::text(), "logos/m.svg") << "hovering a tile shows its source";
    // The tool tip is shared by the whole application, so it is cleared before it can reach a
    // later check.
    QToolTip::hideText();
    // A reader meets the title, then each tile by its name with its source as the description.
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(cloud);
    EXPECT_EQ(reader->text(QAccessible::Name), "Trusted by");
    // The title is child 0 and the seven tiles follow, so tile n is child n + 1: child 3 is the
    // third tile, "Mirae". The cloud's own name keeps the authored case, while the title child
    // reads as drawn, in capitals.
    ASSERT_EQ(reader->childCount(), 8);
    EXPECT_EQ(reader->child(0)->text(QAccessible::Name), "TRUSTED BY");
    EXPECT_EQ(reader->child(3)->role(), QAccessible::StaticText);
    EXPECT_EQ(reader->child(3)->text(QAccessible::Name), "Mirae");
    EXPECT_EQ(reader->child(1)->text(QAccessible::Description), "logos/north-wind.png");
    // The tiles wrap onto more than one row of at least 32 points, 8 apart, under the title, inside the card.
    EXPECT_GT(cloud->rows(cloud->width()).size(), 1u);
    // QRect::right() is left + width - 1, so one more is taken off to get the true gap. The same
    // holds for bottom() in the next check.
    EXPECT_EQ(tiles[1].x() - tiles[0].right() - 1, 8);
    // The row starts 12 below the title and is 32 high here, with the tile centred in it. A tile
    // 28 high would sit 2 lower, at 14.
    EXPECT_EQ(tiles[0].top() - cloud->titleRect().bottom() - 1, 12 + (32 - tiles[0].height()) / 2);
    EXPECT_EQ(tiles[0].left(), 16);
    for (const QRect& tile : tiles) EXPECT_TRUE(cloud->rect().adjusted(16, 16, -16, -16).contains(tile)) << tile.x() << "," << tile.y();
    // Its least height is not the height of every tile on a row of its own: a host gives it the rows its
    // width needs (a gallery page held open by that showed a tall empty band).
    EXPECT_LE(cloud->minimumSizeHint().height(), cloud->heightForWidth(cloud->width()));
    ASSERT_NE(clouds[1]->placard(), nullptr);
    EXPECT_EQ(clouds[1]->placard()->label(), "Empty") << "a title with no tiles labels the placard";
    EXPECT_EQ(clouds[1]->placard()->detail(), "no logos");
    // Runs after all the layout and hover checks, so a fetch started by one of those would be
    // counted as well.
    EXPECT_TRUE(requestsBeforeCanary(server).isEmpty()) << "no logo is fetched";
    grabOnSchemeGround(*window, "vorndockit-logo-cloud", "document");
}

TEST(LogoCloudCatalog, EntryStatesKnobsAndPrintedCalls)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::logoCloud();
    EXPECT_EQ(entry.block, "logo-cloud");
    EXPECT_EQ(entry.glyph, "award");
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornLogoCloud({.title = "Trusted by", .items = VornBlockCatalog::logoCloudTrustedItems()})));
    // The knobs' starting values must print the same call as the entry's usage line, so a changed
    // default has to be made in both places.
    EXPECT_EQ(entry.knobs->code(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    EXPECT_EQ(Catalog::logoCloudKnobCode(knobs({})), HOST_CODE(VornLogoCloud()));
    // The count covers the tiles, and the derived column covers only those named from their
    // source: "2 logos" with "1" means that one name was authored. The last column joins the first
    // tile's name and source.
    expectStateTable(entry, {"title", "count", "derived", "isEmpty", "first tile"},
                     {{"titled — a derived and an authored name", {"Trusted by", "2 logos", "1", "false", "halvory ← assets/logos/halvory.svg"}},
                      {"dashes and underscores read as spaces", {"Customers", "7 logos", "5", "false", "north wind ← logos/north-wind.png"}},
                      {"a blank name is derived; no source and no name has no tile",
                       {"—", "2 logos", "2", "false", "quiet river ← brand/quiet-river.svg"}},
                      {"a blank title is none", {"—", "2 logos", "1", "false", "halvory ← assets/logos/halvory.svg"}},
                      {"nothing authored — the placard arm", {"—", "No logos", "0", "true", "—"}}});
    grabGalleryPictures(entry, Catalog::logoCloudExampleWidth, false);
    grabMobileAndDesktopCardPictures(entry);
}

} // namespace
