// The board being edited and the registry's pedals, as the assistant lists and changes them, on a
// fake studio.
#include "FakeStudioSurface.h"
#include "ZorloTestSupport.h"

#include "OxbaneStudio/Model/Zorlo/ZorloStudioTools.h"

#include <gtest/gtest.h>

using namespace OxbaneStudio;
using namespace OxbaneStudio::Test;
using RuruvavOzed::Board;
using RuruvavOzed::BoardSlot;
using RuruvavOzed::Pedal;
using RuruvavOzed::PedalKind;
using VornAPIKit::JSONValue;

namespace {

// Fixture in which the tools and the test share one fake studio: a test fills the studio's
// registry, boards and loaded knobs directly, calls a tool by name, then reads the reply or the
// studio again. The studio is declared first because the tools are built from it.
struct PedalTools : ::testing::Test {
    std::shared_ptr<FakeStudioSurface> studio = std::make_shared<FakeStudioSurface>();
    ZorloStudioTools tools{studio};

    // Gives back the registry's own entry, not a copy. Don't hold on to it across another
    // addPedal, which can move the entries; look the id up by name instead.
    Pedal &addPedal(const std::string &name, PedalKind kind, bool captured = false)
    {
        Pedal pedal;
        pedal.name = name;
        pedal.kind = kind;
        // Even an empty capture marks the pedal as captured, since what counts is that the field
        // is set.
        if (captured)
            pedal.capture = RuruvavOzed::PedalCapture{};
        studio->registryPedals.push_back(pedal);
        return studio->registryPedals.back();
    }
    // Links slots to pedals by exact name, so the pedals must be added before the board. If two
    // pedals share a name the last one wins here, whereas id() finds the first. The board is not
    // made current; a test sets studio->current itself.
    Board &addBoard(const std::string &name, const std::vector<std::string> &pedals)
    {
        std::vector<BoardSlot> chain;
        for (const std::string &each : pedals) {
            BoardSlot slot;
            slot.name = each;
            for (const Pedal &pedal : studio->registryPedals)
                if (pedal.name == each)
                    slot.pedal = pedal.id;
            if (slot.pedal.isNull())
                slot.pedal = QUuid::createUuid(); // a slot whose pedal left the registry
            chain.push_back(slot);
        }
        studio->registryBoards.emplace_back(name, chain);
        return studio->registryBoards.back();
    }
    // An unknown name gives a null id, which matches no pedal.
    QUuid id(const std::string &name) const
    {
        for (const Pedal &pedal : studio->registryPedals)
            if (pedal.name == name)
                return pedal.id;
        return {};
    }

    // Takes the tool's raw name and its arguments as JSON text. Both results are dereferenced
    // unchecked, so the name must be a known tool and the text a JSON object.
    VornDeviceToolResult call(const char *name, const char *json = "{}")
    {
        return run(tools.execute(*ZorloStudioTool::fromRawValue(QString::fromLatin1(name)), *JSONValue::parse(QByteArray(json)).objectValue()));
    }
};

TEST_F(PedalTools, NamesMatchExactlyFirstThenByContaining)
{
    // "Big Lead" stands before "Lead" on purpose: "lead" is contained in both, and only a first
    // pass for exact matches lets it pick index 1.
    const std::vector<std::string> boards{"Big Lead", "Lead", "Clean Amp"};
    struct Case {
        const char *given;
        std::optional<size_t> found;
    };
    // Case is ignored, and spaces and tabs at the ends are trimmed, but a newline is not, so
    // "lead\n" finds nothing. "ea" occurs in all three names and the first one is taken.
    const std::vector<Case> cases = {
        {"lead", 1}, {"clean amp ", 2}, {"\tAMP", 2}, {"big", 0}, {"ea", 0}, {"crunch", std::nullopt}, {"lead\n", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZorloStudioTools::nameMatch(QString::fromLatin1(c.given), boards), c.found) << c.given;
}

TEST_F(PedalTools, ListBoardGivesTheChainWithKnobsAndTheOtherBoards)
{
    addPedal("Fuzz Face", PedalKind::fuzz);
    addPedal("Echo", PedalKind::delay);
    // "Gone" was never added to the registry, so its slot gets an id that belongs to no pedal. It
    // must still be listed, by its slot name and switch alone, without kind or knobs.
    Board &board = addBoard("Lead", {"Fuzz Face", "Echo", "Gone"});
    board.slots_[1].on = false;
    studio->current = board.id;
    addBoard("Clean", {});
    // Knob entries give id, name, value, lowest and highest. Echo has none loaded and so lists an
    // empty array, which differs from Gone, where the "knobs" key is absent.
    studio->loaded[id("Fuzz Face")] = {{"0", "Gain", 7, 0, 10}, {"1", "Tone", 0.5f, 0, 1}};

    const VornDeviceToolResult listed = call("list_board");
    ASSERT_TRUE(listed.ok);
    EXPECT_EQ(listed.brief, QString::fromUtf8("Lead \u00b7 3 pedals"));
    // The text is compared whole, so key order and number form count too: keys are sorted, and 7
    // is written without a decimal point.
    EXPECT_EQ(listed.output,
              R"({"board":"Lead","other_boards":["Clean"],"pedals":[)"
              R"({"kind":"Fuzz","knobs":[{"knob":"Gain","max":10,"min":0,"value":7},{"knob":"Tone","max":1,"min":0,"value":0.5}],"on":true,"pedal":"Fuzz Face"},)"
              R"({"kind":"Delay","knobs":[],"on":false,"pedal":"Echo"},{"on":true,"pedal":"Gone"}]})");

    // Swapping shows the board without knobs or the other boards, and brings the FX screen up.
    const VornDeviceToolResult swapped = call("swap_board", R"({"board":"clean"})");
    // The reply uses the board's own name, "Clean", not the "clean" that was asked for. The next
    // list_board shows that the swap also changed the current board.
    EXPECT_EQ(swapped, VornDeviceToolResult::success(R"({"board":"Clean","pedals":[]})", "Clean"));
    EXPECT_TRUE(studio->fxShown);
    EXPECT_EQ(call("list_board").brief, QString::fromUtf8("Clean \u00b7 0 pedals"));
}

TEST_F(PedalTools, WithoutABoardTheToolsSaySoAndChangeNothing)
{
    // Listing without a board is a success with a null board and a note on what to do next, not a
    // failure.
    EXPECT_EQ(call("list_board"),
              VornDeviceToolResult::success(
                  QString::fromUtf8(R"({"board":null,"boards":[],"note":"No board yet — put a pedal on the board on the FX screen, or add one with set_pedal."})"),
                  "no board"));
    // The refusal repeats the name as given, leading space included. With no boards to offer, the
    // list before the full stop is empty.
    EXPECT_EQ(call("swap_board", R"({"board":" Lead"})"), VornDeviceToolResult::failure("No board named ' Lead'. The boards: ."));
    EXPECT_EQ(call("list_pedals"), VornDeviceToolResult::success(R"({"count":0,"kinds":[]})", "0 pedals"));
    EXPECT_EQ(call("set_knob", R"({"pedal":"Fuzz","knob":"Gain","value":1})"),
              VornDeviceToolResult::failure("No pedal named 'Fuzz' is on the board being edited."));
    EXPECT_EQ(call("set_pedal", R"({"pedal":"Fuzz","action":"on"})"), VornDeviceToolResult::failure("No pedal named 'Fuzz' is on the board."));
}

TEST_F(PedalTools, SetKnobClampsIntoTheKnobsRangeAndSaysSo)
{
    // Shelf Drive is in the registry but not on the board, so set_knob must refuse it: knobs are
    // looked up through the current board's chain, not the shelf.
    addPedal("Fuzz Face", PedalKind::fuzz);
    addPedal("Shelf Drive", PedalKind::drive);
    studio->current = addBoard("Lead", {"Fuzz Face"}).id;
    const QUuid fuzz = id("Fuzz Face");
    studio->loaded[fuzz] = {{"0", "Gain", 7, 0, 10}, {"12", "Bias", 0, -2.5f, 2.5f}};
    struct Case {
        const char *arguments;
        VornDeviceToolResult result;
    };
    // "fuzz" finds Fuzz Face by containing. A value outside the range is moved to the nearer end
    // and the reply carries a note: -9 becomes -2.5 for Bias and 11 becomes 10 for Gain. A value
    // inside the range gets no note. The failure for an unknown knob names the ones that exist.
    const std::vector<Case> cases = {
        {R"({"pedal":"fuzz","knob":"gain","value":6.5})", VornDeviceToolResult::success(R"({"knob":"Gain","pedal":"Fuzz Face","value":6.5})", "Gain 6.50")},
        {R"({"pedal":"fuzz","knob":"bias","value":-9})",
         VornDeviceToolResult::success(QString::fromUtf8(R"({"knob":"Bias","note":"Clamped to the knob's range -2.5–2.5.","pedal":"Fuzz Face","value":-2.5})"),
                                       "Bias -2.50")},
        {R"({"pedal":"fuzz","knob":"gain","value":11})",
         VornDeviceToolResult::success(QString::fromUtf8(R"({"knob":"Gain","note":"Clamped to the knob's range 0.0–10.0.","pedal":"Fuzz Face","value":10})"),
                                       "Gain 10")},
        {R"({"pedal":"fuzz","knob":"level","value":1})", VornDeviceToolResult::failure("Fuzz Face has no knob named 'level'. Its knobs: Gain, Bias.")},
        {R"({"pedal":"Shelf Drive","knob":"gain","value":1})",
         VornDeviceToolResult::failure("No pedal named 'Shelf Drive' is on the board being edited.")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(call("set_knob", c.arguments), c.result) << c.arguments;
    // The calls ran in order on one studio, so Gain holds the clamped 10 of its last successful
    // call, not the earlier 6.5. The refused calls changed nothing.
    EXPECT_EQ(studio->loaded[fuzz][0].value, 10);
    EXPECT_EQ(studio->loaded[fuzz][1].value, -2.5f);

    // A unit that is not loaded has no knobs to name.
    studio->loaded.clear();
    EXPECT_EQ(call("set_knob", R"({"pedal":"fuzz","knob":"gain","value":1})"),
              VornDeviceToolResult::failure("Fuzz Face has no knob named 'gain'. Its knobs: ."));
}

TEST_F(PedalTools, SetPedalAddsRemovesAndSwitches)
{
    addPedal("Fuzz Face", PedalKind::fuzz);
    addPedal("Echo", PedalKind::delay);
    studio->current = addBoard("Lead", {"Fuzz Face"}).id;
    struct Case {
        const char *arguments;
        VornDeviceToolResult result;
    };
    // The order matters, as each call works on the board the last one left: Echo can't be switched
    // off until it has been added, and the second removal of Fuzz Face fails because the first
    // succeeded. "add" searches the shelf, the other actions the board. Failures repeat the words
    // given, successes use the pedal's full name.
    const std::vector<Case> cases = {
        {R"({"pedal":"fuzz","action":"add"})", VornDeviceToolResult::failure("fuzz is already on the board.")},
        {R"({"pedal":"wah","action":"add"})", VornDeviceToolResult::failure("No pedal named 'wah' on the shelf.")},
        {R"({"pedal":"echo","action":"off"})", VornDeviceToolResult::failure("No pedal named 'echo' is on the board.")},
        {R"({"pedal":"echo","action":"add"})", VornDeviceToolResult::success(R"({"on_board":true,"pedal":"Echo"})", "added")},
        {R"({"pedal":"echo","action":"off"})", VornDeviceToolResult::success(R"({"on":false,"pedal":"Echo"})", "off")},
        {R"({"pedal":"fuzz","action":"remove"})", VornDeviceToolResult::success(R"({"on_board":false,"pedal":"Fuzz Face"})", "removed")},
        {R"({"pedal":"fuzz","action":"remove"})", VornDeviceToolResult::failure("No pedal named 'fuzz' is on the board.")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(call("set_pedal", c.arguments), c.result) << c.arguments;
    // Read again from the studio, since the tools change the board there. The size is asserted
    // first because the checks after it index the only slot.
    const Board board = *studio->currentBoard();
    ASSERT_EQ(board.slots_.size(), 1u);
    EXPECT_EQ(board.slots_[0].name, "Echo");
    EXPECT_FALSE(board.slots_[0].on);
    // Stands at 1 after three successful edits, so it is not a count of calls.
    EXPECT_EQ(studio->revision, 1);
}

TEST_F(PedalTools, ListPedalsFilesThemByKindWithWhatCapturesHave)
{
    addPedal("Fuzz Face", PedalKind::fuzz);
    addPedal("Muff Capture", PedalKind::fuzz, true);
    addPedal("Echo", PedalKind::delay, true);
    // Muff Capture gets everything a capture can have: a place on the board, a report and loaded
    // knobs. Echo is captured too but has none of these, so its flags are listed as false. Fuzz
    // Face is no capture and must leave out "captured", "playable" and "report" altogether.
    studio->current = addBoard("Lead", {"Muff Capture"}).id;
    studio->reports.insert(id("Muff Capture"));
    studio->loaded[id("Muff Capture")] = {{"0", "Gain", 1, 0, 10}};
    const VornDeviceToolResult listed = call("list_pedals");
    EXPECT_EQ(listed.brief, "3 pedals");
    EXPECT_EQ(listed.output,
              R"({"count":3,"kinds":[{"kind":"Fuzz","pedals":[{"on_board":false,"pedal":"Fuzz Face"},)"
              R"({"captured":true,"on_board":true,"pedal":"Muff Capture","playable":true,"report":true}]},)"
              R"({"kind":"Delay","pedals":[{"captured":true,"on_board":false,"pedal":"Echo","playable":false,"report":false}]}]})");
    // Keeps only the first pedal, to check the singular in the brief. The board still holds a slot
    // for the pedal just dropped, which must not be counted.
    studio->registryPedals.resize(1);
    EXPECT_EQ(call("list_pedals").brief, "1 pedal");
}

} // namespace
