/*
 * Checks fitted pedals from their design to the running unit: blending voices and turning knobs,
 * reading and writing design files, giving each design a subtype, and rendering. A design is
 * registered first, which yields the component that later finds the design or instantiates its
 * unit. That registry is shared by the whole process, so the tests use ids of their own to keep
 * out of each other's way. Library tests write folders to a scratch directory and then register
 * them, as a run of the program would meet them.
 */
#include "RuruvavOzed/Boards/ProfilePedalUnit.h"
#include "RuruvavOzed/Boards/ProfilePedals.h"
#include "RuruvavOzed/Song/QueuedFiles.h"
#include "RuruvavOzed/tests/TestFiles.h"

#include "Platform/Units/UnitRegistry.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <map>

using namespace RuruvavOzed;
namespace Units = Platform::Units;

namespace {

// Only the low-pass and the drive vary between voices, so a blend can be checked on those two
// alone. The three taps are symmetrical about index 1, which is the delay given with them.
PedalProfile voice(const std::string& id, double lowPass, double drive) {
    PedalProfile p;
    p.id = id;
    p.name = id;
    p.rate = 48000;
    p.preHighPassHz = 100;
    p.preLowPassHz = lowPass;
    p.driveDB = drive;
    p.asymmetry = 1;
    p.hardness = 0.3;
    p.post = {0.2f, 0.6f, 0.2f};
    p.postDelay = 1;
    return p;
}

Units::ComponentDescription description(const EffectComponent& c) { return {c.type, c.subType, c.manufacturer}; }

// The directory is emptied first, because folders left by an earlier run would be registered too
// and upset the counts.
std::filesystem::path fresh(const std::string& name) {
    const auto dir = TestFiles::scratch("profile-pedals-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace

TEST(PedalDesign, VoicesAndKnobs) {
    const PedalDesign one("one", "One", {voice("a", 1000, 10)}, "");
    // With one voice there is nothing to blend, so the voice knob at 10 still gives that voice
    // unchanged.
    EXPECT_EQ(PedalKnobs::setting(one, {5, 5, 5, 10}).profile, one.voices[0]);

    PedalDesign two("two", "Two", {voice("a", 1000, 10), voice("b", 4000, 20)}, "");
    const PedalProfile half = two.voice(0.5);
    // Frequencies blend by ratio and decibels by difference: halfway from 1000 to 4000 Hz is
    // sqrt(1000 * 4000) = 2000, not 2500, while halfway from 10 to 20 dB is 15.
    EXPECT_NEAR(half.preLowPassHz, 2000, 1e-9);
    EXPECT_NEAR(half.driveDB, 15, 1e-12);
    // Very close to an end the stored voice itself is returned, so exact equality holds with no
    // rounding from the blend. NaN takes the first voice.
    EXPECT_EQ(two.voice(0.0004), two.voices[0]);
    EXPECT_EQ(two.voice(0.9996), two.voices[1]);
    EXPECT_EQ(two.voice(NAN), two.voices[0]);

    two.voices[1].postDelay = 2;
    // Three taps and four can't be mixed tap by tap, so the nearer voice lends its taps whole: 0.4
    // takes the first's and 0.6 the second's. The delay has to come from the same voice, as it
    // belongs to those taps.
    two.voices[1].post = {1, 0, 0, 0};
    EXPECT_EQ(two.voice(0.4).post, two.voices[0].post);
    EXPECT_EQ(two.voice(0.6).post, two.voices[1].post);
    EXPECT_EQ(two.voice(0.6).postDelay, 2);

    // 12 and -3 lie outside the knobs' travel of 0 to 10 and still give finite turns. The list
    // ends after three knobs, and those left out stand at the middle, which means no gate turn and
    // a voice halfway.
    const auto s = PedalKnobs::setting(two, {12, -3, 5});
    EXPECT_EQ(s.turn.driveDB, 25);
    EXPECT_EQ(s.turn.tiltDB, -12);
    EXPECT_EQ(s.turn.gateDB, 0);
    EXPECT_EQ(s.profile, two.voice(0.5));   // the voice knob stays in the middle

    EXPECT_EQ(PedalKnobs::shown(two), (std::vector<PedalKnob>{PedalKnob::fuzz, PedalKnob::tone, PedalKnob::volume, PedalKnob::voice, PedalKnob::sputter}));
    PedalDesign drive = one;
    drive.kind = "Drive";
    EXPECT_EQ(PedalKnobs::name(PedalKnob::fuzz, drive), "Fuzz");
    drive.kind = "drive";
    EXPECT_EQ(PedalKnobs::name(PedalKnob::fuzz, drive), "Drive");
    EXPECT_EQ(PedalKnobs::identifier(PedalKnob::fuzz), "fuzz");

    // The level brings the voice to the reference's wet level: -10 - (-4) = -6 dB. Drive would
    // need a dry level on both sides, and the reference has none, so it keeps its 3 dB.
    PedalProfile reference = voice("r", 1000, 0);
    reference.wetLevelDBFS = -10;
    PedalProfile loud = voice("l", 1000, 3);
    loud.wetLevelDBFS = -4;
    loud.dryLevelDBFS = -12;
    const PedalDesign blended = PedalDesign::blend("b", "B", {loud}, reference, "");
    EXPECT_EQ(blended.voices[0].driveDB, 3);      // the reference has no dry level
    EXPECT_EQ(blended.voices[0].levelDB, -6);
}

TEST(PedalDesign, FileRoundTripAndStrictReading) {
    const auto root = fresh("design");
    const CaptureFolder folder{root, "two"};
    PedalDesign d("two", "Two", {voice("a", 1000, 10), voice("b", 4000, 20)}, "a note");
    d.kind = "drive";
    d.save(folder);
    EXPECT_EQ(PedalDesign::load(folder), d);
    EXPECT_EQ(d.encode().find('\n'), std::string::npos);

    // A missing kind is allowed and reads back as no kind, but a missing note makes the whole load
    // fail. The temporary streams close at the end of their statements, so the load that follows
    // sees the finished file.
    auto json = nlohmann::json::parse(d.encode());
    json.erase("kind");
    std::ofstream(root / "design.json") << json.dump();
    EXPECT_FALSE(PedalDesign::load(folder)->kind);
    json.erase("note");
    std::ofstream(root / "design.json") << json.dump();
    EXPECT_FALSE(PedalDesign::load(folder));
}

TEST(ProfilePedals, SubtypesAndCollisions) {
    // The texts are pinned because saved boards find their pedal by subtype: a change to the hash
    // would send them to a different one. An empty id gets a subtype as well.
    EXPECT_EQ(EffectComponent::text(ProfilePedals::hashedSubtype("abc")), "P9kq");
    EXPECT_EQ(EffectComponent::text(ProfilePedals::hashedSubtype("")), "Pzp3");
    EXPECT_FALSE(ProfilePedals::design(EffectComponent{EffectComponent::code("aumu"), ProfilePedals::hashedSubtype("abc"), ProfilePedals::manufacturer()}));

    // Two ids that hash to one subtype.
    std::map<uint32_t, std::string> seen;
    std::string first, second;
    // emplace leaves an existing entry alone and returns it, so when the subtype is already taken,
    // it->second is the earlier id and id the later one. Filling first ends the loop.
    for (int i = 0; first.empty(); ++i) {
        const std::string id = "collide-" + std::to_string(i);
        const auto [it, added] = seen.emplace(ProfilePedals::hashedSubtype(id), id);
        if (!added) first = it->second, second = id;
    }
    const PedalDesign a(first, "First", {voice("a", 1000, 10)}, ""), b(second, "Second", {voice("b", 3000, 30)}, "");
    // The order decides who keeps the hashed subtype: the first design registered has it, and the
    // second must move to another. Looking up by id has to give that moved subtype from then on.
    const EffectComponent ca = ProfilePedals::registerDesign(a);
    const EffectComponent cb = ProfilePedals::registerDesign(b);
    EXPECT_EQ(ca.subType, ProfilePedals::hashedSubtype(first));   // the first keeps its subtype
    EXPECT_NE(cb.subType, ca.subType);
    EXPECT_EQ(ProfilePedals::component(second), cb);
    EXPECT_EQ(ProfilePedals::design(ca)->name, "First");
    EXPECT_EQ(ProfilePedals::design(cb)->name, "Second");
    // Registering again (a new name) keeps the subtype and replaces the entry.
    PedalDesign renamed = b;
    renamed.name = "Second, renamed";
    EXPECT_EQ(ProfilePedals::registerDesign(renamed), cb);
    EXPECT_EQ(ProfilePedals::design(cb)->name, "Second, renamed");
    // The design's entry follows the new name, but the unit registry still lists the name of the
    // first registration.
    EXPECT_EQ(Units::UnitRegistry::shared().findNext(description(cb))->name, "Oxbane: Second");
    // The unit must pick its design by the moved subtype; going back to the hash of the id would
    // give the first design instead.
    auto unit = Units::UnitRegistry::shared().instantiate(description(cb));
    EXPECT_EQ(static_cast<ProfilePedalUnit&>(*unit).design().id, second);
}

TEST(ProfilePedals, LibraryRegistration) {
    const auto library = fresh("library");
    // A library folder that doesn't exist gives an empty list and no error.
    EXPECT_TRUE(ProfilePedals::registerAll(library / "missing").empty());
    PedalDesign("lib-b", "Designed", {voice("x", 2000, 5)}, "").save({library / "b-folder", "b-folder"});
    voice("lib-a", 2000, 5).save(library / "a-folder");
    std::filesystem::create_directories(library / "c-empty");
    // This folder now holds both files, and the design has to win over the profile. The folder
    // with only a profile becomes a design of one voice, and the empty folder is passed over,
    // which leaves two.
    std::ofstream(library / "b-folder" / "profile.json") << "{}";
    const auto designs = ProfilePedals::registerAll(library);
    ASSERT_EQ(designs.size(), 2u);
    EXPECT_EQ(designs[0].id, "lib-a");   // single-voice design from profile.json
    EXPECT_EQ(designs[0].voices.size(), 1u);
    EXPECT_EQ(designs[1].name, "Designed");
    EXPECT_TRUE(ProfilePedals::isRegistered(ProfilePedals::component("lib-a")));
}

TEST(ProfilePedals, ADesignKeepsItsSubtypeAcrossRuns) {
    // Two ids of one hashed subtype: last run "kept-z" was registered first and took the hashed
    // subtype, "kept-a" was moved to another, and boards were saved with both.
    std::map<uint32_t, std::string> seen;
    std::string early, late;
    for (int i = 0; early.empty(); ++i) {
        const std::string id = "kept-" + std::to_string(i);
        const auto [it, added] = seen.emplace(ProfilePedals::hashedSubtype(id), id);
        if (!added) early = it->second, late = id;
    }
    // The hash of an unrelated id serves as a subtype other than the one both ids share.
    const uint32_t moved = ProfilePedals::hashedSubtype("kept-moved-elsewhere");
    const auto library = fresh("kept");
    // "a-…" sorts first, so registering in name order alone would hand it the hashed subtype.
    PedalDesign(late, "Moved", {voice(late, 2000, 5)}, "").save({library / "a-moved", "a-moved"});
    // Stands in for what the last run stored. The other folder gets no unit.json, so its design
    // has to be given the hashed subtype, which must still be free although this folder is
    // registered first.
    std::ofstream(library / "a-moved" / "unit.json") << R"({"subtype": ")" << EffectComponent::text(moved) << R"("})";
    PedalDesign(early, "Hashed", {voice(early, 2000, 5)}, "").save({library / "z-hashed", "z-hashed"});

    ProfilePedals::registerAll(library);
    EXPECT_EQ(ProfilePedals::component(late).subType, moved);
    EXPECT_EQ(ProfilePedals::component(early).subType, ProfilePedals::hashedSubtype(early));
    EXPECT_EQ(ProfilePedals::design(ProfilePedals::component(late))->name, "Moved");
    // The subtype given now is stored with the design for the next run.
    QueuedFiles::shared().finish();
    // The file goes through the queue, so the queue must be finished before this read, or the file
    // might not be there yet.
    const auto stored = nlohmann::json::parse(std::ifstream(library / "z-hashed" / "unit.json"));
    EXPECT_EQ(stored.at("subtype"), EffectComponent::text(ProfilePedals::hashedSubtype(early)));
}

TEST(ProfilePedalUnit, KnobsLatencyAndRenderCodes) {
    // No design is registered under this subtype. The unit still works with four knobs, without
    // the voice knob, and reports no latency before or after allocation.
    ProfilePedalUnit empty({EffectComponent::code("aufx"), EffectComponent::code("Pzzz"), ProfilePedals::manufacturer()});
    std::vector<std::string> ids;
    for (const auto& p : empty.parameters()) ids.push_back(p.identifier);
    EXPECT_EQ(ids, (std::vector<std::string>{"fuzz", "tone", "volume", "sputter"}));
    EXPECT_EQ(empty.latency(), 0.0);
    empty.allocateRenderResources();
    EXPECT_EQ(empty.latency(), 0.0);

    const PedalDesign two("unit-two", "Two", {voice("a", 1000, 10), voice("b", 4000, 20)}, "");
    const EffectComponent c = ProfilePedals::registerDesign(two);
    ProfilePedalUnit unit(description(c));
    // In the unit the voice knob starts at 0, while the fuzz starts in the middle at 5; values set
    // beyond 0 to 10 are held at the nearer end.
    EXPECT_EQ(unit.value(uint64_t(PedalKnob::voice)), 0.0f);
    EXPECT_EQ(unit.value(uint64_t(PedalKnob::fuzz)), 5.0f);
    unit.setValue(0, 11);
    EXPECT_EQ(unit.value(0), 10.0f);
    unit.setValue(0, -1);
    EXPECT_EQ(unit.value(0), 0.0f);

    unit.setFormats({44100, 2}, {44100, 2});
    unit.allocateRenderResources();
    // These are the unit's knobs as they now stand: fuzz at 0 from the last setValue, voice at its
    // starting 0 and the others at 5. The profile gives its latency in frames at the device's
    // rate, so dividing by 44100 turns it into the seconds the unit reports.
    const auto s = PedalKnobs::setting(two, {0, 5, 5, 0, 5, 5, 5});
    EXPECT_DOUBLE_EQ(unit.latency(), s.profile.latency(44100) / 44100.0);
    Units::PullInput pull = [](uint32_t n, Units::BufferList& into) {
        for (uint32_t c = 0; c < into.count; ++c) std::fill(into.buffers[c].data, into.buffers[c].data + n, 0.1f);
        return Units::Status::noError;
    };
    // Only the channel count is set here, so the samples read from it below lie in memory that
    // render supplied.
    Units::BufferList out;
    out.count = 2;
    EXPECT_EQ(unit.render(8192, &pull, out), Units::Status::tooManyFramesToProcess);
    // Bypassed, the unit must hand on the pulled 0.1 exactly, on the second channel as on the
    // first.
    unit.setShouldBypassEffect(true);
    EXPECT_EQ(unit.render(64, &pull, out), Units::Status::noError);
    EXPECT_EQ(out.buffers[1].data[10], 0.1f);
}

#include "RuruvavOzed/Boards/PedalOrigin.h"
#include "RuruvavOzed/Boards/SpacePedal.h"

TEST(PedalOrigin, FromTheComponent) {
    const EffectComponent fitted = ProfilePedals::registerDesign(PedalDesign("origin-fuzz", "Origin", {voice("o", 2000, 5)}, ""));
    Pedal captured("Cap", {}, "Captured pedal \u00B7 direct", "red");
    captured.capture = PedalCapture{"f", "fuzz", {}, "direct"};
    struct Case {
        Pedal pedal;
        bool own;
        PedalOrigin origin;
    };
    // The two "Origin" cases share one component and differ only in what the callback answers,
    // which turns a reference into a built-in. For a component of another maker or a space pedal
    // the origin follows from the component, and for a pedal with a capture from that capture.
    const Case cases[] = {
        {Pedal("EQ", EffectComponent::eq, "", ""), false, PedalOrigin::otherMaker},
        {Pedal("Other", {EffectComponent::code("aufx"), 1, EffectComponent::code("Acme")}, "", ""), false, PedalOrigin::otherMaker},
        {Pedal("Dust", SpacePedals::component(SpacePedal::tape), "", ""), false, PedalOrigin::builtIn},
        {Pedal("Origin", fitted, "", ""), false, PedalOrigin::reference},
        {Pedal("Origin", fitted, "", ""), true, PedalOrigin::builtIn},
        {captured, false, PedalOrigin::captured},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PedalOrigins::of(c.pedal, [&](const std::string&) { return c.own; }), c.origin) << c.pedal.name;
}
