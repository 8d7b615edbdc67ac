#pragma once
// The board the studio's 3D tests stand on: the studio's own tape echo, "Dust", alone on it.

#include "StudioTestSupport.h"
#include "VirtualRig.h"

#include "OxbaneStudio/App/OxbaneStudioApp.h"

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "RuruvavOzed/Boards/SpacePedal.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

namespace StudioTest {

// The studio started on a fresh profile with a new song "Dusk" open, made in the scratch folder `scratch`.
struct StudioOnASong {
    FreshSettings fresh;
    RuruvavOzed::SongDocument doc;
    OxbaneStudio::OxbaneStudioApp app;

    explicit StudioOnASong(const char* scratchFolder)
        : doc(makeSong(scratch(scratchFolder) / "Dusk.talvek", "Dusk"))
    {
        app.start();
        app.model().openSong(doc.url);
    }
};

// Puts Dust on the rack's board and waits until its unit runs; `dust` is its pedal. Call it inside
// ASSERT_NO_FATAL_FAILURE.
inline void putDustOnTheBoard(OxbaneStudio::EffectsRack& rack, QUuid& dust)
{
    using namespace RuruvavOzed;
    const auto own = rack.own(SpacePedals::component(SpacePedal::tape), "Dust");
    ASSERT_TRUE(own.has_value());
    dust = *own;
    EffectsRegistry registry = rack.registry();
    registry.addToBoard(dust);
    rack.setRegistry(registry);
    rack.loadBoard();
    ASSERT_TRUE(waitFor([&] { return rack.units().count(dust) > 0; }, [&] { return !rack.failed().empty(); }));
}

// The started studio's window shown at 1400 × 1000 and active, the plug-ins scanned and Dust on
// the board. Call it inside ASSERT_NO_FATAL_FAILURE.
inline void showWithDustOnTheBoard(OxbaneStudio::OxbaneStudioApp& app)
{
    QMainWindow* main = app.mainWindow();
    main->resize(1400, 1000);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    QApplication::setActiveWindow(main);
    ASSERT_TRUE(waitFor([&] { return app.rack().hasScanned(); }));
    QUuid dust;
    ASSERT_NO_FATAL_FAILURE(putDustOnTheBoard(app.rack(), dust));
    settle();
}

} // namespace StudioTest
