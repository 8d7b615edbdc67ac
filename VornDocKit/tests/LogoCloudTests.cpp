#include "CatalogChecks.h"
#include "CardPictures.h"
#include "KitDocumentWindow.h"
#include "LoopbackCanary.h"
#include "VornDocKit/Blocks/FilterBar/VornFilterBarFlow.h"
#include "VornDocKit/Blocks/LogoCloud/LogoCloudBlockView.h"
#include "VornDocKit/Blocks/LogoCloud/VornLogoCloudCatalog.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

TEST(LogoCloudStyle, DerivedNamesTilesAndLabels)
{
    const struct {
        QString src, name;
    } names[] = {{"logos/north-wind.png", "north wind"}, {"blue_harbour.svg", "blue harbour"}, {"brand/logo", "logo"},
                 {"a/b.min.svg", "b.min"},          {"brand/", ""},                      {"brand/.svg", ""},
                 {"Mixed-Case.PNG", "Mixed Case"},  {"", ""}};
    for (const auto& n : names) EXPECT_EQ(VornLogoCloudStyle::derivedName(n.src), n.name) << n.src.toStdString();

    const QList<VornLogoItem> items{{" logos/a-b.svg ", std::nullopt}, {"brand/", std::nullopt}, {"  ", "Named"}, {"x.svg", "  Pellor "}};
    const VornLogoCloudStyle style = VornLogoCloudStyle::resolve("  ", items);
    EXPECT_EQ(style.title, std::nullopt);
    EXPECT_EQ(style.tiles, (QList<VornLogoTile>{{0, "a b", "logos/a-b.svg", true}, {1, "Named", "", false}, {2, "Pellor", "x.svg", false}}))
        << "indices count tiles only";
    EXPECT_EQ(style.countSentence, "3 logos");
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
    environment.vornDocSiteBase = server.url(QStringLiteral("/"));
    VornDocEnvironment::set(window.get(), environment);
    drawDocument(QStringLiteral("::logo-cloud[title=\"Trusted by\"]\n- logos/north-wind.png\n- logos/blue_harbour.svg | <b>Blue</b>\n"
                                "- [Mirae](logos/m.svg)\n- logos/red-cedar.svg\n- logos/iron_gate.webp\n- logos/salt-flat.svg\n"
                                "- logos/quiet-river.svg\n::\n\n::logo-cloud[title=\"Empty\"]\n::\n"));
    const QList<LogoCloudBlockView*> clouds = renderer->findChildren<LogoCloudBlockView*>();
    ASSERT_EQ(clouds.size(), 2);
    VornLogoCloud* cloud = clouds[0];
    ASSERT_NE(cloud->titleLabel(), nullptr);
    EXPECT_EQ(cloud->titleLabel()->text(), "TRUSTED BY");
    ASSERT_EQ(cloud->tiles().size(), 7);
    EXPECT_EQ(cloud->tiles()[0]->tile().name, "north wind");
    EXPECT_EQ(cloud->tiles()[1]->tile().name, "<b>Blue</b>") << "tags are words";
    EXPECT_EQ(cloud->tiles()[2]->tile().name, "Mirae");
    EXPECT_EQ(cloud->tiles()[0]->toolTip(), "logos/north-wind.png");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(cloud->tiles()[2])->text(QAccessible::Name), "Mirae");
    // The tiles wrap onto more than one row of at least 32 points, 8 apart.
    EXPECT_GT(cloud->flow()->rows(cloud->tiles()[0]->parentWidget()->width()).size(), 1u);
    EXPECT_EQ(cloud->tiles()[1]->x() - cloud->tiles()[0]->geometry().right() - 1, 8);
    // Its least height is not the height of every tile on a row of its own: a host gives it the rows its
    // width needs (a gallery page held open by that showed a tall empty band).
    EXPECT_LE(cloud->minimumSizeHint().height(), cloud->heightForWidth(cloud->width()));
    ASSERT_NE(clouds[1]->placard(), nullptr);
    EXPECT_EQ(clouds[1]->placard()->label(), "Empty") << "a title with no tiles labels the placard";
    EXPECT_EQ(clouds[1]->placard()->detail(), "no logos");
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
    EXPECT_EQ(entry.knobs->code(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    EXPECT_EQ(Catalog::logoCloudKnobCode(knobs({})), HOST_CODE(VornLogoCloud()));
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
