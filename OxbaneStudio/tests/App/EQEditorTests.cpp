// The EQ pictures and editors: the curve's geometry, dragging and resetting band points, the saved
// shapes menu and its store in the effects registry, and the track EQ popover's commit. The editor
// and the popover are grabbed in both appearances.

#include "EQBench.h"
#include "StudioTestSupport.h"

#include "../support/Mouse.h"
#include "../support/ReaderEvents.h"
#include "../support/UserInput.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/EQ/EQGraph.h"
#include "OxbaneStudio/Views/EQ/ShapedEQEditor.h"
#include "OxbaneStudio/Views/EQ/TrackEQPopover.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/Views/Tracks/TrackControls.h"
#include "OxbaneStudio/Views/Tracks/TrackEQButton.h"
#include "OxbaneStudio/Views/Tracks/TracksView.h"
#include "OxbaneStudio/Views/Shell/ReadingOrder.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "Platform/ViewKit/AccessibleControl.h"
#include "Platform/ViewKit/FocusMark.h"
#include "Platform/ViewKit/tests/PaintedTexts.h"
#include "RuruvavOzed/Boards/EffectComponent.h"
#include "RuruvavOzed/Song/AtomicFile.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QSet>

#include <gtest/gtest.h>

#include <cmath>

using namespace OxbaneStudio;
using RuruvavOzed::EQBand;
using RuruvavOzed::EQBandKind;
using RuruvavOzed::EQShape;
using RuruvavOzed::PedalPreset;

namespace {

void grabEditor(QWidget* view, const std::string& name) {
    for (const auto& [appearance, palette] :
         {std::pair{"light", &StudioPalette::light()}, std::pair{"dark", &StudioPalette::dark()}}) {
        setStudioPalette(view, *palette);
        const auto file = StudioTest::pictures("eq") / (name + "-" + appearance + ".png");
        ASSERT_TRUE(view->grab().save(QString::fromStdString(file.string())));
    }
}

// An editor over a shape and an on switch of its own, counting writes.
struct Bench : StudioTest::EQBench {
    QWidget* graph() { return editor.graph(); }
    QPointF at(size_t band) { return EQEditor::point(shape.bands[band]); }
};

} // namespace

TEST(EQGraph, MapsFrequencyAndLevelOntoThePicture) {
    EXPECT_DOUBLE_EQ(EQGraph::y(0, 80), 40);
    EXPECT_DOUBLE_EQ(EQGraph::y(18, 80), 10);
    EXPECT_DOUBLE_EQ(EQGraph::y(-9, 80), 55);
    EXPECT_NEAR(EQGraph::x(1000, 200), 113.3, 0.05);

    const auto flat = EQGraph::points(EQShape::flat(), {200, 80}, 48000);
    ASSERT_EQ(flat.size(), 101u);
    for (const QPointF& p : flat) EXPECT_DOUBLE_EQ(p.y(), 40);

    for (const double width : {0.0, 1.0}) {
        const auto narrow = EQGraph::points(EQShape::flat(), {width, 80}, 48000);
        ASSERT_EQ(narrow.size(), 3u) << width;
        if (width == 0)
            for (const QPointF& p : narrow) EXPECT_DOUBLE_EQ(p.x(), 0);
    }

    // Far beyond ±18 dB the curve stops 4 points outside the picture.
    // Four bells on the middle point's frequency.
    const double middle = 20 * std::sqrt(1000.0);
    const EQShape loud = EQShape::shaped([&](auto& b) {
        for (size_t i = 2; i < 6; ++i) b[i] = EQBand{EQBandKind::bell, middle, 18, 1, true};
    });
    EXPECT_DOUBLE_EQ(EQGraph::points(loud, {200, 80}, 48000)[50].y(), -4);
    const EQShape quiet = EQShape::shaped([&](auto& b) {
        for (size_t i = 2; i < 6; ++i) b[i] = EQBand{EQBandKind::bell, middle, -18, 1, true};
    });
    EXPECT_DOUBLE_EQ(EQGraph::points(quiet, {200, 80}, 48000)[50].y(), 84);
}

TEST(EQEditor, PicksTheNearestBandAndSetsGainsInTenths) {
    EXPECT_EQ(EQEditor::nearest(EQShape::flat(), {300, 20}), 3) << "Bell 2 at 104 points beats Bell 1 at 125";
    EQShape same = EQShape::flat();
    same.bands[4] = same.bands[3];
    EXPECT_EQ(EQEditor::nearest(same, EQEditor::point(same.bands[3])), 3) << "the lower index on a tie";
    struct Case {
        double y, gain;
    };
    for (const Case c : {Case{65, 9.0}, Case{120.3, 0.0}, Case{10, 18.0}, Case{-50, 27.8}, Case{175, -9.0}}) {
        EXPECT_DOUBLE_EQ(EQEditor::gainAt(c.y), c.gain) << c.y;
        EXPECT_FALSE(std::signbit(EQEditor::gainAt(c.y)) && c.gain == 0) << "no -0.0 dB";
    }
}

TEST(EQEditor, DraggingPointsFollowsTheBandKind) {
    Bench b;
    // A click selects without moving.
    mouse::press(b.graph(), b.at(2));
    mouse::move(b.graph(), b.at(2) + QPointF(0.5, 0.5));
    EXPECT_EQ(b.editor.dragging(), 2);
    mouse::release(b.graph(), b.at(2) + QPointF(0.5, 0.5));
    EXPECT_EQ(b.editor.selected(), 2);
    EXPECT_FALSE(b.editor.dragging());
    EXPECT_EQ(b.writes, 0);
    EXPECT_TRUE(b.editor.detailText().startsWith("Bell 1 | 250 Hz")) << b.editor.detailText().toStdString();

    // A bell follows the pointer: y = 65 is +9.0 dB.
    const QPointF bell2 = b.at(3);
    mouse::drag(b.graph(), bell2, QPointF(0, 65 - bell2.y()));
    EXPECT_DOUBLE_EQ(b.shape.bands[3].gain, 9.0);
    EXPECT_NEAR(b.shape.bands[3].frequency, 800, 1e-9);
    mouse::drag(b.graph(), b.at(3), QPointF(0, 120.3 - b.at(3).y()));
    EXPECT_EQ(QString::fromStdString(EQShape::gainText(b.shape.bands[3].gain)), "+0.0 dB");

    // The low cut moves sideways and switches on; vertical motion gives it no gain.
    mouse::drag(b.graph(), b.at(0), QPointF(30, 0));
    EXPECT_TRUE(b.shape.bands[0].on);
    const double corner = b.shape.bands[0].frequency;
    EXPECT_NEAR(corner, EQGraph::frequencyAt(EQGraph::x(80, 616) + 30, 616), 1e-6);
    mouse::drag(b.graph(), b.at(0), QPointF(0, -60));
    EXPECT_NEAR(b.shape.bands[0].frequency, corner, 1e-6);
    EXPECT_EQ(b.shape.bands[0].gain, 0);

    // Alt-drag: a bell's width only, doubling per 70 points down, held within 0.1 … 4.
    struct Width {
        double down, width;
    };
    for (const Width w : {Width{70, 2}, Width{-140, 0.25}, Width{400, 4}, Width{-600, 0.1}}) {
        b.shape.bands[4].width = 1;
        const QPointF start = b.at(4);
        mouse::drag(b.graph(), start, QPointF(25, w.down), Qt::AltModifier);
        EXPECT_NEAR(b.shape.bands[4].width, w.width, 1e-9) << w.down;
        EXPECT_NEAR(b.shape.bands[4].frequency, 2500, 1e-9);
    }
    // Alt-drag of a shelf is a plain drag.
    mouse::drag(b.graph(), b.at(6), QPointF(0, -30), Qt::AltModifier);
    EXPECT_GT(b.shape.bands[6].gain, 0);

    // Past the edges: +18 dB at most, 20 Hz at least.
    mouse::drag(b.graph(), b.at(1), QPointF(-900, -900));
    EXPECT_DOUBLE_EQ(b.shape.bands[1].gain, 18);
    EXPECT_DOUBLE_EQ(b.shape.bands[1].frequency, 20);

    // A double-click puts the nearest band back as the flat shape has it.
    mouse::doubleClick(b.graph(), b.at(0));
    EXPECT_EQ(b.shape.bands[0], EQShape::flat().bands[0]);
    EXPECT_EQ(b.editor.selected(), 0);
}

// The selected band's frequency, gain and width are written in the system font's digits of one width,
// so that the row does not shift as a point is dragged.
TEST(EQEditor, TheBandsFiguresAreWrittenInDigitsOfOneWidth) {
    Bench b;
    b.editor.resize(b.editor.sizeHint());
    mouse::press(b.graph(), b.at(2));
    mouse::release(b.graph(), b.at(2));
    ASSERT_EQ(b.editor.selected(), 2);
    const EQBand& bell = b.shape.bands[2];
    for (const QString& figures : {QString::fromStdString(EQShape::frequencyText(bell.frequency)),
                                   QString::fromStdString(EQShape::gainText(bell.gain)), QString::asprintf("%.1f oct", bell.width)}) {
        const auto font = Platform::ViewKit::Testing::paintedFont(b.editor, figures);
        ASSERT_TRUE(font) << figures.toStdString();
        EXPECT_TRUE(Platform::ViewKit::Testing::figuresOfOneWidth(*font, QString::fromLatin1(Fonts::systemFamily))) << figures.toStdString();
    }
}

TEST(EQEditor, FlatResetAndBypass) {
    Bench b;
    EXPECT_FALSE(b.editor.flatButton()->isEnabled());
    // Off bands and widths do not make a shape sound.
    b.shape.bands[4].width = 2;
    b.shape.bands[5].gain = 6;
    b.shape.bands[5].on = false;
    b.editor.refresh();
    EXPECT_FALSE(b.editor.flatButton()->isEnabled());
    b.shape.bands[0].on = true;
    b.editor.refresh();
    ASSERT_TRUE(b.editor.flatButton()->isEnabled());
    b.editor.flatButton()->click();
    EXPECT_EQ(b.shape, EQShape::flat());

    EXPECT_FALSE(b.editor.resetButton()->isEnabled());
    b.shape.bands[3].gain = 4;
    b.editor.refresh();
    b.editor.resetButton()->click();
    EXPECT_EQ(b.shape.bands[3], EQShape::flat().bands[3]);

    b.editor.bypassChip()->click();
    EXPECT_FALSE(b.on);
    EXPECT_EQ(b.editor.bypassChip()->text(), "Bypassed");

    // The low cut's chip switches it in.
    mouse::press(b.graph(), b.at(0));
    mouse::release(b.graph(), b.at(0));
    ASSERT_TRUE(b.editor.cutChip()->isVisibleTo(&b.editor));
    EXPECT_EQ(b.editor.cutChip()->text(), "Out");
    b.editor.cutChip()->click();
    EXPECT_TRUE(b.shape.bands[0].on);
    EXPECT_EQ(b.editor.cutChip()->text(), "In");
    EXPECT_FALSE(b.editor.widthSlider()->isVisibleTo(&b.editor));
}

// The keyboard shapes the curve: Tab walks the eight points low to high (the first Tab from the header's
// Flat), each a frequency slider whose arrows move it along the graph (Right and Up higher, Left and
// Down lower) and leave its gain; a cut's point moves and switches the cut in. The reached point wears
// the focus ring, grabbed both ways.
TEST(EQEditor, TabReachesEachPointAndTheArrowsMoveIt) {
    Platform::ViewKit::FocusMark::install();
    Bench b;
    b.editor.show();
    b.editor.activateWindow();
    StudioTest::settle();
    b.editor.bypassChip()->setFocus(Qt::TabFocusReason);
    QStringList reached;
    for (int i = 0; i < 22; ++i) {
        user::key(Qt::Key_Tab);
        if (auto* control = dynamic_cast<Platform::ViewKit::AccessibleControl*>(QApplication::focusWidget()))
            if (control->accessibleLabel().endsWith(" frequency")) reached << control->accessibleLabel();
    }
    EXPECT_EQ(reached, (QStringList{"Low cut frequency", "Low shelf frequency", "Bell 1 frequency", "Bell 2 frequency",
                                    "Bell 3 frequency", "Bell 4 frequency", "High shelf frequency", "High cut frequency"}));

    const auto point = [&](size_t band) { return b.editor.points()[band]; };
    point(0)->setFocus(Qt::TabFocusReason);
    user::key(Qt::Key_Tab);
    StudioTest::settle();
    EXPECT_EQ(b.editor.selected(), 1) << "the point the keyboard is on is the band shown below the graph";
    EXPECT_EQ(Platform::ViewKit::FocusMark::markedWidget(), point(1));
    ASSERT_NO_FATAL_FAILURE(grabEditor(&b.editor, "point-on-the-keyboard"));
    const EQBand before = b.shape.bands[1];
    struct Press {
        Qt::Key key;
        double frequencySteps;
    };
    for (const Press& press : {Press{Qt::Key_Right, 1}, Press{Qt::Key_Up, 2}, Press{Qt::Key_Up, 3}, Press{Qt::Key_Left, 2},
                               Press{Qt::Key_Down, 1}}) {
        user::key(press.key);
        EXPECT_NEAR(EQGraph::x(b.shape.bands[1].frequency, 1),
                    EQGraph::x(before.frequency, 1) + press.frequencySteps * EQEditor::frequencyStep, 1e-9) << press.key;
        EXPECT_DOUBLE_EQ(b.shape.bands[1].gain, before.gain) << press.key << ": the gain has a slider of its own";
    }
    EXPECT_EQ(QApplication::focusWidget(), point(1)) << "the point keeps the keyboard as it moves";

    point(0)->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(b.shape.bands[0].on);
    user::key(Qt::Key_Up);
    EXPECT_TRUE(b.shape.bands[0].on) << "moving a cut switches it in, as a drag does";
    EXPECT_GT(b.shape.bands[0].frequency, 80);
}

// The graph reads to assistive technology as a stack of sliders in band order: a frequency over 0 … 1
// for each band and a gain over −18 … 18 for each shelf and bell, each valued in words; setting one
// through the accessibility layer writes as a drag does.
TEST(EQEditor, BandsAreSlidersForAssistiveTechnology) {
    Bench b;
    b.editor.show();
    StudioTest::settle();
    QAccessibleInterface* graph = QAccessible::queryAccessibleInterface(b.graph());
    ASSERT_TRUE(graph);
    QStringList labels;
    std::vector<QAccessibleInterface*> sliders;
    for (int i = 0; i < graph->childCount(); ++i) {
        QAccessibleInterface* child = graph->child(i);
        if (!child || child->role() != QAccessible::Slider) continue;
        sliders.push_back(child);
        labels << StudioTest::nameWithoutValue(child->object());
        EXPECT_EQ(child->text(QAccessible::Name), labels.back() + ", " + child->text(QAccessible::Value)) << "its words after it";
    }
    EXPECT_EQ(labels, (QStringList{"Low cut frequency", "Low shelf frequency", "Low shelf gain", "Bell 1 frequency",
                                   "Bell 1 gain", "Bell 2 frequency", "Bell 2 gain", "Bell 3 frequency", "Bell 3 gain",
                                   "Bell 4 frequency", "Bell 4 gain", "High shelf frequency", "High shelf gain",
                                   "High cut frequency"}));
    ASSERT_EQ(sliders.size(), 14u);
    for (size_t i = 0; i < sliders.size(); ++i) {
        SCOPED_TRACE(labels[qsizetype(i)].toStdString());
        QAccessibleValueInterface* value = sliders[i]->valueInterface();
        ASSERT_TRUE(value);
        const bool gain = labels[qsizetype(i)].endsWith(" gain");
        // In hertz and decibels, as the words say them.
        EXPECT_EQ(value->minimumValue().toDouble(), gain ? -18 : 20);
        EXPECT_EQ(value->maximumValue().toDouble(), gain ? 18 : 20000);
    }
    EXPECT_EQ(sliders[0]->valueInterface()->currentValue().toDouble(), EQShape::spokenHertz(b.shape.bands[0].frequency));
    // The low cut's frequency slider moves it, in hertz, and switches it in; a gain slider writes
    // through the same clamping as a drag, and reads the band in words.
    sliders[0]->valueInterface()->setCurrentValue(632.5);
    EXPECT_EQ(EQShape::spokenHertz(b.shape.bands[0].frequency), 632.5);
    EXPECT_EQ(sliders[0]->valueInterface()->currentValue().toDouble(), 632.5);
    EXPECT_TRUE(b.shape.bands[0].on);
    sliders[2]->valueInterface()->setCurrentValue(40);
    EXPECT_EQ(b.shape.bands[1].gain, 18);
    EXPECT_EQ(sliders[2]->text(QAccessible::Value).toStdString(), b.shape.spoken(1));
    EXPECT_EQ(sliders[1]->text(QAccessible::Value).toStdString(), b.shape.spoken(1));
}

TEST(ShapesMenu, TitleNamesSavedShapesFirstThenStartingPoints) {
    const EQShape drum = [] {
        for (const auto& [name, shape] : EQShape::starters())
            if (name == "Drum room") return shape;
        return EQShape::flat();
    }();
    EQShape moved = drum;
    moved.bands[3].gain += 0.5;
    PedalPreset same("Mine", drum.values());
    PedalPreset twin("Twin", drum.values());
    auto broken = drum.values();
    broken.erase(broken.find("3003"));
    struct Case {
        EQShape shape;
        std::vector<PedalPreset> presets;
        QString title;
    };
    for (const Case& c : {Case{EQShape::flat(), {}, "Shapes"}, Case{moved, {}, "Shapes — unsaved"},
                          Case{drum, {}, "Drum room"}, Case{drum, {same, twin}, "Mine"},
                          Case{drum, {PedalPreset("Odd", broken)}, "Drum room"}})
        EXPECT_EQ(ShapesMenu::title(c.shape, c.presets), c.title) << c.title.toStdString();
}

TEST(ShapesMenu, ItemsApplyAndAskForNames) {
    Bench b;
    QMenu empty;
    b.editor.shapesMenu()->buildMenu(empty);
    EXPECT_FALSE(StudioTest::menuItem(empty, "My shapes"));
    EXPECT_FALSE(StudioTest::menuItem(empty, "Rename"));
    EXPECT_FALSE(StudioTest::menuItem(empty, "Delete"));
    ASSERT_TRUE(StudioTest::menuItem(empty, "Save As…"));
    StudioTest::menuItem(empty, "Drum room")->trigger();
    EXPECT_EQ(b.editor.shapesMenu()->value(), "Drum room");
    mouse::drag(b.graph(), b.at(3), QPointF(0, -20));
    EXPECT_EQ(b.editor.shapesMenu()->value(), "Shapes — unsaved");

    std::vector<std::string> saved;
    std::vector<std::string> deleted;
    b.editor.setActions({[&](const std::string& name) { saved.push_back(name); },
                         [&](const PedalPreset&, const std::string& name) { saved.push_back("renamed " + name); },
                         [&](const PedalPreset& p) { deleted.push_back(p.name); }});
    EffectsRack::setAskPresenter([](auto&, auto&, auto&) { return std::optional<std::string>("  Bright \t"); });
    StudioTest::menuItem(empty, "Save As…")->trigger();
    EffectsRack::setAskPresenter([](auto&, auto&, auto&) { return std::optional<std::string>("   "); });
    StudioTest::menuItem(empty, "Save As…")->trigger();
    EXPECT_EQ(saved, std::vector<std::string>{"Bright"});

    b.editor.setPresets({PedalPreset("Bright", b.shape.values())});
    EXPECT_EQ(b.editor.shapesMenu()->value(), "Bright");
    QMenu full;
    b.editor.shapesMenu()->buildMenu(full);
    EffectsRack::setAskPresenter([](auto&, auto&, const std::string& initial) {
        return std::optional<std::string>(initial + " 2");
    });
    StudioTest::menuItem(*StudioTest::menuItem(full, "Rename")->menu(), "Bright")->trigger();
    StudioTest::menuItem(*StudioTest::menuItem(full, "Delete")->menu(), "Bright")->trigger();
    EffectsRack::setAskPresenter({});
    EXPECT_EQ(saved.back(), "renamed Bright 2");
    EXPECT_EQ(deleted, std::vector<std::string>{"Bright"});
}

TEST(ShapedEQEditor, SavedShapesAreTheEQPedalsPresets) {
    EffectsRack rack(StudioTest::scratch("eq-shapes") / "effects.json");
    EQShape shape = EQShape::flat();
    bool on = true;
    const EQBinding binding{[&] { return shape; }, [&](const EQShape& s) { shape = s; }, [&] { return on; },
                            [&](bool o) { on = o; }};
    ShapedEQEditor one(rack, binding, 48000);
    ShapedEQEditor two(rack, binding, 48000);
    const auto eqPresets = [&] {
        for (const auto& pedal : rack.registry().pedals)
            if (pedal.component == RuruvavOzed::EffectComponent::eq) return pedal.presets;
        return std::vector<PedalPreset>{};
    };
    EXPECT_TRUE(eqPresets().empty());

    shape.bands[3].gain = 4;
    one.save("Vocal");
    ASSERT_EQ(eqPresets().size(), 1u) << "the EQ pedal is made on the first save";
    shape.bands[3].gain = -4;
    one.save("vocal");
    ASSERT_EQ(eqPresets().size(), 1u);
    EXPECT_EQ(eqPresets()[0].name, "Vocal");
    EXPECT_EQ(eqPresets()[0].values, shape.values());
    two.refresh();
    EXPECT_EQ(two.shapesMenu()->value(), "Vocal") << "the other editor lists it too";

    one.save("Other");
    one.rename(eqPresets()[1], "Vocal");
    EXPECT_EQ(eqPresets()[1].name, "Vocal") << "names are not made unique";
    one.remove(eqPresets()[0]);
    ASSERT_EQ(eqPresets().size(), 1u);
    EXPECT_EQ(shape.bands[3].gain, -4) << "the shape being edited stays";
    EXPECT_TRUE(rack.savePending()) << "saved once, after the burst";
}

namespace {

struct PopoverTest : ::testing::Test {
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    EffectsRack rack{StudioTest::scratch("eq-popover-rack") / "effects.json"};
    QWidget anchor;

    void open(const std::string& name, int tracks) {
        StudioTest::openSong(model, StudioTest::scratch("eq-" + name) / (name + ".talvek"), name, tracks);
    }
    RuruvavOzed::Song& song() { return model.doc->song; }
    std::unique_ptr<TrackEQPopover> popover(std::int64_t track) {
        return std::make_unique<TrackEQPopover>(model, rack, song().tracks[size_t(track - 1)], song().eq(track), &anchor);
    }
    EQShape boosted() {
        EQShape shape = EQShape::flat();
        shape.bands[3].gain = 5;
        return shape;
    }
    // The Tracks screen active, with the studio's watcher of where the keyboard went as the
    // application starts it.
    std::unique_ptr<TracksView> activeTracks() {
        Platform::ViewKit::FocusMark::install();
        auto view = std::make_unique<TracksView>(model, rack);
        view->resize(1180, 400);
        view->show();
        QApplication::setActiveWindow(view.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
        return view;
    }
    // The first track's popover, opened by Space on its EQ chip as Tab leaves the keyboard there.
    TrackEQPopover* openedFromTheKeyboard(TracksView& view) {
        Platform::ViewKit::FocusMark::giveKeyboard(view.controls().at(0)->eqButton());
        user::key(Qt::Key_Space);
        return dynamic_cast<TrackEQPopover*>(QApplication::activePopupWidget());
    }
};

} // namespace

TEST_F(PopoverTest, ClosingWithoutAChangeWritesNothing) {
    open("Quiet", 1);
    const auto before = song();
    auto p = popover(1);
    EXPECT_FALSE(p->listenButton()->isEnabled());
    EXPECT_EQ(p->listenButton()->toolTip(), "Record a take first");
    EXPECT_FALSE(p->removeButton()->isEnabled());
    EXPECT_FALSE(p->boardScope()->isVisibleTo(p.get()));
    p->session().setOn(false);
    p->session().setOn(true);
    p.reset();
    EXPECT_EQ(song(), before);
    EXPECT_TRUE(rack.registry().pedals.empty()) << "not even the registry";
}

TEST_F(PopoverTest, AShapeGivesTheTrackAnEQAndRemoveTakesItOff) {
    open("Shaped", 1);
    auto p = popover(1);
    p->session().setShape(boosted());
    p.reset();
    ASSERT_TRUE(song().eq(1));
    EXPECT_EQ(song().eq(1)->first, boosted());
    EXPECT_EQ(model.lastTouched, 1);

    p = popover(1);
    EXPECT_TRUE(p->removeButton()->isEnabled());
    p->show();
    p->removeButton()->click();
    EXPECT_TRUE(p->committed());
    EXPECT_FALSE(song().eq(1));
}

TEST_F(PopoverTest, ThisSongOnlyForksTheSharedBoard) {
    open("Demo", 3);
    RuruvavOzed::Board crunch("Crunch", {});
    auto registry = rack.registry();
    registry.adopt(crunch);
    rack.setRegistry(registry);
    song().attach(crunch, 1);
    song().attach(crunch, 2);
    emit model.changed();

    auto p = popover(1);
    ASSERT_TRUE(p->boardScope()->isVisibleTo(p.get()));
    EXPECT_EQ(p->boardScope()->text(), "The “Crunch” board");
    EXPECT_TRUE(p->note()->text().startsWith("This track plays through the board “Crunch”"));
    p->songScope()->click();
    EXPECT_TRUE(p->note()->text().startsWith("A copy of “Crunch” is made"));
    p->session().setShape(boosted());
    grabEditor(p.get(), "popover-this-song");
    p.reset();
    ASSERT_TRUE(song().board(1));
    EXPECT_EQ(song().board(1)->name, "Crunch · Demo");
    EXPECT_EQ(song().eq(1)->first, boosted());
    EXPECT_EQ(song().board(2)->name, "Crunch");
    EXPECT_FALSE(song().eq(2)) << "the other track keeps Crunch as it was";

    // The board scope edits Crunch itself: every track on it follows, in the registry too.
    p = popover(2);
    p->session().setShape(boosted());
    p.reset();
    EXPECT_EQ(song().eq(2)->first, boosted());
    const auto stored = rack.registry().board(crunch.id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, *song().board(2));
}

TEST_F(PopoverTest, ACommitOnlyWritesIntoTheSongItOpenedFor) {
    open("First", 1);
    auto p = popover(1);
    p->session().setShape(boosted());
    open("Second", 1);
    const auto second = song();
    p.reset();
    EXPECT_EQ(song(), second) << "the song opened meanwhile is left alone";
}

TEST_F(PopoverTest, TheTrackRowsEQChipOpensThePopover) {
    open("Rows", 1);
    TracksView view(model, rack);
    view.resize(1180, 400);
    view.show();
    TrackEQButton* chip = view.controls().at(0)->eqButton();
    chip->click();
    EXPECT_TRUE(chip->isOpen());
    auto* shown = qobject_cast<QWidget*>(QApplication::activePopupWidget());
    ASSERT_TRUE(shown);
    auto* popover = dynamic_cast<TrackEQPopover*>(shown);
    ASSERT_TRUE(popover);
    popover->session().setShape(boosted());
    grabEditor(popover, "popover");
    grabEditor(popover->editor(), "editor");
    popover->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(chip->isOpen());
    EXPECT_TRUE(chip->isOn()) << "the chip lights for the new EQ";
}

// From the keyboard, as a screen reader's user opens it: the chip reached with Tab, Space opens the popover,
// which reads as a dialog named by its title and takes the keyboard to its first control that is on (Listen
// is off until the track has a take).
TEST_F(PopoverTest, OpenedFromTheKeyboardItReadsAsADialogAndHoldsTheKeyboard) {
    open("Keys", 1);
    const auto view = activeTracks();
    TrackEQButton* chip = view->controls().at(0)->eqButton();
    Platform::ViewKit::FocusMark::giveKeyboard(chip);
    ASSERT_EQ(QApplication::focusWidget(), chip);
    user::key(Qt::Key_Space);
    auto* popover = dynamic_cast<TrackEQPopover*>(QApplication::activePopupWidget());
    ASSERT_TRUE(popover);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(popover);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->role(), QAccessible::Dialog);
    EXPECT_EQ(read->text(QAccessible::Name), "EQ — Track 1");
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    EXPECT_TRUE(popover->isAncestorOf(focus)) << StudioTest::focusName();
    EXPECT_TRUE(focus->isEnabled());
    EXPECT_EQ(Platform::ViewKit::FocusMark::keyboardFocused(), focus) << "reached as Tab reaches a control";
    popover->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(QApplication::focusWidget(), chip) << "closing gives the keyboard back";
}

// The popover opened from the keyboard with a reader listening: what the reader is told last is the
// popover's first control taking the keyboard. The window under it, active all along, is not told active
// again after it, which a reader (Orca) said as the window's frame, the last thing heard.
TEST_F(PopoverTest, OpenedTheLastThingAReaderIsToldIsItsFirstControl) {
    open("Told", 1);
    const auto view = activeTracks();
    reader::Events heard;
    TrackEQPopover* popover = openedFromTheKeyboard(*view);
    ASSERT_TRUE(popover);
    StudioTest::settle();
    QWidget* first = QApplication::focusWidget();
    ASSERT_TRUE(first && popover->isAncestorOf(first));
    const auto& all = heard.all();
    const auto focused = std::find_if(all.rbegin(), all.rend(), [&](const reader::Event& e) {
        return e.type == QAccessible::Focus && e.object == first;
    });
    ASSERT_NE(focused, all.rend()) << "the first control's focus was not told";
    for (auto after = all.rbegin(); after != focused; ++after)
        EXPECT_FALSE(after->type == QAccessible::StateChanged && after->changed.active && after->object == view.get())
            << "the window was told active after the popover's first control";
    popover->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opened and closed by the pointer: the keyboard, and with it a reader, lands on the popover's first
// control, named, and closing gives it to the EQ chip that opened it, whether a click outside the
// popover or Escape closes it. (Left to Qt, the keyboard stayed where it was before the click.)
TEST_F(PopoverTest, OpenedAndClosedByThePointerTheKeyboardIsOnANamedControl) {
    open("Pointer", 1);
    const auto view = activeTracks();
    TrackEQButton* chip = view->controls().at(0)->eqButton();
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "closed by Escape" : "closed by a click outside");
        reader::Events heard;
        user::click(chip);
        auto* popover = dynamic_cast<TrackEQPopover*>(QApplication::activePopupWidget());
        ASSERT_TRUE(popover);
        StudioTest::settle();
        QWidget* first = QApplication::focusWidget();
        ASSERT_TRUE(first && popover->isAncestorOf(first)) << StudioTest::focusName();
        EXPECT_EQ(first, ReadingOrder::stops(popover).value(0)) << StudioTest::focusName();
        EXPECT_FALSE(StudioTest::nameWithoutValue(first).isEmpty()) << StudioTest::focusName();
        ASSERT_FALSE(heard.of(first, QAccessible::Focus).empty()) << "the reader was not told";
        if (!escape) grabEditor(popover, "popover-opened-by-the-pointer");
        heard.clear();
        if (escape) {
            user::key(Qt::Key_Escape);
        } else {
            const QPoint outside(view->width() - 5, view->height() - 5);
            ASSERT_FALSE(QRect(popover->mapToGlobal(QPoint()), popover->size()).contains(view->mapToGlobal(outside)));
            user::click(view.get(), outside);
        }
        ASSERT_TRUE(StudioTest::until([] { return QApplication::activePopupWidget() == nullptr; }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StudioTest::settle();
        EXPECT_EQ(QApplication::focusWidget(), chip) << StudioTest::focusName();
        EXPECT_FALSE(heard.of(chip, QAccessible::Focus).empty()) << "the reader was not told";
    }
}

// A track's EQ shaped from the keyboard in the popover, which stays open: each press goes into the song
// as it is made and reaches song.json with the song's next save, and the popover closed after writes
// nothing more.
TEST_F(PopoverTest, EachEditIsInTheSongsFileWhileThePopoverIsOpen) {
    open("Kept", 1);
    const auto view = activeTracks();
    TrackEQPopover* popover = openedFromTheKeyboard(*view);
    ASSERT_TRUE(popover);
    for (int i = 0; i < 40 && StudioTest::nameWithoutValue(QApplication::focusWidget()) != "Bell 2 gain"; ++i)
        user::key(Qt::Key_Tab);
    ASSERT_EQ(StudioTest::nameWithoutValue(QApplication::focusWidget()), "Bell 2 gain");
    const auto saved = [&] {
        studio.clock->advance(AppModel::saveDelay);
        model.waitForWrites();
        return RuruvavOzed::Song::decode(RuruvavOzed::AtomicFile::read(model.doc->jsonURL())).eq(1);
    };
    for (const double gain : {0.5, 1.0}) {
        SCOPED_TRACE(gain);
        user::key(Qt::Key_Up);
        const auto eq = saved();
        ASSERT_TRUE(eq) << "the first edit is not in the file";
        EXPECT_EQ(eq->first.bands[3].gain, gain);
        EXPECT_EQ(QApplication::activePopupWidget(), popover) << "the popover stays open";
    }
    const auto held = song();
    popover->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(song(), held) << "closing writes nothing more";
    EXPECT_EQ(saved()->first.bands[3].gain, 1.0);
}

// Tab round the popover opened from the keyboard: inside it the EQ's stops go band by band, each
// frequency, gain and bell's width, as in the editor alone; past them the walk goes on to the
// popover's own controls and round to where it began, and Shift+Tab walks the same stops back.
TEST_F(PopoverTest, TabWalksTheEQsSlidersBandByBandInsideThePopover) {
    open("Walk", 1);
    const auto view = activeTracks();
    TrackEQPopover* popover = openedFromTheKeyboard(*view);
    ASSERT_TRUE(popover);
    const auto walk = [&](bool forward) {
        QStringList names;
        for (int i = 0; i < 60; ++i) {
            user::key(Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
            EXPECT_TRUE(popover->isAncestorOf(QApplication::focusWidget())) << StudioTest::focusName();
            names << StudioTest::nameWithoutValue(QApplication::focusWidget());
        }
        return names;
    };
    const QStringList forward = walk(true);
    const QStringList sliders{"Low cut frequency", "Low shelf frequency", "Low shelf gain", "Bell 1 frequency", "Bell 1 gain",
                              "Width, Bell 1", "Bell 2 frequency", "Bell 2 gain", "Width, Bell 2", "Bell 3 frequency",
                              "Bell 3 gain", "Width, Bell 3", "Bell 4 frequency", "Bell 4 gain", "Width, Bell 4",
                              "High shelf frequency", "High shelf gain", "High cut frequency", "High cut in"};
    const qsizetype first = forward.indexOf("Low cut frequency");
    ASSERT_GE(first, 0) << forward.join(" | ").toStdString();
    EXPECT_EQ(forward.mid(first, sliders.size()), sliders) << forward.join(" | ").toStdString();
    // Round: the first stop comes again after every other stop once.
    const qsizetype again = forward.indexOf(forward[0], 1);
    ASSERT_GT(again, sliders.size()) << forward.join(" | ").toStdString();
    const QStringList round = forward.mid(0, again);
    EXPECT_EQ(QSet<QString>(round.begin(), round.end()).size(), round.size()) << round.join(" | ").toStdString();
    EXPECT_EQ(forward.mid(again, round.size()), round.mid(0, std::min(round.size(), forward.size() - again)));

    // Back from the header the walk goes round to the detail row, which shows the band last walked to
    // (the low cut's chip), and from there to the graph's last slider.
    const QStringList backward = walk(false);
    QStringList reversed(sliders.rbegin() + 1, sliders.rend());
    const qsizetype last = backward.indexOf("High cut frequency");
    ASSERT_GE(last, 0) << backward.join(" | ").toStdString();
    EXPECT_EQ(backward.mid(last, reversed.size()), reversed) << backward.join(" | ").toStdString();
    popover->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

