#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/tests/Model/EffectsHost/EffectsTestApp.h"

#include "Platform/Audio/AudioSystem.h"
#include "Platform/Audio/VirtualDevice.h"
#include "Platform/Units/EffectUnit.h"
#include "Platform/Units/UnitRegistry.h"
#include "RuruvavOzed/Boards/ProfilePedals.h"
#include "RuruvavOzed/Song/QueuedFiles.h"
#include "RuruvavOzed/Boards/SpacePedal.h"
#include "RuruvavOzed/Fitting/PedalProfile.h"
#include "RuruvavOzed/Song/AtomicFile.h"

#include "Platform/Settings/SettingsStore.h"

#include <QCoreApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

// A fresh folder and fresh settings: the rack reads its volume and input from the settings, which
// outlive a test when one process runs the tests again.
fs::path scratch(const std::string& name) {
    fs::path dir = effectsScratch(name);
    Platform::Settings::SettingsStore::shared().clear();
    return dir;
}

struct Fixture {
    fs::path dir;
    EffectsRack rack;
    explicit Fixture(const std::string& name)
        : dir(scratch(name)), rack(EffectsRack::Options{dir / "effects.json", dir / "Pedals", nullptr, false, {}}, nullptr) {}
};

bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 20000); }

// Waits until no pedal of the current board is still being instantiated.
void settle(EffectsRack& rack) {
    ASSERT_TRUE(waitFor([&] {
        for (const QUuid& id : rack.registry().board())
            if (!rack.units().count(id) && !rack.failed().count(id)) return false;
        return true;
    }));
}

Pedal builtIn(EffectsRegistry& registry, SpacePedal which) {
    return registry.registerComponent(SpacePedals::component(which), "Oxbane: x", SpacePedals::name(which), true);
}

} // namespace

TEST(EffectsRack, RegistryChangesAreSavedOncePerBurstAndFailuresAreTold) {
    Fixture f("rack-save");
    QSignalSpy saves(&f.rack, &EffectsRack::saved);
    EXPECT_EQ(f.rack.volume(), 0.0);
    EXPECT_EQ(f.rack.inputChannel(), 0);

    auto registry = f.rack.registry();
    builtIn(registry, SpacePedal::tape);
    f.rack.setRegistry(registry);
    builtIn(registry, SpacePedal::plate);
    f.rack.setRegistry(registry);
    f.rack.setRegistry(registry);   // equal: published, no second write
    EXPECT_FALSE(fs::exists(f.dir / "effects.json"));
    ASSERT_TRUE(saves.wait(5000));
    EXPECT_FALSE(f.rack.savePending()); // no second write is on its way
    EXPECT_EQ(saves.count(), 1);
    EXPECT_EQ(EffectsRegistry::load(f.dir / "effects.json").pedals.size(), 2u);

    // Each write replaces the file by a new one: its inode tells whether saveNow, as the quit calls
    // it, wrote again. What the burst's write holds is not written again, whether its answer came
    // or is still on its way; a change since is written at once.
    const auto inode = [&] {
        struct stat st {};
        return ::stat((f.dir / "effects.json").c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t burst = inode();
    f.rack.saveNow();
    EXPECT_EQ(inode(), burst);
    builtIn(registry, SpacePedal::spring);
    f.rack.setRegistry(registry);
    ASSERT_TRUE(waitFor([&] { return inode() != burst; }));
    const ino_t landed = inode();
    f.rack.saveNow();
    f.rack.waitForSaves();
    EXPECT_EQ(inode(), landed);
    EXPECT_FALSE(f.rack.savePending());
    EXPECT_EQ(saves.count(), 2);
    builtIn(registry, SpacePedal::gate);
    f.rack.setRegistry(registry);
    f.rack.saveNow();
    f.rack.waitForSaves();
    EXPECT_NE(inode(), landed);
    EXPECT_EQ(EffectsRegistry::load(f.dir / "effects.json").pedals.size(), 4u);
    EXPECT_EQ(saves.count(), 3);

    // A folder that cannot be made: the save is told, the registry stays.
    std::ofstream(f.dir / "blocker") << "x";
    EffectsRack blocked(EffectsRack::Options{f.dir / "blocker" / "effects.json", f.dir / "Pedals", nullptr, false, {}},
                        nullptr);
    blocked.setRegistry(registry);
    blocked.saveNow();
    blocked.waitForSaves();
    EXPECT_NE(blocked.message().find("could not be saved"), std::string::npos) << blocked.message();
    EXPECT_EQ(blocked.registry(), registry);
}

TEST(EffectsRack, TheFirstScanAnnouncesItsPedalsAsOneChange) {
    // Every announcement rebuilds the pedal picker and each view of the boards: the pedals the studio
    // brings of its own arrive in one.
    Fixture f("rack-first-scan");
    QSignalSpy announced(&f.rack, &EffectsRack::registryChanged);
    f.rack.scan();
    EXPECT_EQ(announced.count(), 1);
    const auto& pedals = f.rack.registry().pedals;
    for (SpacePedal which : SpacePedals::allCases()) {
        const auto known = std::find_if(pedals.begin(), pedals.end(),
                                        [&](const Pedal& p) { return p.component == SpacePedals::component(which); });
        ASSERT_NE(known, pedals.end()) << SpacePedals::name(which);
        EXPECT_EQ(known->paint, SpacePedals::paint(which)) << SpacePedals::name(which);
    }
    // A scan that finds nothing new announces nothing.
    announced.clear();
    f.rack.scan();
    EXPECT_EQ(announced.count(), 0);
}

TEST(EffectsRack, AFileThatDoesNotDecodeIsMovedAsideAndTold) {
    const fs::path dir = scratch("rack-bad");
    std::ofstream(dir / "effects.json") << "{ not json";
    EffectsRack rack(EffectsRack::Options{dir / "effects.json", dir / "Pedals", nullptr, false, {}}, nullptr);
    EXPECT_TRUE(rack.registry().pedals.empty());
    EXPECT_FALSE(rack.message().empty());
    EXPECT_EQ(rack.message(), rack.loadMessage());
}

TEST(EffectsRack, BoardPedalsLoadOrSayWhyTheyCannotSound) {
    Fixture f("rack-board");
    auto registry = f.rack.registry();
    const Pedal captured = registry.registerCapture("Big Muff", "fuzz-green", PedalCapture{(f.dir / "x").string()});
    const Pedal missing = registry.registerComponent({EffectComponent::code("aufx"), 1, 2}, "Nobody: Gone", "Gone", false);
    const Pedal dust = builtIn(registry, SpacePedal::tape);
    for (const Pedal& p : {captured, missing, dust}) registry.addToBoard(p.id);
    f.rack.setRegistry(registry);
    f.rack.scan();
    settle(f.rack);
    EXPECT_EQ(f.rack.failed().at(captured.id), "Captures only — no sound of its own");
    EXPECT_EQ(f.rack.failed().at(missing.id), "Not installed on this computer");
    ASSERT_TRUE(f.rack.units().count(dust.id));

    // Knob values: clamped into range, a NaN reads the minimum, every apply bumps the revision.
    const auto params = f.rack.parameters(dust.id);
    ASSERT_FALSE(params.empty());
    const auto& first = params[0];
    const auto key = std::to_string(first.address);
    const auto revision = f.rack.revision();
    f.rack.apply({{key, first.maximum + 100}}, dust.id);
    EXPECT_EQ(f.rack.values(dust.id).at(key), first.maximum);
    f.rack.apply({{key, std::nanf("")}}, dust.id);
    EXPECT_EQ(f.rack.values(dust.id).at(key), first.minimum);
    f.rack.apply({}, dust.id);
    EXPECT_EQ(f.rack.revision(), revision + 3);

    // Off the board and back: the knob it had comes back with it.
    f.rack.apply({{key, first.maximum}}, dust.id);
    f.rack.removeFromBoard(dust.id);
    EXPECT_FALSE(f.rack.units().count(dust.id));
    auto again = f.rack.registry();
    again.addToBoard(dust.id);
    f.rack.setRegistry(again);
    f.rack.scan();
    settle(f.rack);
    EXPECT_EQ(f.rack.values(dust.id).at(key), first.maximum);

    // Another board shown: the old board's units and failures go.
    auto other = f.rack.registry();
    const Board empty = other.newBoard();
    f.rack.setRegistry(other);
    auto back = f.rack.registry();
    back.selectBoard(registry.currentBoard()->id);
    f.rack.setRegistry(back);
    f.rack.selectBoard(empty.id);
    EXPECT_TRUE(f.rack.units().empty());
    EXPECT_TRUE(f.rack.failed().empty());
}

// The registry the rack was given is the caller's, and goes right after the rack: a pedal still
// being instantiated when the rack goes must be done by then, not reach into a freed registry later.
TEST(EffectsRack, APedalStillLoadingWhenTheRackGoesIsDoneBeforeIt) {
    const fs::path dir = scratch("rack-going");
    auto units = std::make_unique<Platform::Units::UnitRegistry>();
    std::mutex lock;
    std::condition_variable changed;
    bool entered = false, released = false, done = false;
    const Platform::Units::ComponentDescription slow{EffectComponent::code("aufx"), EffectComponent::code("slow"),
                                                     EffectComponent::code("Test")};
    units->registerComponent(slow, "Tester: Slow", [&](const Platform::Units::ComponentDescription&) {
        std::unique_lock hold(lock);
        entered = true;
        changed.notify_all();
        changed.wait(hold, [&] { return released; });
        done = true;
        return std::unique_ptr<Platform::Units::EffectUnit>();
    });
    auto rack = std::make_unique<EffectsRack>(
        EffectsRack::Options{dir / "effects.json", dir / "Pedals", units.get(), false, {}}, nullptr);
    rack->scan();
    const auto available = rack->available();
    const auto found = std::find_if(available.begin(), available.end(),
                                    [](const AvailableComponent& c) { return c.name == "Slow"; });
    ASSERT_NE(found, available.end());
    rack->registerComponent(*found);
    {
        std::unique_lock hold(lock);
        changed.wait(hold, [&] { return entered; });
    }
    // The load is let go a moment after the rack starts going: a rack that does not wait for it
    // is gone long before.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::lock_guard hold(lock);
        released = true;
        changed.notify_all();
    });
    rack.reset();
    bool doneWhenGone = false;
    {
        std::lock_guard hold(lock);
        doneWhenGone = done;
    }
    releaser.join();
    EXPECT_TRUE(doneWhenGone) << "the rack went while one of its pedals was still loading";
    units.reset();
}

TEST(EffectsRack, KnobsPresetsBypassAndTheEQ) {
    Fixture f("rack-slots");
    auto registry = f.rack.registry();
    const Pedal dust = builtIn(registry, SpacePedal::tape);
    registry.addToBoard(dust.id);
    f.rack.setRegistry(registry);
    f.rack.scan();
    settle(f.rack);
    const Pedal pedal = *f.rack.registry().pedal(dust.id);
    const auto shown = f.rack.knobs(pedal);
    ASSERT_EQ(shown.size(), 4u);
    f.rack.toggleKnob(pedal, shown[1].address);   // hiding one stores the rest as the list
    EXPECT_EQ(f.rack.registry().pedal(dust.id)->knobs,
              (std::vector<uint64_t>{shown[0].address, shown[2].address, shown[3].address}));

    EffectsRack::setAskPresenter([](auto&, auto&, const std::string& initial) {
        return std::optional<std::string>("  " + (initial.empty() ? std::string("Later") : initial) + "\t");
    });
    f.rack.savePreset(pedal);
    EXPECT_EQ(f.rack.registry().pedal(dust.id)->presets.at(0).name, "Preset 1");
    EffectsRack::setAskPresenter([](auto&, auto&, auto&) { return std::optional<std::string>("   "); });
    EXPECT_FALSE(EffectsRack::ask("t", "d", "x"));
    EffectsRack::setAskPresenter({});

    f.rack.toggleBypass(dust.id);
    EXPECT_TRUE(f.rack.bypassed().count(dust.id));
    EXPECT_TRUE(f.rack.units().at(dust.id)->shouldBypassEffect());
    f.rack.toggleBypass(dust.id);
    EXPECT_FALSE(f.rack.units().at(dust.id)->shouldBypassEffect());

    f.rack.addEQ();
    EXPECT_EQ(f.rack.message(), "");
    f.rack.addEQ();
    EXPECT_EQ(f.rack.message(), "This FX Board already has the EQ.");
    settle(f.rack);
    const QUuid eq = f.rack.registry().board().back();
    EXPECT_EQ(f.rack.eqShape(eq), EQShape::flat());
    auto shape = EQShape::flat();
    shape.bands[2].gain = 6;
    f.rack.setEQ(eq, shape);
    EXPECT_EQ(f.rack.eqShape(eq), shape);
}

TEST(EffectsRack, ShopBoardsAndBundlesLeaveOffWhatIsNotHere) {
    Fixture f("rack-shop");
    f.rack.scan();
    ShopBoard shop{"Night Drive", "Rock", "Test.",
                   {{ShopRef::equaliser(), "EQ", EQShape::flat().values()},
                    {ShopRef::builtIn(SpacePedal::plate), "Plate", {{"0", 0.25f}}},
                    {ShopRef::fitted("no-such-design"), "Ghost", {}}}};
    f.rack.load(shop);
    EXPECT_EQ(f.rack.registry().currentBoard()->name, "Night Drive");
    EXPECT_EQ(f.rack.registry().board().size(), 2u);
    EXPECT_EQ(f.rack.message(), "Not in this studio's library, left off the board: Ghost.");

    ShopBundle bundle{"Set", "Test.", {{ShopRef::fitted("a"), "First"}, {ShopRef::builtIn(SpacePedal::tape), "Dust"},
                                       {ShopRef::fitted("b"), "Second"}}};
    f.rack.add(bundle);
    EXPECT_EQ(f.rack.message(), "Not in this studio's library: First, Second.");
    EXPECT_TRUE(f.rack.isOnBoard(SpacePedals::component(SpacePedal::tape)));

    // A role board found by name is made, but the board on screen stays.
    const QUuid shown = f.rack.registry().currentBoard()->id;
    const auto vocal = f.rack.board("vocal");
    ASSERT_TRUE(vocal);
    EXPECT_EQ(vocal->name, "Vocal");
    EXPECT_EQ(f.rack.registry().currentBoard()->id, shown);
    EXPECT_EQ(f.rack.board("VOCAL")->id, vocal->id);
}

TEST(EffectsRack, MonitoringPlaysTheInputThroughTheBoardAndStopsWhenTheInterfaceGoes) {
    Fixture f("rack-live");
    Platform::Audio::VirtualDeviceConfig config;
    config.name = "Loop Box";
    config.uid = "rack-live-" + std::to_string(::getpid());
    config.inputNames = {{1, "In 1"}, {2, "In 2"}};
    auto device = Platform::Audio::VirtualDevice::plug(config);
    // Input 2 carries a full-scale 1 kHz sine; input 1 silence.
    device->setInputSource([](uint32_t channel, int64_t frame, float* out, uint32_t frames) {
        for (uint32_t i = 0; i < frames; ++i)
            out[i] = channel == 1 ? float(std::sin(2 * M_PI * 1000.0 * double(frame + i) / 48000.0)) : 0.0f;
    });
    std::atomic<float> outputPeak{0};
    measureOutputPeak(*device, outputPeak);

    f.rack.startMonitoring();
    EXPECT_EQ(f.rack.message(), "No audio interface.");

    RuruvavOzed::AudioDeviceInfo info;
    info.id = device->id();
    info.name = "Demo Box";
    info.inputNames = {"In 1", "In 2"};
    f.rack.setDevice(info);
    f.rack.setInputChannel(5);   // beyond the inputs: the last one
    f.rack.setVolume(std::pow(10.0, -6.0 / 20.0));
    f.rack.addEQ();
    settle(f.rack);
    f.rack.startMonitoring();
    ASSERT_TRUE(f.rack.isMonitoring()) << f.rack.message();
    device->runCycles(200);
    const double dB = 20 * std::log10(outputPeak.load());
    EXPECT_NEAR(dB, -6.0, 0.05);
    EXPECT_TRUE(waitFor([&] { return f.rack.level() > 0.9f; }));   // the tap sits before the volume

    device->unplug();
    EXPECT_TRUE(waitFor([&] { return !f.rack.isMonitoring(); }));
    EXPECT_EQ(f.rack.message(), "The interface changed — monitoring stopped.");
    EXPECT_EQ(f.rack.level(), 0.0f);
}


TEST(EffectsRack, CapturedPedalsPlayTheirProfileAndFindOnlyTheirOwnFolder) {
    Fixture f("rack-captures");
    auto registry = f.rack.registry();
    // The record's folder came from a file: only its last name counts, inside the library.
    const Pedal captured = registry.registerCapture("Muff", "fuzz-green", PedalCapture{"/elsewhere/../muff-1"});
    registry.addToBoard(captured.id);
    f.rack.setRegistry(registry);
    f.rack.scan();
    settle(f.rack);
    EXPECT_EQ(f.rack.failed().at(captured.id), "Captures only — no sound of its own");
    EXPECT_FALSE(f.rack.report(captured));
    fs::create_directories(f.dir / "Pedals" / "muff-1" / "analysis");
    std::ofstream(f.dir / "Pedals" / "muff-1" / "analysis" / "report.html") << "<html/>";
    EXPECT_EQ(f.rack.report(captured), f.dir / "Pedals" / "muff-1" / "analysis" / "report.html");

    // A fit that fails leaves the pedal capture-only and names it in the message.
    f.rack.makePlayable(captured);
    f.rack.makePlayable(captured);   // one fit at a time
    EXPECT_EQ(f.rack.fitting().size(), 1u);
    ASSERT_TRUE(waitFor([&] { return f.rack.fitting().empty(); }));
    EXPECT_EQ(f.rack.message().rfind("Muff could not be fitted: ", 0), 0u) << f.rack.message();

    PedalProfile profile;
    profile.id = "muff-1";
    profile.name = "Muff";
    profile.rate = 48000;
    f.rack.attachProfile(captured.id, profile);
    const Pedal now = *f.rack.registry().pedal(captured.id);
    EXPECT_EQ(now.component, ProfilePedals::component("muff-1"));
    EXPECT_EQ(now.componentName, "Oxbane: modelled from the capture");
    EXPECT_FALSE(f.rack.failed().count(captured.id));
    EXPECT_TRUE(now.lastValues.empty());

    // A rename reaches the unit's design; the component, and so every board, stays as it was.
    profile.save(f.dir / "Pedals" / "muff-1");
    f.rack.renameCard(captured.id, "Big Muff");
    EXPECT_EQ(f.rack.registry().pedal(captured.id)->name, "Big Muff");
    EXPECT_EQ(f.rack.registry().pedal(captured.id)->component, now.component);
    EXPECT_EQ(ProfilePedals::design(now.component)->name, "Big Muff");

    // A unit file that cannot be written says why in the rack's message; the pedal plays all the same.
    registry = f.rack.registry();
    const Pedal other = registry.registerCapture("Fuzz", "fuzz-green", PedalCapture{"fuzz-1"});
    f.rack.setRegistry(registry);
    fs::create_directories(f.dir / "Pedals" / "fuzz-1" / "unit.json" / "in the way");
    profile.id = "fuzz-1";
    profile.name = "Fuzz";
    f.rack.attachProfile(other.id, profile);
    QueuedFiles::shared().finish();
    EXPECT_EQ(f.rack.message().rfind("Fuzz plays, but its unit file could not be written: ", 0), 0u) << f.rack.message();
    EXPECT_EQ(f.rack.registry().pedal(other.id)->component, ProfilePedals::component("fuzz-1"));
}

TEST(EffectsRack, DemosPlayACutThroughAStandAlonePedalOnTheirOwnGraph) {
    Fixture f("rack-demo");
    const std::vector<float> cut(4800, 0.5f);
    const ParameterValues quieter{{"0", -6.0f}};
    f.rack.playDemo(cut, 48000, "a.wav", EffectComponent::eq, quieter);
    EXPECT_EQ(f.rack.message(), "No audio interface.");

    auto device = plugDevice("Demo Box");
    std::atomic<float> outputPeak{0};
    measureOutputPeak(*device, outputPeak);
    const auto heard = [&] {
        outputPeak.store(0);
        device->runCycles(40);
        return 20 * std::log10(outputPeak.load() / 0.5);
    };
    RuruvavOzed::AudioDeviceInfo info;
    info.id = device->id();
    info.name = "Demo Box";
    f.rack.setDevice(info);

    f.rack.playDemo(cut, 48000, "a.wav", EffectComponent{EffectComponent::code("aufx"), 1, 1}, {});
    EXPECT_EQ(f.rack.message(), "The pedal is not installed.");
    EXPECT_FALSE(f.rack.playingDemo());

    // Alone on the interface a demo is raised to 0.8; the values passed in reach the new unit.
    f.rack.setVolume(0.3);
    f.rack.playDemo(cut, 48000, "a.wav", EffectComponent::eq, quieter);
    ASSERT_EQ(f.rack.playingDemo(), "a.wav") << f.rack.message();
    EXPECT_NEAR(heard(), -6.0 + 20 * std::log10(0.8), 0.05);
    EXPECT_EQ(f.rack.demoValues().at("0"), -6.0f);
    f.rack.setVolume(0.9);
    EXPECT_NEAR(heard(), -6.0 + 20 * std::log10(0.9), 0.05);

    // Another cut of the same pedal keeps the knobs turned on the page; the playing cut stops.
    f.rack.setDemoValue(0, -12);
    f.rack.playDemo(cut, 48000, "b.wav", EffectComponent::eq, quieter);
    EXPECT_EQ(f.rack.playingDemo(), "b.wav");
    EXPECT_NEAR(heard(), -12.0 + 20 * std::log10(0.9), 0.05);
    // The page of another pedal reads its own values and knobs, not those of the kept EQ unit; the
    // EQ's page reads the knobs turned on it.
    PedalDetailsSubject other;
    other.key = "dust";
    other.component = SpacePedals::component(SpacePedal::tape);
    other.values = {{"0", 0.25f}};
    EXPECT_EQ(f.rack.demoComponent(), EffectComponent::eq);
    EXPECT_EQ(f.rack.demoValues(other), other.values);
    EXPECT_TRUE(f.rack.demoKnobs(other).empty());
    PedalDetailsSubject eq;
    eq.key = "eq";
    eq.component = EffectComponent::eq;
    eq.values = {{"0", 0.0f}};
    EXPECT_EQ(f.rack.demoValues(eq).at("0"), -12.0f);
    EXPECT_EQ(f.rack.demoKnobs(eq).size(), f.rack.demoKnobs(std::nullopt).size());
    f.rack.playDemo(cut, 48000, "b.wav", EffectComponent::eq, quieter);
    EXPECT_FALSE(f.rack.playingDemo());
    EXPECT_LT(heard(), -90);

    // Knobs: the pedal's list where the unit has them, else the first six writable parameters.
    Pedal pedal;
    pedal.knobs = {0, 424242};
    ASSERT_EQ(f.rack.demoKnobs(pedal).size(), 1u);
    EXPECT_EQ(f.rack.demoKnobs(pedal)[0].address, 0u);
    EXPECT_EQ(f.rack.demoKnobs(std::nullopt).size(), 6u);

    // The footswitch; another pedal on the page starts switched in.
    f.rack.setDemoOn(false);
    f.rack.playDemo(cut, 48000, "a.wav", EffectComponent::eq, {});
    f.rack.setDemoOn(false);
    EXPECT_NEAR(heard(), 20 * std::log10(0.9), 0.05) << "bypassed: the cut as it is";
    PedalDetailsSubject subject;
    subject.key = "eq";
    f.rack.setDetails(subject);
    EXPECT_TRUE(f.rack.demoOn());
    EXPECT_NEAR(heard(), -12.0 + 20 * std::log10(0.9), 0.05);

    // The interface going away stops the demo, and the page no longer shows a cut playing.
    device->unplug();
    EXPECT_TRUE(waitFor([&] { return !f.rack.playingDemo(); }));
    EXPECT_EQ(f.rack.message(), "The interface changed — the demo stopped.");
}

namespace {

// A disk whose syncs wait until the test lets them through, or three seconds (a quit that waits for
// one ends late instead of never); a sync on the window's thread is counted.
struct HeldDisk {
    std::mutex mutex;
    std::condition_variable moved;
    bool open = false;
    int waiting = 0;
    std::atomic<int> onTheWindowsThread{0};
    std::thread::id window = std::this_thread::get_id();

    static HeldDisk*& current() {
        static HeldDisk* disk = nullptr;
        return disk;
    }
    static int sync(int fd) {
        HeldDisk& disk = *current();
        if (std::this_thread::get_id() == disk.window) ++disk.onTheWindowsThread;
        std::unique_lock lock(disk.mutex);
        ++disk.waiting;
        disk.moved.notify_all();
        disk.moved.wait_for(lock, std::chrono::seconds(3), [&] { return disk.open; });
        return ::fsync(fd);
    }
    HeldDisk() {
        current() = this;
        AtomicFile::setSyncForTests(&HeldDisk::sync);
    }
    ~HeldDisk() {
        AtomicFile::setSyncForTests(nullptr);
        current() = nullptr;
    }
    void waitForAWrite() {
        std::unique_lock lock(mutex);
        moved.wait(lock, [&] { return waiting > 0; });
    }
    void letThrough() {
        std::lock_guard lock(mutex);
        open = true;
        moved.notify_all();
    }
};

} // namespace

// The quit with a disk whose syncs do not come back: the registry as it stands is renamed into
// place within the quit's share of its second, whether an older registry's write was still waiting
// for its sync or the change still waited on the timer, and the window's thread syncs nothing.
TEST(EffectsRack, TheQuitRenamesTheRegistryIntoPlaceWithoutWaitingForTheDisk) {
    struct Row {
        const char* name;
        bool olderWriteHeld;
    };
    for (const Row row : {Row{"an older write waits for its sync", true}, Row{"the change waits on the timer", false}}) {
        SCOPED_TRACE(row.name);
        Fixture f(std::string("rack-quit-") + (row.olderWriteHeld ? "held" : "timer"));
        HeldDisk disk;
        auto registry = f.rack.registry();
        builtIn(registry, SpacePedal::tape);
        f.rack.setRegistry(registry);
        if (row.olderWriteHeld) {
            f.rack.saveNow();
            disk.waitForAWrite();
        }
        builtIn(registry, SpacePedal::plate);
        f.rack.setRegistry(registry);
        const auto began = std::chrono::steady_clock::now();
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(1));
        EXPECT_EQ(EffectsRegistry::load(f.dir / "effects.json").pedals.size(), registry.pedals.size());
        EXPECT_EQ(disk.onTheWindowsThread, 0);
        const std::string renamed = AtomicFile::read(f.dir / "effects.json");
        disk.letThrough(); // the writers end before the rack goes
        f.rack.waitForSaves();
        EXPECT_EQ(AtomicFile::read(f.dir / "effects.json"), renamed) << "an older write was renamed over the last";
    }
}
