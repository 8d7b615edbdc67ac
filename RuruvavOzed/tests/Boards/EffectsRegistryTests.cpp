/*
 * Exercises the registry as a whole: its JSON file, the older file form, files that cannot be
 * read, unique names and paints, and how edits to a pedal reach its slots on the boards. The file
 * tests write into folders of their own, load, and compare the result or the raw text. The others
 * work in memory, changing a pedal by its id and then looking at the pedal and the boards again.
 */
#include "RuruvavOzed/Boards/EffectsRegistry.h"
#include "PedalKit/Look/PedalLooks.h"
#include "RuruvavOzed/tests/TestFiles.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>

using namespace RuruvavOzed;

namespace {

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// call reads it.
void write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

std::string read(const std::filesystem::path& path) {
    std::ifstream in(path);
    // Stream buffer iterators copy every character, including white space, which the comparison
    // with the broken text needs.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Components from this helper differ only in the middle code, so the same text gives equal
// components.
EffectComponent component(const char* sub) { return {EffectComponent::code("aufx"), EffectComponent::code(sub), EffectComponent::code("Test")}; }

} // namespace

TEST(EffectsRegistry, SavesAndLoadsBackEqual) {
    const auto file = TestFiles::emptyFolder("registry-roundtrip") / "effects.json";
    EffectsRegistry registry;
    const Pedal eq = registry.eqPedal();
    const Pedal fuzz = registry.registerComponent(component("fuzz"), "Test: Fuzz", "Fuzz", false);
    registry.savePreset(fuzz.id, "Crunch", {{"0", 0.1f}, {"3", 7}});
    // The first slot is off and holds a value that differs from the pedal's, so the comparison
    // notices if slots were saved without their own state.
    registry.boards.emplace_back("Live", std::vector<BoardSlot>{BoardSlot{fuzz.id, "Fuzz", fuzz.component, {{"0", 0.3f}}, false},
                                                                BoardSlot{eq.id, "EQ", eq.component, eq.lastValues, true}});
    registry.current = registry.boards[0].id;
    ASSERT_TRUE(registry.save(file));
    std::filesystem::path moved;
    // Full equality covers pedals, presets, boards and current. The second argument is filled only
    // when a file had to be moved aside, so here it stays empty.
    EXPECT_EQ(EffectsRegistry::load(file, &moved), registry);
    EXPECT_TRUE(moved.empty());

    // Keys sorted, and no "current" when none is set.
    registry.current.reset();
    ASSERT_TRUE(registry.save(file));
    const std::string text = read(file);
    EXPECT_EQ(text.find("\"current\""), std::string::npos);
    EXPECT_LT(text.find("\"boards\""), text.find("\"pedals\""));
    // With no current saved, the loaded registry still offers its one board as the current one.
    EXPECT_EQ(EffectsRegistry::load(file).currentBoard()->name, "Live");
}

TEST(EffectsRegistry, OlderSingleBoardFileBecomesBoardOne) {
    const auto file = TestFiles::emptyFolder("registry-older") / "effects.json";
    // Works on a copy, because the save further down overwrites the file.
    std::filesystem::copy_file(std::filesystem::path(OXB_SOURCE_DIR) / "RuruvavOzed/tests/Boards/fixtures/effects-single-board.json", file);
    const EffectsRegistry registry = EffectsRegistry::load(file);
    ASSERT_EQ(registry.boards.size(), 1u);
    const Board& board = registry.boards[0];
    EXPECT_EQ(board.name, "Board 1");
    EXPECT_EQ(registry.current, board.id);
    ASSERT_EQ(board.slots_.size(), 2u);   // the id naming no pedal is skipped
    EXPECT_EQ(board.slots_[0].name, "Tape");
    EXPECT_EQ(board.slots_[0].values, (ParameterValues{{"0", 3.5f}, {"1", 7}}));
    EXPECT_TRUE(board.slots_[0].on);
    EXPECT_EQ(board.slots_[1].component, EffectComponent::eq);

    // Saving writes the new form only: "board" is gone, and "boards" and "current" take its place.
    ASSERT_TRUE(registry.save(file));
    const auto json = nlohmann::json::parse(read(file));
    EXPECT_FALSE(json.contains("board"));
    EXPECT_TRUE(json.contains("boards") && json.contains("current"));
}

TEST(EffectsRegistry, ReadingVariants) {
    // A complete pedal, so that the id in the older "board" list names something.
    const std::string pedal = R"({"component":{"manufacturer":1,"subType":2,"type":3},"componentName":"x",
        "id":"6B1A3F1E-2C4D-4E5F-8A9B-0C1D2E3F4A5B","knobs":[],"lastValues":{},"name":"P","paint":"black","presets":[]})";
    // The number of boards and whether one is current, as expected after reading. A null "boards"
    // counts as absent, so "board" is read. An empty older list makes no board and drops the saved
    // current, while a list whose ids name nothing still makes one. Even an empty "boards" wins
    // over "board".
    struct Case {
        const char* name;
        std::string json;
        size_t boards;
        bool current;
    };
    const Case cases[] = {
        {"nothing", "{}", 0, false},
        {"boards null reads board", R"({"boards":null,"board":["6B1A3F1E-2C4D-4E5F-8A9B-0C1D2E3F4A5B"],"pedals":[)" + pedal + "]}", 1, true},
        {"empty older board", R"({"board":[],"current":"6B1A3F1E-2C4D-4E5F-8A9B-0C1D2E3F4A5B"})", 0, false},
        {"older ids naming nothing", R"({"board":["00000000-1111-2222-3333-444444444444"]})", 1, true},
        {"boards win over board", R"({"boards":[],"board":["00000000-1111-2222-3333-444444444444"]})", 0, false},
    };
    for (const Case& c : cases) {
        const EffectsRegistry r = nlohmann::json::parse(c.json).get<EffectsRegistry>();
        EXPECT_EQ(r.boards.size(), c.boards) << c.name;
        EXPECT_EQ(r.current.has_value(), c.current) << c.name;
    }
}

TEST(EffectsRegistry, UndecodableFileIsKeptAsideAndNeverOverwritten) {
    const auto folder = TestFiles::emptyFolder("registry-broken");
    const auto file = folder / "effects.json";
    // Two ways to fail: text that breaks off and is not JSON, and valid JSON with an id that
    // cannot be read. Both must end the same way.
    for (const std::string& broken : {std::string("{\"pedals\": [ {\"name\": "), std::string(R"({"boards":[],"current":"not a uuid"})")}) {
        // Starting from a fresh folder keeps the first round's files out of the second.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        write(file, broken);
        std::filesystem::path moved;
        const EffectsRegistry registry = EffectsRegistry::load(file, &moved);
        EXPECT_TRUE(registry.pedals.empty());
        // Stops here if nothing was moved, since the checks below all work on that path.
        ASSERT_FALSE(moved.empty()) << broken;
        EXPECT_EQ(moved.parent_path(), folder);
        // rfind at position 0 tests for a prefix; what follows it in the name is left open.
        EXPECT_EQ(moved.filename().string().rfind("effects.json.bad-", 0), 0u);
        EXPECT_EQ(read(moved), broken);
        // The file is moved, not copied, which leaves the path free for the next save.
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_NE(EffectsRegistry::movedAsideMessage(moved).find(moved.filename().string()), std::string::npos);
        ASSERT_TRUE(registry.save(file));   // the next save leaves the kept file alone
        EXPECT_EQ(read(moved), broken);
    }
    std::filesystem::path moved;
    // A missing file is not a broken one: the registry is empty and nothing is moved.
    EXPECT_TRUE(EffectsRegistry::load(folder / "missing.json", &moved).pedals.empty());
    EXPECT_TRUE(moved.empty());
}

TEST(EffectsRegistry, NamesAndPaints) {
    EffectsRegistry r;
    const Pedal delay = r.registerComponent(component("dly1"), "T", "delay", false);
    r.registerComponent(component("dly2"), "T", "Delay 2", false);
    // "delay" blocks "Delay" regardless of case and "Delay 2" is taken, so the first free number
    // is 3.
    EXPECT_EQ(r.uniqueName("Delay"), "Delay 3");
    // Passing a pedal's own id leaves it out of the comparison, so it can keep its name or change
    // the case.
    EXPECT_EQ(r.uniqueName("Delay", delay.id), "Delay");
    EXPECT_EQ(r.registerComponent(component("dly3"), "T", "Delay", false).name, "Delay 3");

    EffectsRegistry paints;
    std::vector<std::string> got;
    // Paints are handed out in a fixed order as pedals are registered. The true marks one of our
    // own pedals, which gets fuzz-green.
    for (bool ours : {false, false, false, true, false})
        got.push_back(paints.registerComponent(component("p"), "T", "P", ours).paint);
    EXPECT_EQ(got, (std::vector<std::string>{"black", "cream", "orange", "fuzz-green", "blue"}));

    EffectsRegistry empty;
    empty.registerComponent(component("e"), "T", "", false);
    // An empty name clashes like any other, and the suffix is a space and a number, hence the
    // leading space.
    EXPECT_EQ(empty.uniqueName(""), " 2");

    EffectsRegistry eq;
    // Another pedal already holds the name "EQ". eqPedal does not take it for its own but makes a
    // new one called "EQ 2".
    eq.registerComponent(component("o"), "T", "EQ", false);
    const Pedal first = eq.eqPedal();
    EXPECT_EQ(first.name, "EQ 2");
    // Later calls return the same pedal, so the count stays at two.
    EXPECT_EQ(eq.eqPedal(), first);
    EXPECT_EQ(eq.pedals.size(), 2u);
    EXPECT_EQ(first.lastValues, EQShape::flat().values());

    EXPECT_EQ(eq.registerCapture("Big", "red", PedalCapture{"f", "fuzz", {}, "Direct"}).componentName,
              "Captured pedal \u00B7 reamp box");
    // Captures share the names of the registry: the first one took "Big".
    EXPECT_EQ(eq.registerCapture("Big", "red", PedalCapture{"f", "fuzz", {}, "direct"}).name, "Big 2");
}

TEST(EffectsRegistry, EditsReachSlots) {
    EffectsRegistry r;
    const Pedal p = r.registerComponent(component("a"), "T", "Amp", false);
    // The slot's name is out of date on purpose, to show when an update rewrites it. The pedal
    // sits twice on One and once on Two, and Two is current.
    const BoardSlot slot{p.id, "stale", p.component, {}, true};
    r.boards.emplace_back("One", std::vector<BoardSlot>{slot, slot});
    r.boards.emplace_back("Two", std::vector<BoardSlot>{slot});
    r.current = r.boards[1].id;

    r.savePreset(p.id, "Crunch", {{"0", 1}});
    // A preset name that differs only in case replaces the values of the existing preset, which
    // keeps its first spelling.
    r.savePreset(p.id, "crunch", {{"0", 2}});
    ASSERT_EQ(r.pedal(p.id)->presets.size(), 1u);
    EXPECT_EQ(r.pedal(p.id)->presets[0].name, "Crunch");
    EXPECT_EQ(r.pedal(p.id)->presets[0].values.at("0"), 2.0f);
    for (const Board& b : r.boards)
        for (const BoardSlot& s : b.slots_) EXPECT_EQ(s.name, "Amp");   // a preset save is an update

    // Values go to the slot on the current board only; the same pedal on One keeps its own.
    r.setValues(p.id, {{"1", 5}});
    EXPECT_EQ(r.boards[1].slots_[0].values.at("1"), 5.0f);
    EXPECT_TRUE(r.boards[0].slots_[0].values.empty());

    // Unlike values, a new component reaches the slots on all boards, including the second slot of
    // a pedal that is there twice.
    r.setComponent(p.id, component("b"), "T: B");
    EXPECT_EQ(r.boards[0].slots_[1].component, component("b"));

    // Removing a pedal takes out its slots everywhere, repeated ones too, but leaves the emptied
    // boards.
    r.remove(p.id);
    EXPECT_TRUE(r.pedals.empty());
    EXPECT_EQ(r.boards.size(), 2u);
    EXPECT_TRUE(r.boards[0].slots_.empty() && r.boards[1].slots_.empty());
}

TEST(EffectsRegistry, OwnPedalsTakeTheirCurrentNames) {
    // A table of its own: the face art this build carries renames nothing yet.
    const QString former = QStringLiteral("Tone Bender"), now = QStringLiteral("Bender Mk II");
    EffectsRegistry r;
    const EffectComponent ours{EffectComponent::code("aufx"), EffectComponent::code("abcd"), EffectComponent::code("Oxbn")};
    // A pedal from another maker already has the new name, which forces the renamed one to take a
    // suffix.
    r.registerComponent(component("x"), "T", now.toStdString(), false);
    Pedal old = r.registerComponent(ours, "Oxbane", former.toStdString(), true);
    // Gives the pedal a look that carries the former name, so the test can see whether the look is
    // renamed along with the pedal.
    r.update(old.id, [&](Pedal& p) { p.look = PedalKit::PedalLook::made(former); });
    // The table is keyed by the former name in upper case, although the pedal stores it in mixed
    // case.
    r.adoptCurrentNames({{former.toUpper(), now}});
    const Pedal after = *r.pedal(old.id);
    EXPECT_EQ(after.name, now.toStdString() + " 2");
    // The look takes the new name without the " 2": the suffix only keeps registry names apart.
    EXPECT_EQ(after.look->name, PedalKit::PedalLook::lines(now));
}
