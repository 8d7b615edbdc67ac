// The pedal page's hero in 3D over a real effects host: a flick that runs down by itself on the
// animation clock, a double click back to the resting pose, a footswitch press that stays a click
// within 4 points and a spin beyond, a knob dragged to its top on the live unit, the turns kept off
// another pedal's demo unit, and pictures of the page.

#include "Mouse.h"
#include "StudioTestSupport.h"
#include "VirtualRig.h"

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/PedalScreens/PedalDetailsView.h"
#include "OxbaneStudio/Views/PedalScreens/PedalFaces.h"
#include "OxbaneStudio/Views/PedalScreens/PedalHeroView.h"
#include "OxbaneStudio/Views/PedalScreens/PedalPictures.h"
#include "OxbaneStudio/Views/PedalScreens/PedalShelves.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "PedalKit/Views/SceneView.h"
#include "Platform/Audio/VirtualDevice.h"
#include "Platform/ViewKit/AnimationClock.h"
#include "RuruvavOzed/Boards/SpacePedal.h"

#include <gtest/gtest.h>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

// Runs the pedal hero against a real effects rack that holds one owned pedal, with animation time
// in the test's hands. SetUp installs the manual clock, then owns the pedal, puts it on the board
// and waits for its live unit; showHero or a details page then draws that pedal, and the tests
// send mouse events and read the result back from both view and rack. Points to press are found by
// asking the view what lies under a grid of points, so the view must have drawn first. The hero is
// declared after the rack it follows, so it is destroyed before it.
struct Board3DHero : ::testing::Test {
    fs::path dir = StudioTest::scratch("pedal-hero");
    std::unique_ptr<EffectsRack> rack;
    // Shared with the installed animation clock: a test moves the animation on by advancing this
    // same object.
    std::shared_ptr<Platform::ViewKit::ManualClock> clock = std::make_shared<Platform::ViewKit::ManualClock>();
    std::unique_ptr<PedalHeroView> hero;
    QUuid dust;

    void SetUp() override {
        ASSERT_TRUE(PedalKitViews::canDrawLive()) << "the hero needs a GL context";
        StudioTest::clearSettings();
        Platform::ViewKit::AnimationClock::install(clock);
        rack = std::make_unique<EffectsRack>(EffectsRack::Options{dir / "effects.json", dir / "Pedals", nullptr, false, {}}, nullptr);
        dust = *rack->own(SpacePedals::component(SpacePedal::tape), "Dust");
        // The registry is edited as a copy: the board changes only once setRegistry hands it back,
        // and loadBoard comes after that so that it finds the pedal there.
        EffectsRegistry registry = rack->registry();
        registry.addToBoard(dust);
        rack->setRegistry(registry);
        rack->loadBoard();
        ASSERT_TRUE(StudioTest::waitFor([&] { return rack->units().count(dust) > 0; }, [&] { return !rack->failed().empty(); }));
        // Parks the pointer outside the views, which the tests place at the screen's origin and
        // make at most 1100 by 700 points here.
        QCursor::setPos(1910, 1190);
    }
    // Takes the manual clock out again, so that no later test in the process runs on a clock that
    // nobody advances.
    void TearDown() override { Platform::ViewKit::AnimationClock::install(nullptr); }

    PedalDetailsSubject subject() const { return PedalDetails::of(*rack->registry().pedal(dust), *rack); }

    void showHero() {
        hero = std::make_unique<PedalHeroView>();
        hero->follow(*rack, subject());
        hero->move(0, 0);
        StudioTest::shown(*hero, {700, 600});
        // A pick is the sign of drawing: once some grid point answers as knob 0, points can be
        // looked up.
        ASSERT_TRUE(StudioTest::waitUntil([&] { return find([&](QPointF at) { return hero->knob(at) == 0; }).has_value(); }))
            << "the hero never drew";
    }

    // The first point of an 8-point grid over the view (the fixture's hero for none) where `wanted` holds.
    std::optional<QPointF> find(const std::function<bool(QPointF)>& wanted, const QWidget* view = nullptr) const {
        // Scans row by row from the top, at 4, 12, 20 and so on. In a 700 by 600 view that is 87
        // by 75 points. The hit is the topmost one, then the leftmost, so it lies near the
        // target's edge rather than its middle, and a target narrower than 8 points can be missed.
        if (!view) view = hero.get();
        for (int y = 4; y < view->height(); y += 8)
            for (int x = 4; x < view->width(); x += 8)
                if (wanted(QPointF(x, y))) return QPointF(x, y);
        return std::nullopt;
    }
    std::optional<QPointF> knob(int index) const { return find([&](QPointF at) { return hero->knob(at) == index; }); }
    std::optional<QPointF> foot() const { return find([&](QPointF at) { return hero->footswitch(at); }); }

    // A quaternion and its negative are the same rotation, hence the absolute value. For unit
    // quaternions the dot product is the cosine of half the angle between them, so 0.99999 lets
    // poses about half a degree apart pass as the same.
    static bool same(const QQuaternion& a, const QQuaternion& b) { return std::abs(QQuaternion::dotProduct(a, b)) > 0.99999f; }
    // Values are keyed by the address in decimal; an address the pedal lacks throws from at().
    float live(std::uint64_t address) const { return rack->values(dust).at(std::to_string(address)); }
};

} // namespace

TEST_F(Board3DHero, AFlickRunsDownByItselfAndADoubleClickGoesHome) {
    showHero();
    EXPECT_TRUE(same(hero->orientation(), PedalHeroView::home));
    const QPointF corner(10, 10);
    // The drag must start on neither a knob nor the footswitch, as a press there would work the
    // control instead of turning the pedal.
    ASSERT_FALSE(hero->knob(corner) || hero->footswitch(corner));
    mouse::press(hero.get(), corner);
    mouse::move(hero.get(), corner + QPointF(15, 0));
    mouse::move(hero.get(), corner + QPointF(45, 0));
    mouse::release(hero.get(), corner + QPointF(45, 0));
    EXPECT_FALSE(same(hero->orientation(), PedalHeroView::home));
    ASSERT_TRUE(hero->isSpinning());
    // The expected speed comes from the last move alone: 45 - 15 = 30 points, which gives 30 *
    // -0.011 * 60 = -19.8. The 19.8 below is this starting speed.
    EXPECT_NEAR(hero->velocity(), 30 * -0.011 * 60, 1e-9);

    const QQuaternion released = hero->orientation();
    clock->advance(0.25);
    // The pose is waited for, not read at once: the view takes up the advanced time when events
    // are processed.
    ASSERT_TRUE(StudioTest::waitUntil([&] { return !same(hero->orientation(), released); }));
    EXPECT_LT(std::abs(hero->velocity()), 19.8);
    clock->advance(30);
    ASSERT_TRUE(StudioTest::waitUntil([&] { return !hero->isSpinning(); })) << "the flick never stopped";
    EXPECT_LT(std::abs(hero->velocity()), 0.03);

    // A slow drag is no flick.
    mouse::press(hero.get(), corner);
    mouse::move(hero.get(), corner + QPointF(20, 10));
    // The 0.2 s between the last move and the release is what makes this drag slow; without it the
    // release would follow the move in the same instant, as in the flick above.
    clock->advance(0.2);
    mouse::release(hero.get(), corner + QPointF(20, 10));
    EXPECT_FALSE(hero->isSpinning());

    // A double click eases back to the resting pose in 0.55 s.
    mouse::press(hero.get(), corner);
    mouse::release(hero.get(), corner);
    // Qt reports a double click as press, release, double click, release, the second press being
    // replaced by the double click event, so the same four are sent here.
    mouse::send(hero.get(), QEvent::MouseButtonDblClick, corner, Qt::LeftButton, Qt::LeftButton);
    mouse::release(hero.get(), corner);
    // The slow drag left the pedal turned, and the clock has not moved since the double click, so
    // the way home has yet to be covered. The 0.6 s below is just past its 0.55 s.
    EXPECT_FALSE(same(hero->orientation(), PedalHeroView::home));
    clock->advance(0.6);
    ASSERT_TRUE(StudioTest::waitUntil([&] { return same(hero->orientation(), PedalHeroView::home); }));
    EXPECT_FALSE(hero->isSpinning());
}

TEST_F(Board3DHero, TheFootswitchIsAClickWithinFourPointsAndASpinBeyond) {
    showHero();
    const auto at = foot();
    ASSERT_TRUE(at) << "no footswitch drawn";
    struct Case {
        double moved;
        bool toggles;
    };
    // The order matters: the footswitch's point is looked up once, and only the last case turns
    // the pedal and may carry the switch away from it. State and pose are read anew in each round
    // because the first two cases each flip the demo.
    for (const Case& c : {Case{0, true}, Case{3.5, true}, Case{4.5, false}}) {
        const bool before = rack->demoOn();
        const QQuaternion pose = hero->orientation();
        mouse::press(hero.get(), *at);
        mouse::move(hero.get(), *at + QPointF(c.moved, 0));
        mouse::release(hero.get(), *at + QPointF(c.moved, 0));
        EXPECT_EQ(rack->demoOn(), c.toggles ? !before : before) << c.moved;
        // The two outcomes exclude each other: a click toggles and leaves the pose alone, a spin
        // turns the pedal and leaves the demo as it was.
        EXPECT_EQ(same(hero->orientation(), pose), c.toggles) << c.moved;
    }
}

TEST_F(Board3DHero, AKnobDraggedUpReachesTheTopOfTheLiveUnitAndTheDragKeepsIt) {
    showHero();
    // The knob at its lowest before it is looked for: its pointer stands elsewhere once turned.
    const auto knobs = rack->knobs(*rack->registry().pedal(dust));
    ASSERT_FALSE(knobs.empty());
    rack->apply({{std::to_string(knobs[0].address), knobs[0].minimum}}, dust);
    StudioTest::settle();
    const auto at = knob(0);
    ASSERT_TRUE(at);
    mouse::press(hero.get(), *at);
    mouse::move(hero.get(), *at - QPointF(0, 70));
    // 140 points of upward drag cover the whole range, so from the minimum 70 points reach the
    // middle: on a knob from 0 to 10, that is 5. Both moves are measured from the press, so the
    // second ends at 140 points, not 210.
    EXPECT_NEAR(live(knobs[0].address), knobs[0].minimum + (knobs[0].maximum - knobs[0].minimum) * 0.5f, 1e-4);
    mouse::move(hero.get(), *at - QPointF(0, 140));
    EXPECT_FLOAT_EQ(live(knobs[0].address), knobs[0].maximum);
    mouse::release(hero.get(), *at - QPointF(0, 140));
    StudioTest::settle();
    // The live unit follows during the drag; the registry's last values are checked after the
    // release, once events have settled. The drawn model holds the knob as a fraction of its
    // range, so the maximum reads 1.0 there.
    EXPECT_FLOAT_EQ(rack->registry().pedal(dust)->lastValues.at(std::to_string(knobs[0].address)), knobs[0].maximum);
    EXPECT_NEAR(hero->stage()->models().begin()->second->values[0], 1.0, 1e-6);
}

TEST_F(Board3DHero, TurnsNeverReachTheDemoUnitOfAnotherPedal) {
    // The EQ's demo played last: its unit is kept with its values.
    Platform::Audio::VirtualDeviceConfig config;
    config.name = "Hero Box";
    // The process id keeps the uid apart from that of another test process running at the same
    // time.
    config.uid = "Hero Box-" + std::to_string(::getpid());
    const auto device = Platform::Audio::VirtualDevice::plug(config);
    AudioDeviceInfo info;
    info.id = device->id();
    info.name = "Hero Box";
    rack->setDevice(info);
    // A tenth of a second of a constant 0.5 (4800 samples at 48000 a second), played through an
    // EQ, a different component from the fixture's pedal.
    rack->playDemo(std::vector<float>(4800, 0.5f), 48000, "eq.wav", EffectComponent::eq, {{"0", -6.0f}});
    ASSERT_EQ(rack->playingDemo(), "eq.wav") << rack->message();
    rack->stopDemo();
    // Taken after the stop and before the hero exists, so any difference later comes from the hero
    // or its drag.
    const ParameterValues kept = rack->demoValues();

    showHero();
    const auto at = knob(0);
    ASSERT_TRUE(at);
    const float before = live(rack->knobs(*rack->registry().pedal(dust))[0].address);
    mouse::press(hero.get(), *at);
    mouse::move(hero.get(), *at - QPointF(0, 60));
    mouse::release(hero.get(), *at - QPointF(0, 60));
    EXPECT_EQ(rack->demoValues(), kept) << "the EQ's demo unit kept its knobs";
    EXPECT_NE(live(rack->knobs(*rack->registry().pedal(dust))[0].address), before) << "the pedal's own knob turned";
    // The rack outlives this test's body while the virtual device is local to it, so the rack lets
    // go of the device first.
    rack->setDevice(std::nullopt);
}

TEST_F(Board3DHero, ThePageOfAPedalInThreeD) {
    PedalDetailsView page(*rack, subject());
    page.move(0, 0);
    StudioTest::shown(page, {1100, 700});
    // The cast is unchecked, so the object name must belong to a PedalHeroView. A failed lookup
    // stays null through the cast and is caught below.
    auto* view = static_cast<PedalHeroView*>(page.findChild<QWidget*>("PedalHero"));
    ASSERT_NE(view, nullptr);
    // The hero fills the pane beside the 400-point facts column.
    EXPECT_EQ(view->size(), QSize(1100 - 400 - 1, page.findChild<QWidget*>("HeroPane")->height()));
    StudioTest::settle();
    StudioTest::grabBothAppearances(page, "pedal-page", "hero-3d");

    // The page's hero answers picks where it draws its knobs and footswitch (the knob at its
    // lowest first: a turned knob stands elsewhere under the pointer).
    const auto knobs = rack->knobs(*rack->registry().pedal(dust));
    ASSERT_FALSE(knobs.empty());
    rack->apply({{std::to_string(knobs[0].address), knobs[0].minimum}}, dust);
    StudioTest::settle();
    std::optional<QPointF> at;
    // The view is passed explicitly because the fixture's own hero is null in this test. The point
    // is assigned inside the condition so that it outlives the wait.
    ASSERT_TRUE(StudioTest::waitUntil([&] { return (at = find([&](QPointF p) { return view->knob(p) == 0; }, view)).has_value(); }))
        << "no knob picked on the page";
    const auto foot = find([&](QPointF p) { return view->footswitch(p); }, view);
    ASSERT_TRUE(foot) << "no footswitch picked on the page";
    // A drag and a click there reach the host, through the page's own wiring.
    mouse::press(view, *at);
    mouse::move(view, *at - QPointF(0, 140));
    mouse::release(view, *at - QPointF(0, 140));
    EXPECT_FLOAT_EQ(live(knobs[0].address), knobs[0].maximum);
    const bool on = rack->demoOn();
    // The point found before the knob drag still holds, since dragging a knob does not turn the
    // pedal.
    mouse::press(view, *foot);
    mouse::release(view, *foot);
    EXPECT_EQ(rack->demoOn(), !on);
}

TEST(Board3DShelves, AWallOfShelvesWithTitlesBadgesADimmedPedalAndDetailsOnHover) {
    ASSERT_TRUE(PedalKitViews::canDrawLive());
    std::vector<ShelfItem> fuzz;
    // The lower-cased name becomes the item's id, so "Muff" is later found as "ShelfItem-muff".
    for (const auto& [name, badge, dim] : std::vector<std::tuple<QString, std::optional<QString>, bool>>{
             {"Muff", std::nullopt, false}, {"Tone Bender", QString("New"), false}, {"Fuzz Face", QString("Coming"), true}})
        fuzz.push_back({name.toLower(), name, PedalFaces::look(name, PedalKind::fuzz, "black"), "Fuzz", badge, dim});
    std::vector<ShelfItem> delay{{"dust", "Dust", PedalFaces::look("Dust", PedalKind::delay, "blue"), "Delay", std::nullopt, false}};
    PedalShelvesView view({{QString("fuzz"), fuzz}, {QString("delay"), delay}}, true,
                          [](const ShelfItem&) { return new StudioButton("Add", StudioButtonStyle::Weight::bordered); }, {});
    view.move(0, 0);
    StudioTest::shown(view, {900, 1000});
    // The shelves' pictures come from a shared maker; the grab waits until it is idle so that the
    // wall is not captured half filled.
    ASSERT_TRUE(StudioTest::waitUntil([] { return !PedalPictures::shared().busy(); }, 300));
    QWidget* muff = view.findChild<QWidget*>("ShelfItem-muff");
    // The hover is sent as an event, without moving the pointer. Its three positions are the same
    // spot, 50 points into the item, in item, window and screen coordinates.
    QEnterEvent enter(QPointF(50, 50), muff->mapTo(muff->window(), QPointF(50, 50)), muff->mapToGlobal(QPointF(50, 50)));
    QCoreApplication::sendEvent(muff, &enter);
    StudioTest::settle();
    StudioTest::grabBothAppearances(view, "pedal-shelves-3d", "carpet-wall");
}
