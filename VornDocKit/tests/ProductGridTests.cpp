/*
 * Checks a product grid from its pure rules up to its catalogue entry. Tables of inputs first pin
 * the column, ink, emblem, link and call-to-action rules without any widget. The document tests
 * then feed markup through the renderer, find the grid views it made, and read their geometry,
 * accessibility tree, pixels and presses. Presses leave by two routes, a navigator signal for site
 * paths and a recording link service for web addresses, so both recorders must be in place before
 * the first press. The last tests replace a grid's products from inside a press and compare the
 * catalogue's printed code, knobs and states with expected values.
 */
#include "CatalogChecks.h"
#include "CardPictures.h"
#include "EventWatch.h"
#include "KitDocumentWindow.h"
#include "ResidentMemory.h"
#include "Platform/ViewKit/RecordingLinkService.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Blocks/ProductGrid/ProductGridBlockView.h"
#include "VornDocKit/Blocks/ProductGrid/VornProductGridCatalog.h"
#include "VornDocKit/Images/ThumbnailImage.h"
#include "VornDocKit/Primitives/VornDocAdaptiveGrid.h"
#include "VornDocKit/Primitives/VornDocNavigator.h"
#include "VornDocKit/Renderer/MeasuredSizeClass.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QAccessible>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <iostream>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;
using Size = VornDocSizeClass;
using Emblem = VornProductEmblem;

namespace {

TEST(ProductGridStyle, ColumnsInksAndEmblems)
{
    // A row gives the group's own column count, the block's count per size class, the size class
    // and the tile flag, then the count that must come out.
    struct Columns {
        std::optional<int> group;
        std::optional<VornPerClassColumns> block;
        Size sizeClass;
        bool tiles;
        int columns;
    };
    // The group's count wins over the block's, and the block's over the default: group 2 against a
    // block of 1, 1, 1 gives 2. Out-of-range counts are pulled into range rather than ignored, so
    // 0 becomes 1 and 7 becomes 3. With neither given, the classic row gets 1 column and the tiles
    // row 2, even on mobile.
    const Columns columns[] = {
        {std::nullopt, std::nullopt, Size::desktop, false, 1},
        {std::nullopt, std::nullopt, Size::mobile, true, 2},
        {0, std::nullopt, Size::mobile, false, 1},
        {7, std::nullopt, Size::mobile, true, 3},
        {2, VornPerClassColumns(1, 1, 1), Size::desktop, false, 2},
        {std::nullopt, VornPerClassColumns(1, 2, 2), Size::mobile, false, 1},
        {std::nullopt, VornPerClassColumns(1, 2, 2), Size::tablet, false, 2},
        {std::nullopt, VornPerClassColumns(1, 2, 2), Size::desktop, true, 2},
        {std::nullopt, VornPerClassColumns(0, 2, 2), Size::mobile, true, 1},
    };
    for (const Columns& c : columns)
        EXPECT_EQ(VornProductGridStyle::columns(c.group, c.block, c.sizeClass, c.tiles), c.columns) << c.group.value_or(-1);

    const QColor primary(10, 20, 30), secondary(40, 50, 60, 128);
    struct Inks {
        QString bg;
        QColor title, tagline;
    };
    // A flat colour or gradient chooses its own ink: white when marked dark, black otherwise, with
    // the tagline at alpha 204 or 179. The word theme hands a colour back to the theme's inks. An
    // image keeps the theme's inks even when marked dark, and so do a surface and a blank word.
    const Inks inks[] = {
        {"color:#2e8ad8 dark", Qt::white, QColor(255, 255, 255, 204)},
        {"color:#2e8ad8", Qt::black, QColor(0, 0, 0, 179)},
        {"color:#2e8ad8 theme", primary, secondary},
        {"gradient:#f97316, #ec4899 dark", Qt::white, QColor(255, 255, 255, 204)},
        {"image:/a.png dark", primary, secondary},
        {"surface", primary, secondary},
        {"Surface", primary, secondary},
        {"  ", primary, secondary},
    };
    for (const Inks& c : inks) {
        const auto spec = VornProductGridStyle::background(c.bg);
        EXPECT_EQ(VornProductGridStyle::titleInk(spec, primary), c.title) << c.bg.toStdString();
        // QColor stores channels in sixteen bits, so an alpha set as a fraction can differ from
        // one set as an integer although both round to the same byte. Comparing rgba() tests the
        // eight-bit value: 0.7 of 255 is 178.5, which rounds to 179.
        EXPECT_EQ(VornProductGridStyle::taglineInk(spec, secondary).rgba(), c.tagline.rgba()) << c.bg.toStdString();
    }

    struct Emblems {
        std::optional<QString> word;
        Emblem emblem;
    };
    // The word is trimmed before it is judged, and an icon: prefix with nothing after it gives no
    // emblem. The prefix is matched by case, so "Icon:globe" falls through to being an image path.
    const Emblems emblems[] = {
        {std::nullopt, {}},
        {" \t", {}},
        {"icon:", {}},
        {"icon:  ", {}},
        {" icon: globe ", {Emblem::Kind::glyph, "globe"}},
        {"Icon:globe", {Emblem::Kind::image, "Icon:globe"}},
        {" /img/shoe.png ", {Emblem::Kind::image, "/img/shoe.png"}},
    };
    for (const Emblems& c : emblems) EXPECT_EQ(VornProductGridStyle::emblem(c.word), c.emblem) << c.word.value_or("(none)").toStdString();
}

// Builds a parsed item from its link and up to two authored calls to action. An omitted argument
// stays nullopt, which the tables below keep apart from a blank string or a "-", though several of
// these end in the same result.
VorndocRender::NativeProductItem nativeItem(QString href, std::optional<QString> cta1Label = {}, std::optional<QString> cta1Href = {},
                                            std::optional<QString> cta2Label = {}, std::optional<QString> cta2Href = {})
{
    VorndocRender::NativeProductItem item;
    item.name = QStringLiteral("Shoe");
    item.href = std::move(href);
    item.cta1Label = std::move(cta1Label);
    item.cta1Href = std::move(cta1Href);
    item.cta2Label = std::move(cta2Label);
    item.cta2Href = std::move(cta2Href);
    return item;
}

TEST(ProductGridAdapter, LinksAndCallsToAction)
{
    // Site paths, https and mailto count as links, with outer spaces ignored. A lone dash is the
    // author's way to say no link, and a bare "#" is refused along with the javascript and file
    // schemes.
    const struct {
        QString href;
        bool link;
    } links[] = {{"/signup", true}, {" https://vorn.test ", true}, {"mailto:a@b.c", true}, {"-", false}, {" - ", false},
                 {"  ", false},     {"#", false},                 {"javascript:alert(1)", false}, {"file:///etc/passwd", false}};
    for (const auto& c : links) EXPECT_EQ(ProductGridBlockView::isLink(c.href), c.link) << c.href.toStdString();

    struct Case {
        VorndocRender::NativeProductItem item;
        QStringList labels, hints;
    };
    // The first call falls back piece by piece: a blank label becomes "Learn more", and a missing
    // or "-" target becomes the item's own href. So "/own" with " Buy " and "-" gives Buy to /own.
    // The second call has no such fallback and is dropped unless it has both a label and a real
    // link. An item with no href can still show its second call alone, as the Docs row does.
    const Case cases[] = {
        {nativeItem("/signup"), {"Learn more"}, {"Navigates to /signup"}},
        {nativeItem("-"), {}, {}},
        {nativeItem("-", "Buy", " /buy "), {"Buy"}, {"Navigates to /buy"}},
        {nativeItem("/own", " Buy ", "-"), {"Buy"}, {"Navigates to /own"}},
        {nativeItem("/own", "  ", std::nullopt), {"Learn more"}, {"Navigates to /own"}},
        {nativeItem("/own", {}, {}, "  ", "/two"), {"Learn more"}, {"Navigates to /own"}},
        {nativeItem("/own", {}, {}, "Docs", "-"), {"Learn more"}, {"Navigates to /own"}},
        {nativeItem("", {}, {}, "Docs", "https://vorn.test/docs"), {"Docs"}, {"Opens https://vorn.test/docs"}},
        {nativeItem("/own", "Try", "/try", "Docs", "/docs"), {"Try", "Docs"}, {"Navigates to /try", "Navigates to /docs"}},
    };
    for (const Case& c : cases) {
        QStringList labels, hints;
        // The comma operator keeps both appends in the one loop body, so labels and hints stay
        // paired by index.
        for (const VornProductCta& cta : ProductGridBlockView::ctas(c.item)) labels << cta.label, hints << cta.hint;
        EXPECT_EQ(labels, c.labels) << c.item.href.toStdString();
        EXPECT_EQ(hints, c.hints) << c.item.href.toStdString();
    }
    // The whole-item conversion has to agree with the link rule: a refused href must leave no hint
    // to read out and no "Learn more" to press.
    const VornProductItem refused = ProductGridBlockView::item(nativeItem("javascript:alert(1)"));
    EXPECT_FALSE(refused.isLink);
    EXPECT_EQ(refused.hint, "");
    EXPECT_TRUE(refused.ctas.empty()) << "a refused link is a static card";
}

// TEST_F derives a class from this fixture for each test, which is why a protected constructor is
// enough. The tests below take drawDocument, renderer and window from the base.
class ProductGridDocument : public KitDocumentWindow {
protected:
    ProductGridDocument() : KitDocumentWindow(640, 1800) {}
};

TEST_F(ProductGridDocument, CardsTilesTheirGroundsAndTheirPresses)
{
    // The recorder is shared with the scope object so that the test can read what was opened after
    // the presses. The scope lasts to the end of the test and so covers each press in it.
    auto recording = std::make_shared<Platform::ViewKit::RecordingLinkService>();
    Platform::ViewKit::ScopedLinkService scoped(recording);
    // The navigator is shared by the whole process, so the spy is attached here, before any press,
    // and collects from this point on.
    QSignalSpy navigations(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    drawDocument(QStringLiteral(
        "::product-grid\n### Platforms\n- Vornspace | /img/globe.png | /vornspace | One **place**\n- Static | icon: | - | Not a link\n"
        "- <b>Tag</b> | | javascript:alert(1) | refused\n::\n\n"
        "::product-grid[tiles]\n### Promo {cols=2}\n- Blue | icon:globe | /blue | Deep water | color:#2e8ad8 dark | [Try it](/signup)\n"
        "- Sunset | icon:zap | https://vorn.test/sunset | Warm | gradient:linear-gradient(135deg, #f97316 0%, #ec4899 100%)\n"
        "### Soon\n::\n"));
    // The checks below take the classic block as grids[0] and the tiles block as grids[1], the
    // order in which the markup writes them. Sizes are asserted, not merely expected, because the
    // code goes on to index the lists.
    const QList<ProductGridBlockView*> grids = renderer->findChildren<ProductGridBlockView*>();
    ASSERT_EQ(grids.size(), 2);
    ProductGridBlockView* classic = grids[0];
    ASSERT_EQ(classic->itemViews().size(), 3);
    EXPECT_EQ(classic->groupColumns(), QList<int>{1});
    // The grid reads its headings and its cards in order, each card as itself.
    QAccessibleInterface* classicRead = QAccessible::queryAccessibleInterface(classic);
    // One heading and three cards make four children. The heading takes index 0, so card i of the
    // grid's children is item view i - 1.
    ASSERT_EQ(classicRead->childCount(), 4);
    EXPECT_EQ(classicRead->child(0)->role(), QAccessible::StaticText);
    EXPECT_EQ(classicRead->child(0)->text(QAccessible::Name), "Platforms");
    for (int i = 1; i < 4; ++i) {
        // Each child must be the card's own interface and must lead back to the grid by both index
        // and parent, because a reader walks the tree in either direction.
        EXPECT_EQ(classicRead->child(i)->object(), classic->itemViews()[i - 1]);
        EXPECT_EQ(classicRead->indexOfChild(classicRead->child(i)), i);
        EXPECT_EQ(classicRead->child(i)->parent()->object(), classic);
    }
    ASSERT_EQ(classic->headingRects().size(), 1);
    EXPECT_LT(classic->headingRects()[0].bottom(), classic->itemViews()[0]->y()) << "the heading sits over its cards";
    VornProductItemView* vornspace = classic->itemViews()[0];
    EXPECT_FALSE(vornspace->isTile());
    EXPECT_FALSE(vornspace->arrowRect().isEmpty());
    EXPECT_GT(vornspace->arrowRect().left(), vornspace->nameRect().right()) << "the arrow trails the name";
    EXPECT_EQ(vornspace->taglineText(), "One place") << "the tagline reads without its marks";
    EXPECT_EQ(vornspace->emblem(), (Emblem{Emblem::Kind::image, "/img/globe.png"}));
    ASSERT_NE(vornspace->emblemImage(), nullptr);
    // The emblem's rectangle is in floating point while a widget's geometry is in whole pixels, so
    // the rectangle is rounded before the two are compared.
    EXPECT_EQ(vornspace->emblemImage()->geometry(), vornspace->emblemRect().toRect()) << "the picture lies on the emblem's square";
    EXPECT_EQ(vornspace->emblemImage()->width(), 28);
    EXPECT_LT(vornspace->emblemRect().right(), vornspace->nameRect().left()) << "the emblem leads the name";
    QAccessibleInterface* card = QAccessible::queryAccessibleInterface(vornspace);
    EXPECT_EQ(card->role(), QAccessible::Button);
    EXPECT_EQ(card->text(QAccessible::Description), "Navigates to /vornspace");
    EXPECT_TRUE(classic->itemViews()[1]->arrowRect().isEmpty()) << "an href of - keeps the card static";
    EXPECT_EQ(classic->itemViews()[1]->emblem().kind, Emblem::Kind::none) << "the parser refuses an icon: word as a picture, so no emblem";
    EXPECT_TRUE(classic->itemViews()[1]->emblemRect().isEmpty());
    EXPECT_EQ(classic->itemViews()[1]->emblemImage(), nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(classic->itemViews()[1])->text(QAccessible::Description), "");
    EXPECT_TRUE(classic->itemViews()[2]->arrowRect().isEmpty()) << "a refused href is a plain card";
    // A classic card reads as a single control, so its tagline is joined to its name with a comma.
    // A tile's name, checked further down, is the name alone because its tagline is a child of its
    // own.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(classic->itemViews()[2])->text(QAccessible::Name), "<b>Tag</b>, refused")
        << "tags are words";

    ProductGridBlockView* promo = grids[1];
    ASSERT_EQ(promo->itemViews().size(), 2);
    // The first 2 is the group's own {cols=2}; the second is the tile default for "Soon", which
    // sets no count. A group without items still has its entry here.
    EXPECT_EQ(promo->groupColumns(), (QList<int>{2, 2}));
    for (ProductGridBlockView* grid : grids)
        EXPECT_LE(grid->minimumSizeHint().height(), grid->heightForWidth(grid->width())) << "a host keeping least heights leaves no empty band";
    ASSERT_EQ(promo->headingRects().size(), 2);
    EXPECT_EQ(promo->headingRects()[1].bottom(), promo->height()) << "a group without items draws its heading alone, last";
    QAccessibleInterface* promoRead = QAccessible::queryAccessibleInterface(promo);
    ASSERT_EQ(promoRead->childCount(), 4);
    EXPECT_EQ(promoRead->child(3)->text(QAccessible::Name), "Soon");
    VornProductItemView* blue = promo->itemViews()[0];
    VornProductItemView* sunset = promo->itemViews()[1];
    EXPECT_EQ(blue->y(), sunset->y());
    // QRect::right() is x + width - 1, hence the extra 1. If one tile spans x 0 to 314 and the
    // next starts at 325, then 325 - 314 - 1 gives the gap of 10.
    EXPECT_EQ(sunset->x() - blue->geometry().right() - 1, 10);
    EXPECT_EQ(blue->titleColor(), QColor(Qt::white));
    EXPECT_EQ(blue->taglineColor().alphaF(), QColor(255, 255, 255, 204).alphaF());
    EXPECT_EQ(sunset->titleColor(), QColor(Qt::black));
    // One authored call to action is the second: the item's own link comes first. The tile reads its
    // name, its tagline and its calls to action as its parts.
    const auto parts = [](VornProductItemView* view) {
        QStringList read;
        QAccessibleInterface* tile = QAccessible::queryAccessibleInterface(view);
        for (int i = 0; i < tile->childCount(); ++i) {
            QAccessibleInterface* part = tile->child(i);
            // One arg() call with three values fills the places in a single pass, so a percent
            // sign inside a name is not taken for another place marker.
            read << QStringLiteral("%1 %2 [%3]")
                        .arg(part->role() == QAccessible::Button ? "button" : "text", part->text(QAccessible::Name),
                             part->text(QAccessible::Description));
        }
        return read;
    };
    EXPECT_EQ(parts(blue), (QStringList{"text Blue []", "text Deep water []", "button Learn more [Navigates to /blue]",
                                        "button Try it [Navigates to /signup]"}));
    EXPECT_EQ(parts(sunset), (QStringList{"text Sunset []", "text Warm []", "button Learn more [Opens https://vorn.test/sunset]"}));
    ASSERT_EQ(blue->ctaRects().size(), 2);
    ASSERT_EQ(sunset->ctaRects().size(), 1);
    EXPECT_EQ(blue->ctaRects()[0].center().y(), blue->ctaRects()[1].center().y()) << "the calls to action share a row";
    EXPECT_GT(blue->ctaRects()[0].top(), blue->taglineRect().bottom());
    QAccessibleInterface* tile = QAccessible::queryAccessibleInterface(blue);
    // A tile holds buttons of its own and takes the role of a link, whereas the classic card
    // above, which has none, takes that of a button.
    EXPECT_EQ(tile->role(), QAccessible::Link);
    EXPECT_EQ(tile->text(QAccessible::Name), "Blue");
    EXPECT_EQ(tile->text(QAccessible::Description), "Navigates to /blue");

    // Grounds: the colour flat; the gradient from the top-leading to the bottom-trailing corner.
    {
        const QImage blueImage = blue->grab().toImage();
        const qreal ratio = blueImage.devicePixelRatio();
        // A grab is in device pixels, so widget points are scaled by the ratio before sampling.
        // Half-way down the left edge is clear of the rounded corners, and a flat colour has to
        // match exactly there.
        EXPECT_EQ(blueImage.pixelColor(QPoint(6, blue->height() / 2) * ratio), QColor(0x2e, 0x8a, 0xd8));
        const QImage sunsetImage = sunset->grab().toImage();
        const QColor topLeading = sunsetImage.pixelColor(QPoint(12, 12) * ratio);
        const QColor bottomTrailing = sunsetImage.pixelColor(QPoint(sunset->width() - 12, sunset->height() - 12) * ratio);
        // The samples sit 12 pixels in from the corners, where the gradient has already moved off
        // its end stops, hence the tolerances. Green must be 95 to 135 at the top (0x73 is 115)
        // and 52 to 92 at the bottom (0x48 is 72). The ranges do not meet, so a flat fill or a
        // reversed gradient fails.
        EXPECT_NEAR(topLeading.red(), 0xf9, 12);
        EXPECT_NEAR(topLeading.green(), 0x73, 20);
        EXPECT_NEAR(bottomTrailing.blue(), 0x99, 20);
        EXPECT_NEAR(bottomTrailing.green(), 0x48, 20);
        // The rounded corner lets the page through.
        EXPECT_NE(sunsetImage.pixelColor(QPoint(0, 0)), topLeading);
        // A glyph emblem is drawn in the accent in its square, on a card and on a tile.
        for (const bool tile : {false, true}) {
            VornProductItem item;
            item.name = QStringLiteral("Vornspace");
            item.emblem = QStringLiteral("icon:globe");
            VornProductItemView glyph(item, tile, std::nullopt);
            // The view has no parent to lay it out, so it is given a width and the height it asks
            // for at that width before it is grabbed.
            glyph.resize(240, glyph.heightForWidth(240));
            const QImage image = glyph.grab().toImage();
            const QColor accent = VornDocEnvironment::of(&glyph).vornTheme.accent;
            const QRect square = glyph.emblemRect().toRect();
            ASSERT_FALSE(square.isEmpty()) << tile;
            int inSquare = 0, outside = 0;
            for (int y = 0; y < glyph.height(); ++y)
                for (int x = 0; x < glyph.width(); ++x)
                    if (image.pixelColor(QPoint(x, y) * image.devicePixelRatio()) == accent) ++(square.contains(x, y) ? inSquare : outside);
            EXPECT_GT(inSquare, 10) << tile;
            EXPECT_EQ(outside, 0) << tile;
        }
    }

    // The tile's ground and its call to action run their own actions.
    QTest::mouseClick(blue, Qt::LeftButton, {}, QPoint(6, 6));
    QTest::mouseClick(blue, Qt::LeftButton, {}, blue->ctaRects()[1].center().toPoint());
    QTest::mouseClick(vornspace, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseClick(classic->itemViews()[2], Qt::LeftButton, {}, QPoint(4, 4));
    // A screen reader's press of a call to action is that call's.
    QAccessibleInterface* learnMore = QAccessible::queryAccessibleInterface(sunset)->child(2);
    ASSERT_NE(learnMore->actionInterface(), nullptr);
    learnMore->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    Platform::ViewKit::Testing::settleEvents();
    QStringList routes;
    for (const auto& call : navigations) routes << call[0].toString();
    // Four mouse presses give three routes, in press order. The sunset link is missing from them
    // because a web address goes to the link service instead.
    EXPECT_EQ(routes, (QStringList{"/blue", "/signup", "/vornspace"}));
    EXPECT_EQ(recording->opened, QList<QUrl>{QUrl("https://vorn.test/sunset")});

    grabOnSchemeGround(*window, "vorndockit-product-grid", "document");
}

TEST_F(ProductGridDocument, TwoThousandTilesDrawInBoundedTimeAndMemoryWithTheirTagsAsWords)
{
    QString markup = QStringLiteral("::product-grid[tiles]\n");
    for (int i = 0; i < 2000; ++i) {
        // A heading every 100 tiles makes 20 shelves, numbered 0 to 19 by the whole-number
        // division.
        if (i % 100 == 0) markup += QStringLiteral("### <b>Shelf %1</b> {cols=3}\n").arg(i / 100);
        const char* ground = i % 2 ? "gradient:linear-gradient(135deg, #f97316 0%, #ec4899 100%)" : "color:#2e8ad8 dark";
        // The first arg() fills each %1, in the name, the link and the call to action alike. The
        // ground goes in last, so the percent signs of its gradient are never searched for
        // markers.
        markup += QStringLiteral("- <i>Tile %1</i> | icon:star | /tiles/%1 | A tagline that runs onto a second line <script>x</script> | %2 | "
                                 "[Try it](/try/%1)\n")
                      .arg(i)
                      .arg(QLatin1String(ground));
    }
    markup += QStringLiteral("::\n");
    // Both baselines are taken after the markup is built, so the figures cover parsing, layout and
    // painting but not the building of the string.
    const qint64 residentBefore = residentBytes();
    const qint64 cpuBefore = processCpuMs();
    drawDocument(markup);
    // The grab forces the window to paint, which brings the drawing into the measured time and
    // memory.
    window->grab();
    const qint64 cpuMs = processCpuMs() - cpuBefore;
    const qint64 grown = residentBytes() - residentBefore;
    std::cout << "2,000 product tiles: " << cpuMs << " ms of processor time, " << grown / (1 << 20) << " MiB more resident\n";
    auto* grid = renderer->findChild<ProductGridBlockView*>();
    ASSERT_NE(grid, nullptr);
    const QList<VornProductItemView*> items = grid->itemViews();
    ASSERT_EQ(items.size(), 2000);
    EXPECT_EQ(grid->headingRects().size(), 20);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(grid)->child(0)->text(QAccessible::Name), "<b>Shelf 0</b>") << "tags are words";
    EXPECT_EQ(items[1999]->item().name, "<i>Tile 1999</i>");
    EXPECT_TRUE(items[1999]->isTile());
    EXPECT_EQ(items[1999]->ctaRects().size(), 2) << "the tile's own and its [Try it]";
    // The bounds come to 30 ms of processor time and about 524 KiB for each tile on average.
    // Processor time is used so that waiting on other processes does not count against the limit.
    EXPECT_LT(cpuMs, 60'000);
    EXPECT_LT(grown, qint64(1) << 30);
}

// A card's action may give the grid new products (a re-parse from its press): the pressed card outlives
// its own press, and every group's new views exist before the first of them is shown.
TEST(ProductGridRebuild, APressThatBringsNewProductsLeavesThePressedCardUntilItReturns)
{
    kitTestApp();
    QWidget window;
    window.resize(480, 900);
    auto* grid = new VornProductGrid({}, &window);
    grid->setGeometry(0, 0, 480, 900);
    window.show();
    const VornProductGrid::Props next{.groups = {{.label = "Boards", .items = {{.name = "Long"}, {.name = "Fish"}}},
                                                 {.label = "Wax", .items = {{.name = "Cold"}, {.name = "Warm"}}}}};
    // A QPointer turns null when its object is destroyed, which lets the test tell a card that is
    // still alive from one that has gone.
    QPointer<VornProductItemView> pressed;
    bool aliveAfterRebuild = false;
    int presses = 0;
    VornProductItem link{.name = "Vornspace", .isLink = true, .hint = "Navigates to /vornspace"};
    // The action has to be set before link is handed to setProps below, because the braced list
    // takes a copy of it. It captures by reference, so it sees the value that pressed is given
    // later, and these locals must outlive the press.
    link.action = [&] {
        ++presses;
        grid->setProps(next);
        // Read while the action is still running, right after the rebuild returns; a card deleted
        // at once would already have nulled the pointer.
        aliveAfterRebuild = !pressed.isNull();
    };
    grid->setProps({.groups = {{.label = "Platforms", .items = {link}}}});
    ASSERT_EQ(grid->itemViews().size(), 1);
    pressed = grid->itemViews()[0];

    // What a show asks of the grid (a reader's look, a host's layout at a new width) sees every new view.
    QList<qsizetype> viewsAtShow;
    // The watch starts after the first products are in place, so it records the shows of the
    // rebuild. It passes over the pressed card and anything that is not a widget directly in the
    // grid.
    EventWatch watch([&](QObject* watched, QEvent* event) {
        if (event->type() != QEvent::Show || watched->parent() != grid || !qobject_cast<QWidget*>(watched) || watched == pressed) return;
        viewsAtShow << grid->itemViews().size();
        // Laying out at a different width, 473 when the grid is 480 wide, re-enters the grid in
        // the middle of its rebuild. A view missing from its list or half set up at that moment
        // would be met here.
        grid->layoutAt(grid->width() - 7);
    });
    QTest::mouseClick(pressed, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(aliveAfterRebuild) << "the card whose press runs is not deleted under it";
    // Four new cards are each shown once, and each show finds four views. Showing a group as soon
    // as it was built would put a smaller count, such as 2, first in the list.
    EXPECT_EQ(viewsAtShow, (QList<qsizetype>{4, 4, 4, 4}));
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_TRUE(pressed.isNull()) << "it goes once its press has returned";
    const QList<VornProductItemView*> views = grid->itemViews();
    ASSERT_EQ(views.size(), 4);
    // Counting the grid's direct children as well as its own list catches an old card that was
    // dropped from the list but left behind as a widget.
    EXPECT_EQ(grid->findChildren<VornProductItemView*>(Qt::FindDirectChildrenOnly).size(), 4);
    for (VornProductItemView* view : views) EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(views[3]->item().name, "Warm");
    EXPECT_EQ(grid->headingRects().size(), 2);
}

TEST(ProductGridCatalog, EntryStatesKnobsAndPrintedCalls)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::productGrid();
    EXPECT_EQ(entry.block, "product-grid");
    EXPECT_EQ(entry.folder, "Blocks/ProductGrid");
    EXPECT_EQ(entry.glyph, "grid");
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornProductGrid({.groups = {VornBlockCatalog::corpusProductGroup()}})));
    // Examples are picked by position, so adding one ahead of index 3 means moving these checks
    // with it.
    EXPECT_EQ(entry.examples[1].code, HOST_CODE(VornProductGrid({.groups = {VornBlockCatalog::corpusTileGroup()}, .tiles = true})));
    EXPECT_EQ(entry.examples[3].code, HOST_CODE(VornProductGrid({.groups = {VornBlockCatalog::corpusProductGroup()},
                                                                 .columns = VornPerClassColumns(1, 2, 2)})));
    expectStateTable(entry, {"tiles", "groups", "default columns"},
                     {{"classic", {"false", "1", "1"}},
                      {"tiles", {"true", "1", "2"}},
                      {"two groups", {"false", "2", "1"}},
                      {"an empty group", {"false", "1", "1"}}});
    // Both the number of metrics and the place of this one are pinned, so a metric added or moved
    // in the catalogue needs a change here too.
    EXPECT_EQ(metricWords(entry).size(), 25);
    EXPECT_EQ(metricWords(entry)[14], "emblemGlyphRatio=0.7 ×");

    struct Knob {
        QString background;
        bool dark, bottom;
        std::optional<QString> bg;
    };
    // The dark and bottom switches become words after the ground, in that order. An unknown name
    // such as "plaid" gives no background at all, whatever the switches say.
    const Knob backgrounds[] = {
        {"color", true, false, "color:#2e8ad8 dark"},
        {"gradient", false, true, "gradient:linear-gradient(135deg, #f97316 0%, #ec4899 100%) bottom"},
        {"image", true, true, "image:/img/talvek.png dark bottom"},
        {"surface", false, false, "surface"},
        {"plaid", true, true, std::nullopt},
    };
    for (const Knob& k : backgrounds) {
        const auto props = Catalog::productGridKnobProps(knobs({{"tiles", true}, {"dark", k.dark}, {"bottom", k.bottom}}, {{"background", k.background}}));
        // The same word must reach the knob's own props and the sample item, since the item is
        // what a grid draws.
        EXPECT_EQ(props.bg, k.bg) << k.background.toStdString();
        EXPECT_EQ(props.group.items.at(0).bg, k.bg);
    }
    // With tiles off, the printed call has no .tiles part, and an unknown background prints as
    // std::nullopt. The default knobs, checked next, print .tiles = true at the end.
    EXPECT_EQ(Catalog::productGridKnobCode(knobs({{"tiles", false}}, {{"background", "plaid"}})),
              HOST_CODE(VornProductGrid({.groups = {VornProductGroup({.cols = 1, .items = {VornProductItem({.name = "Vornspace", .emblem = "icon:globe", .tagline = "Your workspace, documents and agents in one place.", .bg = std::nullopt, .isLink = true, .hint = "Navigates to /vornspace", .ctas = {VornProductCta({.label = "Try it", .hint = "Navigates to /signup"})}})}})}})));
    EXPECT_TRUE(entry.knobs->code(VornBlockKnobValues::defaults(entry.knobs->knobs)).endsWith(".tiles = true})"));

    // The image knob: the band under the copy, or above it with "bottom".
    for (const bool bottom : {false, true}) {
        QWidget host;
        // The view is declared after host and so is destroyed first. In the other order, a host
        // that was its parent would delete it and the unique_ptr would then delete it again.
        std::unique_ptr<QWidget> view(entry.knobs->view(knobs({{"tiles", true}, {"bottom", bottom}}, {{"background", "image"}}), &host));
        // The cast relies on the knob's view being the grid itself, not a wrapper around it.
        // value(0) gives null for an empty list, which the assertion then reports instead of an
        // index failure.
        VornProductItemView* tileView = static_cast<VornProductGrid*>(view.get())->itemViews().value(0);
        ASSERT_NE(tileView, nullptr);
        ASSERT_NE(tileView->media(), nullptr);
        view->resize(520, view->heightForWidth(520));
        host.show();
        Platform::ViewKit::Testing::settleEvents();
        EXPECT_EQ(tileView->media()->y() == 0, bottom) << bottom;
    }

    grabGalleryPictures(entry, Catalog::productGridExampleWidth, false);
    grabMobileAndDesktopCardPictures(entry);
}

} // namespace
