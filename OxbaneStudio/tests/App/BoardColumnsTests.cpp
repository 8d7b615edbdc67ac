// The 3D board's columns over a real effects host with loaded units: widths, looks only for loaded
// pedals other than the EQ, the readout texts, and a knob turned by drag that follows its pedal and
// parameter when the board changes under it.

#include "StudioTestSupport.h"
#include "VirtualRig.h"

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/PedalScreens/BoardColumns.h"
#include "RuruvavOzed/Boards/SpacePedal.h"

#include <gtest/gtest.h>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

// Each test starts from a real rack with two loaded pedals on its board, Dust first and Chorus
// second, so column 0 is Dust and column 1 is Chorus until a test moves them.
struct BoardTest : ::testing::Test {
    fs::path dir = StudioTest::scratch("board-columns");
    std::unique_ptr<EffectsRack> rack;
    QUuid dust, chorus;

    void SetUp() override {
        StudioTest::clearSettings();
        // Emptied before the rack is built over this folder, so no effects.json from an earlier
        // run can be there to add pedals to the board.
        fs::remove_all(dir);
        rack = std::make_unique<EffectsRack>(EffectsRack::Options{dir / "effects.json", dir / "Pedals", nullptr, false, {}}, nullptr);
        dust = *rack->own(SpacePedals::component(SpacePedal::tape), "Dust");
        chorus = *rack->own(SpacePedals::component(SpacePedal::chorus), "Chorus");
        // This is a copy: the additions below reach the rack only through setRegistry, which has
        // to come before loadBoard.
        EffectsRegistry registry = rack->registry();
        registry.addToBoard(dust);
        registry.addToBoard(chorus);
        rack->setRegistry(registry);
        rack->loadBoard();
        // Both units must be in before a test runs, as the tests index straight into a column's
        // knobs.
        ASSERT_TRUE(StudioTest::waitFor([&] { return rack->units().size() == 2; }, [&] { return !rack->failed().empty(); }));
    }
    // Built anew at each call, so a vector taken earlier keeps the old board and can be compared
    // with the new one.
    std::vector<BoardColumn> columns() const { return BoardColumns::of(*rack, rack->registry().boardPedals()); }
    // Values are keyed by the parameter's address in decimal text; at() throws if the pedal has no
    // such value.
    float value(const QUuid& pedal, std::uint64_t address) const { return rack->values(pedal).at(std::to_string(address)); }
};

} // namespace

TEST(BoardColumnWidths, ByEnclosure) {
    using PedalKit::PedalBox;
    const std::pair<PedalBox, double> cases[] = {
        {PedalBox::mini, 5.3}, {PedalBox::small, 7.9}, {PedalBox::wide, 13.3}, {PedalBox::wedge, 10.1}, {PedalBox::large, 18.8}};
    for (const auto& [box, cm] : cases) {
        PedalKit::PedalLook look;
        look.box = box;
        EXPECT_DOUBLE_EQ(BoardColumns::widthCm(look), cm);
        EXPECT_NEAR(BoardColumns::widthPoints(look), cm * BoardColumns::pointsPerCm, 1e-9);
    }
    // With no look there is no enclosure to measure, so a width of its own applies: 8.7 cm at 30
    // points per cm is 261 points.
    EXPECT_DOUBLE_EQ(BoardColumns::widthCm(std::nullopt), 8.7);
    EXPECT_DOUBLE_EQ(BoardColumns::widthPoints(std::nullopt), 261);
}

TEST_F(BoardTest, LoadedPedalsStandIn3DWithTheirKnobs) {
    EffectsRegistry registry = rack->registry();
    const Pedal eq = registry.eqPedal();
    // Added last, so the EQ is the third column, index 2.
    registry.addToBoard(eq.id);
    rack->setRegistry(registry);
    rack->toggleBypass(chorus);
    const std::vector<BoardColumn> shown = columns();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown[0].look);
    EXPECT_FALSE(shown[0].knobs.empty());
    EXPECT_EQ(shown[0].look->knobs.size(), shown[0].knobs.size()) << "the parameters' names are the legends";
    EXPECT_TRUE(shown[0].on);
    EXPECT_FALSE(shown[1].on);
    EXPECT_FALSE(shown[2].look) << "the EQ stands as its flat face";
    EXPECT_TRUE(shown[2].knobs.empty());

    // The readout: a knob, past the knobs, the footswitch either way.
    Platform::Units::UnitParameter& knob = const_cast<BoardColumn&>(shown[0]).knobs[0];
    // A range fixed in this column makes the expected 0.50 independent of the plug-in's own range.
    knob.minimum = 0, knob.maximum = 1;
    const ParameterValues half{{std::to_string(knob.address), 0.5f}};
    EXPECT_EQ(BoardColumns::describe(shown[0], 0, half), QString("Dust  \u00B7  %1 0.50").arg(QString::fromStdString(knob.name)));
    EXPECT_EQ(BoardColumns::describe(shown[0], 99, half), "Dust");
    // The text names what the next press would do, not the present state: a pedal that is on
    // offers bypass.
    EXPECT_EQ(BoardColumns::footswitch(shown[0]), "Dust  \u00B7  footswitch: bypass");
    EXPECT_EQ(BoardColumns::footswitch(shown[1]), "Chorus  \u00B7  footswitch: engage");
}

TEST_F(BoardTest, AKnobDragged140PointsUpFromNothingReachesItsMaximumAndIsKept) {
    const std::vector<BoardColumn> shown = columns();
    const Platform::Units::UnitParameter knob = shown[0].knobs[0];
    // Starts the knob at its minimum, so the shares below count from 0.
    rack->apply({{std::to_string(knob.address), knob.minimum}}, dust);
    const std::optional<KnobTurn> turn = KnobTurn::press(*rack, shown[0], 0, 500);
    ASSERT_TRUE(turn);
    // The press was at 500, so 430 is 70 points up, and 70 / 140 gives 0.5.
    EXPECT_DOUBLE_EQ(*turn->drag(*rack, shown, 430), 0.5);
    EXPECT_DOUBLE_EQ(*turn->drag(*rack, shown, 360), 1.0);
    EXPECT_FLOAT_EQ(value(dust, knob.address), knob.maximum);
    EXPECT_DOUBLE_EQ(*turn->drag(*rack, shown, 200), 1.0) << "further up changes nothing";
    // 140 points below the press would give -1, which is held at 0.
    EXPECT_DOUBLE_EQ(*turn->drag(*rack, shown, 640), 0.0) << "always from the press point";
    // The drag before this left the knob at its minimum, so it is turned up again for the release
    // to keep the maximum.
    turn->drag(*rack, shown, 360);
    turn->release(*rack, shown);
    EXPECT_FLOAT_EQ(rack->registry().slot(dust)->values.at(std::to_string(knob.address)), knob.maximum);
    rack->saveNow();
    // The file is loaded only after the wait, or the read could come before the write is done.
    rack->waitForSaves();
    const EffectsRegistry stored = EffectsRegistry::load(dir / "effects.json");
    EXPECT_FLOAT_EQ(stored.slot(dust)->values.at(std::to_string(knob.address)), knob.maximum) << "kept in effects.json";

    // A knob below the column's knobs starts no turn.
    EXPECT_FALSE(KnobTurn::press(*rack, shown[0], int(shown[0].knobs.size()), 500));
}

TEST_F(BoardTest, AKnobTurnFollowsItsPedalWhenTheBoardChangesUnderIt) {
    const std::vector<BoardColumn> before = columns();
    const Platform::Units::UnitParameter knob = before[0].knobs[0];
    const ParameterValues chorusBefore = rack->values(chorus);
    rack->apply({{std::to_string(knob.address), knob.minimum}}, dust);
    const std::optional<KnobTurn> turn = KnobTurn::press(*rack, before[0], 0, 500);
    ASSERT_TRUE(turn);

    // The pedals swap places mid-drag: the turn still turns Dust, now in the second column.
    rack->place(dust, 1);
    const std::vector<BoardColumn> swapped = columns();
    ASSERT_EQ(swapped[1].pedal.id, dust);
    // The pair is column, then knob: Dust's first knob is now in column 1.
    ASSERT_EQ(turn->place(swapped), (std::pair{1, 0}));
    EXPECT_DOUBLE_EQ(*turn->drag(*rack, swapped, 360), 1.0);
    EXPECT_FLOAT_EQ(value(dust, knob.address), knob.maximum);
    EXPECT_EQ(rack->values(chorus), chorusBefore) << "the pedal now in the first column is left alone";

    // Dust leaves the board: the turn is over, and the release remembers nothing for anyone.
    EffectsRegistry registry = rack->registry();
    registry.remove(dust);
    rack->setRegistry(registry);
    const std::vector<BoardColumn> after = columns();
    ASSERT_EQ(after.size(), 1u);
    // Column 0, where the press was made, now holds Chorus; a turn that went by position would
    // move its knob, so the drag must give no value.
    EXPECT_FALSE(turn->drag(*rack, after, 300));
    // Taken after Dust is removed and just before the release, so a difference below can only come
    // from the release.
    const std::optional<BoardSlot> chorusSlot = rack->registry().slot(chorus);
    turn->release(*rack, after);
    EXPECT_EQ(rack->values(chorus), chorusBefore);
    EXPECT_EQ(rack->registry().slot(chorus), chorusSlot);
}
