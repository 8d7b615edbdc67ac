// The shop's pedals (designs, built-ins and the separately installed catalogue), their search and
// grouping, and the stand-in boards and bundles, which must only name pedals the studio has.
#include "RuruvavOzed/Boards/PedalCatalog.h"
#include "RuruvavOzed/Boards/ProfilePedals.h"
#include "RuruvavOzed/Boards/SpacePedal.h"
#include "RuruvavOzed/Shop/Shop.h"

#include <gtest/gtest.h>

#include <set>

using namespace RuruvavOzed;

namespace {

// Keeps the order of the input, which the grouping test compares exactly.
std::vector<std::string> pedalNames(const std::vector<ShopPedal>& pedals) {
    std::vector<std::string> list;
    for (const ShopPedal& p : pedals) list.push_back(p.name);
    return list;
}

// Points into the vector passed in, so that vector must outlive the result; the first match wins.
// Null means no such name, which is how the tests show that a pedal was left out.
const ShopPedal* named(const std::vector<ShopPedal>& pedals, const std::string& name) {
    for (const ShopPedal& p : pedals)
        if (p.name == name) return &p;
    return nullptr;
}

// One voice at 48 kHz that shares the design's id. The note has two sentences so that a test can
// see the shop's line stop after the first.
PedalDesign design(const std::string& id, const std::string& name, std::optional<std::string> kind) {
    PedalProfile voice;
    voice.id = id;
    voice.rate = 48000;
    PedalDesign d(id, name, {voice}, "A fuzz made of three profiles. It gates when the battery sags.");
    d.kind = std::move(kind);
    return d;
}

} // namespace

TEST(ShopPedals, DesignsThenBuiltInsThenTheCatalogue) {
    const PedalDesign mine = design("shop-design-1", "Sandcat", "drive");
    // Only registered designs are listed, so this must come before Shop::pedals. The test never
    // takes the registration back, so ids must stay distinct between tests.
    ProfilePedals::registerDesign(mine);
    const PedalDesign stranger = design("shop-design-unregistered", "Ghost", std::nullopt);
    const std::vector<ShopPedal> none = Shop::pedals({mine, stranger}, {});
    // Fatal, because the checks below index the first two entries.
    ASSERT_GE(none.size(), 1u + 17u + PedalCatalog::pedals().size());
    EXPECT_EQ(none[0].name, "Sandcat") << "a design that plays comes first";
    EXPECT_EQ(none[0].kind, PedalKind::drive);
    // The line ends with its full stop, while Shop::firstSentence returns the same sentence
    // without one.
    EXPECT_EQ(none[0].line, "A fuzz made of three profiles.");
    EXPECT_EQ(none[0].paint, "fuzz-green");
    EXPECT_FALSE(named(none, "Ghost")) << "a design that is not registered does not play";
    // Index 1 follows the single design that plays, so this also shows that Ghost left no gap and
    // that the built-ins start right after the designs.
    EXPECT_EQ(none[1].name, SpacePedals::name(SpacePedal::tape));
    EXPECT_EQ(none[1].own, SpacePedals::own(SpacePedal::tape));
    EXPECT_EQ(none[1].status, ShopPedal::Status::here);

    const ShopPedal* kessyl = named(none, "Kessyl");
    ASSERT_TRUE(kessyl);
    EXPECT_EQ(kessyl->status, ShopPedal::Status::coming) << "not installed";
    EXPECT_TRUE(kessyl->own.empty());
    // Whether a catalogue pedal is here or coming depends on the components passed as installed:
    // the same Kessyl was coming in the first listing, which got none.
    const std::vector<ShopPedal> installed = Shop::pedals({}, {PedalCatalog::kessyl()});
    EXPECT_EQ(named(installed, "Kessyl")->status, ShopPedal::Status::here);
    EXPECT_EQ(named(installed, "Kessyl Echo")->kind, PedalKind::delay);
    EXPECT_EQ(named(installed, "Kessyl Echo")->status, ShopPedal::Status::coming) << "no component: always coming";
    // A set drops repeats, so the sizes agree only when no name occurs twice.
    const std::vector<std::string> all = pedalNames(installed);
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), all.size()) << "every name once";
}

TEST(ShopPedals, GroupsBySearchKindStatusAndName) {
    // The line and the paint are the same for each pedal, so they cannot tell two pedals apart in
    // a search; only name, kind, status and own text vary.
    const auto pedal = [](std::string name, PedalKind kind, ShopPedal::Status status, std::string own = "") {
        return ShopPedal{std::move(name), kind, "a line", std::move(own), std::nullopt, "black", status};
    };
    using S = ShopPedal::Status;
    // The fuzzes are listed out of order on purpose. Alpha comes first by name but is still
    // coming, so the expected beta, zed, Alpha shows that status outranks name inside a group.
    const std::vector<ShopPedal> list{
        pedal("zed", PedalKind::fuzz, S::here), pedal("Alpha", PedalKind::fuzz, S::coming),
        pedal("beta", PedalKind::fuzz, S::here), pedal("Wet", PedalKind::reverb, S::here, "long tails"),
        pedal("Odd", PedalKind::other, S::coming)};
    struct Case {
        std::string search;
        std::vector<std::pair<PedalKind, std::vector<std::string>>> groups;
    };
    // A kind without a match gives no group at all, so "nothing" expects an empty list, and a
    // search of blanks counts as no search.
    const Case cases[] = {
        {"", {{PedalKind::fuzz, {"beta", "zed", "Alpha"}}, {PedalKind::reverb, {"Wet"}}, {PedalKind::other, {"Odd"}}}},
        {"   ", {{PedalKind::fuzz, {"beta", "zed", "Alpha"}}, {PedalKind::reverb, {"Wet"}}, {PedalKind::other, {"Odd"}}}},
        {"TAILS", {{PedalKind::reverb, {"Wet"}}}},                  // the own text counts
        {"makers'", {{PedalKind::other, {"Odd"}}}},                 // so does the kind's title
        {"fuzz a", {{PedalKind::fuzz, {"beta", "zed", "Alpha"}}}},  // every word must occur
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<PedalKind, std::vector<std::string>>> got;
        for (const Shop::Group& g : Shop::groups(list, c.search)) got.emplace_back(g.kind, pedalNames(g.pedals));
        EXPECT_EQ(got, c.groups) << "search '" << c.search << "'";
    }
}

TEST(ShopContent, BoardsAndBundlesNameOnlyPedalsTheStudioHas) {
    // Fatal, because the loops below would pass on empty lists without checking anything.
    ASSERT_FALSE(Shop::boards().empty());
    ASSERT_FALSE(Shop::bundles().empty());
    std::set<std::string> boardNames;
    for (const ShopBoard& board : Shop::boards()) {
        // insert reports false for a name already in the set, so a repeated board name fails here.
        EXPECT_TRUE(boardNames.insert(board.name).second) << board.name;
        EXPECT_FALSE(board.genre.empty());
        ASSERT_FALSE(board.slots_.empty()) << board.name;
        for (const ShopBoard::Slot& slot : board.slots_) {
            // Must hold before the next line reads the effect out of the reference.
            ASSERT_TRUE(slot.pedal.isEffect()) << board.name;
            EXPECT_EQ(slot.name, SpacePedals::name(slot.pedal.effect));
            for (const auto& [address, value] : slot.values) {
                // Addresses are whole numbers held as text; std::stoi throws on text that does not
                // start with one, which fails the test too.
                EXPECT_LT(std::stoi(address), 4);
                EXPECT_TRUE(value >= 0 && value <= 10);
            }
        }
    }
    for (const ShopBundle& bundle : Shop::bundles()) {
        // Bundles take more than boards do: an EQ entry is allowed beside effects.
        ASSERT_FALSE(bundle.pedals.empty());
        for (const ShopBundle::Entry& entry : bundle.pedals)
            EXPECT_TRUE(entry.pedal.kind == ShopRef::Kind::eq || entry.pedal.isEffect()) << bundle.name;
    }
}

TEST(ShopPedals, FirstSentenceOwnershipAndOrigin) {
    // The cases cover blanks cut from both ends, a leading "Working name." passed over in favour
    // of the sentence after it, a note without a stop kept whole, and an empty note.
    const std::pair<const char*, const char*> sentences[] = {
        {"  A fuzz made of three profiles. It gates.  ", "A fuzz made of three profiles"},
        {"Working name.  A drive of two voices. More.", "A drive of two voices"},
        {"No stop at all ", "No stop at all"},
        {"", ""},
    };
    for (const auto& [note, first] : sentences) EXPECT_EQ(Shop::firstSentence(note), first) << note;

    // A design without voices is not ours, even though none of its voices was fitted.
    PedalDesign empty("shop-origin-empty", "Empty", {}, "");
    EXPECT_FALSE(Shop::isOurs(empty));
    PedalDesign fitted = design("shop-origin-fitted", "Fitted", std::nullopt);
    // A default Fit is enough, since it is its presence that marks the voice as fitted.
    fitted.voices[0].fit = PedalProfile::Fit{};
    EXPECT_FALSE(Shop::isOurs(fitted)) << "one voice fitted to a capture is a reference";
    PedalDesign two = fitted;
    // A new id keeps the two designs apart when both are registered below. Both voices of this one
    // carry a fit, yet with two it counts as ours.
    two.id = "shop-origin-two";
    two.voices.push_back(fitted.voices[0]);
    EXPECT_TRUE(Shop::isOurs(two));
    EXPECT_TRUE(Shop::isOurs(design("shop-origin-plain", "Plain", std::nullopt)));

    // Registering yields the components through which the origin of each design is asked for
    // below.
    const EffectComponent reference = ProfilePedals::registerDesign(fitted);
    const EffectComponent ours = ProfilePedals::registerDesign(two);
    const auto origin = [](std::string name, std::optional<EffectComponent> component) {
        return Shop::origin({std::move(name), PedalKind::fuzz, "", "", component, "black", ShopPedal::Status::here});
    };
    EXPECT_EQ(origin("Kessyl", PedalCatalog::kessyl()), PedalOrigin::catalog);
    EXPECT_EQ(origin("Dust", SpacePedals::component(SpacePedal::tape)), PedalOrigin::builtIn);
    EXPECT_EQ(origin("Fitted", reference), PedalOrigin::reference);
    EXPECT_EQ(origin("Two", ours), PedalOrigin::builtIn);
    // Without a component the origin falls back to the catalogue, which fits the coming pedals
    // that have none.
    EXPECT_EQ(origin("Nothing", std::nullopt), PedalOrigin::catalog);
}
