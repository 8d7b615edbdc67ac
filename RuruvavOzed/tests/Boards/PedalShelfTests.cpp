/*
 * Checks how pedals are given a kind, then gathered, searched and sorted into groups, and how the
 * catalog tells an installed pedal from a coming one. Two helpers build pedals and read a group
 * back as names, so the expectations compare plain lists. The fitted pedals must be registered
 * before their kind is asked, since the kind comes from the registered design and the pedal
 * carries only its component.
 */
#include "RuruvavOzed/Boards/PedalCatalog.h"
#include "RuruvavOzed/Boards/PedalShelf.h"
#include "RuruvavOzed/Boards/ProfilePedals.h"

#include <gtest/gtest.h>

using namespace RuruvavOzed;

namespace {

// A capture is attached only when a family is given, so a pedal made from a name alone has neither
// a component of its own nor a family.
Pedal pedal(const std::string& name, EffectComponent c = {}, std::optional<std::string> family = std::nullopt) {
    Pedal p(name, c, "", "black");
    if (family) p.capture = PedalCapture{"f", *family, {}, "direct"};
    return p;
}

std::vector<std::string> names(const PedalShelf::Group& g) {
    std::vector<std::string> list;
    for (const Pedal& p : g.pedals) list.push_back(p.name);
    return list;
}

} // namespace

TEST(PedalShelf, Kinds) {
    PedalProfile v;
    v.id = "shelf-drive";
    v.rate = 48000;
    PedalDesign drive("shelf-drive", "D", {v}, ""), capital("shelf-cap", "C", {v}, "");
    drive.kind = "drive";
    // A design's kind is matched by its exact text: "drive" gives the drive kind, while "Drive" is
    // not recognised and ends as fuzz in the table below.
    capital.kind = "Drive";
    Pedal ownKind = pedal("Mine", SpacePedals::component(SpacePedal::tape));
    // The component alone would make this a delay, as the "Dust" case shows, so a reverb here
    // proves the pedal's own kind comes first.
    ownKind.kind = PedalKind::reverb;
    struct Case {
        Pedal pedal;
        PedalKind kind;
    };
    const Case cases[] = {
        {ownKind, PedalKind::reverb},
        {pedal("Dust", SpacePedals::component(SpacePedal::tape)), PedalKind::delay},
        {pedal("Bedrock", SpacePedals::component(SpacePedal::suboctave)), PedalKind::pitch},
        {pedal("D", ProfilePedals::registerDesign(drive)), PedalKind::drive},
        {pedal("C", ProfilePedals::registerDesign(capital)), PedalKind::fuzz},
        {pedal("EQ", EffectComponent::eq), PedalKind::filter},
        {pedal("Kessyl", PedalCatalog::kessyl()), PedalKind::fuzz},
        {pedal("Oct", {}, "octave"), PedalKind::fuzz},
        {pedal("Boost", {}, "boost"), PedalKind::drive},
        {pedal("Odd", {}, "other"), PedalKind::other},
        {pedal("Nothing"), PedalKind::other},
    };
    for (const Case& c : cases) EXPECT_EQ(PedalShelf::kind(c.pedal), c.kind) << c.pedal.name;
}

TEST(PedalShelf, GroupsSearchAndSorts) {
    const std::vector<Pedal> pedals{pedal("Tape Echo", SpacePedals::component(SpacePedal::tape)),
                                    pedal("Fuzz", {}, "fuzz"), pedal("Plate", SpacePedals::component(SpacePedal::plate)),
                                    pedal("fuzz", {}, "fuzz"), pedal("Amp", {}, "drive"), pedal("Odd")};
    // Six pedals fall into five groups in a fixed order of kinds, whatever their order in the
    // input; pitch and filter have no pedal here and so no group. Each group sorted by kind must
    // carry its kind, as the loop dereferences it.
    const auto byKind = PedalShelf::groups(pedals, "", PedalSort::kind);
    std::vector<PedalKind> kinds;
    for (const auto& g : byKind) kinds.push_back(*g.kind);
    EXPECT_EQ(kinds, (std::vector<PedalKind>{PedalKind::fuzz, PedalKind::drive, PedalKind::delay, PedalKind::reverb, PedalKind::other}));
    EXPECT_EQ(names(byKind[0]), (std::vector<std::string>{"Fuzz", "fuzz"}));   // stable under equal names

    // Outer and repeated spaces and letter case don't count. "delay" is nowhere in the name "Tape
    // Echo", so the search has to look beyond names, and "Plate" must drop out.
    const auto found = PedalShelf::groups(pedals, "  tape   DELAY ", PedalSort::name);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(names(found[0]), std::vector<std::string>{"Tape Echo"});
    for (PedalSort s : PedalSorts::allCases()) EXPECT_TRUE(PedalShelf::groups(pedals, "zzz", s).empty());
    // "Odd" is last in the input, so a later place in the list counts as newer.
    EXPECT_EQ(names(PedalShelf::groups(pedals, "", PedalSort::newest)[0]).front(), "Odd");
    EXPECT_EQ(names(PedalShelf::groups(pedals, "", PedalSort::name)[0]).front(), "Amp");
}

TEST(PedalCatalog, Status) {
    ASSERT_EQ(PedalCatalog::pedals().size(), 10u);
    EXPECT_EQ(PedalCatalog::pedals()[0].name, "Kessyl");
    for (const auto& [row, status] : PedalCatalog::listing({})) EXPECT_EQ(status, PedalCatalog::Status::coming);
    const auto listed = PedalCatalog::listing({PedalCatalog::kessyl()});
    EXPECT_EQ(listed[0].second, PedalCatalog::Status::installed);
    for (size_t i = 1; i < listed.size(); ++i) EXPECT_EQ(listed[i].second, PedalCatalog::Status::coming);
    // Only the maker differs from the installed pedal's component; matching type and subtype are
    // not enough to count as installed.
    EffectComponent other = PedalCatalog::kessyl();
    other.manufacturer = EffectComponent::code("appl");
    EXPECT_EQ(PedalCatalog::status(PedalCatalog::pedals()[0], {other}), PedalCatalog::Status::coming);
    EXPECT_EQ(PedalCatalog::label(PedalCatalog::Status::installed), "Installed");
}
