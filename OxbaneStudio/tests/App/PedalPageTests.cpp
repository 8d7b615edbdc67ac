// The pedal page over a real effects host: the boards that hold the pedal, the board button for a
// registered pedal, a catalogue pedal with and without a component, the knob chips, the source row,
// and Back or Escape closing the page and stopping its demo.

#include "StudioTestSupport.h"
#include "VirtualRig.h"

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/FX/PedalPicker.h"
#include "OxbaneStudio/Views/PedalScreens/BoardColumns.h"
#include "OxbaneStudio/Views/PedalScreens/DemoCuts.h"
#include "OxbaneStudio/Views/PedalScreens/PedalDetailsView.h"
#include "OxbaneStudio/Views/PedalScreens/PedalFaces.h"
#include "OxbaneStudio/Views/Theme/StudioPalette.h"
#include "Platform/Audio/VirtualDevice.h"
#include "Platform/ViewKit/ScriptedPresenter.h"
#include "RuruvavOzed/Boards/ProfilePedals.h"
#include "RuruvavOzed/Boards/SpacePedal.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

// Drives the pedal page against a real rack kept in a scratch folder, with one registered pedal as
// the usual subject. A test first puts the rack in some state, mostly by editing a copy of its
// registry and setting it back, then builds a page, shows it and compares its widgets with the
// registry after each click. Widgets are found by object name, so the names the page gives them
// are part of what these tests depend on.
struct PedalPage : ::testing::Test {
    // Holds both the registry file and the pedal library. Tests write captures and takes straight
    // under its "Pedals" folder, so that name has to match the one given to the rack in SetUp.
    fs::path dir = StudioTest::scratch("pedal-page");
    std::unique_ptr<EffectsRack> rack;
    QUuid dust;

    void SetUp() override {
        // Done before the rack is built, so that no setting left by an earlier test is there when
        // it is constructed.
        StudioTest::clearSettings();
        rack = std::make_unique<EffectsRack>(EffectsRack::Options{dir / "effects.json", dir / "Pedals", nullptr, false, {}}, nullptr);
        // Registered but put on no board. The tests count on that: the first pedal they add to an
        // untouched board is the only one there.
        dust = *rack->own(SpacePedals::component(SpacePedal::tape), "Dust");
    }
    // Taken from the rack as it stands at the call, so change the registry first. The id must be
    // registered, as the lookup is dereferenced.
    PedalDetailsSubject subject(const QUuid& id) const { return PedalDetails::of(*rack->registry().pedal(id), *rack); }
    // Two named boards, "Rhythm" first and current; the pedal on those `on` names.
    void boards(const QUuid& pedal, const std::set<std::string>& on) {
        // A copy: nothing below reaches the rack until setRegistry hands the whole registry back.
        EffectsRegistry registry = rack->registry();
        registry.boards.clear();
        registry.boards.emplace_back("Rhythm", std::vector<BoardSlot>{});
        registry.boards.emplace_back("Lead", std::vector<BoardSlot>{});
        for (Board& board : registry.boards) {
            // An empty set leaves the pedal registered and on no board; a name that is neither
            // "Rhythm" nor "Lead" is passed over silently.
            if (!on.count(board.name)) continue;
            BoardSlot slot;
            slot.pedal = pedal;
            slot.name = registry.pedal(pedal)->name;
            slot.component = registry.pedal(pedal)->component;
            // A value worth recognising later: finding 0.4 still in the slot shows that edits to
            // one board left the other board's slot alone.
            slot.values = {{"0", 0.4f}};
            board.slots_.push_back(slot);
        }
        // The current board is held by id, not by position, and the boards that were there have
        // just been cleared, so it has to be pointed at a new one.
        registry.current = registry.boards.front().id;
        rack->setRegistry(registry);
    }
    // Looked up afresh on each call, so a check made after a click reads the widget the page has
    // then. The page owns it.
    static StudioButton* button(const QWidget& page) { return page.findChild<StudioButton*>("BoardButton"); }
    static StudioText* held(const QWidget& page) { return page.findChild<StudioText*>("Boards"); }
    // Compared as a vector, so the order of the pedals counts as well as which they are.
    std::vector<QUuid> current() const { return rack->registry().board(); }
};

} // namespace

TEST_F(PedalPage, TheBoardListAndButtonFollowEveryBoardAndTheCurrentOne) {
    struct Case {
        std::set<std::string> on;
        QString boards;
        bool muted;
        QString button;
    };
    // The list names every board with the pedal, while the button follows the current board alone.
    // With {"Lead"} the list reads "Lead", yet the button still offers to add, because "Rhythm" is
    // current.
    const Case cases[] = {
        {{}, "None yet.", true, "Add to the board"},
        {{"Lead"}, "Lead", false, "Add to the board"},
        {{"Rhythm", "Lead"}, "Rhythm  \u00B7  Lead", false, "On the board"},
    };
    for (const Case& c : cases) {
        boards(dust, c.on);
        PedalDetailsView page(*rack, subject(dust));
        StudioTest::shown(page, {1100, 700});
        EXPECT_EQ(held(page)->text(), c.boards);
        // The role is compared by address with the palette's own entry, and only the "None yet."
        // case expects the muted one.
        EXPECT_EQ(held(page)->role() == &StudioPalette::muted, c.muted) << c.boards.toStdString();
        EXPECT_EQ(button(page)->text(), c.button);
        // Enabled in all three cases, since a click on a pedal already on the board takes it off.
        EXPECT_TRUE(button(page)->isEnabled());
    }

    // On another board alone: adding puts it at the end of the current board; taking it off leaves
    // it registered, on the other board, with its values.
    boards(dust, {"Lead"});
    // Put on the current board ahead of the click, so that adding at the end can be told from
    // adding at the front: the result must be {other, dust}. On an empty board both would look
    // alike.
    const QUuid other = *rack->own(SpacePedals::component(SpacePedal::spring), "Spring");
    {
        EffectsRegistry registry = rack->registry();
        registry.addToBoard(other);
        rack->setRegistry(registry);
    }
    PedalDetailsView page(*rack, subject(dust));
    StudioTest::shown(page, {1100, 700});
    QTest::mouseClick(button(page), Qt::LeftButton);
    EXPECT_EQ(current(), (std::vector<QUuid>{other, dust}));
    EXPECT_EQ(button(page)->text(), "On the board");
    EXPECT_EQ(button(page)->weight(), StudioButtonStyle::Weight::bordered);
    EXPECT_EQ(held(page)->text(), "Rhythm  \u00B7  Lead");
    QTest::mouseClick(button(page), Qt::LeftButton);
    EXPECT_EQ(current(), std::vector<QUuid>{other});
    EXPECT_TRUE(rack->registry().pedal(dust));
    EXPECT_EQ(held(page)->text(), "Lead");
    // Index 1 is "Lead", the second board the helper makes. Its slot keeps 0.4 although the pedal
    // was added to and taken off "Rhythm" in between.
    EXPECT_EQ(rack->registry().boards[1].slots_.at(0).values, (ParameterValues{{"0", 0.4f}}));
    EXPECT_EQ(button(page)->text(), "Add to the board");
}

TEST_F(PedalPage, ACataloguePedalIsRegisteredWhenAddedAndOneWithoutAComponentCannotBe) {
    struct Case {
        SpacePedal unit;
        std::string name;
        std::string paint;
    };
    // The default paint is passed as none: the pedal gets the registry's own.
    for (const Case& c : {Case{SpacePedal::spring, "Kessyl Spring", "fuzz-green"}, Case{SpacePedal::plate, "Kessyl Plate", "silver"}}) {
        // Named after the first case, but it holds the plate's component on the second pass.
        const EffectComponent spring = SpacePedals::component(c.unit);
        const ShopPedal shop{c.name, PedalKind::reverb, "A tank", "", spring, c.paint, ShopPedal::Status::here};
        PedalDetailsView page(*rack, PedalDetails::of(shop, *rack));
        StudioTest::shown(page, {1100, 700});
        EXPECT_EQ(page.findChild<QWidget*>("Source"), nullptr);
        EXPECT_EQ(button(page)->text(), "Add to the board");
        QTest::mouseClick(button(page), Qt::LeftButton);
        // One on both passes, because the first pass takes its pedal off the board again before it
        // ends.
        ASSERT_EQ(current().size(), 1u);
        // A copy, so its id is still at hand once the pedal has left the board and can no longer
        // be found through current().
        const Pedal made = *rack->registry().pedal(current().front());
        EXPECT_EQ(made.name, c.name);
        EXPECT_EQ(made.component, spring);
        EXPECT_EQ(made.paint, c.paint);
        EXPECT_EQ(button(page)->text(), "On the board");
        EXPECT_EQ(held(page)->text(), "Board 1");
        QTest::mouseClick(button(page), Qt::LeftButton);
        EXPECT_TRUE(current().empty());
        EXPECT_TRUE(rack->registry().pedal(made.id));
        EXPECT_EQ(button(page)->text(), "Add to the board");
    }

    // A component this machine does not have registers nothing.
    const EffectComponent missing{EffectComponent::code("aufx"), EffectComponent::code("Miss"), EffectComponent::code("Acme")};
    // Listed as here and given a component, so only the click finds out that it cannot be
    // registered. The count taken next must then be unchanged, and the button must go on offering
    // to add.
    const ShopPedal absent{"Ghost Drive", PedalKind::drive, "Not here", "", missing, "red", ShopPedal::Status::here};
    const size_t pedals = rack->registry().pedals.size();
    PedalDetailsView ghost(*rack, PedalDetails::of(absent, *rack));
    StudioTest::shown(ghost, {1100, 700});
    QTest::mouseClick(button(ghost), Qt::LeftButton);
    EXPECT_EQ(rack->registry().pedals.size(), pedals);
    EXPECT_EQ(button(ghost)->text(), "Add to the board");

    // With no component there is nothing to register, so the button is disabled from the start
    // instead of a click coming to nothing.
    const ShopPedal loose{"Kessyl Echo", PedalKind::delay, "An echo of the catalogue", "", std::nullopt, "silver", ShopPedal::Status::coming};
    PedalDetailsView page(*rack, PedalDetails::of(loose, *rack));
    StudioTest::shown(page, {1100, 700});
    EXPECT_FALSE(button(page)->isEnabled());
    EXPECT_EQ(button(page)->text(), "Add to the board");
    EXPECT_EQ(page.findChild<QWidget*>("Label-From"), nullptr);
    EXPECT_EQ(page.findChild<WrappedText*>("BottomNote")->text(), page.demos().note());
    // Where 3D cannot draw, the pedal's picture fills the hero pane.
    const QWidget* pane = page.findChild<QWidget*>("HeroPane");
    const QWidget* picture = page.findChild<QWidget*>("HeroPicture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->geometry(), pane->rect());
    // 1100 is the width the page was shown at, which makes the pane 699 wide.
    EXPECT_EQ(pane->width(), 1100 - 400 - 1);
    StudioTest::grabBothAppearances(page, "pedal-page", "catalogue-pedal");
}

TEST_F(PedalPage, KnobChipsComeThreeToARowWithTheToggleLast) {
    struct Case {
        QStringList knobs;
        std::optional<QString> toggle;
        QList<QStringList> rows;
    };
    // Seven knobs break into rows of 3, 3 and 1, and no knobs give no rows. A toggle counts as one
    // more chip, so two knobs and a toggle fill a single row.
    const Case cases[] = {
        {{"A", "B", "C", "D", "E", "F", "G"}, std::nullopt, {{"A", "B", "C"}, {"D", "E", "F"}, {"G"}}},
        {{}, std::nullopt, {}},
        {{"Gain", "Tone"}, QString("Fat"), {{"Gain", "Tone", "Fat (toggle)"}}},
    };
    for (const Case& c : cases) {
        PedalDetailsSubject s = subject(dust);
        // Overwrites the look in this copy of the subject, so the chips come from the case and not
        // from the registered pedal.
        s.look.knobs = c.knobs;
        s.look.toggle = c.toggle;
        PedalDetailsView page(*rack, s);
        StudioTest::shown(page, {1100, 700});
        QStringList chips;
        // Flattened because the widgets are read back as one list; how they split into rows is
        // checked through FlowChips::rows at the end.
        for (const QStringList& row : c.rows) chips << row;
        const QWidget* flow = page.findChild<QWidget*>("FlowChips");
        ASSERT_NE(flow, nullptr);
        QStringList shown;
        // The search takes in every descendant, so a widget nested inside a chip would add an
        // entry and fail the comparison.
        for (const QWidget* chip : flow->findChildren<QWidget*>()) shown << chip->objectName();
        EXPECT_EQ(shown, chips);
        // The heading is expected even in the case with no knobs at all.
        EXPECT_NE(page.findChild<QWidget*>("Label-Knobs"), nullptr);
        QStringList words = c.knobs;
        if (c.toggle) words << *c.toggle + " (toggle)";
        EXPECT_EQ(FlowChips::rows(words), c.rows);
    }
}

// One pedal, one set of knobs: every built-in pedal's page lists the knobs its pedal has on the 3D
// board, whether its unit is loaded or not, and its shelf picture wears the same legends.
TEST_F(PedalPage, EveryBuiltInPedalShowsTheKnobsItHasOnTheBoard) {
    // The page lives only for the call, so the chips' names are copied out before it goes.
    const auto chips = [&](const QUuid& id) {
        PedalDetailsView page(*rack, subject(id));
        StudioTest::shown(page, {1100, 700});
        QStringList shown;
        for (const QWidget* chip : page.findChild<QWidget*>("FlowChips")->findChildren<QWidget*>()) shown << chip->objectName();
        return shown;
    };
    // Filled before any unit is loaded and kept by pedal id, to be held against the board once the
    // units are there.
    std::map<QUuid, QStringList> unloaded;
    std::vector<QUuid> all;
    for (const SpacePedal builtIn : SpacePedals::allCases()) {
        const QUuid id = *rack->own(SpacePedals::component(builtIn), SpacePedals::name(builtIn));
        all.push_back(id);
        unloaded[id] = chips(id);
        EXPECT_EQ(PedalPicker::shelfItem(*rack->registry().pedal(id), *rack).look.knobs, unloaded[id]) << SpacePedals::name(builtIn);
    }
    EffectsRegistry registry = rack->registry();
    for (const QUuid& id : all) registry.addToBoard(id);
    // The rack has to be given the filled board before loadBoard, or it would load the board
    // without these pedals.
    rack->setRegistry(registry);
    rack->loadBoard();
    ASSERT_TRUE(StudioTest::waitFor([&] { return rack->units().size() == all.size(); }, [&] { return !rack->failed().empty(); }));
    const std::vector<BoardColumn> columns = BoardColumns::of(*rack, rack->registry().boardPedals());
    // Together with the check of each column, equal counts keep a pedal missing from the board
    // from passing unnoticed.
    ASSERT_EQ(columns.size(), all.size());
    for (const BoardColumn& column : columns) {
        SCOPED_TRACE(column.pedal.name);
        ASSERT_TRUE(column.look);
        QStringList names;
        for (const auto& knob : column.knobs) names << QString::fromStdString(knob.name);
        EXPECT_EQ(column.look->knobs, names) << "the board's knobs are its unit's";
        // Uses at(), so a column whose pedal was never recorded throws instead of being compared
        // with an empty list.
        EXPECT_EQ(unloaded.at(column.pedal.id), column.look->knobs) << "the page of the pedal off the board";
        EXPECT_EQ(chips(column.pedal.id), column.look->knobs) << "the page of the pedal on the board";
    }
}

TEST_F(PedalPage, TheSourceRowNamesTheCaptureTheDesignOrTheUnit) {
    // Records what the page asks to reveal or open, so the clicks below can be checked from its
    // lists.
    auto presenter = std::make_shared<Platform::ViewKit::ScriptedPresenter>();
    Platform::ViewKit::ScopedPresenter scoped(presenter);
    // Only a count of exactly one takes the singular; zero is plural like two.
    EXPECT_EQ(PedalDetailsView::designLine("muff-1", 0), "The design muff-1, 0 voices");
    EXPECT_EQ(PedalDetailsView::designLine("muff-1", 1), "The design muff-1, 1 voice");
    EXPECT_EQ(PedalDetailsView::designLine("muff-1", 2), "The design muff-1, 2 voices");

    // A capture: its folder is the library's of that name, whatever the record says.
    EffectsRegistry registry = rack->registry();
    // Of this path only the last name counts: the row reads "The capture muff-1", and the folder
    // revealed is muff-1 inside the library, not one under /elsewhere.
    const Pedal captured = registry.registerCapture("Muff", "black", PedalCapture{"/elsewhere/../muff-1", "fuzz", {"Sustain"}, "direct"});
    rack->setRegistry(registry);
    fs::create_directories(dir / "Pedals" / "muff-1" / "analysis");
    // Written before the page is built, so the report already exists when the source row is made.
    std::ofstream(dir / "Pedals" / "muff-1" / "analysis" / "report.html") << "<html/>";
    PedalDetailsView page(*rack, subject(captured.id));
    StudioTest::shown(page, {1100, 700});
    const QWidget* source = page.findChild<QWidget*>("Source");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->findChild<StudioText*>("SourceLine")->text(), "The capture muff-1");
    QTest::mouseClick(source->findChild<StudioButton*>("Reveal"), Qt::LeftButton);
    QTest::mouseClick(source->findChild<StudioButton*>("OpenReport"), Qt::LeftButton);
    EXPECT_EQ(presenter->revealed, QStringList{QString::fromStdString((dir / "Pedals" / "muff-1").string())});
    EXPECT_EQ(presenter->opened, QStringList{QString::fromStdString((dir / "Pedals" / "muff-1" / "analysis" / "report.html").string())});
    StudioTest::grabBothAppearances(page, "pedal-page", "captured-pedal");

    // A fitted design of the library.
    PedalProfile voice;
    voice.id = "page-design";
    voice.rate = 48000;
    voice.fit = PedalProfile::Fit{};
    // The design is registered first, because own needs the component this returns.
    const EffectComponent fitted = ProfilePedals::registerDesign(PedalDesign("page-design", "Sandcat", {voice}, "A fuzz of its own."));
    const QUuid sandcat = *rack->own(fitted, "Sandcat");
    PedalDetailsView design(*rack, subject(sandcat));
    StudioTest::shown(design, {1100, 700});
    EXPECT_EQ(design.findChild<StudioText*>("SourceLine")->text(), "The design page-design, 1 voice");
    StudioTest::grabBothAppearances(design, "pedal-page", "fitted-design");

    // Another maker's unit: its name and codes.
    registry = rack->registry();
    const EffectComponent acme{EffectComponent::code("aufx"), EffectComponent::code("Drv1"), EffectComponent::code("Acme")};
    const Pedal unit = registry.registerComponent(acme, "Acme Drive", "Acme Drive", false);
    // This registry was read again after own added "Sandcat"; setting the copy taken at the top of
    // the test would put back a registry without that pedal.
    rack->setRegistry(registry);
    PedalDetailsView other(*rack, subject(unit.id));
    StudioTest::shown(other, {1100, 700});
    const StudioText* line = other.findChild<StudioText*>("SourceLine");
    EXPECT_EQ(line->text(), "The Audio Unit Acme Drive (aufx Drv1 Acme)");
    EXPECT_EQ(line->role(), &StudioPalette::muted);
}

TEST_F(PedalPage, BackAndEscapeCloseThePageAndStopTheDemo) {
    // A dry take in the library and an interface to loop it on.
    const fs::path take = dir / "Pedals" / "Blues Fuzz" / "di" / "short-c.wav";
    fs::create_directories(take.parent_path());
    const int rate = 48000;
    // Rate frames make one second, so the take runs a second longer than the passage.
    const auto frames = size_t(CapturePassage::shortPassage().frames(rate) + rate);
    std::vector<std::vector<float>> channels(1, std::vector<float>(frames));
    // A 110 Hz sine peaking at half of full scale: neither silent nor clipped.
    for (size_t i = 0; i < frames; ++i) channels[0][i] = 0.5f * float(std::sin(2 * M_PI * 110 * double(i) / rate));
    WAVFile::write(take, channels, rate);
    Platform::Audio::VirtualDeviceConfig config;
    config.name = "Page Box";
    // The process id keeps two runs at the same time from plugging devices under one uid.
    config.uid = "Page Box-" + std::to_string(::getpid());
    const auto device = Platform::Audio::VirtualDevice::plug(config);
    AudioDeviceInfo info;
    info.id = device->id();
    info.name = "Page Box";
    rack->setDevice(info);

    for (const bool escape : {false, true}) {
        // Set anew on each pass, since closing the page clears it, and its clearing is how the
        // test sees that the page closed.
        rack->setDetails(subject(dust));
        PedalDetailsView page(*rack, subject(dust));
        StudioTest::shown(page, {1100, 700});
        // The cuts arrive some time after the page is shown, and the play buttons are looked up
        // only after this wait.
        ASSERT_TRUE(StudioTest::waitUntil([&] { return !page.demos().cuts().empty() || page.demos().failure(); }));
        StudioTest::settle();
        QTest::mouseClick(page.findChildren<StudioButton*>("DemoPlay").front(), Qt::LeftButton);
        // Without a demo playing here, the check that closing stops it would pass with nothing to
        // stop.
        ASSERT_TRUE(rack->playingDemo()) << rack->message();
        if (escape) {
            // The key goes to a shortcut, which needs its window active, so the window is
            // activated and waited for before the press.
            QApplication::setActiveWindow(page.window());
            ASSERT_TRUE(QTest::qWaitForWindowActive(page.window()));
            QTest::keyClick(page.window(), Qt::Key_Escape);
        } else {
            QTest::mouseClick(page.findChild<StudioButton*>("Back"), Qt::LeftButton);
        }
        // A button's shortcut clicks it as a press seen on screen: the click lands a moment later.
        EXPECT_TRUE(StudioTest::waitUntil([&] { return !rack->details(); })) << (escape ? "Escape" : "Back");
        // Checked with no further wait: by the time the rack's details are gone, the demo must
        // have stopped too.
        EXPECT_FALSE(rack->playingDemo());
    }
    // The rack outlives this test's locals, so it lets go of the device before the virtual one is
    // destroyed at the end of the scope.
    rack->setDevice(std::nullopt);
}
