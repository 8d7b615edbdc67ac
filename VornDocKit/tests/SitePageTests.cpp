/*
 * Draws whole documents in a test window and checks the site blocks as a reader would meet them:
 * their layout at three widths and under changed themes, where their links lead, how they cope
 * with very large input, and what a refresh leaves alone. The fixture supplies the window, the
 * renderer and a local image server, and each test passes markup to drawDocument, then finds the
 * resulting block views among the renderer's children. Pictures load asynchronously, so tests that
 * depend on them wait for the phases to change before they measure. Theme and size changes
 * likewise need settled events before a layout is read.
 */
#include "FakeOpener.h"
#include "KitDocumentWindow.h"
#include "LoopbackImageServer.h"
#include "PictureBytes.h"
#include "ResidentMemory.h"
#include "VornDocKit/Blocks/Banner/BannerBlockView.h"
#include "VornDocKit/Blocks/Cta/CtaBlockView.h"
#include "VornDocKit/Blocks/Features/FeaturesBlockView.h"
#include "VornDocKit/Blocks/Footer/FooterBlockView.h"
#include "VornDocKit/Blocks/Hero/HeroBlockView.h"
#include "VornDocKit/Blocks/HeroImage/HeroImageBlockView.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Images/BoundedImageCache.h"
#include "VornDocKit/Images/VornImageFetch.h"
#include "VornDocKit/Primitives/VornDocAdaptiveGrid.h"
#include "VornDocKit/Primitives/VornDocNavigator.h"
#include "VornDocKit/Renderer/MeasuredSizeClass.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <iostream>

using namespace VornDocKit;

namespace {

// A landing page as an author writes one: hero with its picture and buttons, banners, features, calls to
// action, a hero image and the footer.
QString sitePage(const LoopbackImageServer& server)
{
    // The tests count on this page's make-up: one hero, two banners, one features block, two calls
    // to action, one hero image and one footer. Its button and call-to-action labels are also
    // searched for by exact text. The two-argument form of arg fills both slots in one pass, so a
    // percent sign inside the first address is not taken for the second slot.
    return QStringLiteral(
               "::hero[badge=New align=left image=\"%1\"]\n# Record the riff you just played\n"
               "Sixteen tracks to a click, *pedals* as boards.\n[Start recording](/start) {primary}\n[Read the manual](https://vorn.test/manual)\n::\n\n"
               "::banner[id=announce]\n# Oxbane 2.0 is here\nCapture a pedal in four minutes.\n[Get the update](/download) {primary}\n"
               "[Release notes](/notes)\n::\n\n"
               "::features[cols=\"1 2 3\"]\n### Record {icon=bolt}\nEvery take kept, **nothing lost**.\n\n### Play {icon=paintbrush}\nBoards drawn as stompboxes.\n\n"
               "### Share {icon=airplane}\nLoudness-metered masters.\n::\n\n"
               "::cta[label=\"Try it free\" href=/try primary=true]\n::\n\n::cta[label=\"Compare plans\" href=https://vorn.test/plans]\n::\n\n"
               "::hero-image[src=\"%2\" alt=\"The studio at night\"]\n::\n\n"
               "::banner\n# Questions?\n[Ask us](mailto:hello@vorn.test)\n::\n\n"
               "::footer\n## Product\n- [Pricing](/pricing)\n- [Docs](/docs)\n## Company\n- [About](/about)\n@github https://vorn.test/code\n"
               "@youtube https://vorn.test/watch\n© 2026 Oxbane Studio\n::\n")
        .arg(server.url(QStringLiteral("/hero.png")).toString(), server.url(QStringLiteral("/banner.png")).toString());
}

// Joins the document window with a scripted image server, so the pictures go through a real
// request without leaving the machine.
class SitePage : public KitDocumentWindow {
protected:
    SitePage() : KitDocumentWindow(1100, 2600) {}
    void SetUp() override
    {
        KitDocumentWindow::SetUp();
        // Cached pictures would let a test skip the server, so each test starts with none.
        VornRemoteImageCache::shared().removeAll();
        // Answers by path. The two pictures have different sizes and colours, and any other path
        // gets a 404, so a wrong address shows up as a failed picture.
        server.script = [](const QByteArray& path) -> LoopbackAnswer {
            if (path == "/hero.png") return {200, "image/png", png(600, 200, QColor(0x2a, 0x55, 0x90))};
            if (path == "/banner.png") return {200, "image/png", png(800, 300, QColor(0x90, 0x40, 0x2a))};
            return {404, "text/plain", "not here"};
        };
    }
    // Window and renderer are resized together, and the pending events are run before returning,
    // so that callers can measure the new layout at once.
    void resizeTo(int width)
    {
        window->resize(width, 2600);
        renderer->resize(width, 2600);
        Platform::ViewKit::Testing::settleEvents();
    }

    // Members are initialised in the order they are declared, so the application exists before the
    // server is built.
    QApplication& app = kitTestApp();
    LoopbackImageServer server;
};

TEST_F(SitePage, EveryBlockIsItsAdapterAtEveryWidth)
{
    VornDocMeasuredSizeClass::apply(window.get());
    drawDocument(sitePage(server));
    const auto heroes = renderer->findChildren<HeroBlockView*>();
    const auto banners = renderer->findChildren<BannerBlockView*>();
    const auto features = renderer->findChildren<FeaturesBlockView*>();
    const auto ctas = renderer->findChildren<CtaBlockView*>();
    const auto images = renderer->findChildren<HeroImageBlockView*>();
    const auto footers = renderer->findChildren<FooterBlockView*>();
    // The counts are asserted because the views are picked by index from here on.
    ASSERT_EQ(heroes.size(), 1);
    ASSERT_EQ(banners.size(), 2);
    ASSERT_EQ(features.size(), 1);
    ASSERT_EQ(ctas.size(), 2);
    ASSERT_EQ(images.size(), 1);
    ASSERT_EQ(footers.size(), 1);
    HeroBlockView* hero = heroes[0];
    // Waits for both pictures to leave their starting phase, not for success. A picture that fails
    // then ends the wait at once, and the checks that follow report the phase it reached instead
    // of a bare timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return hero->imageSlot()->phase().kind != AsyncImagePhase::Kind::empty && images[0]->currentPhase() != VornHeroImageStyle::Phase::loading;
    }, 20'000));
    EXPECT_EQ(hero->imageSlot()->phase().kind, AsyncImagePhase::Kind::success);
    EXPECT_EQ(images[0]->currentPhase(), VornHeroImageStyle::Phase::loaded);
    // The hero is a container of its parts with no words of its own.
    QAccessibleInterface* heroRead = QAccessible::queryAccessibleInterface(hero);
    EXPECT_EQ(heroRead->role(), QAccessible::Grouping);
    EXPECT_TRUE(heroRead->text(QAccessible::Name).isEmpty());
    EXPECT_GT(heroRead->childCount(), 0);

    // The column counts follow the page's cols="1 2 3", one value for each width. The widest row
    // comes last on purpose of the steps after the loop: the themed pictures are named for 1100
    // and rely on the window still having that width.
    const struct {
        int width;
        const char* group;
        int columns;
    } widths[] = {{400, "vorndoc.hero.actions.stacked", 1}, {800, "vorndoc.hero.actions.row", 2}, {1100, "vorndoc.hero.actions.row", 3}};
    for (const auto& row : widths) {
        resizeTo(row.width);
        // Adds the width to the message of a failure inside the loop, which would otherwise look
        // the same for each row.
        SCOPED_TRACE(row.width);
        EXPECT_EQ(hero->buttonGroupName(), row.group);
        EXPECT_EQ(features[0]->columnCount(), row.columns);
        const QList<QRectF> buttons = hero->rects(VornHero::Part::button);
        ASSERT_EQ(buttons.size(), 2);
        // The 32 is taken off the hero's whole width, so a hero 400 wide has buttons 368 wide. At
        // the larger widths the two buttons share a line instead, which equal tops show.
        if (row.width == 400) EXPECT_EQ(buttons[0].width(), hero->width() - 32) << "full width on a phone";
        else EXPECT_EQ(buttons[0].top(), buttons[1].top());
        EXPECT_EQ(hero->imageSlot()->width(), hero->width() - 32);
        grabOnSchemeGround(*window, "vorndockit-sitepage", "corpus-" + std::to_string(row.width));
    }
    // A theme whose hero ground is the accent itself, with capsule buttons.
    VornTheme flat = VornTheme::vornSimple();
    flat.heroBgIsFlat = true;
    flat.radiusBtn = 100;
    flat.radiusChip = 100;
    // The theme is set on the window but read back from the blocks, so events have to settle
    // before their styles are checked.
    setVornTheme(window.get(), flat);
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_TRUE(hero->style().flatSurface);
    EXPECT_TRUE(banners[0]->style().flatSurface);
    grabOnSchemeGround(*window, "vorndockit-sitepage", "corpus-1100-flat-capsules");
    // Starts again from the plain theme, so the flat ground and capsule radii set above do not
    // carry over.
    VornTheme square = VornTheme::vornSimple();
    square.radiusBtn = 8;
    square.borderW = 2;
    setVornTheme(window.get(), square);
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(VornHeroButtonLook::outlineWidth(square), 2);
    grabOnSchemeGround(*window, "vorndockit-sitepage", "corpus-1100-radius-8");
}

TEST_F(SitePage, LinksLeaveOnlyAsARouteOrAWebAddress)
{
    FakeOpener opener;
    // A spy records only what is emitted after it is attached, so it must exist before the first
    // click. The navigator is shared, which lets one spy hear all the blocks.
    QSignalSpy navigations(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    // The spaces around /start are deliberate, as the route must come out trimmed. The lone hash,
    // script and file addresses are spread over hero, call to action and footer because each block
    // handles its own clicks.
    drawDocument(QStringLiteral("::hero\n# Links\n[Route](  /start  )\n[Hash](#)\n[Script](javascript:alert(1))\n[File](file:///etc/passwd)\n::\n\n"
                                "::cta[label=\"Hash\" href=\"#\"]\n::\n\n::cta[label=\"File\" href=\"file:///etc/passwd\"]\n::\n\n"
                                "::footer\n## Bad\n- [Script](javascript:alert(1))\n- [File](file:///etc/passwd)\n::\n\n"
                                "::hero\n# Web\n[Web](https://vorn.test/manual)\n::\n"));
    const auto heroes = renderer->findChildren<HeroBlockView*>();
    // The first hero holds the route and the refused links and the second the web link, so the two
    // groups can be clicked separately.
    ASSERT_EQ(heroes.size(), 2);
    // The refused ones first: none may reach the opener.
    for (const QRectF& button : heroes[0]->rects(VornHero::Part::button))
        QTest::mouseClick(heroes[0], Qt::LeftButton, {}, (button.topLeft() + QPointF(4, 4)).toPoint());
    // The click is aimed just inside the painted pill, not at the widget's corner, because the
    // button is painted within the view and is not a child widget.
    for (CtaBlockView* cta : renderer->findChildren<CtaBlockView*>())
        QTest::mouseClick(cta, Qt::LeftButton, {}, (cta->pillRect().topLeft() + QPointF(4, 4)).toPoint());
    FooterBlockView* footer = renderer->findChildren<FooterBlockView*>().value(0);
    for (const VornDocPaintedItem* link : footer->items(VornFooter::Part::link))
        QTest::mouseClick(footer, Qt::LeftButton, {}, (link->rect.topLeft() + QPointF(2, 2)).toPoint());
    // Eight links are written ahead of the web one, and the route alone may emit navigate.
    ASSERT_EQ(navigations.size(), 1);
    EXPECT_EQ(navigations[0][0].toString(), "/start") << "the route trimmed";
    QTest::mouseClick(heroes[1], Qt::LeftButton, {}, (heroes[1]->rects(VornHero::Part::button).value(0).topLeft() + QPointF(4, 4)).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opener.opened().isEmpty(); }, 20'000)) << "the web address reaches the opener";
    // Comparing the whole list also proves that none of the links clicked earlier reached the
    // opener, which is why the web link is clicked last.
    EXPECT_EQ(opener.opened(), QStringList{"https://vorn.test/manual"});
}

TEST_F(SitePage, HostileInputDrawsLiterallyInBoundedTimeAndMemory)
{
    QString buttons;
    for (int i = 0; i < 500; ++i) buttons += QStringLiteral("[Button %1](/b/%1)\n").arg(i);
    QString links;
    // Ten thousand links share 50 labels, so each label occurs 200 times. A lookup by label would
    // merge them, and the count checked below would fall short.
    for (int i = 0; i < 10'000; ++i) links += QStringLiteral("- [Link %1](/l/%1)\n").arg(i % 50);
    // The phrase is 21 characters long, so 1,000,000 / 21 gives 47,619 repeats and a headline of
    // 999,999 characters.
    const QString headline = QStringLiteral("A long headline word ").repeated(1'000'000 / 21);
    const QString markup = QStringLiteral("::hero\n# <script>alert(1)</script><b>bold?</b>\n") + buttons + QStringLiteral("::\n\n::footer\n## Many\n") + links +
                           QStringLiteral("::\n\n::hero\n# ") + headline + QStringLiteral("\n::\n");
    // Measured after the markup is built, so the input strings are not counted in the growth.
    const qint64 before = residentBytes();
    QElapsedTimer timer;
    timer.start();
    drawDocument(markup);
    // Read straight after the draw, before the memory reading and the checks can add to it.
    const qint64 elapsed = timer.elapsed();
    const qint64 grown = residentBytes() - before;
    std::cout << "hostile site page: " << elapsed << " ms, " << grown / (1 << 20) << " MiB more resident\n";
    const auto heroes = renderer->findChildren<HeroBlockView*>();
    ASSERT_EQ(heroes.size(), 2);
    EXPECT_EQ(heroes[0]->items(VornHero::Part::headline).value(0)->name, "<script>alert(1)</script><b>bold?</b>") << "tags are words, drawn as written";
    EXPECT_EQ(heroes[0]->items(VornHero::Part::button).size(), 500);
    const auto footers = renderer->findChildren<FooterBlockView*>();
    ASSERT_EQ(footers.size(), 1);
    EXPECT_EQ(footers[0]->items(VornFooter::Part::link).size(), 10'000) << "repeated labels each keep their own link";
    // The headline ends in a space that parsing drops, so the expected length is the trimmed one,
    // 999,998.
    EXPECT_EQ(heroes[1]->items(VornHero::Part::headline).value(0)->name.size(), headline.trimmed().size());
    EXPECT_LT(elapsed, 60'000);
    // The limit is 1 GiB of growth, generous enough to allow for differences between machines
    // while still catching runaway use.
    EXPECT_LT(grown, qint64(1) << 30);
}

TEST_F(SitePage, ARefreshThatLeavesABlockAsItWasKeepsWhatItDrew)
{
    const QString page = sitePage(server);
    drawDocument(page);
    HeroBlockView* hero = renderer->findChildren<HeroBlockView*>().value(0);
    BannerBlockView* banner = renderer->findChildren<BannerBlockView*>().value(0);
    HeroImageBlockView* image = renderer->findChildren<HeroImageBlockView*>().value(0);
    // The raw pointers are used across later draws, so all three views must have been found before
    // going on.
    ASSERT_TRUE(hero && banner && image);
    // The pictures arrive from the server when they do, and a picture that arrives lays its block out
    // anew: the refresh is measured against the page as it stands once they are in.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return hero->imageSlot()->phase().kind != AsyncImagePhase::Kind::empty && image->currentPhase() != VornHeroImageStyle::Phase::loading;
    }, 20'000));
    Platform::ViewKit::Testing::settleEvents();
    // Keeps the address of each layout, not its contents. The check works because a block that is
    // laid out again gets a new layout object at another address.
    const VornDocPaintedLayout* drawn = &hero->laidOut();
    const VornDocPaintedLayout* bannerDrawn = &banner->laidOut();
    // replace edits a string in place, so it is given a copy. Each refresh thus differs from the
    // original page by a single label.
    drawDocument(QString(page).replace(QStringLiteral("Try it free"), QStringLiteral("Try it now")));
    EXPECT_EQ(renderer->findChildren<HeroBlockView*>().value(0), hero);
    EXPECT_EQ(&hero->laidOut(), drawn) << "the unchanged hero was not laid out again";
    EXPECT_EQ(&banner->laidOut(), bannerDrawn);
    EXPECT_EQ(renderer->findChildren<CtaBlockView*>().value(0)->props().label, "Try it now");
    drawDocument(QString(page).replace(QStringLiteral("Start recording"), QStringLiteral("Record now")));
    // The counterpart of the checks above: a hero whose markup did change must show the new label,
    // and through the same view pointer as before.
    EXPECT_EQ(hero->items(VornHero::Part::button).value(0)->name, "Record now");
}

} // namespace
