/*
 * Tests the store block from its cleaning rules up to a drawn document. Raw items are first
 * resolved to a style, which trims and drops items and derives the category chips. Document tests
 * then parse markup, press chips and parse again, to show that the picked category lives in the
 * view and is checked against the categories of each new parse. A store with items has a shelf of
 * chips and tiles, while an empty one has a placard and a null shelf, so a test must know which it
 * holds before it uses either.
 */
#include "CatalogChecks.h"
#include "CardPictures.h"
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/Store/StoreBlockView.h"
#include "VornDocKit/Blocks/Store/VornStoreCatalog.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

// Reads the tiles now on the shelf, so after a chip is pressed it lists the filtered names. The
// store must have a shelf, because the pointer is used unchecked.
QStringList tileNames(const VornStore& store)
{
    QStringList names;
    for (const VornStoreTile& tile : store.shelf()->tiles()) names << tile.item().name;
    return names;
}

// A chip pressed as a person presses it: a click in its capsule.
void clickChip(VornStore& store, int chip)
{
    // The chip rectangles are read at the moment of the click, so they include any scrolling done
    // so far. For an index past the end, value() gives an empty rectangle and the click lands at
    // 4, 4.
    VornStoreShelf* shelf = store.shelf();
    QTest::mouseClick(shelf, Qt::LeftButton, {}, shelf->chipRects().value(chip).topLeft().toPoint() + QPoint(4, 4));
}

// The shelf's parts as a screen reader meets them.
QAccessibleInterface* shelfPart(VornStore& store, int index) { return QAccessible::queryAccessibleInterface(store.shelf())->child(index); }

TEST(StoreStyle, CleaningCategoriesAndFilters)
{
    // The fields are name, price, blurb, badge and category. Each item tries a rule: padded text
    // is trimmed, a blank blurb or badge becomes absent, a blank name drops the item together with
    // its category, and a category called All adds no second chip.
    const QList<VornStoreItem> items{
        {" Board ", " 480 ", " ", "", " Boards "},
        {"\n", "10", {}, {}, "Ghost"},
        {"Wax", "4", "Cold", "New", "boards"},
        {"Gift", "25", {}, {}, "All"},
        {"Leash", "12", {}, {}, {}},
        {"Fin", "60", {}, {}, "Boards"},
    };
    const VornStoreStyle style = VornStoreStyle::resolve(" ", " € ", items);
    EXPECT_EQ(style.title, "Store");
    EXPECT_EQ(style.currency, "€");
    ASSERT_EQ(style.items.size(), 5) << "the blank name is dropped";
    EXPECT_EQ(style.items[0], (VornStoreItem{"Board", "480", std::nullopt, std::nullopt, "Boards"}));
    EXPECT_EQ(style.categories, (QStringList{"All", "Boards", "boards"})) << "case makes two chips; All merges; Ghost went with its item";
    EXPECT_EQ(style.countLabel, "5 items");
    EXPECT_EQ(style.accessibilityLabel, "Store — 5 items");
    EXPECT_EQ(VornStoreStyle::price(" 480 ", style.currency), "€480");

    // A pick is first resolved against the known categories and then used as the filter. Ghost is
    // no longer a category, so it resolves to All and shows five items, where filtering on it
    // directly would show none.
    const struct {
        std::optional<QString> picked;
        QString active;
        QStringList names;
    } filters[] = {
        {std::nullopt, "All", {"Board", "Wax", "Gift", "Leash", "Fin"}},
        {"Boards", "Boards", {"Board", "Fin"}},
        {"boards", "boards", {"Wax"}},
        {"All", "All", {"Board", "Wax", "Gift", "Leash", "Fin"}},
        {"Ghost", "All", {"Board", "Wax", "Gift", "Leash", "Fin"}},
    };
    for (const auto& f : filters) {
        const QString active = VornStoreStyle::activeCategory(f.picked, style.categories);
        EXPECT_EQ(active, f.active);
        QStringList names;
        for (const VornStoreItem& item : VornStoreStyle::filter(style.items, active)) names << item.name;
        EXPECT_EQ(names, f.names) << f.active.toStdString();
    }

    // A store whose one line has a blank name must come out the same as a store with no lines. The
    // count starts with a capital on its own and is lower case inside the spoken label.
    const struct {
        QList<VornStoreItem> items;
        QString count, label;
        bool empty;
    } counts[] = {
        {{}, "No items", "Shop — no items", true},
        {{{"  ", "1", {}, {}, {}}}, "No items", "Shop — no items", true},
        {{{"Fins", "60", {}, {}, {}}}, "1 item", "Shop — 1 item", false},
    };
    for (const auto& c : counts) {
        const VornStoreStyle counted = VornStoreStyle::resolve("Shop", std::nullopt, c.items);
        EXPECT_EQ(counted.countLabel, c.count);
        EXPECT_EQ(counted.accessibilityLabel, c.label);
        EXPECT_EQ(counted.isEmpty, c.empty);
        EXPECT_EQ(counted.currency, "$");
    }
}

// Supplies the window and renderer that drawDocument fills. GoogleTest builds a new fixture object
// for each test, so no picked chip carries over from one test to the next.
class StoreDocument : public KitDocumentWindow {
protected:
    StoreDocument() : KitDocumentWindow(520, 1400) {}
};

// A category line files the items below it until the next category line. An item's parts are name,
// price, blurb and badge, split by bars, and the later ones may be missing. The second store has
// no items, so that its placard can be tested beside a full store.
const QString storeMarkup = QStringLiteral(
    "::store[title=\"Vorn Shop\" currency=$]\n- category: Boards\n- item: Longboard | 480 | Nine feet of glide | Bestseller\n"
    "- item: Fish | 390 | Short and fast\n- category: Wax\n- item: Cold water wax | 4\n::\n\n"
    "::store[title=\"Closed\"]\n::\n");

TEST_F(StoreDocument, ChipsFilterAndAReparseKeepsWhatStillExists)
{
    drawDocument(storeMarkup);
    QList<StoreBlockView*> stores = renderer->findChildren<StoreBlockView*>();
    ASSERT_EQ(stores.size(), 2);
    StoreBlockView* shop = stores[0];
    EXPECT_EQ(QAccessible::queryAccessibleInterface(shop->head())->text(QAccessible::Name), "Vorn Shop — 3 items");
    VornStoreShelf* shelf = shop->shelf();
    ASSERT_NE(shelf, nullptr);
    ASSERT_EQ(shelf->chips().size(), 3);
    EXPECT_EQ(tileNames(*shop), (QStringList{"Longboard", "Fish", "Cold water wax"}));
    EXPECT_EQ(shelf->tiles()[0].priceText(), "$480");
    {
        // At least 72 pt beside the name for the badge, and never less than the capsule covers.
        const VornStoreTile& longboard = shelf->tiles()[0];
        const double width = shelf->tileRects()[0].width();
        // At a tile width of 200, 24 goes to the padding and at least 72 to the badge, which
        // leaves the name at most 104. Bestseller may need more than 72, hence an upper bound
        // here.
        EXPECT_LE(longboard.nameWidth(200), 200 - 24 - 72) << "room kept beside the name for the badge";
        // From the left, this adds the 12 of padding, the name and a gap of 4, which must end
        // before the badge begins.
        EXPECT_LE(12 + longboard.nameWidth(width) + 4, longboard.badgeRect(width).left());
        // New fits inside the reserved 72, so the minimum applies and the name width is exactly
        // 104.
        const VornStoreTile shortMark({"Longboard", "480", std::nullopt, "New", std::nullopt}, "$");
        EXPECT_EQ(shortMark.nameWidth(200), 200 - 24 - 72);
    }
    EXPECT_EQ(shelf->tiles()[1].nameWidth(200), 200 - 24);
    {
        // A name one word longer than the room beside its badge breaks inside the word instead of running
        // under the badge; the same tile without a badge keeps it on one line.
        const VornStoreTile badged({"Longboard", "480", std::nullopt, "Bestseller", std::nullopt}, "$");
        const VornStoreTile bare({"Longboard", "480", std::nullopt, std::nullopt, std::nullopt}, "$");
        // At 140 the badged name has at most 140 - 24 - 72 = 44 to itself and wraps, which makes
        // the tile taller. The bare tile has 116 and is as tall as it is at 400.
        EXPECT_GT(badged.heightForWidth(140), bare.heightForWidth(140));
        EXPECT_EQ(bare.heightForWidth(140), bare.heightForWidth(400));
    }
    // Read in order: the chips as buttons, the selected one so marked, then each tile as its texts.
    ASSERT_EQ(QAccessible::queryAccessibleInterface(shelf)->childCount(), 6);
    // Children 0 to 2 are the chips and 3 to 5 the tiles. Nothing has been picked yet, so All is
    // the selected chip.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(shelfPart(*shop, i)->role(), QAccessible::Button);
        EXPECT_EQ(shelfPart(*shop, i)->text(QAccessible::Name), (QStringList{"All", "Boards", "Wax"})[i]);
        EXPECT_EQ(shelfPart(*shop, i)->state().selected, i == 0);
    }
    EXPECT_EQ(shelfPart(*shop, 3)->role(), QAccessible::StaticText);
    EXPECT_EQ(shelfPart(*shop, 3)->text(QAccessible::Name), "Longboard, $480, Nine feet of glide, Bestseller");
    // The grid keeps two columns whatever the width.
    const QList<QRectF> tiles = shelf->tileRects();
    EXPECT_EQ(tiles[0].y(), tiles[1].y());
    EXPECT_EQ(tiles[1].x() - tiles[0].right(), 10);
    EXPECT_GT(tiles[2].y(), tiles[0].bottom()) << "the third tile starts a row";
    EXPECT_GE(tiles[0].top() - shelf->chipRects()[0].bottom(), 12) << "the grid sits under the chips";

    // All is chip 0, so chip 2 is the second category, Wax.
    clickChip(*shop, 2);
    EXPECT_EQ(tileNames(*shop), QStringList{"Cold water wax"});
    EXPECT_EQ(shop->activeCategory(), "Wax");
    EXPECT_TRUE(shelfPart(*shop, 2)->state().selected);
    EXPECT_FALSE(shelfPart(*shop, 0)->state().selected);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(shop->head())->text(QAccessible::Name), "Vorn Shop — 3 items")
        << "filtering never changes the count";
    // The selected chip is the accent itself.
    Platform::ViewKit::Testing::settleEvents();
    {
        const QRect chip = shelf->chipRects()[2].toAlignedRect();
        const QImage image = shelf->grab(chip).toImage();
        // A grab is measured in device pixels, so the point is scaled by the ratio. One pixel
        // below the middle of the top edge lies in the chip's fill, above its text.
        EXPECT_EQ(image.pixelColor(QPoint(chip.width() / 2, 1) * image.devicePixelRatio()), VornDocEnvironment::of(shelf).vornTheme.accent);
        const QImage tinted = shelf->grab(shelf->chipRects()[0].toAlignedRect()).toImage();
        EXPECT_NE(tinted.pixelColor(QPoint(chip.width() / 2, 1) * tinted.devicePixelRatio()), VornDocEnvironment::of(shelf).vornTheme.accent)
            << "an unselected chip is only tinted";
    }
    grabOnSchemeGround(*window, "vorndockit-store", "document-wax");
    // A screen reader's press picks a chip as a click does.
    ASSERT_NE(shelfPart(*shop, 0)->actionInterface(), nullptr);
    // Goes through the accessibility interface with no mouse event, so it fails if picking a chip
    // works for clicks alone.
    shelfPart(*shop, 0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(tileNames(*shop).size(), 3) << "All restores every tile";

    // A re-parse keeps the picked chip while the document lists it, and shows All once it does not.
    clickChip(*shop, 1);
    // Changing a price makes the document differ while its categories stay the same. The pointer
    // comparison below shows that the widget is reused, which is how the pick survives.
    drawDocument(QString(storeMarkup).replace("Fish | 390", "Fish | 395"));
    stores = renderer->findChildren<StoreBlockView*>();
    ASSERT_EQ(stores[0], shop) << "the store is kept";
    EXPECT_EQ(shop->activeCategory(), "Boards");
    EXPECT_EQ(tileNames(*shop), (QStringList{"Longboard", "Fish"}));
    // Without its category line the first two items are unfiled, so Boards is no longer listed and
    // all three tiles show.
    drawDocument(QString(storeMarkup).replace("- category: Boards\n", ""));
    ASSERT_EQ(renderer->findChildren<StoreBlockView*>().value(0), shop);
    EXPECT_EQ(shop->activeCategory(), "All");
    // The picked and the active category are separate values. Because the pick is not cleared,
    // Boards would become active again if a later parse listed it.
    EXPECT_EQ(shop->pickedCategory(), "Boards") << "the pick is kept, only not shown";
    EXPECT_EQ(tileNames(*shop).size(), 3);

    // Looked up again, since the document has been drawn twice after the first search.
    StoreBlockView* closed = renderer->findChildren<StoreBlockView*>()[1];
    ASSERT_NE(closed->placard(), nullptr);
    EXPECT_EQ(closed->placard()->label(), "Closed");
    EXPECT_EQ(closed->placard()->detail(), "no items listed");
    EXPECT_EQ(closed->shelf(), nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(closed->head())->text(QAccessible::Name), "Closed — no items");
}

TEST_F(StoreDocument, TenThousandItemsDrawInBoundedTime)
{
    QString markup = QStringLiteral("::store[title=\"<b>Big</b>\"]\n");
    for (int i = 0; i < 10'000; ++i) {
        // A new category every 500 items makes 20 aisles, numbered 0 to 19. With All in front
        // there are 21 chips, and chip n stands for aisle n - 1.
        if (i % 500 == 0) markup += QStringLiteral("- category: Aisle %1\n").arg(i / 500);
        // One arg call fills both places marked %1, so item 7 is named Thing 7 and costs 7.
        markup += QStringLiteral("- item: <i>Thing %1</i> | %1 | A blurb that wraps onto a second line now and then\n").arg(i);
    }
    markup += QStringLiteral("::\n");
    // Started after the markup is built, so the limit at the end covers parsing, drawing,
    // filtering and scrolling but not the string work.
    QElapsedTimer clock;
    clock.start();
    drawDocument(markup);
    const auto stores = renderer->findChildren<StoreBlockView*>();
    ASSERT_EQ(stores.size(), 1);
    EXPECT_EQ(stores[0]->shelf()->tiles().size(), 10'000);
    EXPECT_EQ(stores[0]->shelf()->chips().size(), 21);
    EXPECT_EQ(stores[0]->head()->titleText(), "<b>Big</b>");
    // Drawn as the literal text: as wide as its tags spelled out.
    const VornDocCardHead::Part& title = stores[0]->head()->titlePart();
    // Were the title read as rich text, the tags would vanish and the box would be narrower than
    // this.
    EXPECT_EQ(title.box.width(), qCeil(QFontMetricsF(title.text.font()).horizontalAdvance(QStringLiteral("<b>Big</b>"))));
    EXPECT_GT(stores[0]->shelf()->chipScrollRange(), 0) << "21 chips are wider than the card";
    clickChip(*stores[0], 3);
    EXPECT_EQ(stores[0]->shelf()->tiles().size(), 500);
    EXPECT_EQ(stores[0]->activeCategory(), "Aisle 2");
    // The chip row scrolls by hand; a chip scrolled into sight is pressed where it now lies.
    VornStoreShelf* shelf = stores[0]->shelf();
    // The wheel turns vertically, yet the row moves sideways. Qt reports 120 units for a usual
    // notch, so -240 is two notches and the expected 80 is 40 for each.
    QWheelEvent wheel(QPointF(40, 4), shelf->mapToGlobal(QPointF(40, 4)), {}, QPoint(0, -240), Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(shelf, &wheel);
    EXPECT_EQ(shelf->chipScroll(), 80);
    // Aisle 2 is already active, so this shows two things: the press still finds the same chip
    // after the row has moved, and pressing the active chip does not switch it off.
    clickChip(*stores[0], 3);
    EXPECT_EQ(stores[0]->activeCategory(), "Aisle 2");
    // A distance far beyond the row must be clamped to the scroll range, which brings the last
    // chip inside the shelf; the check on its right edge allows 1 for rounding.
    shelf->scrollChips(1e9);
    EXPECT_EQ(shelf->chipScroll(), shelf->chipScrollRange()) << "it stops at the last chip";
    EXPECT_LE(shelf->chipRects().last().right(), shelf->width() + 1);
    clickChip(*stores[0], 20);
    EXPECT_EQ(stores[0]->activeCategory(), "Aisle 19");
    // The limit is one minute, in milliseconds. It is there to catch work that grows out of
    // proportion to the item count, not to measure speed.
    EXPECT_LT(clock.elapsed(), 60'000);
}

TEST(StoreCatalog, EntryStatesKnobsAndPrintedCalls)
{
    // Called here because a plain TEST has no fixture to do it, and the picture grabs below need
    // the application.
    kitTestApp();
    const VornBlockEntry& entry = Catalog::store();
    EXPECT_EQ(entry.block, "store");
    EXPECT_EQ(entry.glyph, "shopping-bag");
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornStore({.title = "Vorn Shop", .currency = "$", .items = VornBlockCatalog::storeItems()})));
    // The default knob values must print the same call as the entry's usage line, so the two have
    // to be changed together.
    EXPECT_EQ(entry.knobs->code(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    // The yen sign is not accepted as a value for this knob and falls back to the dollar, while
    // the euro below is kept. Title and items are off here and are left out of the call.
    EXPECT_EQ(Catalog::storeKnobCode(knobs({}, {{"currency", "¥"}})), HOST_CODE(VornStore({.currency = "$"})));
    EXPECT_EQ(Catalog::storeKnobCode(knobs({{"items", true}}, {{"currency", "€"}})),
              HOST_CODE(VornStore({.currency = "€", .items = VornBlockCatalog::storeItems()})));
    // The columns of each row follow the list of names given first. The chips include All even for
    // an empty store, and a price such as 199.00 keeps its decimals because it is handled as text.
    expectStateTable(entry, {"title", "currency", "count", "isEmpty", "chips", "first price"},
                     {{"three items, two categories — the storefront", {"Vorn Shop", "$", "3 items", "false", "All · Boards · Wax", "$480"}},
                      {"currency unauthored — the renderer's $", {"Vorn Shop", "$", "3 items", "false", "All · Boards · Wax", "$480"}},
                      {"unfiled items — All is the only chip", {"Store", "$", "2 items", "false", "All", "$25"}},
                      {"one item — the count reads singular", {"Parts", "$", "1 item", "false", "All · Parts", "$60"}},
                      {"a nameless line dropped, the price kept as written", {"Ragged", "$", "1 item", "false", "All · Suits", "$199.00"}},
                      {"nothing listed — the placard arm", {"Closed", "$", "No items", "true", "All", "—"}}});
    EXPECT_EQ(metricWords(entry).size(), 16);
    // Pins the position as well as the text: this must be the ninth entry, and the space at its
    // end is part of the comparison.
    EXPECT_EQ(metricWords(entry)[8], "columns=2 ");
    grabGalleryPictures(entry, Catalog::storeExampleWidth, false);
    grabMobileAndDesktopCardPictures(entry);
}

} // namespace
