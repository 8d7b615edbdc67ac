/*
 * Draws hero images and hero cards into real documents fed by a loopback server, and checks the
 * phase, size, caption and accessible name each one settles in. The fixture maps request paths to
 * fixed answers, so that each way of failing has its own address, and the tests poll the views
 * until those phases settle. Fetch limits, the image cache and the animation clock are shared by
 * the whole process, so a test that changes one has to put it back. Views are found by their
 * position in the document, which ties the indices in the checks to the order in which the markup
 * is built.
 */
#include "KitDocumentWindow.h"
#include "LoopbackImageServer.h"
#include "PictureBytes.h"
#include "Platform/ViewKit/AnimationClock.h"
#include "VornDocKit/Blocks/Hero/HeroBlockView.h"
#include "VornDocKit/Blocks/HeroImage/HeroImageBlockView.h"
#include "VornDocKit/Images/BoundedImageCache.h"
#include "VornDocKit/Images/VornImageFetch.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"

#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
using HeroPhase = VornHeroImageStyle::Phase;

namespace {

// An alt counts as authored once it holds a character, so two blanks show a caption and stay
// untrimmed as the label. An absent alt and an empty one both fall back to "Hero image". Each alt
// is tried in each phase, which shows that the phase has no say in it.
TEST(HeroImageStyle, CaptionAndLabelFollowTheAltAsAuthored)
{
    const std::pair<std::optional<QString>, bool> alts[] = {{std::nullopt, false}, {QString(), false}, {"  ", true}, {"The stage", true}};
    for (const auto& [alt, shows] : alts)
        for (const HeroPhase phase : allHeroImagePhases) {
            const VornHeroImageStyle style = VornHeroImageStyle::resolve(phase, alt);
            // The alt is dereferenced on the branch where it shows, so the nullopt row is never
            // read.
            EXPECT_EQ(style, (VornHeroImageStyle{phase, shows, shows ? *alt : QStringLiteral("Hero image")}));
            EXPECT_EQ(heroImagePhaseFromRaw(rawValue(phase)), phase);
        }
    EXPECT_EQ(heroImagePhaseFromRaw(u"Missing"), std::nullopt);
    // Without an address there is nothing to wait for, so the phase starts at missing instead of
    // passing through loading.
    EXPECT_EQ(VornHeroImageStyle::phaseFor(std::nullopt), HeroPhase::missing);
    EXPECT_EQ(VornHeroImageStyle::phaseFor(QUrl("https://vorn.test/a.png")), HeroPhase::loading);
}

class HeroImageDocument : public KitDocumentWindow {
protected:
    HeroImageDocument() : KitDocumentWindow(460, 4000) {}
    void SetUp() override
    {
        KitDocumentWindow::SetUp();
        // The cache is shared across tests: a picture kept from an earlier one could be shown
        // without a request, and the request checks would then miss it.
        VornRemoteImageCache::shared().removeAll();
        // Paths not listed here, such as /gone.png, fall through to the 404.
        server.script = [](const QByteArray& path) -> LoopbackAnswer {
            if (path == "/wide.png") return {200, "image/png", png(400, 100)};
            if (path == "/tall.png") return {200, "image/png", png(100, 300)};
            // Status and type both claim a good picture, so the failure has to come from the
            // bytes.
            if (path == "/garbage.png") return {200, "image/png", "not a picture at all"};
            if (path == "/huge.png") return {200, "image/png", hugeDeclaredPng()};
            if (path == "/stall.png") return {200, "image/png", {}, {}, true};
            return {404, "text/plain", "not here"};
        };
    }
    void TearDown() override
    {
        // Two tests shorten the deadline to 400 ms. Assigning {} restores the defaults, so the
        // next test's pictures are not cut off.
        VornImageFetch::limits() = {};
        KitDocumentWindow::TearDown();
    }
    // Searches afresh on each call, so after a redraw it returns the views that exist now, in the
    // order of the widget tree.
    QList<HeroImageBlockView*> banners() const { return renderer->findChildren<HeroImageBlockView*>(); }

    // Members are built in the order they are declared: keeping this above the server means the
    // application exists before the server is constructed.
    QApplication& app = kitTestApp();
    LoopbackImageServer server;
};

TEST_F(HeroImageDocument, PicturesFitTheWidthAndWhatWillNotLoadEndsInTheMissingCard)
{
    QString markup;
    for (const char* path : {"/wide.png", "/tall.png", "/gone.png", "/garbage.png", "/huge.png"})
        markup += QStringLiteral("::hero-image[src=\"%1\" alt=\"The stage\"]\n::\n\n").arg(server.url(QString::fromLatin1(path)).toString());
    // These two become banners 5 and 6, after the five served ones: a relative source with no alt,
    // then an empty source with a blank alt.
    markup += QStringLiteral("::hero-image[src=/img/hero.png]\n::\n\n::hero-image[src=\"\" alt=\"  \"]\n::\n");
    drawDocument(markup);
    ASSERT_EQ(banners().size(), 7);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // Banners 5 and 6 have no address to load, so the wait covers the five served ones.
        for (int i = 0; i < 5; ++i)
            if (banners()[i]->currentPhase() == HeroPhase::loading) return false;
        return true;
    }, 20'000));
    // A stall past the loader's deadline: the deadline is made short only once the others have had
    // theirs, so a busy machine's slow answer is never taken for a stall.
    VornImageFetch::limits().deadline = std::chrono::milliseconds(400);
    // The earlier markup is repeated unchanged in front, so the first seven banners keep their
    // indices and the stalled one becomes number 7.
    drawDocument(markup + QStringLiteral("\n\n::hero-image[src=\"%1\" alt=\"The stage\"]\n::\n").arg(server.url(QStringLiteral("/stall.png")).toString()));
    const QList<HeroImageBlockView*> shown = banners();
    ASSERT_EQ(shown.size(), 8);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown[7]->currentPhase() != HeroPhase::loading; }, 20'000));
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(shown[0]->currentPhase(), HeroPhase::loaded);
    // The served picture is 400 by 100, so its height is a quarter of the width it is given; the
    // 100 by 300 one below is three times as tall as it is wide.
    EXPECT_EQ(shown[0]->height(), qRound(shown[0]->width() / 4.0)) << "landscape: full width, never cropped";
    EXPECT_EQ(shown[1]->height(), shown[1]->width() * 3) << "portrait: allowed to be tall";
    // In order: the 404, the undecodable bytes, the oversized picture and the stall. They differ
    // in cause but end in the same card of the same height.
    for (int i : {2, 3, 4, 7}) {
        EXPECT_EQ(shown[i]->currentPhase(), HeroPhase::missing) << i;
        ASSERT_NE(shown[i]->shown(), nullptr);
        EXPECT_EQ(shown[i]->shown()->height(), 220) << i;
        auto* card = static_cast<VornHeroImageMissingCard*>(shown[i]->shown());
        ASSERT_NE(card->caption(), nullptr) << i;
        EXPECT_EQ(static_cast<VornDocLineLimitedText*>(card->caption())->text(), "The stage");
    }
    // A relative source without a base, and a blank one, resolve to no address: no fetch, the card at once.
    for (int i = 5; i <= 6; ++i) {
        EXPECT_EQ(shown[i]->image(), nullptr) << i;
        EXPECT_EQ(shown[i]->currentPhase(), HeroPhase::missing) << i;
    }
    EXPECT_EQ(static_cast<VornHeroImageMissingCard*>(shown[5]->shown())->caption(), nullptr);
    EXPECT_NE(static_cast<VornHeroImageMissingCard*>(shown[6]->shown())->caption(), nullptr) << "blanks are an alt";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(shown[0])->text(QAccessible::Name), "The stage");
    // Banner 5 shows no caption, yet a screen reader still gets a name for it.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(shown[5])->text(QAccessible::Name), "Hero image");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(shown[6])->text(QAccessible::Name), "  ");
    // Only the six served sources were asked for, each once across the re-parse; none carried a cookie
    // or credentials.
    QStringList paths;
    for (const LoopbackRequest& request : server.requests) {
        paths << QString::fromLatin1(request.path);
        EXPECT_FALSE(request.headers.contains("cookie"));
        EXPECT_FALSE(request.headers.contains("authorization"));
    }
    // The fetches overlap and may arrive in any order, so the paths are sorted before comparing. A
    // source fetched twice would appear twice and fail the check.
    paths.sort();
    EXPECT_EQ(paths, (QStringList{"/garbage.png", "/gone.png", "/huge.png", "/stall.png", "/tall.png", "/wide.png"}));
    grabOnSchemeGround(*window, "vorndockit-heroImage", "document-loaded-and-missing");
}

TEST_F(HeroImageDocument, TheLoadingBandBreathesBetweenFullAndHalf)
{
    auto clock = std::make_shared<Platform::ViewKit::ManualClock>();
    // Installed before the document is drawn, so the band animates on a clock that moves when the
    // test advances it.
    Platform::ViewKit::AnimationClock::install(clock);
    drawDocument(QStringLiteral("::hero-image[src=\"%1\"]\n::\n").arg(server.url(QStringLiteral("/stall.png")).toString()));
    HeroImageBlockView* banner = banners().value(0);
    ASSERT_NE(banner, nullptr);
    ASSERT_EQ(banner->currentPhase(), HeroPhase::loading);
    auto* band = dynamic_cast<VornHeroImagePlaceholder*>(banner->shown());
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->height(), 220);
    EXPECT_EQ(band->width(), banner->width());
    // Each first number is added to the time already passed, so the checks fall at 0, 0.55, 1.1
    // and 2.2 seconds: down from 1 through 0.75 to 0.5, then back to 1 after another 1.1 seconds.
    const std::pair<double, double> times[] = {{0, 1}, {0.55, 0.75}, {0.55, 0.5}, {1.1, 1}};
    for (const auto& [step, opacity] : times) {
        clock->advance(step);
        EXPECT_NEAR(band->opacity(), opacity, 1e-6) << step;
    }
    grabOnSchemeGround(*window, "vorndockit-heroImage", "document-loading");
    Platform::ViewKit::AnimationClock::install(nullptr);
}

TEST_F(HeroImageDocument, TheHeroSlotKeepsItsPlaceholderUntilAPictureLoads)
{
    QString markup;
    for (const char* path : {"/wide.png", "/gone.png", "/garbage.png", "/huge.png"})
        markup += QStringLiteral("::hero[image=\"%1\"]\n# Slot\n::\n\n").arg(server.url(QString::fromLatin1(path)).toString());
    markup += QStringLiteral("::hero[image=/img/hero.png]\n# No base\n::\n");
    drawDocument(markup);
    ASSERT_EQ(renderer->findChildren<HeroBlockView*>().size(), 5);
    // The last direct child is the one Qt stacks on top, so it is taken as what the slot shows. An
    // empty slot gives null.
    const auto slotPart = [](HeroBlockView* hero) {
        const auto parts = hero->imageSlot()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        return parts.isEmpty() ? nullptr : parts.last();
    };
    // Success and failure both count as settled; the kind named empty means that no result has
    // come yet.
    const auto settled = [](const QList<HeroBlockView*>& heroes, std::initializer_list<int> which) {
        for (int i : which)
            if (heroes[i]->imageSlot()->phase().kind == AsyncImagePhase::Kind::empty) return false;
        return true;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(renderer->findChildren<HeroBlockView*>(), {0, 1, 2, 3}); }, 20'000));
    // A stalled answer, with a deadline made short only now that the others have had theirs: while it is
    // awaited the slot is the 160-pt placeholder.
    VornImageFetch::limits().deadline = std::chrono::milliseconds(400);
    drawDocument(markup + QStringLiteral("\n::hero[image=\"%1\"]\n# Stall\n::\n").arg(server.url(QStringLiteral("/stall.png")).toString()));
    const QList<HeroBlockView*> heroes = renderer->findChildren<HeroBlockView*>();
    ASSERT_EQ(heroes.size(), 6);
    ASSERT_NE(slotPart(heroes[5]), nullptr);
    // A failed slot keeps the same placeholder, so these checks hold even if the short deadline
    // has already passed.
    EXPECT_EQ(slotPart(heroes[5])->objectName(), "vorndoc.hero.image.placeholder");
    EXPECT_EQ(slotPart(heroes[5])->height(), 160);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(heroes, {5}); }, 20'000));
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(heroes[0]->imageSlot()->phase().kind, AsyncImagePhase::Kind::success);
    EXPECT_EQ(slotPart(heroes[0])->objectName(), "vorndoc.hero.image.picture");
    EXPECT_EQ(slotPart(heroes[0])->height(), qRound(slotPart(heroes[0])->width() / 4.0));
    // A 404, garbage, a picture too large to decode and a stall past the deadline keep the placeholder.
    for (int i : {1, 2, 3, 5}) {
        EXPECT_EQ(heroes[i]->imageSlot()->phase().kind, AsyncImagePhase::Kind::failure) << i;
        EXPECT_EQ(slotPart(heroes[i])->objectName(), "vorndoc.hero.image.placeholder") << i;
        EXPECT_EQ(slotPart(heroes[i])->height(), 160) << i;
    }
    EXPECT_EQ(heroes[4]->imageSlot()->url(), std::nullopt) << "a relative source without a base asks nothing";
    // Four sources from the first draw plus the stalled one: the redraw asks for none of the first
    // four again, and hero 4 has no address to ask for.
    EXPECT_EQ(server.requests.size(), 5);
    for (const LoopbackRequest& request : server.requests) {
        EXPECT_FALSE(request.headers.contains("cookie"));
        EXPECT_FALSE(request.headers.contains("authorization"));
    }
    grabOnSchemeGround(*window, "vorndockit-hero", "document-image-slots");
}

} // namespace
