// The Tracks screen on the real controller: what a lane draws (bar lines, count-in, chunks, selection,
// waveform), the playhead overlay and the lane gutter, the track meter, and what the rows' controls,
// menus and lanes do to the song. The screen is grabbed with a 16-track song, chunks, a selection, a
// flagged track and two armed tracks recording, in both appearances.

#include "StudioTestSupport.h"

#include "../support/Mouse.h"
#include "OxbaneStudio/Views/Controls/Knob.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/TimelineGeometry.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/Views/Tracks/Lane.h"
#include "OxbaneStudio/Views/Tracks/Meter.h"
#include "OxbaneStudio/Views/Tracks/PlayheadOverlay.h"
#include "OxbaneStudio/Views/Tracks/SourceMenu.h"
#include "OxbaneStudio/Views/Tracks/TrackBoardChip.h"
#include "OxbaneStudio/Views/Tracks/TrackControls.h"
#include "OxbaneStudio/Views/Tracks/TrackEQButton.h"
#include "OxbaneStudio/Views/Tracks/TracksView.h"
#include "RuruvavOzed/Boards/EffectComponent.h"
#include "RuruvavOzed/Shop/Shop.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace OxbaneStudio;
using RuruvavOzed::Segment;
using RuruvavOzed::Take;

namespace {

// ----- pure geometry

TEST(LaneDrawing, BarLineSteps)
{
    struct Case {
        std::int64_t bars;
        double width;
        std::int64_t step;
        size_t lines;
    };
    // The step grows until the lines stand far enough apart. 32 bars in 300 points are 9.375
    // points a bar, too close, so every second bar gets a line, 18.75 points apart. 1024 bars in
    // 300 points need a step of 64 for the same 18.75. At 18.75 or 25 points a bar, every bar
    // keeps its line.
    for (const Case& c : {Case{32, 300, 2, 16}, Case{32, 600, 1, 32}, Case{1024, 300, 64, 16}, Case{40, 1000, 1, 40}}) {
        Lane::Input in;
        in.bars = c.bars;
        const auto d = Lane::draw(in, c.width, 108);
        const double p = c.width / double(c.bars);
        EXPECT_EQ(Lane::barStep(p), c.step) << c.bars << " bars in " << c.width;
        ASSERT_EQ(d.barLines.size(), c.lines) << c.bars << " bars in " << c.width;
        EXPECT_EQ(d.barLines.front(), QRectF(0, 0, 1, 108)) << "the first on the leading edge";
        // For 32 bars in 300 points the last of the 16 lines is at 9.375 × 30 = 281.25, one step
        // short of the lane's end.
        EXPECT_DOUBLE_EQ(d.barLines.back().left(), p * double((c.lines - 1) * size_t(c.step))) << "none at the end";
    }
}

TEST(LaneDrawing, CountInShading)
{
    Lane::Input in;
    in.countIn = 0;
    EXPECT_FALSE(Lane::draw(in, 320, 108).countIn);
    in.countIn = 2;
    // An Input left at its defaults spans 32 bars, so 320 points give 10 a bar and two bars of
    // count-in shade 20.
    EXPECT_EQ(Lane::draw(in, 320, 108).countIn, QRectF(0, 0, 20, 108));
}

TEST(LaneDrawing, ChunkEdgesAndSelection)
{
    // 32 bars at 120 BPM, 4/4, 48 kHz: 3 072 000 samples over 307.2 points, 10 000 samples a point.
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid();
    Lane::Input in;
    // Take b cuts take a in two: a covers points 0 to 40 and 60 to 100, b covers 40 to 60.
    in.chunks = {{a, 0, 400000}, {b, 400000, 600000}, {a, 600000, 1000000}};
    in.selected = a;
    const auto d = Lane::draw(in, 307.2, 108);
    ASSERT_TRUE(d.selection);
    EXPECT_NEAR(d.selection->left(), 0, 1e-9) << "only the first chunk of the selected take";
    EXPECT_NEAR(d.selection->width(), 40, 1e-9);
    // Every edge but the one at sample 0, centred on its position.
    ASSERT_EQ(d.edges.size(), 5u);
    // The edges come chunk by chunk, start before end. Where two chunks meet there are two edges
    // at the same place, one for each chunk, and each is moved left by half its width of 1: 40
    // becomes 39.5.
    const double xs[] = {39.5, 39.5, 59.5, 59.5, 99.5};
    // An edge is lit if its own chunk belongs to the selected take. Both chunks of a are lit here,
    // although the selection frame covers only the first.
    const bool lit[] = {true, false, false, true, true};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(d.edges[i].rect.left(), xs[i], 1e-9) << i;
        EXPECT_EQ(d.edges[i].rect.width(), 1);
        EXPECT_EQ(d.edges[i].selected, lit[i]) << i;
    }
    in.selected.reset();
    EXPECT_FALSE(Lane::draw(in, 307.2, 108).selection);
}

TEST(LaneDrawing, WaveformCapAndMargins)
{
    // 3 072 000 samples / 256 = 12 000 blocks over 300 points: 40 blocks a column.
    RuruvavOzed::Render::Overview overview{std::vector<float>(40 * 10, 0.0f)};
    overview.peaks[0] = 1.7f;   // column 0: over full scale
    // Block 45 lies in the middle of column 1, which spans blocks 40 to 79, so a column has to
    // look at all its blocks and not just the first.
    overview.peaks[45] = 0.5f;  // column 1: half
    overview.peaks[85] = -0.9f; // column 2: negative values count as silence
    Lane::Input in;
    in.overview = &overview;
    const auto d = Lane::draw(in, 300, 108);
    ASSERT_EQ(d.waveform.size(), 10u) << "stops where the overview runs out";
    EXPECT_EQ(d.waveform[0], QRectF(0, 3, 1, 102)) << "capped at full height, 3 points from the edges";
    // Half of the usable 102 points is 51, centred on the lane's middle at 54, so the bar starts
    // at 28.5.
    EXPECT_EQ(d.waveform[1], QRectF(1, 54 - 25.5, 1, 51));
    EXPECT_EQ(d.waveform[2], QRectF(2, 53.5, 1, 1)) << "at least a point tall";
    // Columns outside the painted area are not computed.
    const auto part = Lane::draw(in, 300, 108, 5, 7);
    ASSERT_EQ(part.waveform.size(), 2u);
    EXPECT_EQ(part.waveform[0].left(), 5);

    // A long track's wider buckets land in the same columns: 1,024 samples a bucket, 10 a column.
    RuruvavOzed::Render::Overview wide{std::vector<float>(10 * 10, 0.0f), 1024};
    // 3 072 000 samples / 1024 = 3000 buckets over 300 points, so bucket 11 falls in column 1,
    // which spans buckets 10 to 19.
    wide.peaks[11] = 0.5f; // column 1
    in.overview = &wide;
    const auto far = Lane::draw(in, 300, 108);
    ASSERT_EQ(far.waveform.size(), 10u);
    EXPECT_EQ(far.waveform[0], QRectF(0, 53.5, 1, 1));
    EXPECT_EQ(far.waveform[1], QRectF(1, 54 - 25.5, 1, 51));
}

TEST(PlayheadDrawing, RecordedRowsAndPlayhead)
{
    const std::vector<bool> armed{false, true, false, true};
    // One point is 1000 samples here. The recorded strip runs from the record start at point 100
    // to the playhead at 500, and only on armed rows. Rows are 109 points apart and 108 tall, so
    // rows 1 and 3 start at 109 and 327.
    auto d = PlayheadOverlay::draw(1000, 436, 1000000, 500000, true, 100000, armed);
    ASSERT_EQ(d.recorded.size(), 2u);
    EXPECT_EQ(d.recorded[0], QRectF(100, 109, 400, 108));
    EXPECT_EQ(d.recorded[1], QRectF(100, 327, 400, 108));
    // The line is centred on the playhead: 500 - 0.75 = 499.25.
    EXPECT_EQ(d.playhead, QRectF(499.25, 0, 1.5, 436));
    EXPECT_TRUE(d.recording);

    EXPECT_TRUE(PlayheadOverlay::draw(1000, 436, 1000000, 100000, true, 100000, armed).recorded.empty())
        << "start just reached";
    // The playhead may still be before the record start; the width would then be negative, so
    // nothing is drawn.
    EXPECT_TRUE(PlayheadOverlay::draw(1000, 436, 1000000, 50000, true, 100000, armed).recorded.empty());
    EXPECT_TRUE(PlayheadOverlay::draw(1000, 436, 1000000, 500000, false, 100000, armed).recorded.empty());
    EXPECT_EQ(PlayheadOverlay::draw(1000, 436, 0, 0, false, {}, armed).playhead, QRectF(-0.75, 0, 1.5, 436));
    EXPECT_EQ(PlayheadOverlay::draw(1000, 436, 1, 1, false, {}, armed).playhead.left(), 999.25) << "end 0 or 1: no division by zero";
    // One armed row at a time, for each of the 16 rows a song can hold: the strip must keep to its
    // own row down to the last.
    for (size_t i = 0; i < 16; ++i) {
        std::vector<bool> one(16, false);
        one[i] = true;
        EXPECT_EQ(PlayheadOverlay::draw(100, 1744, 10, 5, true, 0, one).recorded.at(0).top(), double(i) * 109);
    }
}

TEST(TracksTexts, CountsAndHelps)
{
    EXPECT_EQ(TracksTools::takeCount(0), "0 takes");
    EXPECT_EQ(TracksTools::takeCount(1), "1 take");
    EXPECT_EQ(TracksTools::takeCount(2), "2 takes");
    // The step's name is put in lower case after the verb; without a step the help says so and
    // names no shortcut.
    EXPECT_EQ(TracksTools::undoHelp(std::string("Delete Chunk")), "Undo delete chunk (Ctrl+Z)");
    EXPECT_EQ(TracksTools::undoHelp(std::nullopt), "Nothing to undo");
    EXPECT_EQ(TracksTools::redoHelp(std::string("Split")), "Redo split (Ctrl+Shift+Z)");
    EXPECT_EQ(TracksTools::redoHelp(std::nullopt), "Nothing to redo");
    EXPECT_EQ(TracksView::addHelp(false), "A song holds 16 tracks");
    EXPECT_EQ(TrackControls::removeTitle(0), "Remove Track");
    // The title counts the takes that would go with the track, with singular and plural apart.
    EXPECT_EQ(TrackControls::removeTitle(1), "Remove Track and 1 Take…");
    EXPECT_EQ(TrackControls::removeTitle(3), "Remove Track and 3 Takes…");
    EXPECT_FALSE(TrackControls::additive({}));
    EXPECT_TRUE(TrackControls::additive(Qt::ShiftModifier));
    EXPECT_TRUE(TrackControls::additive(Qt::AltModifier));
}

// ----- the screen on the controller

QStringList titles(const QMenu& menu)
{
    // A submenu counts as one entry under its own title; its items need a call of their own.
    QStringList list;
    for (QAction* action : menu.actions())
        if (!action->isSeparator())
            list << action->text();
    return list;
}

// Holds the controller, the effects host and the screen built on both. Members are destroyed in
// reverse order, so the view goes before the model and the rack it refers to; keep it declared
// last. A test must call open before it uses song, row, lane, bar or xOf.
struct TracksTest : ::testing::Test {
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    EffectsRack rack{StudioTest::scratch("tracks-rack") / "effects.json"};
    std::unique_ptr<TracksView> view;

    void open(int tracks)
    {
        // The song is opened before the view is made, so the rows and lanes are built for it from
        // the start.
        StudioTest::openSong(model, StudioTest::scratch("tracks") / "Tracks.talvek", "Tracks", tracks);
        view = std::make_unique<TracksView>(model, rack);
        view->resize(1180, 700);
        view->show();
    }
    RuruvavOzed::Song& song() { return model.doc->song; }
    // Writes straight into the song, past the controller's own edits, so it has to update the
    // timeline and announce the change itself, or the lanes would go on showing the old takes.
    // Only the take's entry is made, with no audio file behind it.
    void addTake(std::int64_t track, std::int64_t start, std::int64_t length, std::int64_t dropouts = 0)
    {
        song().takes.emplace_back(track, "T" + std::to_string(song().takes.size()) + ".wav", start, length, "recorded",
                                  dropouts);
        model.updateTimeline();
        emit model.changed();
    }
    TrackControls* row(size_t i) const { return view->controls().at(i); }
    Lane* lane(size_t i) const { return view->lanes().at(i); }
    std::int64_t bar(std::int64_t n) const { return model.grid().barStart(n); }
    // Turns a sample into a pointer position on the lane, by the scale of the whole timeline. The
    // result holds only until the timeline's length or the lane's width changes, so compute it
    // after the takes are added.
    double xOf(std::int64_t sample, const Lane* l) const
    {
        return double(sample) * l->width() / double(model.timelineEnd());
    }
    void grab(const std::string& state)
    {
        // Dark comes last, so the view is left in the dark palette after a grab.
        for (const auto& [name, palette] :
             {std::pair{"light", &StudioPalette::light()}, std::pair{"dark", &StudioPalette::dark()}}) {
            setStudioPalette(view.get(), *palette);
            const auto file = StudioTest::pictures("tracks-screen") / (state + "-" + name + ".png");
            ASSERT_TRUE(view->grab().save(QString::fromStdString(file.string())));
        }
    }
};

TEST_F(TracksTest, LaneClickSelectsSeeksAndSnaps)
{
    open(2);
    // The take fills bar indices 4 to 7. bar(4) also serves as a length of four bars, because bar
    // 0 starts at sample 0.
    addTake(2, bar(4), bar(4));
    Lane* l = lane(1);
    const std::int64_t inside = bar(5) + bar(1) / 3; // nearer bar 5 than bar 6
    mouse::press(l, QPointF(xOf(inside, l), 50));
    ASSERT_TRUE(model.selectedChunk);
    EXPECT_EQ(model.selectedChunk->track, 2);
    EXPECT_EQ(model.selectedChunk->take, song().takes[0].id);
    EXPECT_EQ(model.lastTouched, 2);
    // A pointer position cannot hit a sample exactly, so a hundredth of a bar is allowed. That is
    // far less than the third of a bar that the release then snaps away.
    EXPECT_NEAR(double(model.live->playhead), double(inside), double(bar(1)) / 100) << "the press moves the shown playhead";
    mouse::release(l, QPointF(xOf(inside, l), 50));
    EXPECT_EQ(model.live->playhead, bar(5)) << "the release snaps to the nearer bar";
    EXPECT_FALSE(model.scrubbing);

    // A drag follows the pointer, and with Alt held the release stays exact.
    mouse::press(l, QPointF(xOf(bar(1), l), 50));
    mouse::move(l, QPointF(xOf(bar(20), l), 50));
    EXPECT_NEAR(double(model.live->playhead), double(bar(20)), double(bar(1)) / 100);
    // The pointer has left the lane on the left, where the plain conversion would give a negative
    // sample.
    mouse::move(l, QPointF(-40, 50));
    EXPECT_EQ(model.live->playhead, 0) << "clamped to the start";
    mouse::release(l, QPointF(xOf(bar(9) + 1234, l), 50), Qt::AltModifier);
    EXPECT_EQ(model.live->playhead, TimelineGeometry::sample(xOf(bar(9) + 1234, l), l->width(), model.timelineEnd()));
    // Makes sure the exact position is not on a bar line, or the check above could not tell it
    // from a snapped one.
    EXPECT_NE(model.live->playhead % bar(1), 0);

    // A click on empty lane space clears the selection.
    mouse::drag(l, QPointF(xOf(bar(20), l), 50), {});
    EXPECT_FALSE(model.selectedChunk);
    EXPECT_EQ(model.live->playhead, bar(20));
}

TEST_F(TracksTest, NothingMovesWhileRecording)
{
    open(1);
    addTake(1, 0, bar(8));
    model.live->publishPlayhead(bar(3));
    model.isRecording = true;
    Lane* l = lane(0);
    // Pressed at bar 2, inside the take, and dragged 200 points: both the press and the drag would
    // move the playhead if it were free.
    mouse::drag(l, QPointF(xOf(bar(2), l), 40), QPointF(200, 0));
    EXPECT_EQ(model.live->playhead, bar(3));
    ASSERT_TRUE(model.selectedChunk) << "the press still selects";
    EXPECT_EQ(model.selectedChunk->take, song().takes[0].id);
    model.isRecording = false;
}

TEST_F(TracksTest, ArmPlainShiftAndAlt)
{
    open(3);
    const auto armed = [&] {
        std::vector<bool> list;
        for (const auto& t : song().tracks)
            list.push_back(t.armed);
        return list;
    };
    // Each track gets an input of its own, 0 to 2, so no two armed tracks share one.
    for (auto& t : song().tracks)
        t.input = t.id - 1;
    QTest::mouseClick(row(0)->armButton(), Qt::LeftButton);
    EXPECT_EQ(armed(), (std::vector<bool>{true, false, false}));
    QTest::mouseClick(row(1)->armButton(), Qt::LeftButton);
    EXPECT_EQ(armed(), (std::vector<bool>{false, true, false})) << "plain: the only armed track";
    QTest::mouseClick(row(0)->armButton(), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(armed(), (std::vector<bool>{true, true, false}));
    QTest::mouseClick(row(2)->armButton(), Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(armed(), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(row(2)->armButton()->isOn());
    // A plain click depends on the track's state: on an unarmed track it arms that one and disarms
    // the rest, on an armed one it only switches that track off. Tracks 1 and 3 therefore stay
    // armed.
    QTest::mouseClick(row(1)->armButton(), Qt::LeftButton);
    EXPECT_EQ(armed(), (std::vector<bool>{true, false, true})) << "an armed track disarms alone";
}

TEST_F(TracksTest, DirectEditsKeepRidesAndMakeNoUndoStep)
{
    open(2);
    // Rides written after the row was drawn: the row's own copy of the track is stale.
    model.setRide(1, RuruvavOzed::RideParam::level, {{0, -3.0}, {48000, 0.0}}, false);
    // Reads the rides from the song's file and not from memory. The save is forced and then waited
    // for, since the file may otherwise still hold the state before the edit.
    const auto ridesOf = [&] {
        model.saveNow();
        model.waitForWrites();
        std::ifstream in(model.doc->jsonURL());
        const auto json = nlohmann::json::parse(in);
        return json.at("tracks").at(0).value("rides", nlohmann::json()).dump();
    };
    const std::string before = ridesOf();
    // A missing "rides" entry is dumped as "null". Without this check, rides lost before the edits
    // would compare equal to rides lost after them.
    ASSERT_NE(before, "null");
    // Counted after setRide, so that only the steps of the direct edits below would show.
    const size_t undos = model.history.undos.size();

    QTest::mouseClick(row(0)->muteButton(), Qt::LeftButton);
    EXPECT_TRUE(song().tracks[0].muted);
    EXPECT_TRUE(row(0)->muteButton()->isOn());
    QTest::mouseClick(row(0)->soloButton(), Qt::LeftButton);
    EXPECT_TRUE(song().tracks[0].solo);
    mouse::drag(row(0)->panKnob(), QPointF(8, 8), QPointF(40, 0));
    EXPECT_GT(song().tracks[0].pan, 0);
    QLineEdit* name = row(0)->nameField();
    name->setFocus();
    // Selecting everything first makes the typed text replace the old name instead of adding to
    // it.
    name->selectAll();
    QTest::keyClicks(name, "Lead");
    EXPECT_EQ(song().tracks[0].name, "Lead");
    EXPECT_EQ(model.lastTouched, 1);
    EXPECT_EQ(model.history.undos.size(), undos) << "no undo step";
    EXPECT_EQ(ridesOf(), before) << "the track's rides stay byte for byte";
}

TEST_F(TracksTest, SourceMenuNamesUniquelyAndSetsRoles)
{
    open(2);
    // The name differs from the menu's "Bass" only in case and still counts as taken, so the
    // second track becomes "Bass 2".
    song().tracks[0].name = "bass";
    emit model.changed();
    QMenu menu;
    row(1)->sourceMenu()->buildMenu(menu);
    ASSERT_TRUE(StudioTest::menuItem(menu, "Bass"));
    StudioTest::menuItem(menu, "Bass")->trigger();
    EXPECT_EQ(song().tracks[1].name, "Bass 2");
    EXPECT_EQ(song().tracks[1].icon, "sf:guitars");
    EXPECT_EQ(song().tracks[1].role, RuruvavOzed::TrackRole(RuruvavOzed::TrackRole::bass));

    // The role submenu: a checkmark on the set role, and the way back to the name's role.
    QMenu again;
    row(1)->sourceMenu()->buildMenu(again);
    QAction* roles = nullptr;
    // The submenu is found by the start of its title, because the rest names the current role.
    for (QAction* a : again.actions())
        if (a->menu() && a->text().startsWith("Role — "))
            roles = a;
    ASSERT_TRUE(roles);
    EXPECT_EQ(roles->text(), "Role — Bass");
    EXPECT_FALSE(StudioTest::menuItem(*roles->menu(), "Bass")->icon().isNull());
    EXPECT_TRUE(StudioTest::menuItem(*roles->menu(), "Keys")->icon().isNull());
    StudioTest::menuItem(*roles->menu(), "Read the role off the name")->trigger();
    EXPECT_FALSE(song().tracks[1].role);
    // With no role set, the title follows the name and says where the role comes from.
    song().tracks[1].name = "Kick In";
    emit model.changed();
    EXPECT_EQ(SourceMenu::roleTitle(song().tracks[1]), "Role — Kick (from the name)");
    QMenu third;
    row(1)->sourceMenu()->buildMenu(third);
    EXPECT_FALSE(StudioTest::menuItem(third, "Read the role off the name"));
}

TEST_F(TracksTest, InputMenuMainListOtherInputsAndSignal)
{
    open(1);
    QMenu none;
    row(0)->buildInputMenu(none);
    EXPECT_TRUE(none.actions().empty()) << "no device, no items";

    model.device = RuruvavOzed::AudioDeviceInfo{};
    model.device->inputNames = {"Mic 1", "Mic 2", "S/PDIF L", "Loopback", "In 5", "In 6", "In 7", "In 8"};
    using K = RuruvavOzed::InputKind;
    // Only the first four inputs have a kind. Inputs without one, In 5 to In 8, stay in the main
    // list, while digital and loopback move to the submenu.
    model.inputKinds = {K(K::front), K(K::line), K(K::digital), K(K::loopback)};
    // Indices count from zero: Mic 2, S/PDIF L and In 6 have a signal. The second of them is in
    // the submenu, where it gets no mark.
    model.liveInputs = {1, 2, 5};
    emit model.changed();
    QMenu menu;
    row(0)->buildInputMenu(menu);
    EXPECT_EQ(titles(menu), (QStringList{"Mic 1", "Mic 2 — signal", "In 5", "In 6 — signal", "In 7", "In 8",
                                         "Other inputs"}));
    EXPECT_FALSE(menu.actions()[1]->icon().isNull());
    QAction* other = menu.actions().back();
    ASSERT_TRUE(other->menu());
    EXPECT_EQ(titles(*other->menu()), (QStringList{"S/PDIF L", "Loopback"})) << "never marked";
    // The submenu's second item is Loopback, index 3 among the device's inputs and not 1. The
    // control shows it counted from one, as "In 4".
    other->menu()->actions()[1]->trigger();
    EXPECT_EQ(song().tracks[0].input, 3);
    EXPECT_EQ(row(0)->inputMenu()->value(), "In 4");
}

TEST_F(TracksTest, ContextMenusFollowTakesTracksAndTransport)
{
    open(1);
    QMenu single;
    row(0)->buildContextMenu(single);
    EXPECT_EQ(titles(single), (QStringList{"Remove Track", "Delete Takes on This Track…"}));
    EXPECT_FALSE(single.actions()[0]->isEnabled()) << "the only track stays";
    EXPECT_FALSE(single.actions()[1]->isEnabled()) << "no takes";

    // The old screen goes before open replaces the song it was showing.
    view.reset();
    open(2);
    addTake(1, 0, bar(4));
    addTake(2, bar(2), bar(4));
    model.selectedChunk = ChunkSelection{2, song().takes[1].id};
    emit model.changed();
    QMenu rowMenu;
    row(0)->buildContextMenu(rowMenu);
    EXPECT_EQ(rowMenu.actions()[0]->text(), "Remove Track and 1 Take…");
    EXPECT_TRUE(rowMenu.actions()[0]->isEnabled());
    EXPECT_TRUE(rowMenu.actions()[1]->isEnabled());
    QMenu first, second;
    lane(0)->buildMenu(first);
    lane(1)->buildMenu(second);
    EXPECT_TRUE(first.actions()[0]->isEnabled());
    // The second item works on the selected chunk, so it needs a selection on this lane's own
    // track.
    EXPECT_FALSE(first.actions()[1]->isEnabled()) << "the chunk is selected on another track";
    EXPECT_TRUE(second.actions()[1]->isEnabled());

    // Playing alone locks every item of both menus and the add button, although takes and a
    // selection are there.
    model.isPlaying = true;
    emit model.changed();
    QMenu playingRow, playingLane;
    row(0)->buildContextMenu(playingRow);
    lane(1)->buildMenu(playingLane);
    for (QAction* a : playingRow.actions() + playingLane.actions())
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_FALSE(view->addButton()->isEnabled());
    model.isPlaying = false;
}

TEST_F(TracksTest, AddButtonStopsAtTheTrackLimit)
{
    // One below the limit, so a single click goes from allowed to full; the new track comes armed
    // and its row appears at once.
    open(15);
    EXPECT_TRUE(view->addButton()->isEnabled());
    QTest::mouseClick(view->addButton(), Qt::LeftButton);
    ASSERT_EQ(song().tracks.size(), 16u);
    EXPECT_TRUE(song().tracks.back().armed);
    EXPECT_EQ(view->controls().size(), 16u);
    EXPECT_FALSE(view->addButton()->isEnabled());
    EXPECT_EQ(view->addButton()->toolTip(), "A song holds 16 tracks");
}

TEST_F(TracksTest, MeterFractionsAndColours)
{
    open(1);
    Meter* meter = row(0)->meter();
    const StudioPalette& p = StudioPalette::dark();
    // The fractions fit a decibel scale with -60 dB at the empty end and 0 dB at the full one: 0.5
    // is about -6 dB, and 1 - 6/60 is about 0.9. 0.001 is -60 dB and shows nothing; levels over 1
    // stop at the full width.
    struct Case {
        float level;
        double fraction;
        QColor colour;
    };
    const Case cases[] = {{0, 0, p.border},         {0.001f, 0, p.border},     {0.5f, 0.8995, p.meterLow},
                          {0.6f, 0.9261, p.meterMid}, {0.99f, 0.9985, p.meterHigh}, {1.5f, 1, p.meterHigh}};
    for (const Case& c : cases) {
        model.live->meters[0] = c.level;
        emit model.live->changed();
        EXPECT_EQ(meter->level(), c.level);
        const QImage image = meter->grab().toImage();
        if (c.fraction > 0.5) {
            // Looks three pixels inside the end of the bar, clear of its smoothed edge: for 0.5
            // that is int(40 × 0.8995) - 3 = 32.
            const int inside = int(40 * c.fraction) - 3;
            EXPECT_EQ(image.pixelColor(inside, 4).rgb(), c.colour.rgb()) << c.level;
        } else {
            // An empty meter shows its ground colour, even in the middle.
            EXPECT_EQ(image.pixelColor(20, 4).rgb(), p.border.rgb()) << c.level;
        }
    }
}

TEST_F(TracksTest, OverlayRepaintsOnlyMovedStripsAndWritesTheGutter)
{
    open(8);
    PlayheadOverlay* overlay = view->overlay();
    const double lanes = overlay->width();
    // The gutter is what the overlay's width leaves of the view; the controller keeps it for use
    // outside this screen's own layout.
    EXPECT_EQ(model.laneGutter, PlayheadOverlay::gutter(view->width(), lanes));
    EXPECT_GT(model.laneGutter, 0) << "8 rows overflow 700 points: the scroller takes room";
    int published = 0;
    QObject::connect(&model, &AppModel::changed, [&] { ++published; });
    view->resize(view->size());
    EXPECT_EQ(published, 0) << "an unchanged width writes nothing";

    model.live->publishPlayhead(bar(4));
    const QRect dirty = overlay->lastDirty().boundingRect();
    // The repaint covers the strip the line left and the one it reached, so it may extend only a
    // few points past the new position, not across the lanes.
    EXPECT_LE(dirty.width(), int(xOf(bar(4), lane(0))) + 6);
    // 4800 samples move the line by a point or two, so the old and new strips almost touch and
    // their common bounds stay narrow.
    model.live->publishPlayhead(bar(4) + 4800);
    EXPECT_LE(overlay->lastDirty().boundingRect().width(), 8) << "two thin strips";

    // 8 rows of 109 points take 872, more than the first height of 700 but well under 2000, so the
    // scroller goes and its room is given back.
    view->resize(1180, 2000);
    EXPECT_EQ(model.laneGutter, 0) << "no scroller";
}

TEST_F(TracksTest, BoardChipOffersThisSongsBoardAndTheRoleBoard)
{
    open(2);
    RuruvavOzed::Board own("Warm Bus", {});
    // The board is attached to the song alone and is not in the rack's registry, which is why the
    // menu calls it this song's and offers to save it.
    song().attach(own, 1);
    song().tracks[1].role = RuruvavOzed::TrackRole::kick;
    emit model.changed();
    TrackBoardChip* chip = row(0)->boardChip();
    EXPECT_EQ(chip->accessibleDescription(), "Warm Bus");
    EXPECT_EQ(chip->toolTip(), "Plays through the board “Warm Bus”. The take on disk is as recorded.");
    QMenu menu;
    chip->buildMenu(menu);
    QAction* songs = StudioTest::menuItem(menu, "Warm Bus — this song's");
    ASSERT_TRUE(songs);
    EXPECT_TRUE(songs->isChecked());
    ASSERT_TRUE(StudioTest::menuItem(menu, "Save This Song's Board to My FX Boards"));
    EXPECT_FALSE(StudioTest::menuItem(menu, "Print Through Board")->isEnabled()) << "nothing sounds, no takes";
    StudioTest::menuItem(menu, "Save This Song's Board to My FX Boards")->trigger();
    ASSERT_EQ(rack.registry().boards.size(), 1u);
    QMenu saved;
    chip->buildMenu(saved);
    // Once the registry holds the board, it is listed like the user's other boards, "empty"
    // because it has no pedals, and both entries for a song's own board are gone.
    EXPECT_FALSE(StudioTest::menuItem(saved, "Warm Bus — this song's"));
    EXPECT_FALSE(StudioTest::menuItem(saved, "Save This Song's Board to My FX Boards"));
    EXPECT_TRUE(StudioTest::menuItem(saved, "Warm Bus — empty")->isChecked());

    // The kick track: no board yet, so the Kick board is offered; choosing it attaches the user's
    // board of that name.
    RuruvavOzed::EffectsRegistry registry = rack.registry();
    // Lower case on purpose: the role's board is matched by name without regard to case, so this
    // one is taken and no second "Kick" is made.
    registry.boards.emplace_back("kick", std::vector<RuruvavOzed::BoardSlot>{});
    rack.setRegistry(registry);
    TrackBoardChip* kick = row(1)->boardChip();
    EXPECT_EQ(kick->accessibleDescription(), "None");
    EXPECT_EQ(kick->toolTip(), "Attach a board: the track plays back through its pedals");
    QMenu offer;
    kick->buildMenu(offer);
    ASSERT_TRUE(StudioTest::menuItem(offer, "Use the Kick Board"));
    StudioTest::menuItem(offer, "Use the Kick Board")->trigger();
    ASSERT_TRUE(song().board(2));
    EXPECT_EQ(song().board(2)->name, "kick");
    QMenu after;
    kick->buildMenu(after);
    EXPECT_FALSE(StudioTest::menuItem(after, "Use the Kick Board")) << "a board named kick, in any case, is attached";

    // Without a board of the user's by that name, the host makes one from the shop's ready-made board.
    song().tracks[1].role = RuruvavOzed::TrackRole::snare;
    emit model.changed();
    QMenu snare;
    kick->buildMenu(snare);
    ASSERT_TRUE(StudioTest::menuItem(snare, "Use the Snare Board"));
    StudioTest::menuItem(snare, "Use the Snare Board")->trigger();
    ASSERT_TRUE(song().board(2));
    EXPECT_EQ(song().board(2)->name, "Snare");
    EXPECT_TRUE(rack.registry().board(song().board(2)->id)) << "kept in My FX Boards";

    // "Edit on FX" shows the track's board on the host.
    QMenu edit;
    chip->buildMenu(edit);
    // One click does two things: it makes the track's board the host's current one and switches
    // the studio to the effects section.
    StudioTest::menuItem(edit, "Edit on FX")->trigger();
    ASSERT_TRUE(rack.registry().currentBoard());
    EXPECT_EQ(rack.registry().currentBoard()->name, "Warm Bus");
    EXPECT_EQ(model.section, StudioSection::effects);
}

TEST_F(TracksTest, ChoosingABoardThatVanishedChangesNothing)
{
    open(1);
    RuruvavOzed::Board own("Song Only", {});
    song().attach(own, 1);
    emit model.changed();
    // A full copy, so the comparison below covers the whole song and not just the track's board.
    const auto before = song();
    TrackBoardChip* chip = row(0)->boardChip();
    // The id is in neither the registry nor the song. Unlike None, which detaches, an unknown
    // board must leave the track as it is.
    chip->choose(QUuid::createUuid());
    EXPECT_EQ(song(), before) << "the board stays on the track and in the song";
    chip->choose(std::nullopt);
    EXPECT_FALSE(song().board(1)) << "None detaches";
}

TEST_F(TracksTest, EQChipLightsForAShapeThatSounds)
{
    open(1);
    TrackEQButton* eq = row(0)->eqButton();
    EXPECT_FALSE(eq->isOn());
    EXPECT_EQ(eq->toolTip(), "Shape this track's EQ");
    RuruvavOzed::EQShape shape = RuruvavOzed::EQShape::flat();
    // The edits go through the song binding, which lets the chip follow without a signal sent by
    // the test. The chip lights only if the EQ is switched on and its shape is not flat, so each
    // condition is tried alone before both.
    model.songBinding().edit([&](RuruvavOzed::Song& s) { s.setEQ(shape, true, 1, QUuid::createUuid()); });
    EXPECT_FALSE(eq->isOn()) << "flat";
    shape.bands[3].gain = 4;
    model.songBinding().edit([&](RuruvavOzed::Song& s) { s.setEQ(shape, false, 1, QUuid::createUuid()); });
    EXPECT_FALSE(eq->isOn()) << "switched off";
    model.songBinding().edit([&](RuruvavOzed::Song& s) { s.setEQ(shape, true, 1, QUuid::createUuid()); });
    EXPECT_TRUE(eq->isOn());
    EXPECT_EQ(eq->toolTip(), "This track has an EQ — open it");
}

TEST_F(TracksTest, NamesFromFilesAreText)
{
    open(1);
    // A name that looks like markup must be shown letter for letter and not rendered.
    song().tracks[0].name = "<b>x</b>";
    emit model.changed();
    EXPECT_EQ(row(0)->nameField()->text(), "<b>x</b>");
}

TEST_F(TracksTest, SixteenTracksRecording)
{
    open(16);
    const std::int64_t b = bar(1);
    song().countInBars = 2;
    for (std::int64_t t = 1; t <= 16; ++t) {
        // Starts and lengths vary with the track number so that the lanes differ. Track 7 gets 120
        // dropouts, which makes it the flagged one.
        addTake(t, b * (2 + t % 5), b * (6 + t % 7), t == 7 ? 120 : 0);
        // Every third track gets a second take two bars after the first one's start. The first is
        // at least six bars long, so something of it remains on both sides.
        if (t % 3 == 0)
            addTake(t, b * (4 + t % 5), b * 2); // a later take cuts the first into chunks
    }
    // Made-up peaks take the place of rendered audio, one for every 256 samples. They are sized
    // after the last take is added, when the timeline has its final length.
    for (size_t p = 0; p < 16; ++p) {
        auto& overview = model.overviews[p].peaks;
        overview.assign(size_t(model.timelineEnd() / 256), 0.0f);
        for (size_t k = 0; k < overview.size(); ++k)
            overview[k] = float(std::fabs(std::sin(double(k) * 0.0021 * double(p + 1))) * 0.8 *
                                std::fabs(std::sin(double(k) * 0.00013)));
    }
    // Tracks 1 and 2 add one take each and track 3 adds two, so takes[3] is the later take on
    // track 3, the one that cuts the other.
    model.selectedChunk = ChunkSelection{3, song().takes[3].id};
    song().tracks[1].armed = true;
    song().tracks[4].armed = true;
    model.lastTouched = 3;
    emit model.changed();
    view->resize(1180, 760);
    model.live->publishPlayhead(b * 9);
    grab("sixteen-tracks");

    model.isRecording = true;
    model.recordStart = b * 10;
    emit model.changed();
    model.live->publishPlayhead(b * 12);
    // A copy, kept to compare with the drawing after the playhead has moved on.
    const auto rects = view->overlay()->drawing().recorded;
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].top(), 109);
    EXPECT_EQ(rects[1].top(), 4 * 109);
    model.live->publishPlayhead(b * 15);
    EXPECT_GT(view->overlay()->drawing().recorded[0].width(), rects[0].width()) << "growing";
    const QImage picture = view->grab().toImage();
    // The drawing is in the overlay's coordinates and the picture in the view's, so the point has
    // to be mapped before its pixel is read.
    const QPoint onPlayhead = view->overlay()->mapTo(view.get(), view->overlay()->drawing().playhead.center().toPoint());
    // The line is 1.5 points wide and smoothed: its middle pixel is near the record colour, far from the accent.
    const QColor seen = picture.pixelColor(onPlayhead.x(), 300);
    const auto distance = [&](const QColor& c) {
        return std::abs(seen.red() - c.red()) + std::abs(seen.green() - c.green()) + std::abs(seen.blue() - c.blue());
    };
    // Compares by nearness, since smoothing mixes the line's colour with what lies under it. The
    // palette is asked of the view, because the grab above has set it.
    EXPECT_LT(distance(studioPalette(view.get()).record), distance(studioPalette(view.get()).accent));
    grab("sixteen-tracks-recording");
    model.isRecording = false;
}

} // namespace
