// The FX screen's aisles over a real effects host: the pedal picker (search, kind filter, sorts,
// shelves and rows), the board chip and the row's More menu, the catalog pedals and their add
// action, the genre boards and the bundles; grabbed to PNG in both appearances.

#include "StudioTestSupport.h"

#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/FX/ChainPanels.h"
#include "OxbaneStudio/Views/FX/EffectsView.h"
#include "OxbaneStudio/Views/FX/FXCatalog.h"
#include "OxbaneStudio/Views/FX/PedalPicker.h"
#include "OxbaneStudio/Views/FX/PickerRow.h"
#include "OxbaneStudio/Views/Interface/InterfacePieces.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/tests/PaintedTexts.h"
#include "Platform/ViewKit/SettingValue.h"
#include "RuruvavOzed/Boards/PedalCatalog.h"
#include "RuruvavOzed/Boards/ProfilePedals.h"
#include "RuruvavOzed/Fitting/PedalProfile.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
using Platform::ViewKit::SettingValue;
using StudioTest::settle;
using StudioTest::shown;
namespace fs = std::filesystem;

namespace {

void grabAisle(QWidget& view, const std::string& state) { StudioTest::grabBothAppearances(view, "studio-fx", state); }

// The "Coming" tags a person sees in the view.
int comingTags(QWidget& view)
{
    int shown = 0;
    // Tag has no meta-object of its own: findChildren<Tag*> would hand back every widget.
    for (const QWidget* widget : view.findChildren<QWidget*>()) {
        const auto* tag = dynamic_cast<const Tag*>(widget);
        // A row's tag, or the badge over a pedal on a shelf.
        const bool coming = tag ? tag->text() == "Coming" : widget->objectName() == "Badge" && widget->accessibleName() == "Coming";
        if (coming && widget->isVisibleTo(&view)) ++shown;
    }
    return shown;
}

ShopPedal shopPedal(std::string name, PedalKind kind, ShopPedal::Status status, std::optional<EffectComponent> component = {}) {
    return {std::move(name), kind, "a line", "", component, "black", status};
}

struct FXTest : ::testing::Test {
    fs::path dir = StudioTest::scratch("fx");
    std::unique_ptr<EffectsRack> rack;

    void SetUp() override
    {
        StudioTest::clearSettings();
        rack = std::make_unique<EffectsRack>(EffectsRack::Options{dir / "effects.json", dir / "Pedals", nullptr, false, {}}, nullptr);
    }
    // Registers a built-in pedal under its own name, off every board.
    QUuid registered(SpacePedal pedal)
    {
        const auto id = rack->own(SpacePedals::component(pedal), SpacePedals::name(pedal));
        EXPECT_TRUE(id);
        return id.value_or(QUuid());
    }
    const Pedal* find(const QUuid& id) const
    {
        for (const Pedal& p : rack->registry().pedals)
            if (p.id == id) return &p;
        return nullptr;
    }
    bool onBoard(const QUuid& id) const
    {
        const auto board = rack->registry().board();
        return std::find(board.begin(), board.end(), id) != board.end();
    }
    template <class T>
    static std::vector<T*> all(QWidget& root)
    {
        std::vector<T*> found;
        for (QWidget* w : root.findChildren<QWidget*>())
            if (auto* t = dynamic_cast<T*>(w))
                found.push_back(t);
        return found;
    }
};

} // namespace

TEST(FXTexts, AislesKindFiltersAndFacts)
{
    for (const auto& [stored, aisle] : std::vector<std::pair<QString, FXAisle>>{
             {"", FXAisle::pedals}, {"shelf", FXAisle::pedals}, {"boards", FXAisle::boards}, {"bundles", FXAisle::bundles}})
        EXPECT_EQ(FXAisles::fromStored(stored), aisle) << stored.toStdString();

    const KindFilter filter = KindFilter::fromStored("reverb,nonsense,,fuzz");
    EXPECT_EQ(filter.off, (std::set<PedalKind>{PedalKind::fuzz, PedalKind::reverb}));
    EXPECT_EQ(filter.stored(), "fuzz,reverb");
    EXPECT_EQ(KindFilter::fromStored("").off.size(), 0u);

    Pedal pedal("Fuzzy", EffectComponent{}, "Acme: Fuzzy", "black");
    pedal.kind = PedalKind::fuzz;
    EXPECT_EQ(PickerRow::facts(pedal, true), "Fuzz  \u00B7  Acme: Fuzzy");
    pedal.presets.resize(1);
    EXPECT_EQ(PickerRow::facts(pedal, false), "Fuzz  \u00B7  Acme: Fuzzy  \u00B7  not installed  \u00B7  1 preset");
    pedal.presets.resize(2);
    EXPECT_EQ(PickerRow::facts(pedal, true), "Fuzz  \u00B7  Acme: Fuzzy  \u00B7  2 presets");

    ShopPedal shop = shopPedal("Odd", PedalKind::other, ShopPedal::Status::here);
    EXPECT_EQ(CatalogPedals::kindLine(shop), "Other makers'  \u00B7  a line");
    shop.own = "its own";
    EXPECT_EQ(CatalogPedals::kindLine(shop), "Other makers'  \u00B7  a line  \u00B7  its own");
    const ShelfItem here = CatalogPedals::shelfItem(shop);
    EXPECT_EQ(here.subtitle, "Other makers'");
    EXPECT_FALSE(here.badge);
    shop.status = ShopPedal::Status::coming;
    const ShelfItem coming = CatalogPedals::shelfItem(shop);
    EXPECT_EQ(coming.subtitle, "a line");
    EXPECT_EQ(coming.badge, QString("Coming"));
    EXPECT_TRUE(coming.dim);

    EXPECT_EQ(WideColumns::count(0), 1);
    EXPECT_EQ(WideColumns::count(613), 1);
    EXPECT_EQ(WideColumns::count(614), 2);
}

TEST_F(FXTest, ThePickerCountsFiltersSearchesAndSorts)
{
    registered(SpacePedal::tape);      // delay
    registered(SpacePedal::reverb);    // reverb
    registered(SpacePedal::compressor); // dynamics
    std::vector<ShopPedal> catalog{shopPedal("Zap", PedalKind::fuzz, ShopPedal::Status::coming),
                                   shopPedal("Hum", PedalKind::fuzz, ShopPedal::Status::here, PedalCatalog::kessyl())};
    PedalPicker picker(*rack, catalog);
    shown(picker, {900, 1300});
    EXPECT_EQ(picker.headerText(), QString::fromUtf8("PEDALS \u2014 3"));
    EXPECT_EQ(picker.catalogText(), QString::fromUtf8("\u00B7  Oxbane: 1 more in the studio, 1 coming"));
    EXPECT_EQ(picker.boardLine(), "0 on this FX Board");
    for (const PedalKind kind : {PedalKind::fuzz, PedalKind::delay, PedalKind::reverb, PedalKind::dynamics})
        EXPECT_TRUE(picker.kindChips()->chip(kind)) << kind.title();
    EXPECT_FALSE(picker.kindChips()->chip(PedalKind::pitch)) << "no pedal of that kind: no chip";
    grabAisle(picker, "picker-shelves");
    EXPECT_EQ(comingTags(picker), 1) << "the coming pedal's shelf badge, and nothing that says it again";

    // A kind switched off keeps its chip; the count says how many are hidden.
    picker.kindChips()->chip(PedalKind::delay)->click();
    EXPECT_EQ(SettingValue::read(PedalPicker::kindsOffKey).toString(), "delay");
    EXPECT_EQ(picker.headerText(), QString::fromUtf8("PEDALS \u2014 2 of 3"));
    EXPECT_TRUE(picker.kindChips()->chip(PedalKind::delay));
    for (const PedalKind kind : {PedalKind::fuzz, PedalKind::reverb, PedalKind::dynamics})
        picker.kindChips()->chip(kind)->click();
    EXPECT_EQ(picker.emptyText(), "Every kind is unchecked.");
    EXPECT_EQ(picker.catalogText(), "") << "no catalog pedal passes the filter";
    SettingValue::write(PedalPicker::kindsOffKey, QString());

    // Search: spaces match all; a catalog-only match keeps the registered count after the filter only.
    picker.searchField()->setText("   ");
    EXPECT_EQ(picker.emptyText(), "");
    picker.searchField()->setText("zap");
    EXPECT_EQ(picker.headerText(), QString::fromUtf8("PEDALS \u2014 3"));
    EXPECT_EQ(picker.catalogText(), QString::fromUtf8("\u00B7  Oxbane: 0 more in the studio, 1 coming"));
    picker.searchField()->setText("nothing like it");
    EXPECT_EQ(picker.emptyText(), QString::fromUtf8("No pedal matches \u201Cnothing like it\u201D."));
    picker.searchField()->clear();

    // Sort by name: one untitled shelf of registered pedals, then "Oxbane".
    SettingValue::write(PedalPicker::sortKey, "name");
    const PedalPicker::Lists byName = PedalPicker::lists(rack->registry().pedals, catalog, {}, "", PedalSort::name);
    const std::vector<Shelf> shelves = PedalPicker::shelfGroups(byName, PedalSort::name, *rack);
    ASSERT_EQ(shelves.size(), 2u);
    EXPECT_FALSE(shelves[0].title);
    EXPECT_EQ(shelves[0].items.size(), 3u);
    EXPECT_EQ(shelves[1].title, QString("Oxbane"));
    EXPECT_EQ(picker.sortPicker()->value(), "By name");
    for (const auto& [stored, sort] : std::vector<std::pair<QString, PedalSort>>{
             {"newest", PedalSort::newest}, {"name", PedalSort::name}, {"", PedalSort::kind}, {"bogus", PedalSort::kind}}) {
        SettingValue::write(PedalPicker::sortKey, stored);
        EXPECT_EQ(PedalPicker::storedSort(), sort) << stored.toStdString();
    }

    // Rows: sections by kind for registered pedals, catalog sections by kind with OXBANE.
    picker.layoutSwitch()->rowsChip()->click();
    EXPECT_EQ(SettingValue::read(PedalPicker::layoutKey).toString(), "list");
    settle();
    QStringList titles;
    for (StudioText* t : picker.content()->findChildren<StudioText*>("SectionTitle"))
        titles << t->text();
    EXPECT_EQ(titles, (QStringList{QString::fromUtf8("DELAY \u00B7 1"), QString::fromUtf8("REVERB \u00B7 1"),
                                   QString::fromUtf8("DYNAMICS \u00B7 1"), QString::fromUtf8("FUZZ \u00B7 OXBANE \u00B7 2")}));
    grabAisle(picker, "picker-rows");
    EXPECT_EQ(comingTags(picker), 1) << "the coming pedal's status tag, and nothing that says it again";
}

TEST_F(FXTest, TheBoardChipAndTheMoreMenuGoThroughTheHost)
{
    const QUuid dust = registered(SpacePedal::tape);
    const QUuid canyon = registered(SpacePedal::reverb);
    ASSERT_TRUE(rack->registry().boards.empty());
    PickerRow row(*rack, *find(dust));
    BoardChip* chip = row.chip();
    EXPECT_EQ(chip->text(), "Add");
    EXPECT_EQ(chip->accessibleName(), "Add Dust to the board");
    chip->click();
    ASSERT_EQ(rack->registry().boards.size(), 1u);
    EXPECT_EQ(rack->registry().boards[0].name, "Board 1");
    EXPECT_TRUE(onBoard(dust));
    EXPECT_EQ(chip->text(), "On the board");
    EXPECT_TRUE(chip->isOn());
    EXPECT_TRUE(rack->savePending()) << "effects.json is saved after the burst";

    chip->click();
    EXPECT_FALSE(onBoard(dust));
    EXPECT_TRUE(find(dust)) << "still registered";

    // Paint and kind through the menu; a kind moves the pedal to another shelf.
    QMenu menu;
    row.buildMore(menu);
    QStringList items;
    for (QAction* a : menu.actions())
        items << a->text();
    EXPECT_EQ(items, (QStringList{QString::fromUtf8("Rename\u2026"), "Paint", "File under", "", "Remove from the registry"}));
    QMenu* paints = menu.actions()[1]->menu();
    ASSERT_EQ(paints->actions().size(), 8);
    EXPECT_EQ(paints->actions()[0]->text(), "Fuzz green");
    paints->actions()[4]->trigger(); // red
    EXPECT_EQ(find(dust)->paint, "red");
    QMenu* kinds = menu.actions()[2]->menu();
    EXPECT_TRUE(kinds->actions()[0]->isChecked()) << "no kind filed: As it is made";
    kinds->actions()[4]->trigger(); // Reverb
    EXPECT_EQ(find(dust)->kind, PedalKind::reverb);
    EXPECT_EQ(PickerRow::facts(*find(dust), true).left(6), "Reverb");

    // Rename to another pedal's name, in another case: made unique.
    EffectsRack::setAskPresenter([](const std::string&, const std::string&, const std::string&) { return std::string("canyon"); });
    menu.actions()[0]->trigger();
    EXPECT_EQ(find(dust)->name, "canyon 2");
    EffectsRack::setAskPresenter(nullptr);

    menu.actions()[4]->trigger();
    EXPECT_FALSE(find(dust));
    EXPECT_TRUE(find(canyon));
}

TEST_F(FXTest, ACatalogPedalIsAddedOnceAndLeavesTheExtras)
{
    const std::vector<ShopPedal> before = CatalogPedals::extras({}, *rack);
    const auto dust = std::find_if(before.begin(), before.end(), [](const ShopPedal& p) { return p.name == "Dust"; });
    ASSERT_NE(dust, before.end());
    EXPECT_TRUE(std::any_of(before.begin(), before.end(), [](const ShopPedal& p) { return !p.component; }));

    CatalogRow row(*rack, *dust);
    ASSERT_TRUE(row.action()->button());
    EXPECT_EQ(row.action()->button()->text(), "Add to board");
    row.action()->button()->click();
    ASSERT_EQ(rack->registry().boards.size(), 1u);
    EXPECT_EQ(rack->registry().boards[0].name, "Board 1");
    ASSERT_EQ(rack->registry().boardPedals().size(), 1u);
    EXPECT_EQ(rack->registry().boardPedals()[0].name, "Dust");
    EXPECT_EQ(row.action()->button()->text(), "On the board");
    EXPECT_FALSE(row.action()->button()->isEnabled());
    const std::vector<ShopPedal> after = CatalogPedals::extras({}, *rack);
    EXPECT_EQ(after.size(), before.size() - 1);

    // Registered under another name, the component still counts.
    RuruvavOzed::EffectsRegistry renamed = rack->registry();
    renamed.update(renamed.boardPedals()[0].id, [](Pedal& p) { p.name = "My Echo"; });
    rack->setRegistry(renamed);
    EXPECT_EQ(CatalogPedals::extras({}, *rack).size(), before.size() - 1);

    // A coming pedal: dimmed picture, its status tag "Coming" and no button.
    CatalogRow coming(*rack, shopPedal("Later", PedalKind::fuzz, ShopPedal::Status::coming));
    EXPECT_FALSE(coming.action()->button());
    EXPECT_EQ(coming.statusTag()->text(), "Coming");
    EXPECT_EQ(comingTags(coming), 1);
    EXPECT_TRUE(coming.picture()->graphicsEffect());
    EXPECT_FALSE(CatalogPedals::add(*rack, shopPedal("Later", PedalKind::fuzz, ShopPedal::Status::here)))
        << "no component: nothing to own";
}

TEST_F(FXTest, GenreBoardsLoadTwiceAndBundlesFillTheBoard)
{
    EffectsView view(*rack);
    shown(view, {1000, 1400});
    EXPECT_EQ(view.aisle(), FXAisle::pedals);
    EXPECT_TRUE(view.aisleChips()->chip(FXAisle::pedals)->isOn());
    ASSERT_TRUE(view.picker());
    grabAisle(view, "fx-pedals-empty-board");

    view.aisleChips()->chip(FXAisle::boards)->click();
    settle();
    EXPECT_EQ(SettingValue::read(FXAisles::settingsKey).toString(), "boards");
    auto* boards = dynamic_cast<GenreBoards*>(view.aisleView());
    ASSERT_TRUE(boards);
    const ShopBoard& first = Shop::boards().front();
    const QString name = QString::fromStdString(first.name);
    StudioButton* load = boards->loadButton(name);
    ASSERT_TRUE(load);
    EXPECT_EQ(load->text(), "Load this board");
    load->click();
    settle();
    EXPECT_EQ(boards->loadButton(name)->text(), "Load another copy");
    EXPECT_EQ(boards->loadButton(name)->weight(), StudioButtonStyle::Weight::bordered);
    boards->loadButton(name)->click();
    settle();
    ASSERT_EQ(rack->registry().boards.size(), 2u);
    EXPECT_EQ(rack->registry().boards[1].name, first.name + " 2");
    EXPECT_EQ(rack->registry().currentBoard()->name, first.name + " 2");
    EXPECT_EQ(rack->registry().boardPedals().size(), first.slots_.size());
    auto* panel = boards->findChild<ChainPanel*>("ChainPanel-" + name);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->markers().value(0), "1");
    EXPECT_GE(panel->height(), 230);
    // The chain's positions are written in digits of one width, so that they stand centred alike.
    for (StudioText* marker : panel->findChildren<StudioText*>("ChainMarker")) {
        const auto font = Platform::ViewKit::Testing::paintedFont(*marker, marker->text());
        ASSERT_TRUE(font) << marker->text().toStdString();
        EXPECT_TRUE(Platform::ViewKit::Testing::figuresOfOneWidth(*font, QString::fromLatin1(Fonts::systemFamily))) << marker->text().toStdString();
    }
    grabAisle(view, "fx-genre-boards");

    // Bundles name the current board; all on it disables the button.
    view.aisleChips()->chip(FXAisle::bundles)->click();
    settle();
    auto* bundles = dynamic_cast<Bundles*>(view.aisleView());
    ASSERT_TRUE(bundles);
    const ShopBundle& bundle = Shop::bundles().front();
    const QString bundleName = QString::fromStdString(bundle.name);
    StudioButton* add = bundles->addButton(bundleName);
    ASSERT_TRUE(add);
    EXPECT_EQ(add->text(), "Add to " + QString::fromStdString(first.name) + " 2");
    EXPECT_EQ(bundles->findChild<ChainPanel*>("ChainPanel-" + bundleName)->markers().value(0), QString::fromUtf8("\u00B7"));
    add->click();
    settle();
    StudioButton* all = bundles->addButton(bundleName);
    EXPECT_EQ(all->text(), "All on " + QString::fromStdString(first.name) + " 2");
    EXPECT_FALSE(all->isEnabled());
    rack->saveNow();
    rack->waitForSaves();
    EXPECT_TRUE(fs::exists(dir / "effects.json"));
    grabAisle(view, "fx-bundles");

    // A stored aisle that names none shows the pedals.
    SettingValue::write(FXAisles::settingsKey, "shelf");
    settle();
    EXPECT_EQ(view.aisle(), FXAisle::pedals);
    EXPECT_TRUE(view.picker());
}

TEST_F(FXTest, WithoutBoardsBundlesNameBoardOne)
{
    Bundles bundles(*rack);
    EXPECT_EQ(Bundles::boardName(*rack), "Board 1");
    const ShopBundle& bundle = Shop::bundles().front();
    StudioButton* add = bundles.addButton(QString::fromStdString(bundle.name));
    ASSERT_TRUE(add);
    EXPECT_EQ(add->text(), "Add to Board 1");
    add->click();
    ASSERT_EQ(rack->registry().boards.size(), 1u);
    EXPECT_EQ(rack->registry().boards[0].name, "Board 1");
    EXPECT_EQ(rack->registry().boardPedals().size(), bundle.pedals.size());
    settle();
    StudioButton* all = bundles.addButton(QString::fromStdString(bundle.name));
    ASSERT_TRUE(all);
    EXPECT_EQ(all->text(), "All on Board 1");
    EXPECT_FALSE(all->isEnabled());

    // effects.json is written by the host's own debounced save, and holds the board.
    QTRY_VERIFY_WITH_TIMEOUT(!rack->savePending(), 30000);
    const RuruvavOzed::EffectsRegistry saved = RuruvavOzed::EffectsRegistry::load(dir / "effects.json");
    ASSERT_EQ(saved.boards.size(), 1u);
    EXPECT_EQ(saved.boardPedals().size(), bundle.pedals.size());
}

// A captured pedal's fitted design is the studio's own: while its pedal is registered the picker
// lists that pedal; once the pedal is removed the design comes back as a catalog pedal, under its
// latest name, and adding it registers the same component again.
TEST_F(FXTest, CaptureMadeDesignsReachThePickersCatalog)
{
    SettingValue::write(PedalPicker::layoutKey, "list");
    EffectsView view(*rack);
    shown(view, {1000, 1400});
    ASSERT_TRUE(view.picker());
    auto catalogRow = [&](const QString& name) -> CatalogRow* {
        for (CatalogRow* row : all<CatalogRow>(*view.picker()))
            if (row->accessibleName().startsWith(name + ", ")) return row;
        return nullptr;
    };

    auto registry = rack->registry();
    const Pedal captured = registry.registerCapture("Ghost", "fuzz-green", PedalCapture{"fx-picker-ghost"});
    rack->setRegistry(registry);
    PedalProfile profile;
    profile.id = "fx-picker-ghost";
    profile.name = "Ghost";
    profile.rate = 48000;
    rack->attachProfile(captured.id, profile);
    settle();
    ASSERT_EQ(rack->designs().size(), 1u);
    EXPECT_FALSE(catalogRow("Ghost")) << "registered: listed as the user's pedal, not the catalog's";

    profile.save(dir / "Pedals" / "fx-picker-ghost");
    rack->renameCard(captured.id, "Ghost Fuzz");
    rack->remove(captured.id);
    settle();
    CatalogRow* row = catalogRow("Ghost Fuzz");
    ASSERT_TRUE(row) << view.picker()->catalogText().toStdString();
    EXPECT_EQ(row->statusTag()->text(), "In the studio");
    ASSERT_TRUE(row->action()->button());
    row->action()->button()->click();
    settle();
    const auto board = rack->registry().boardPedals();
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].component, ProfilePedals::component("fx-picker-ghost"));
    EXPECT_FALSE(catalogRow("Ghost Fuzz"));
}
