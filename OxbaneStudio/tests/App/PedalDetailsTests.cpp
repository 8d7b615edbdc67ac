// The pedal page's subject, built from a registered pedal or a catalogue pedal over a real effects
// host: its line and own text by the component's rule, its maker, values and identity.

#include "StudioTestSupport.h"

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/PedalScreens/PedalFaces.h"
#include "PedalKit/Look/PedalLooks.h"
#include "RuruvavOzed/Boards/ProfilePedals.h"
#include "RuruvavOzed/Boards/SpacePedal.h"

#include <gtest/gtest.h>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

// Checks how a pedal page's subject is put together from a registered pedal or a catalogue entry.
// Each test has an effects rack of its own, kept in a scratch folder, and puts pedals into its
// registry before asking PedalDetails::of() for the subject. The component decides most of the
// answer: whether it belongs to a built-in pedal, a registered design or another maker, and
// whether a catalogue entry is already in the registry.
struct SubjectTest : ::testing::Test {
    fs::path dir = StudioTest::scratch("pedal-details");
    std::unique_ptr<EffectsRack> rack;
    void SetUp() override {
        StudioTest::clearSettings();
        rack = std::make_unique<EffectsRack>(EffectsRack::Options{dir / "effects.json", dir / "Pedals", nullptr, false, {}}, nullptr);
    }
    // Registers the pedal off every board and answers it as the registry keeps it.
    Pedal registered(Pedal pedal) {
        // Works on a copy of the registry and hands the whole back, so pedals registered earlier
        // in the same test stay in it.
        EffectsRegistry registry = rack->registry();
        registry.pedals.push_back(pedal);
        rack->setRegistry(registry);
        return pedal;
    }
};

// Repeats one profile for the asked number of voices. A default Fit is enough to mark the design
// as fitted, which the subject reports as a reference.
PedalDesign design(const std::string& id, const std::string& name, int voices, bool fitted) {
    PedalProfile voice;
    voice.id = id;
    voice.rate = 48000;
    if (fitted) voice.fit = PedalProfile::Fit{};
    // Three sentences on purpose: the subject's line is expected to be the middle one without its
    // full stop, "A fuzz of its own".
    return PedalDesign(id, name, std::vector<PedalProfile>(size_t(voices), voice), "Working name. A fuzz of its own. It sags.");
}

// The mode picks the wording, "direct" giving "Captured direct" and "reamp" giving "Captured
// through the reamp box". The two knob names end that sentence, joined by a middle dot.
PedalCapture capture(std::string mode) { return {"/nowhere/Captured", "fuzz", {"Fuzz", "Tone"}, std::move(mode)}; }

} // namespace

TEST_F(SubjectTest, ARegisteredPedalReadsByItsComponentsRule) {
    const EffectComponent acme{EffectComponent::code("aufx"), EffectComponent::code("Drv1"), EffectComponent::code("Acme")};
    const EffectComponent ours = ProfilePedals::registerDesign(design("details-ours", "Sandcat", 2, false));
    const EffectComponent reference = ProfilePedals::registerDesign(design("details-reference", "Echo Of It", 1, true));
    // Carries the house manufacturer's code, but this test registers no design for it, so the
    // pedal has to be described from its capture.
    const EffectComponent modelled{EffectComponent::code("aufx"), EffectComponent::code("Pzzz"), ProfilePedals::manufacturer()};
    const SpacePedal dust = SpacePedal::tape;
    // Has no component at all, which makes it the row that reads "Captures only".
    Pedal captured("Captured", {}, "", "black");
    captured.capture = capture("direct");
    Pedal reamped("Reamped", modelled, "Oxbane: Reamped", "black");
    reamped.capture = capture("reamp");
    Pedal designCapture("Design capture", ours, "Oxbane: Sandcat", "black");
    designCapture.capture = capture("direct");
    struct Case {
        Pedal pedal;
        std::string maker, line, own;
        PedalOrigin origin;
    };
    // For another maker's pedal the maker is the part of the component name before the colon, so
    // "Acme: Drive" gives "Acme"; "Thing" has no colon and serves whole as both maker and line.
    // The two designs share one description and differ in the fit, which turns the origin from
    // builtIn to reference.
    const Case cases[] = {
        {Pedal("Acme Drive", acme, "Acme: Drive", "red"), "Acme", "Acme: Drive", "", PedalOrigin::otherMaker},
        {Pedal("Thing", acme, "Thing", "red"), "Thing", "Thing", "", PedalOrigin::otherMaker},
        {Pedal("Dust", SpacePedals::component(dust), "Oxbane: Dust", "red"), "Oxbane", SpacePedals::kind(dust), SpacePedals::own(dust),
         PedalOrigin::builtIn},
        {Pedal("Sandcat", ours, "Oxbane: Sandcat", "fuzz-green"), "Oxbane", "A fuzz of its own", "Fuzz \u00B7 Tone \u00B7 Volume \u00B7 Voice \u00B7 Sputter",
         PedalOrigin::builtIn},
        {Pedal("Echo Of It", reference, "Oxbane: Echo Of It", "fuzz-green"), "Oxbane", "A fuzz of its own",
         "Fitted to the hardware's capture: a reference, not a Oxbane design.", PedalOrigin::reference},
        {captured, "Oxbane", "Captures only \u2014 no sound of its own yet", "Captured direct with knobs Fuzz \u00B7 Tone.",
         PedalOrigin::captured},
        {reamped, "Oxbane", "Modelled from the capture", "Captured through the reamp box with knobs Fuzz \u00B7 Tone.",
         PedalOrigin::captured},
        // A capture that carries a registered design's component reads by the design.
        {designCapture, "Oxbane", "A fuzz of its own", "Fuzz \u00B7 Tone \u00B7 Volume \u00B7 Voice \u00B7 Sputter", PedalOrigin::builtIn},
    };
    for (const Case& c : cases) {
        const Pedal pedal = registered(c.pedal);
        const PedalDetailsSubject subject = PedalDetails::of(pedal, *rack);
        EXPECT_EQ(subject.maker, c.maker) << pedal.name;
        EXPECT_EQ(subject.line, c.line) << pedal.name;
        EXPECT_EQ(subject.own, c.own) << pedal.name;
        EXPECT_EQ(subject.origin, c.origin) << pedal.name;
        // The key comes from the pedal's name, not from its component.
        EXPECT_EQ(subject.key, PedalKit::PedalLooks::id(pedal.name));
        EXPECT_EQ(subject.pedal, pedal);
        EXPECT_EQ(subject.paint, pedal.paint);
        EXPECT_EQ(subject.look, PedalFaces::look(pedal, *rack)) << "the knobs every screen shows";
        // A component whose type is zero counts as none, so the subject holds an empty optional
        // instead of a zeroed component.
        EXPECT_EQ(subject.component.has_value(), pedal.component.type != 0) << pedal.name;
    }
}

TEST_F(SubjectTest, ValuesOfAnUnloadedPedalAreItsLastOnes) {
    Pedal pedal("Dust", SpacePedals::component(SpacePedal::tape), "Oxbane: Dust", "red");
    // Nothing in this test puts the pedal on a board, so the values stored with it are the ones
    // the subject can show.
    pedal.lastValues = {{"0", 0.25f}, {"1", 0.5f}};
    pedal = registered(pedal);
    const PedalDetailsSubject subject = PedalDetails::of(pedal, *rack);
    EXPECT_EQ(subject.values, pedal.lastValues);
    PedalDetailsSubject turned = subject;
    turned.values["0"] = 0.75f;
    EXPECT_NE(turned, subject) << "values alone make two subjects differ";
    // Building the subject again from the same pedal and rack gives an equal one, so a difference
    // means that something really changed.
    EXPECT_EQ(PedalDetails::of(pedal, *rack), subject);
}

TEST_F(SubjectTest, ACataloguePedalIsTheRegisteredOneWhenItsComponentIs) {
    const EffectComponent dust = SpacePedals::component(SpacePedal::tape);
    const ShopPedal shop{"Dust", PedalKind::delay, "A shop line", "its own", dust, "blue", ShopPedal::Status::here};
    // Has no component, so there is nothing by which a registered pedal could be matched to it.
    const ShopPedal loose{"Kessyl Echo", PedalKind::delay, "An echo", "", std::nullopt, "silver", ShopPedal::Status::coming};

    // Taken while the registry holds no such pedal: the texts come from the catalogue entry, and
    // the component is set although there is no pedal.
    const PedalDetailsSubject before = PedalDetails::of(shop, *rack);
    EXPECT_FALSE(before.pedal);
    EXPECT_EQ(before.component, dust);
    EXPECT_EQ(before.line, "A shop line");
    EXPECT_EQ(before.own, "its own");
    EXPECT_EQ(before.maker, "Oxbane");
    EXPECT_EQ(before.origin, PedalOrigin::builtIn);
    EXPECT_EQ(before.look, PedalFaces::look("Dust", PedalKind::delay, "blue"));

    Pedal mine("My Dust", dust, "Oxbane: Dust", "red");
    mine = registered(mine);
    // The match goes by component and not by name: "Dust" in blue now gives the registered "My
    // Dust" in red, and the entry's own texts give way to the pedal's.
    const PedalDetailsSubject after = PedalDetails::of(shop, *rack);
    EXPECT_EQ(after, PedalDetails::of(mine, *rack));
    EXPECT_EQ(after.name, "My Dust");
    EXPECT_EQ(after.paint, "red");

    // Asked with "My Dust" already registered, which shows that an entry without a component does
    // not pick up some other pedal.
    const PedalDetailsSubject catalogue = PedalDetails::of(loose, *rack);
    EXPECT_FALSE(catalogue.component);
    EXPECT_FALSE(catalogue.pedal);
    EXPECT_TRUE(catalogue.values.empty());
    EXPECT_EQ(catalogue.origin, PedalOrigin::catalog);
    EXPECT_EQ(catalogue.key, PedalKit::PedalLooks::id("Kessyl Echo"));
}
