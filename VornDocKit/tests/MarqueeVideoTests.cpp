/*
 * Covers the marquee and video blocks from the pure style, through the widgets drawn from document
 * markup, to the catalog entry with its printed calls. The document tests share a window fixture:
 * drawDocument fills the window, and the block views are then found through the renderer by type
 * and checked by index, so the order of blocks in the markup matters. A loopback server answers
 * for the site. Its address goes into the environment before drawing, because the poster path is
 * resolved against it.
 */
#include "CatalogChecks.h"
#include "CardPictures.h"
#include "KitDocumentWindow.h"
#include "LoopbackImageServer.h"
#include "PictureBytes.h"
#include "VornDocKit/Blocks/Figure/VornFigure.h"
#include "VornDocKit/Blocks/Marquee/MarqueeBlockView.h"
#include "VornDocKit/Blocks/Marquee/VornMarqueeCatalog.h"
#include "VornDocKit/Blocks/VideoBlockView.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocScrollStrip.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

TEST(MarqueeStyle, KeptItemsAndTheSpokenLabel)
{
    const VornMarqueeStyle style = VornMarqueeStyle::resolve({"  Fresh daily ", "", "   ", "\nOpen late"});
    // Items are numbered after the blanks are dropped: "Open late" is fourth in the input yet
    // takes 1, its leading newline trimmed like the spaces around the first.
    EXPECT_EQ(style.items, (QList<VornMarqueeItem>{{0, "Fresh daily"}, {1, "Open late"}}));
    EXPECT_EQ(style.accessibilityLabel, "Fresh daily, Open late") << "authored case";
    EXPECT_FALSE(style.isEmpty);
    // A list of blanks counts as empty, and no items at all give an empty label.
    EXPECT_TRUE(VornMarqueeStyle::resolve({"", "  "}).isEmpty);
    EXPECT_EQ(VornMarqueeStyle::resolve({}).accessibilityLabel, "");
}

// The overflow check depends on the 400 point width: a window wide enough for all six items would
// leave nothing to scroll.
class MarqueeDocument : public KitDocumentWindow {
protected:
    MarqueeDocument() : KitDocumentWindow(400, 900) {}
};

TEST_F(MarqueeDocument, OneStaticRowThatScrollsByHandAndAStillForAVideo)
{
    LoopbackImageServer server;
    const QByteArray poster = png(64, 36, QColor(0x2e, 0x8a, 0xd8));
    // Every path gets the same picture, so a request for the clip would be answered too; only the
    // path check on the recorded requests tells the two apart.
    server.script = [&](const QByteArray&) { return LoopbackAnswer{200, "image/png", poster}; };
    // This is a local copy, so the new site base takes effect only through the set call.
    VornDocEnvironment environment = VornDocEnvironment::of(window.get());
    environment.vornDocSiteBase = server.url(QStringLiteral("/"));
    VornDocEnvironment::set(window.get(), environment);
    drawDocument(QStringLiteral("::marquee\n- Fresh daily\n- Open late\n- Free parking\n- Walk-ins welcome\n- Gift cards\n"
                                "- Catering for twenty and up\n::\n\n::marquee\n::\n\n"
                                "::video[src=/clip.mp4 poster=/poster.png caption=\"The launch\" alt=\"A rocket\" autoplay loop]\n::\n\n"
                                "::video[src=/clip.mp4]\n::\n\n::video[src=\"\" caption=\"\"]\n::\n"));
    const QList<MarqueeBlockView*> bands = renderer->findChildren<MarqueeBlockView*>();
    ASSERT_EQ(bands.size(), 2);
    MarqueeBlockView* band = bands[0];
    ASSERT_NE(band->strip(), nullptr);
    EXPECT_GT(band->strip()->maximumOffset(), 0) << "the long row overflows at 400 pt and scrolls";
    EXPECT_EQ(band->strip()->offset(), 0) << "it never moves by itself";
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(band);
    EXPECT_EQ(spoken->text(QAccessible::Name), "Fresh daily, Open late, Free parking, Walk-ins welcome, Gift cards, Catering for twenty and up");
    // The band is one element to a screen reader: its name carries all six items and no item is a
    // child.
    EXPECT_EQ(spoken->childCount(), 0);
    EXPECT_EQ(band->row()->starts().size(), 6u);
    EXPECT_EQ(band->row()->height(), band->height() - 2) << "between the two hairlines";
    // The second marquee has no items, so it shows a placard instead of a strip.
    ASSERT_NE(bands[1]->placard(), nullptr);
    EXPECT_EQ(bands[1]->placard()->label(), "Marquee");
    EXPECT_EQ(bands[1]->placard()->detail(), "no items");

    const QList<VideoBlockView*> videos = renderer->findChildren<VideoBlockView*>();
    ASSERT_EQ(videos.size(), 3);
    ASSERT_NE(videos[0]->figure(), nullptr);
    EXPECT_EQ(videos[0]->placard(), nullptr);
    ASSERT_NE(videos[1]->placard(), nullptr);
    EXPECT_EQ(videos[1]->placard()->icon(), "play.rectangle");
    EXPECT_EQ(videos[1]->placard()->label(), "Video");
    EXPECT_EQ(videos[1]->placard()->detail(), "/clip.mp4");
    EXPECT_EQ(videos[2]->placard()->label(), "") << "an empty caption is still the caption";
    // Without this wait the loop below could run over an empty list and pass without checking
    // anything.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests.isEmpty(); }, 20'000));
    Platform::ViewKit::Testing::settleEvents();
    for (const LoopbackRequest& request : server.requests) EXPECT_EQ(request.path, "/poster.png") << "the video itself is never fetched";
    // The picture shows the poster as it loaded, at its own aspect.
    ASSERT_TRUE(QTest::qWaitFor([&] { return videos[0]->figure()->currentPhase() != VornFigureStyle::Phase::loading; }, 20'000));
    Platform::ViewKit::Testing::settleEvents();
    // The wait above ends on any phase but loading, so a failed load is caught here.
    EXPECT_EQ(videos[0]->figure()->currentPhase(), VornFigureStyle::Phase::loaded);
    EXPECT_EQ(videos[0]->height(), videos[0]->figure()->heightForWidth(videos[0]->width())) << "the block grows with the poster";
    grabOnSchemeGround(*window, "vorndockit-marquee", "document");
}

TEST_F(MarqueeDocument, FiftyThousandItemsDrawInBoundedTime)
{
    QString markup = QStringLiteral("::marquee\n");
    for (int i = 0; i < 50'000; ++i) markup += QStringLiteral("- <b>item %1</b>\n").arg(i);
    markup += QStringLiteral("::\n");
    QElapsedTimer clock;
    // The clock starts once the markup is built, so it covers drawing the document, the jump to
    // the middle and the grab, which forces a paint.
    clock.start();
    drawDocument(markup);
    const QList<MarqueeBlockView*> bands = renderer->findChildren<MarqueeBlockView*>();
    ASSERT_EQ(bands.size(), 1);
    EXPECT_EQ(bands[0]->row()->starts().size(), 50'000u);
    bands[0]->strip()->setOffset(bands[0]->strip()->maximumOffset() / 2);
    Platform::ViewKit::Testing::settleEvents();
    bands[0]->grab();
    EXPECT_LT(clock.elapsed(), 60'000);
}

TEST(MarqueeCatalog, EntryStatesKnobsAndPrintedCalls)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::marquee();
    EXPECT_EQ(entry.block, "marquee");
    EXPECT_EQ(entry.glyph, "wind");
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornMarquee({.items = VornBlockCatalog::marqueeItems()})));
    // The knobs at their defaults must print the same call as the entry's usage line.
    EXPECT_EQ(entry.knobs->code(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    EXPECT_EQ(Catalog::marqueeKnobCode(knobs({})), HOST_CODE(VornMarquee()));
    // Values follow the column order. Separators stand between items, so two items have 1, while
    // one item and none both have 0.
    expectStateTable(entry, {"items", "first", "separators", "isEmpty", "reads"},
                     {{"two items", {"2", "Fresh daily", "1", "false", "Fresh daily, Open late"}},
                      {"blank items are dropped", {"2", "Fresh daily", "1", "false", "Fresh daily, Open late"}},
                      {"one item", {"1", "Open late", "0", "false", "Open late"}},
                      {"only blanks — the placard arm", {"0", "—", "0", "true", "—"}}});
    grabGalleryPictures(entry, Catalog::marqueeExampleWidth, false);
    grabMobileAndDesktopCardPictures(entry);
}

} // namespace
