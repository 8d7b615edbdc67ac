// The pedal library as the running studio reads it, on a disk whose every read and look takes 200 ms:
// the scan's designs and a renamed captured pedal's profile and unit file are read on workers, so
// the window's thread opens and looks at nothing in the library, its turns stay short, and what was
// read is what the rack registers.

#include "FileReadWatch.h"
#include "StudioTestSupport.h"

#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "Platform/ViewKit/tests/EventLoopTurns.h"
#include "RuruvavOzed/Boards/PedalDesign.h"
#include "RuruvavOzed/Boards/ProfilePedals.h"
#include "RuruvavOzed/Capture/CaptureFolder.h"
#include "RuruvavOzed/Fitting/PedalProfile.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

PedalProfile voice(const std::string& id, const std::string& name)
{
    PedalProfile p;
    p.id = id;
    p.name = name;
    p.rate = 48000;
    return p;
}

// A subtype of the studio's own that no hashed id is likely to be given, kept in the folder's unit file.
constexpr const char* keptSubtype = "Pzq9";

void keepSubtype(const fs::path& folder)
{
    std::ofstream(folder / "unit.json") << "{\"subtype\": \"" << keptSubtype << "\"}\n";
}

struct PedalLibraryReads : ::testing::Test {
    StudioTest::FreshSettings fresh;
    std::unique_ptr<OxbaneStudioApp> app;
    fs::path library;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StudioTest::startOnSong(app, StudioTest::songWithATake("pedal-library-reads")));
        library = CaptureFolder::libraryURL();
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->rack().hasScanned() && !app->rack().isScanning(); }, 60000));
    }
    void TearDown() override
    {
        FileReadWatch::disarm();
        StudioTest::closeStudio(app);
    }

    // Runs `act` within a turn of the event loop, as a click or a menu command comes, on a slow
    // library, until `done`; the window's longest turn meanwhile.
    double slowly(const std::function<void()>& act, const std::function<bool()>& done)
    {
        EXPECT_LT(library.string().size(), sizeof FileReadWatch::folder);
        Platform::ViewKit::Testing::EventLoopTurns turns;
        EXPECT_TRUE(turns.works());
        FileReadWatch::arm(library.string(), true);
        QTimer::singleShot(0, app.get(), act);
        EXPECT_TRUE(QTest::qWaitFor(done, 60000));
        // The turn that brought it ends when the loop next sleeps.
        QTest::qWait(50);
        const double longest = turns.longestHeld().held;
        FileReadWatch::disarm();
        EXPECT_EQ(FileReadWatch::onGUIThread, 0) << "the window's thread read " << FileReadWatch::lastRead();
        return longest;
    }
};

} // namespace

TEST_F(PedalLibraryReads, TheScanReadsTheLibrarysDesignsOffTheWindowsThread)
{
    // A design fitted since the launch, and its subtype kept from an earlier run.
    const fs::path folder = library / "late-fuzz";
    PedalDesign("late-fuzz", "Late Fuzz", {voice("late-fuzz", "Late Fuzz")}, "").save(CaptureFolder::in(library, "late-fuzz"));
    keepSubtype(folder);
    ASSERT_FALSE(ProfilePedals::design(ProfilePedals::component("late-fuzz")));

    bool finished = false;
    QObject::connect(&app->rack(), &EffectsRack::scanFinished, app.get(), [&] { finished = true; });
    const double longest = slowly([this] { app->rack().startScan(); }, [&] { return finished; });

    EXPECT_LT(longest, 200) << "the window held a turn for " << longest << " ms";
    const auto design = ProfilePedals::design(ProfilePedals::component("late-fuzz"));
    ASSERT_TRUE(design) << "the scan did not register the library's design";
    EXPECT_EQ(design->name, "Late Fuzz");
    EXPECT_EQ(EffectComponent::text(ProfilePedals::component("late-fuzz").subType), keptSubtype);
}

TEST_F(PedalLibraryReads, ARenamedCapturedPedalsProfileAndUnitFileAreReadOffTheWindowsThread)
{
    // A captured pedal whose profile the rack does not hold: fitted in an earlier run.
    const fs::path folder = library / "muff-1";
    fs::create_directories(folder);
    voice("muff-1", "Muff").save(folder);
    keepSubtype(folder);
    auto registry = app->rack().registry();
    const Pedal captured = registry.registerCapture("Muff", "black", PedalCapture{"muff-1"});
    app->rack().setRegistry(registry);

    const auto renamed = [] {
        const auto design = ProfilePedals::design(ProfilePedals::component("muff-1"));
        return design && design->name == "Big Muff";
    };
    const double longest = slowly([&] { app->rack().renameCard(captured.id, "Big Muff"); }, renamed);

    EXPECT_LT(longest, 200) << "the window held a turn for " << longest << " ms";
    EXPECT_EQ(app->rack().registry().pedal(captured.id)->name, "Big Muff");
    EXPECT_EQ(EffectComponent::text(ProfilePedals::component("muff-1").subType), keptSubtype)
        << "the design did not take the subtype its unit file keeps";
}
