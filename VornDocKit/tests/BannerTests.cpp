/*
 * Checks the banner block from its style decisions to painted pixels and pointer behaviour. The
 * plain tests call the style and look helpers directly, while the fixture draws markup in a 560 by
 * 900 window and finds the resulting banner views in the renderer. Clicks are then followed to one
 * of two ends: a site path reaches the shared navigator, and a web address reaches a link service
 * that records it. That service has to be in place before the clicks, and events are settled
 * before the results are counted.
 */
#include "KitDocumentWindow.h"
#include "Platform/ViewKit/RecordingLinkService.h"
#include "VornDocKit/Blocks/Banner/BannerBlockView.h"
#include "VornDocKit/Primitives/VornDocNavigator.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;

namespace {

TEST(BannerStyle, ResolvingCarriesTheCallersDecisions)
{
    // The five arguments come back in the same order: headline, subtitle, body, button count and
    // flat surface. Nothing is derived from them here, so the count of 3 stays 3.
    EXPECT_EQ(VornBannerStyle::resolve(true, false, true, 3, true), (VornBannerStyle{true, false, true, 3, true}));
    EXPECT_FALSE(VornBannerStyle::resolve(true, true, true, 0, false).showsButtons());
    // Headline and subtitle count untrimmed; only the body needs visible characters.
    const std::pair<std::optional<QString>, bool> present[] = {{std::nullopt, false}, {QString(), false}, {"  ", true}, {"Hi", true}};
    // A null string inside the optional counts as absent, just as a missing optional does, yet two
    // spaces count as present.
    for (const auto& [text, expected] : present) EXPECT_EQ(VornBannerStyle::present(text), expected);
    const std::pair<QString, bool> bodies[] = {{QString(), false}, {" \n\t \r\n", false}, {" a ", true}};
    for (const auto& [text, expected] : bodies) EXPECT_EQ(VornBannerStyle::hasBody(text), expected) << text.toStdString();
}

class BannerDocument : public KitDocumentWindow {
protected:
    BannerDocument() : KitDocumentWindow(560, 900) {}
    QList<BannerBlockView*> banners() const { return renderer->findChildren<BannerBlockView*>(); }
};

TEST_F(BannerDocument, RowsButtonsAndTheirLinks)
{
    auto recording = std::make_shared<Platform::ViewKit::RecordingLinkService>();
    // The recorder replaces the link service for as long as this object lives, so the web link
    // clicked below is noted in the recorder's list.
    Platform::ViewKit::ScopedLinkService scoped(recording);
    QSignalSpy navigations(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    drawDocument(QStringLiteral("::banner[id=announce]\n# Harbex *1.4* is here\nOne file, *two* native clients.\n"
                                "[Get the update]( /download ) {primary}\n[Release notes](https://vorn.test/notes)\n[Nothing]( )\n::\n\n"
                                "::banner\n# Ready to ship?\n[Go](/go)\n::\n\n::banner\n# Only a headline\n::\n\n::banner\n::\n"));
    const QList<BannerBlockView*> shown = banners();
    ASSERT_EQ(shown.size(), 4);
    VornBanner* full = shown[0];
    EXPECT_EQ(full->props().anchorId, "announce");
    // The count is 3 although the third link has a blank target: a button is counted by being
    // written, not by having somewhere to go.
    EXPECT_EQ(full->style(), (VornBannerStyle{true, true, false, 3, false}));
    using Part = VornBanner::Part;
    // The headline keeps its marks as written; the subtitle reads them as emphasis.
    ASSERT_EQ(full->items(Part::headline).size(), 1);
    EXPECT_EQ(full->items(Part::headline)[0]->text->text(), "Harbex *1.4* is here");
    ASSERT_EQ(full->items(Part::subtitle).size(), 1);
    EXPECT_EQ(full->items(Part::subtitle)[0]->text->text(), "One file, two native clients.");
    EXPECT_EQ(full->rects(Part::headline)[0].topLeft(), QPointF(16, 18));
    // One element that reads the band's words, its buttons each a button of its own.
    QAccessibleInterface* band = QAccessible::queryAccessibleInterface(full);
    EXPECT_EQ(band->role(), QAccessible::Grouping);
    EXPECT_EQ(band->text(QAccessible::Name), "Harbex *1.4* is here, One file, two native clients.");
    ASSERT_EQ(band->childCount(), 3);
    EXPECT_EQ(band->child(0)->role(), QAccessible::Button);
    EXPECT_EQ(band->child(0)->text(QAccessible::Name), "Get the update");

    // Headline and buttons: the row's buttons sit 8 + 4 pt under the headline, on the leading edge.
    VornBanner* short_ = shown[1];
    const QRectF headline = short_->rects(Part::headline).value(0);
    EXPECT_EQ(short_->rects(Part::button).value(0).top() - headline.bottom(), 12);
    EXPECT_EQ(short_->rects(Part::button).value(0).left(), 16);
    EXPECT_TRUE(shown[2]->items(Part::button).isEmpty());
    // The 36 is the 18 pt above the headline, seen in its top-left corner earlier, plus 18 pt
    // below it.
    EXPECT_EQ(shown[2]->height(), shown[2]->rects(Part::headline).value(0).height() + 36) << "no row, no extra gap";
    EXPECT_EQ(shown[3]->height(), 36) << "nothing authored: the padded ground alone";

    // Each click lands 6 pt in from a button's corner. Three clicks give one navigation and one
    // opened link, so the blank target adds to neither count.
    for (const QRectF& button : full->rects(Part::button)) QTest::mouseClick(full, Qt::LeftButton, {}, (button.topLeft() + QPointF(6, 6)).toPoint());
    Platform::ViewKit::Testing::settleEvents();
    ASSERT_EQ(navigations.size(), 1);
    EXPECT_EQ(navigations[0][0].toString(), "/download");
    ASSERT_EQ(recording->opened.size(), 1);
    EXPECT_EQ(recording->opened[0], QUrl("https://vorn.test/notes"));
    grabOnSchemeGround(*window, "vorndockit-banner", "document");
}

TEST_F(BannerDocument, MovingFromOneButtonToTheNextLeavesTheHandOnTheNext)
{
    drawDocument(QStringLiteral("::banner\n# Pick one\n[One](/one)\n[Two](/two)\n::\n"));
    VornBanner* banner = banners().value(0);
    ASSERT_NE(banner, nullptr);
    const QList<const VornDocPaintedItem*> buttons = banner->items(VornBanner::Part::button);
    ASSERT_EQ(buttons.size(), 2);
    // Turns a button into its place in the whole item list by pointer distance, because the
    // hovered item is reported as an index into that list, not among the buttons alone. The
    // pointers must still point into the current layout for the subtraction to mean anything.
    const auto index = [&](int i) { return qsizetype(buttons[i] - banner->laidOut().items.data()); };
    QTest::mouseMove(banner, buttons[0]->rect.center().toPoint());
    EXPECT_EQ(banner->hoveredItem(), index(0));
    EXPECT_TRUE(banner->handShown());
    // Straight from button 0 to button 1: the hand stays, on the second.
    QTest::mouseMove(banner, buttons[1]->rect.center().toPoint());
    EXPECT_EQ(banner->hoveredItem(), index(1));
    EXPECT_TRUE(banner->handShown());
    // The override cursor is null when none is set, so it is tested before its shape is read.
    EXPECT_EQ(QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : Qt::ArrowCursor, Qt::PointingHandCursor);
    // Off the buttons, then out of the band: no hand.
    QTest::mouseMove(banner, QPoint(banner->width() - 2, 2));
    EXPECT_EQ(banner->hoveredItem(), -1);
    EXPECT_FALSE(banner->handShown());
    // The pointer returns to a button first, so that the hand is up again and the leave event is
    // what takes it down.
    QTest::mouseMove(banner, buttons[1]->rect.center().toPoint());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(banner, &leave);
    EXPECT_FALSE(banner->handShown());
    // No override may stay behind, since it applies to the whole application and not just to this
    // widget.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(BannerLook, AFlatThemeWashesTheBandAndButtonsFollowTheThemeShape)
{
    kitTestApp();
    QWidget host;
    VornTheme flat = VornTheme::vornSimple();
    flat.heroBgIsFlat = true;
    flat.radiusBtn = 99;
    // The theme is put on the host before the banner is made as its child, so the banner's first
    // style already sees the flat ground. The host also owns the banner and deletes it.
    setVornTheme(&host, flat);
    auto* banner = new VornBanner({QStringLiteral("Flat"), std::nullopt, QString(), {{QStringLiteral("Go"), true}}, std::nullopt}, &host);
    EXPECT_TRUE(banner->style().flatSurface);
    EXPECT_NEAR(VornHero::accentWash(true, flat.accent).color().alphaF(), 0.12, 1e-3);
    EXPECT_EQ(flat.buttonShape().kind, Platform::ViewKit::Shape::Kind::rounded);
    // One step moves the shape: a radius of 99 is still a rounded rectangle, 100 is a capsule.
    flat.radiusBtn = 100;
    EXPECT_EQ(flat.buttonShape().kind, Platform::ViewKit::Shape::Kind::capsule);
    // The outline is the theme's border width but at least 1.5: a border of 0.5 gives 1.5, and 2.0
    // stays 2.0.
    for (const auto& [border, outline] : {std::pair{0.5, 1.5}, {1.5, 1.5}, {2.0, 2.0}}) {
        flat.borderW = border;
        EXPECT_EQ(VornHeroButtonLook::outlineWidth(flat), outline) << border;
    }
}

} // namespace
